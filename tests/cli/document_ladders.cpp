#include "document_ladders.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

namespace filtr::testing {

namespace {

using Json = nlohmann::json;
using Placement = Branch::Placement;
using Circuit = Branch::Circuit;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr int kSweepPoints = 201;

double NumberOrInf(const Json& value) {
  return value.is_string() && value == "inf" ? kInfinity : value.get<double>();
}

// Every element of the variant by name (C1, L1, Cs1, ...), in pF or nH.
std::map<std::string, double> ElementValues(const Json& variant, Values which) {
  std::map<std::string, double> values;
  for (const char* list : {"capacitors", "couplings"}) {
    if (variant.contains(list)) {
      for (const Json& e : variant[list])
        values[e["name"]] = NumberOrInf(e["picofarads"]);
    }
  }
  for (const Json& e : variant["inductors"])
    values[e["name"]] = NumberOrInf(e["nanohenries"]);
  if (which == Values::Ideal || !variant.contains("standardValues"))
    return values;
  for (const Json& e : variant["standardValues"]["elements"]) {
    if (e["status"] == "snapped")
      values[e["name"]] = e["standard"].get<double>();
    else
      EXPECT_EQ(e["status"], "directConnection") << e["name"];
  }
  return values;
}

// The variant's chain from the source end: the branches are placed from the
// load end, position 1, and each takes the next inductor and capacitor.
Chain ChainOf(const std::string& kind, int n, int variant,
              const std::map<std::string, double>& values) {
  int inductors = 0;
  int capacitors = 0;
  int couplings = 0;
  const auto next = [&](const char* prefix, int& count) {
    return values.at(prefix + std::to_string(++count));
  };
  Chain fromLoad;
  const auto coupling = [&] {
    const double picofarads = next("Cs", couplings);
    if (std::isfinite(picofarads))
      fromLoad.push_back({Placement::Series, Circuit::Capacitor, 0, picofarads});
  };
  if (kind == "coupled-bandpass")
    coupling();
  for (int k = 1; k <= n; ++k) {
    const bool shunt = (k % 2 == 1) == (variant == 1);
    const Placement placement = shunt ? Placement::Shunt : Placement::Series;
    if (kind == "lowpass" || kind == "highpass") {
      const bool capacitor = shunt == (kind == "lowpass");
      fromLoad.push_back(capacitor ? Branch{placement, Circuit::Capacitor, 0, next("C", capacitors)}
                                   : Branch{placement, Circuit::Inductor, next("L", inductors), 0});
    } else {
      const double nanohenries = next("L", inductors);
      const double picofarads = next("C", capacitors);
      const bool coupled = kind == "coupled-bandpass";
      fromLoad.push_back(
          {coupled ? Placement::Shunt : placement, Circuit::Resonator, nanohenries, picofarads});
      if (coupled)
        coupling();
    }
  }
  return Chain(fromLoad.rbegin(), fromLoad.rend());
}

}  // namespace

Span DefaultSpanOf(const Json& design) {
  const std::string kind = design["kind"];
  if (kind == "lowpass" || kind == "highpass") {
    const double cutoff = design["cutoffMHz"];
    return {0.1 * cutoff, 4 * cutoff};
  }
  // Ω = (f/f0 − f0/f) / b, solved for f at Ω = ±4.
  const double lower = design["lowerEdgeMHz"];
  const double upper = design["upperEdgeMHz"];
  const double centre = std::sqrt(lower * upper);
  const auto at = [&](double omega) {
    const double half = omega * (upper - lower) / (2 * centre);
    return centre * (std::sqrt(1 + half * half) + half);
  };
  return {at(-4), at(4)};
}

namespace {

// The passband probes of the design's default span.
std::vector<double> PassbandOf(const Json& design) {
  const std::string kind = design["kind"];
  const Span span = DefaultSpanOf(design);
  const auto probes = [&](double lowHz, double highHz) {
    return PassbandProbes(span.startMHz, span.stopMHz, kSweepPoints, lowHz, highHz);
  };
  if (kind == "lowpass")
    return probes(0, design["cutoffMHz"].get<double>() * 1e6);
  if (kind == "highpass")
    return probes(design["cutoffMHz"].get<double>() * 1e6, kInfinity);
  return probes(design["lowerEdgeMHz"].get<double>() * 1e6,
                design["upperEdgeMHz"].get<double>() * 1e6);
}

}  // namespace

TrialLadder LadderOf(const Json& doc, int index, Values values) {
  const Json& design = doc["design"];
  const Json& variant = doc["variants"].at(index);
  return {.chain = ChainOf(design["kind"], design["sections"], variant["variant"],
                           ElementValues(variant, values)),
          .sourceOhms = variant["sourceOhms"],
          .loadOhms = variant["loadOhms"],
          .qs = {.inductorQ = NumberOrInf(doc["analysis"]["inductorQ"]),
                 .capacitorQ = NumberOrInf(doc["analysis"]["capacitorQ"])}};
}

std::vector<VariantYield> IndependentYields(const Json& doc, const Trials& trials,
                                            const YieldMask& mask) {
  const Json& design = doc["design"];
  const MaskProbes probes{.passbandHertz = PassbandOf(design),
                          .maxPassbandLossDb = mask.maxPassbandLossDb,
                          .stopbandHertz = mask.stopbandMHz * 1e6,
                          .minStopbandDb = mask.minStopbandDb};
  std::vector<VariantYield> yields;
  for (std::size_t i = 0; i < doc["variants"].size(); ++i) {
    const int met =
        TrialsMeetingMask(LadderOf(doc, static_cast<int>(i), Values::Built), trials, probes);
    yields.push_back({.met = met, .percent = YieldPercent(met, trials.count)});
  }
  return yields;
}

}  // namespace filtr::testing
