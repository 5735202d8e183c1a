// Fuzz target: the ladder file of `filtr analyse LADDER.json` and `filtr fit
// MEASURED.s2p LADDER.json`, fed any text, read as either variant.
//
// Besides the absence of crashes, escaping exceptions (the JSON library's
// among them) and sanitizer findings it checks what the reader promises: a
// refused file is named first in its message, then what is wrong, in the
// reader's words and never the JSON library's; an accepted ladder has
// terminations above 0 and finite, 1 to kMaxLadderBranches branches of 1 to
// kMaxBranchElements elements, every element named once, on an arm of its
// branch and of a value above 0 and finite (a coupling's may be infinite:
// a direct connection); and the document's design is options of `filtr
// design` with a value each, which the command's grammar reads as it reads
// them over a ladder file: a design to run or a usage error with a message.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "design/design_request.hpp"
#include "design/ladder_file.hpp"
#include "fuzz_check.hpp"

namespace filtr {
namespace {

// The name the messages give the file.
constexpr std::string_view kName = "ladder.json";

// The options a document's design gives (ladder_file.cpp's members).
constexpr std::string_view kDesignOptions[] = {
    "--kind",  "--response",    "--termination", "--sections", "--cutoff",
    "--lower", "--upper",       "--ripple",      "--load",     "--source",
    "--q",     "--attenuation", "--phase-error", "--cutoff-at"};

bool IsTermination(Real ohms) {
  return std::isfinite(ohms) && ohms > 0;
}

void CheckElement(const LadderElement& e, std::set<std::pair<ElementKind, int>>& names) {
  FuzzCheck(names.emplace(e.kind, e.number).second, "every element is named once");
  FuzzCheck(e.arm >= 0 && e.arm < kMaxBranchElements, "an element is on an arm of its branch");
  FuzzCheck(e.value > 0 && (std::isfinite(e.value) || e.kind == ElementKind::Coupling),
            "an element's value is above 0 and finite, or a coupling's direct connection");
}

void CheckLadder(const LadderNetwork& network) {
  FuzzCheck(IsTermination(network.loadOhms) && IsTermination(network.sourceOhms),
            "the terminations are above 0 and finite");
  const auto branches = network.branches();
  FuzzCheck(!branches.empty() && branches.size() <= static_cast<std::size_t>(kMaxLadderBranches),
            "a ladder has 1 to kMaxLadderBranches branches");
  std::set<std::pair<ElementKind, int>> names;
  for (const LadderBranch& branch : branches) {
    FuzzCheck(branch.count >= 1 && branch.count <= kMaxBranchElements,
              "a branch has 1 to kMaxBranchElements elements");
    for (const LadderElement& element : branch.elements())
      CheckElement(element, names);
  }
}

void CheckDesign(const std::vector<GivenOption>& design) {
  for (const GivenOption& option : design) {
    FuzzCheck(std::find(std::begin(kDesignOptions), std::end(kDesignOptions), option.name) !=
                  std::end(kDesignOptions),
              "the design is options of a design");
    FuzzCheck(option.value.has_value(), "each design option has a value");
  }
  const std::vector<std::string> arguments = ArgumentsOf(design);
  std::vector<const char*> argv{"design"};
  for (const std::string& argument : arguments)
    argv.push_back(argument.c_str());
  const ParseOutcome outcome = ParseDesignRequest(static_cast<int>(argv.size()), argv.data());
  FuzzCheck(outcome.status == ParseStatus::Run ||
                (outcome.status == ParseStatus::UsageError && !outcome.message.empty()),
            "the document's design runs or is a usage error with a message");
}

// The JSON library's messages begin so ("[json.exception.parse_error.101]").
constexpr std::string_view kLibraryMessage = "[json.exception";

// A refusal quotes the text's member names in its place: the library's
// wording is looked for only where the text does not hold it.
void CheckRefusal(std::string_view text, const std::string& problem) {
  const std::string named = std::string(kName) + ": ";
  FuzzCheck(problem.starts_with(named) && problem.size() > named.size(),
            "a refusal names the file first, then what is wrong");
  FuzzCheck(text.find(kLibraryMessage) != std::string_view::npos ||
                problem.find(kLibraryMessage) == std::string::npos,
            "no message of the JSON library reaches a refusal");
}

}  // namespace
}  // namespace filtr

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace filtr;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const Variant variant : {Variant::One, Variant::Two}) {
    const LadderFileOutcome outcome = LadderOfJson(text, kName, variant);
    if (!outcome.file) {
      CheckRefusal(text, outcome.problem);
      continue;
    }
    CheckLadder(outcome.file->network);
    CheckDesign(outcome.file->design);
  }
  return 0;
}
