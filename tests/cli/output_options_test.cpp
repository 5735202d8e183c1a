// The output paths checked before a design is computed.
#include "cli/output_options.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace filtr {
namespace {

// The problem of the paths of these arguments, which the grammar accepts.
std::optional<std::string> ProblemOf(std::vector<const char*> args) {
  args.insert(args.begin(), "design");
  const ParseOutcome o = ParseDesignRequest(static_cast<int>(args.size()), args.data());
  EXPECT_EQ(o.status, ParseStatus::Run) << o.message;
  return CheckOutputPaths(o.outputs);
}

TEST(OutputOptionsTest, AFileNameThatLooksLikeAnOptionIsRefused) {
  EXPECT_EQ(ProblemOf({"--csv", "--lower=5"}),
            "--csv --lower=5: a file name that begins with - reads as an option; name such a file "
            "./--lower=5");
  EXPECT_EQ(ProblemOf({"--report", "-x"}),
            "--report -x: a file name that begins with - reads as an option; name such a file "
            "./-x");
  EXPECT_EQ(ProblemOf({"--csv", "./--lower=5"}), std::nullopt);
  EXPECT_EQ(ProblemOf({"--csv", "-"}), std::nullopt);
}

}  // namespace
}  // namespace filtr
