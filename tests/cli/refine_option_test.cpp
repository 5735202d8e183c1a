// `filtr design --refine`: the refined ladder's lines in the summary and its
// entry in the JSON, and the usage error with the kinds it does not refine.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "command_run.hpp"

namespace filtr::testing {
namespace {

const std::vector<std::string> kWideChebyshev = {
    "--kind", "coupled-bandpass", "--response", "chebyshev",  "--ripple", "0.5",     "--lower",
    "80",     "--upper",          "130",        "--sections", "5",        "--refine"};

TEST(RefineOption, SummaryShowsTheRefinedLadderBesideTheDesigned) {
  const Outcome run = RunDesign(kWideChebyshev);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find(" Lossless check: DIFFERS from the asked response"), std::string::npos);
  EXPECT_NE(run.out.find(" Refined ladder (the lossless response fitted to the band edges and "
                         "ripple): converged in "),
            std::string::npos);
  EXPECT_NE(run.out.find(" Lossless check of the refined ladder: agrees with the asked response"),
            std::string::npos);
  EXPECT_NE(run.out.find("   passband spread  0.50 dB, asked  0.50 dB"), std::string::npos);
  // One line for each of the 16 elements, and the figures side by side.
  int elements = 0;
  for (const std::string& line : LinesOf(run.out))
    elements += line.ends_with(" pF") || line.ends_with(" nH");
  EXPECT_GE(elements, 16);
  EXPECT_NE(run.out.find("    designed     refined"), std::string::npos);
}

TEST(RefineOption, WithoutTheOptionNothingIsRefined) {
  std::vector<std::string> args = kWideChebyshev;
  args.pop_back();
  const Outcome run = RunDesign(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.find("Refined ladder"), std::string::npos);
}

TEST(RefineOption, JsonHasTheRefinedLadderPerVariant) {
  std::vector<std::string> args = kWideChebyshev;
  args.push_back("--json");
  const Outcome run = RunDesign(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json doc = nlohmann::json::parse(run.out);
  const nlohmann::json& refined = doc["variants"][0]["refined"];
  EXPECT_TRUE(refined["converged"].get<bool>());
  EXPECT_TRUE(refined["selfCheck"]["agrees"].get<bool>());
  EXPECT_EQ(refined["branches"].size(), doc["variants"][0]["branches"].size());
  EXPECT_NEAR(refined["selfCheck"]["foundSpreadDb"].get<double>(), 0.5, 0.01);
  EXPECT_TRUE(refined["response"].contains("referenceLossDb"));
}

TEST(RefineOption, SaysWhenItDoesNotConverge) {
  const Outcome run =
      RunDesign({"--kind", "coupled-bandpass", "--response", "chebyshev", "--ripple", "0.5",
                 "--lower", "61.803398875", "--upper", "161.803398875", "--sections", "4",
                 "--termination", "two-sided", "--refine"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find(": did NOT converge; the best found misses its conditions by "),
            std::string::npos);
  EXPECT_NE(run.out.find(" Lossless check of the refined ladder: DIFFERS"), std::string::npos);
}

TEST(RefineOption, OtherKindsAndResponsesAreUsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {"--kind", "lowpass", "--refine"},
      {"--kind", "bandpass", "--refine"},
      {"--kind", "coupled-bandpass", "--response", "bessel", "--refine"},
  };
  for (const std::vector<std::string>& args : cases) {
    const Outcome run = RunDesign(args);
    EXPECT_EQ(run.exitCode, 2) << args[1];
    EXPECT_NE(run.err.find("--refine: it needs --kind coupled-bandpass"), std::string::npos)
        << run.err;
  }
}

}  // namespace
}  // namespace filtr::testing
