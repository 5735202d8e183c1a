// `filtr design` run as a whole: what it prints, the files it writes, and its
// exit codes.
#include "batch/design_command.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "base/concat.hpp"
#include "base/cp866.hpp"
#include "batch/summary_texts.hpp"
#include "model/design_names.hpp"
#include "report/report_texts.hpp"

namespace filtr {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the command in a scratch directory of its own, capturing both streams.
class DesignCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           Concat("filtr_design_", std::to_string(getpid()), "_",
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  Outcome Design(std::vector<std::string> args) {
    args.insert(args.begin(), {"filtr", "design"});
    std::vector<char*> argv;
    for (std::string& a : args)
      argv.push_back(a.data());
    std::ostringstream out, err;
    std::streambuf* const oldOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* const oldErr = std::cerr.rdbuf(err.rdbuf());
    Outcome run;
    run.exitCode = RunDesignCommand(static_cast<int>(argv.size()), argv.data());
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    run.out = out.str();
    run.err = err.str();
    return run;
  }

  std::string Path(const char* name) const { return (dir_ / name).string(); }

  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  static std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }

  fs::path dir_;
};

TEST_F(DesignCommandTest, SummaryShowsTheReportAndTheAnalysis) {
  const Outcome run = Design({});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.err.empty());
  for (const char* text : {"Фильтр низкой частоты Баттерворта", " C1 =    42.4 пФ",
                           " L1 =    477.5 нГн", " Ориентировочные потери  0.35 dB",
                           "Проверка без потерь: совпадает", "Затухание на 100.000000 МГц"}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
  }
}

