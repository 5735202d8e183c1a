// --sections auto and --stopband ATTEN:MHZ: the usage errors and their
// texts, the n auto picks for each kind against the Butterworth and
// Chebyshev closed forms, the elliptic attenuation the mask gives, and the
// order lines of the summary in both languages and of the JSON document.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "command_run.hpp"
#include "design/design_request.hpp"

namespace filtr {
namespace {

ParseOutcome Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "design");
  return ParseDesignRequest(static_cast<int>(args.size()), args.data());
}

int ButterworthOrder(double omega, double db) {
  return static_cast<int>(
      std::ceil(std::log10(std::pow(10, db / 10) - 1) / (2 * std::log10(omega))));
}

int ChebyshevOrder(double omega, double db, double rippleDb) {
  const double ratio = (std::pow(10, db / 10) - 1) / (std::pow(10, rippleDb / 10) - 1);
  return static_cast<int>(std::ceil(std::acosh(std::sqrt(ratio)) / std::acosh(omega)));
}

struct ErrorCase {
  std::vector<const char*> args;
  const char* message;
};

TEST(OrderRequest, RefusesWhatItCannotMeet) {
  const ErrorCase cases[] = {
      {{"--sections", "auto"}, "--sections auto: it needs --stopband ATTEN:MHZ"},
      {{"--sections", "automatic"}, "--sections: Value automatic is not a number"},
      {{"--sections", "21"}, "--sections: Value 21 not in range 2 to 20"},
      {{"--stopband", "60"}, "--stopband: expected ATTEN:MHZ in dB and MHz, got 60"},
      {{"--stopband", "60:x"}, "--stopband: expected ATTEN:MHZ in dB and MHz, got 60:x"},
      {{"--stopband", "60:70:1"}, "--stopband: expected ATTEN:MHZ in dB and MHz, got 60:70:1"},
      {{"--stopband", "0.5:70"},
       "--stopband: the attenuation must be from 1 to 200 dB, got 0.5:70"},
      {{"--stopband", "60:0"},
       "--stopband: the frequency must be above 0 and at most 5000 MHz, got 60:0"},
      {{"--stopband", "2:70", "--ripple", "3"},
       "--stopband: the attenuation 2 dB is not above the ripple 3 dB"},
      {{"--stopband", "60:50"}, "--stopband: 50 MHz is not in the stopband, above 50 MHz"},
      {{"--kind", "highpass", "--stopband", "60:60"},
       "--stopband: 60 MHz is not in the stopband, below 50 MHz"},
      {{"--kind", "bandpass", "--lower", "40", "--upper", "90", "--stopband", "60:45"},
       "--stopband: 45 MHz is not in the stopband, below 40 MHz and above 90 MHz"},
      {{"--kind", "bandstop", "--lower", "40", "--upper", "90", "--stopband", "60:95"},
       "--stopband: 95 MHz is not in the stopband, between 40 and 90 MHz"},
      {{"--sections", "auto", "--stopband", "200:50.5"},
       "--sections auto: no n from 2 to 20 gives butterworth 200 dB at 50.5 MHz"},
  };
  for (const ErrorCase& c : cases) {
    const ParseOutcome o = Parse(c.args);
    EXPECT_EQ(o.status, ParseStatus::UsageError) << c.message;
    EXPECT_EQ(o.message, c.message);
  }
}

struct KindCase {
  std::vector<const char*> args;
  double omega;  // the prototype's, in closed form
};

TEST(OrderRequest, AutoTakesTheLeastN) {
  const double bandpass = (120.0 / 60 - 60.0 / 120) * 60 / 50;
  const double bandstop = 50.0 / 60 / std::abs(55.0 / 60 - 60.0 / 55);
  const KindCase cases[] = {
      {{"--stopband", "40:100"}, 2},
      {{"--stopband", "40:65"}, 1.3},
      {{"--kind", "highpass", "--stopband", "40:20"}, 2.5},
      {{"--kind", "bandpass", "--lower", "40", "--upper", "90", "--stopband", "40:120"}, bandpass},
      {{"--kind", "bandstop", "--lower", "40", "--upper", "90", "--stopband", "40:55"}, bandstop},
  };
  for (const KindCase& c : cases) {
    for (const char* response : {"butterworth", "chebyshev"}) {
      std::vector<const char*> args = c.args;
      args.insert(args.end(), {"--sections", "auto", "--response", response});
      const ParseOutcome o = Parse(args);
      ASSERT_EQ(o.status, ParseStatus::Run) << o.message;
      const int expected = std::string(response) == "butterworth"
                               ? ButterworthOrder(c.omega, 40)
                               : ChebyshevOrder(c.omega, 40, 0.2);
      EXPECT_EQ(o.request.state.n(), std::max(2, expected)) << response << " " << c.omega;
      ASSERT_TRUE(o.request.stopband);
      EXPECT_EQ(o.request.stopband->choice, OrderChoice::Least);
      EXPECT_EQ(o.request.stopband->verdict, MaskVerdict::Met);
    }
  }
}