TEST_F(DesignCommandTest, SelfCheckSaysPlainlyWhenTheResponseDiffers) {
  const Outcome run = Design({"--kind", "coupled-bandpass"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("ОТЛИЧАЕТСЯ от заданной характеристики"), std::string::npos);
}

TEST_F(DesignCommandTest, JsonHoldsEveryResult) {
  const Outcome run = Design({"--json", "--sections", "4", "--ql", "inf"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Json doc = Json::parse(run.out);
  EXPECT_EQ(doc["design"]["kind"], "lowpass");
  EXPECT_EQ(doc["prototype"].size(), 6u);
  EXPECT_NEAR(doc["lossEstimateDb"].get<double>(), 4.343 * (2 * 0.765367 + 2 * 1.847759) / 50,
              1e-4);
  EXPECT_TRUE(doc["centreMHz"].is_null());
  ASSERT_EQ(doc["variants"].size(), 2u);
  const Json& v1 = doc["variants"][0];
  EXPECT_EQ(v1["capacitors"][1]["name"], "C2");
  EXPECT_EQ(v1["inductors"].size(), 2u);
  EXPECT_FALSE(v1.contains("couplings"));
  EXPECT_TRUE(v1["response"]["lowerHalfPowerMHz"].is_null());
  EXPECT_NEAR(v1["response"]["upperHalfPowerMHz"].get<double>(), 50, 1e-6);
  EXPECT_EQ(v1["selfCheck"]["agrees"], true);
  EXPECT_EQ(doc["analysis"]["inductorQ"], "inf");
}

TEST_F(DesignCommandTest, JsonListsInfiniteCouplingsAsInf) {
  const Outcome run =
      Design({"--json", "--kind", "coupled-bandpass", "--lower", "100", "--upper", "103"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Json doc = Json::parse(run.out);
  const Json& couplings = doc["variants"][0]["couplings"];
  ASSERT_EQ(couplings.size(), 4u);
  EXPECT_EQ(couplings[0]["name"], "Cs1");
  EXPECT_EQ(couplings[0]["picofarads"], "inf");
  EXPECT_EQ(couplings[3]["picofarads"], "inf");
  EXPECT_TRUE(couplings[1]["picofarads"].is_number());
  EXPECT_NEAR(doc["relativeBandwidth"].get<double>(), 3 / std::sqrt(100.0 * 103), 1e-12);
}

TEST_F(DesignCommandTest, ReportIsTheResultsFileAtTheChosenPath) {
  const Outcome run = Design({"--report", Path("r.txt")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string report = Contents(Path("r.txt"));
  EXPECT_EQ(report.rfind("\r\n", 0), 0u) << "starts with an empty line";
  EXPECT_NE(report.find(std::string(texts::kLowPassTitle) + std::string(texts::kButterworthName) +
                        "\r\n"),
            std::string::npos);
  const std::string lossLine = std::string(texts::kApproxLoss) + " 0.35" + std::string(texts::kDb);
  EXPECT_EQ(report.substr(report.size() - lossLine.size() - 2), lossLine + "\r\n");
}

TEST_F(DesignCommandTest, SchematicIsAPngPicture) {
  const Outcome run = Design({"--kind", "bandpass", "--schematic", Path("s.png")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string png = Contents(Path("s.png"));
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST_F(DesignCommandTest, CsvHasEveryVariantAtEveryPoint) {
  const Outcome run = Design({"--csv", Path("s.csv"), "--sweep", "10:100:10"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto lines = LinesOf(Contents(Path("s.csv")));
  ASSERT_EQ(lines.size(), 1u + 2 * 10);
  EXPECT_EQ(lines[0],
            "variant,frequency_mhz,insertion_loss_db,return_loss_db,s21_phase_deg,group_delay_ns");
  EXPECT_EQ(lines[1].rfind("1,10,", 0), 0u);
  EXPECT_EQ(lines[20].rfind("2,100,", 0), 0u);
}

TEST_F(DesignCommandTest, TouchstoneIsALosslessTwoPortReferredToTheLoad) {
  const Outcome run =
      Design({"--termination", "one-sided", "--source", "300", "--ql", "inf", "--touchstone",
              Path("t.s2p"), "--sweep", "5:150:30", "--variant", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  int data = 0;
  bool sourceNoted = false;
  for (const std::string& line : LinesOf(Contents(Path("t.s2p")))) {
    if (line.rfind("!", 0) == 0) {
      sourceNoted = sourceNoted || line.find("300 ohm") != std::string::npos;
      continue;
    }
    if (line.rfind("#", 0) == 0) {
      EXPECT_EQ(line, "# MHZ S MA R 75");
      continue;
    }
    std::istringstream fields(line);
    std::vector<double> v;
    for (double x; fields >> x;)
      v.push_back(x);
    ASSERT_EQ(v.size(), 9u) << line;
    EXPECT_NEAR(v[1] * v[1] + v[3] * v[3], 1, 1e-8) << line;  // |S11|² + |S21|²
    EXPECT_NEAR(v[3], v[5], 1e-9);                            // S21 = S12
    ++data;
  }
  EXPECT_EQ(data, 30);
  EXPECT_TRUE(sourceNoted);
}

TEST_F(DesignCommandTest, ExitCodes) {
  const Outcome usage = Design({"--sections", "30"});
  EXPECT_EQ(usage.exitCode, kDesignUsageError);
  EXPECT_NE(usage.err.find("--sections: Value 30 not in range 2 to 20"), std::string::npos);
  EXPECT_TRUE(usage.out.empty());

  const Outcome refused = Design({"--cutoff", "0"});
  EXPECT_EQ(refused.exitCode, kDesignUsageError);
  EXPECT_NE(refused.err.find("Частота среза не может быть равна 0"), std::string::npos);

  const Outcome unwritable = Design({"--csv", Path("missing/dir/s.csv")});
  EXPECT_EQ(unwritable.exitCode, kDesignOutputFailed);
  EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos);

  EXPECT_EQ(Design({"--help"}).exitCode, kDesignOk);
}

TEST_F(DesignCommandTest, JsonListsStandardValuesAndTheToleranceSpread) {
  const std::vector<std::string> args = {"--json",   "--series", "E12",    "--tolerance", "5",
                                         "--trials", "200",      "--mask", "3.5:15:100"};
  const Outcome run = Design(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Json doc = Json::parse(run.out);
  const Json& v1 = doc["variants"][0];
  const Json& standard = v1["standardValues"];
  EXPECT_EQ(standard["series"], "E12");
  EXPECT_EQ(standard["buildable"], true);
  ASSERT_EQ(standard["elements"].size(), 3u);
  // C1 = 42.4413 pF of the default design is an E12 39 pF.
  const Json& c1 = standard["elements"][0];
  EXPECT_EQ(c1["name"], "C1");
  EXPECT_EQ(c1["unit"], "pF");
  EXPECT_EQ(c1["status"], "snapped");
  EXPECT_NEAR(c1["ideal"].get<double>(), v1["capacitors"][0]["picofarads"].get<double>(), 1e-12);
  EXPECT_NEAR(c1["standard"].get<double>(), 39, 1e-9);
  EXPECT_NEAR(c1["errorPercent"].get<double>(), (39 / c1["ideal"].get<double>() - 1) * 100, 1e-9);
  EXPECT_TRUE(standard["response"]["upperHalfPowerMHz"].is_number());
  const Json& tolerance = v1["tolerance"];
  EXPECT_EQ(tolerance["trials"], 200);
  EXPECT_EQ(tolerance["seed"], 1);
  const Json& f = tolerance["upperHalfPowerMHz"];
  EXPECT_LT(f["p5"].get<double>(), f["p50"].get<double>());
  EXPECT_LT(f["p50"].get<double>(), f["p95"].get<double>());
  const double yield = tolerance["mask"]["yieldPercent"].get<double>();
  EXPECT_GE(yield, 0);
  EXPECT_LE(yield, 100);
  EXPECT_EQ(Design(args).out, run.out) << "the same seed gives the same document";
}

TEST_F(DesignCommandTest, NegativeValuesAreFlaggedNotBuildable) {
  const Outcome run =
      Design({"--kind", "coupled-bandpass", "--lower", "10", "--upper", "200", "--series", "E24"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find(Utf8FromCp866(texts::kNotBuildable)), std::string::npos);
  EXPECT_NE(run.out.find(Utf8FromCp866(texts::kLadderNotBuildable)), std::string::npos);
  const Outcome narrow =
      Design({"--kind", "coupled-bandpass", "--lower", "100", "--upper", "103", "--series", "E24"});
  ASSERT_EQ(narrow.exitCode, 0) << narrow.err;
  EXPECT_NE(narrow.out.find(Utf8FromCp866(texts::kDirectConnection)), std::string::npos);
  EXPECT_EQ(narrow.out.find(Utf8FromCp866(texts::kLadderNotBuildable)), std::string::npos);
}

TEST_F(DesignCommandTest, PlotIsAPngPictureOrATerminalChart) {
  const Outcome file = Design({"--series", "E6", "--plot", Path("p.png"), "--plot-delay"});
  ASSERT_EQ(file.exitCode, 0) << file.err;
  const std::string png = Contents(Path("p.png"));
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

  const Outcome terminal = Design({"--plot", "-"});
  ASSERT_EQ(terminal.exitCode, 0) << terminal.err;
  // A level label followed by a braille cell, U+2800 to U+28FF.
  const std::size_t label = terminal.out.find("\u2524");
  ASSERT_NE(label, std::string::npos);
  const auto lead = static_cast<unsigned char>(terminal.out[label + 4]);
  EXPECT_EQ(terminal.out[label + 3], '\xE2');
  EXPECT_TRUE(lead >= 0xA0 && lead <= 0xA3) << "no braille chart";
  EXPECT_NE(terminal.out.find("\u25B2"), std::string::npos) << "no cutoff marker";

  const Outcome unwritable = Design({"--plot", Path("missing/dir/p.png")});
  EXPECT_EQ(unwritable.exitCode, kDesignOutputFailed);
}

}  // namespace
}  // namespace filtr