TEST(OrderRequest, EnteredOrderIsJudged) {
  const int least = ButterworthOrder(2, 40);
  for (const int n : {least - 1, least}) {
    const std::string sections = std::to_string(n);
    const ParseOutcome o = Parse({"--sections", sections.c_str(), "--stopband", "40:100"});
    ASSERT_EQ(o.status, ParseStatus::Run) << o.message;
    EXPECT_EQ(o.request.state.n(), n);
    EXPECT_EQ(o.request.stopband->choice, OrderChoice::Entered);
    EXPECT_EQ(o.request.stopband->verdict, n >= least ? MaskVerdict::Met : MaskVerdict::NotMet);
  }
  EXPECT_FALSE(Parse({}).request.stopband);
}

TEST(OrderRequest, EllipticTakesTheMaskAttenuationUnlessGiven) {
  const ParseOutcome fromMask = Parse({"--response", "elliptic", "--stopband", "55:80"});
  ASSERT_EQ(fromMask.status, ParseStatus::Run) << fromMask.message;
  EXPECT_EQ(fromMask.request.state.response.attenuationDb, 55);
  const ParseOutcome given =
      Parse({"--response", "elliptic", "--attenuation", "70", "--stopband", "55:80"});
  ASSERT_EQ(given.status, ParseStatus::Run) << given.message;
  EXPECT_EQ(given.request.state.response.attenuationDb, 70);
  const ParseOutcome butterworth = Parse({"--stopband", "55:80"});
  EXPECT_EQ(butterworth.request.state.response.attenuationDb, ResponseParameters{}.attenuationDb);
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string TablePrefix(const char* heading, int butterworth, int chebyshev) {
  return std::string(heading) + "butterworth " + std::to_string(butterworth) + ", chebyshev " +
         std::to_string(chebyshev) + ", ";
}

bool HasLineStarting(const std::vector<std::string>& lines, const std::string& prefix) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

TEST(OrderRequest, SummaryPrintsTheOrderAndTheTable) {
  const int butterworth = ButterworthOrder(2, 40);
  const int chebyshev = ChebyshevOrder(2, 40, 0.2);
  const testing::Outcome auto_ =
      testing::RunDesign({"--sections", "auto", "--stopband", "40:100", "--lang", "en"});
  ASSERT_EQ(auto_.exitCode, kDesignOk) << auto_.err;
  const std::vector<std::string> lines = testing::LinesOf(auto_.out);
  EXPECT_TRUE(HasLine(lines, " Order for 40.00 dB at 100.000000 MHz: n = " +
                                 std::to_string(butterworth) + " (chosen)"))
      << auto_.out;
  EXPECT_TRUE(
      HasLineStarting(lines, TablePrefix(" Least n of each response: ", butterworth, chebyshev)));
  const testing::Outcome entered =
      testing::RunDesign({"--sections", "3", "--stopband", "40:100", "--lang", "en"});
  EXPECT_TRUE(HasLine(testing::LinesOf(entered.out),
                      " Order for 40.00 dB at 100.000000 MHz: n = 3 does NOT meet it"));
  const testing::Outcome russian =
      testing::RunDesign({"--sections", "20", "--stopband", "40:100", "--lang", "ru"});
  const std::vector<std::string> ru = testing::LinesOf(russian.out);
  EXPECT_TRUE(HasLine(ru, " Порядок для 40.00 dB на 100.000000 МГц: n = 20 удовлетворяет"))
      << russian.out;
  EXPECT_TRUE(HasLineStarting(
      ru, TablePrefix(" Наименьший n для характеристик: ", butterworth, chebyshev)));
  const testing::Outcome none = testing::RunDesign({"--lang", "en"});
  EXPECT_EQ(none.out.find("Order for"), std::string::npos);
}

TEST(OrderRequest, JsonHoldsTheMaskAndTheTable) {
  const testing::Outcome run =
      testing::RunDesign({"--sections", "auto", "--stopband", "40:100", "--json"});
  ASSERT_EQ(run.exitCode, kDesignOk) << run.err;
  const nlohmann::json j = nlohmann::json::parse(run.out);
  const nlohmann::json& mask = j["stopbandMask"];
  EXPECT_EQ(mask["attenuationDb"], 40.0);
  EXPECT_EQ(mask["frequencyMHz"], 100.0);
  EXPECT_EQ(mask["sections"], ButterworthOrder(2, 40));
  EXPECT_EQ(mask["sectionsChosen"], "auto");
  EXPECT_EQ(mask["met"], true);
  const nlohmann::json& table = j["orderTable"];
  ASSERT_EQ(table.size(), 7u);
  EXPECT_EQ(table[0]["response"], "butterworth");
  EXPECT_EQ(table[0]["sections"], ButterworthOrder(2, 40));
  EXPECT_EQ(table[1]["response"], "chebyshev");
  EXPECT_EQ(table[1]["sections"], ChebyshevOrder(2, 40, 0.2));
  const nlohmann::json plain = nlohmann::json::parse(testing::RunDesign({"--json"}).out);
  EXPECT_TRUE(plain["stopbandMask"].is_null());
  EXPECT_TRUE(plain["orderTable"].is_null());
  const nlohmann::json tooHigh = nlohmann::json::parse(
      testing::RunDesign({"--sections", "20", "--stopband", "200:50.5", "--json"}).out);
  EXPECT_TRUE(tooHigh["orderTable"][0]["sections"].is_null());
  EXPECT_EQ(tooHigh["stopbandMask"]["met"], false);
}

}  // namespace
}  // namespace filtr
