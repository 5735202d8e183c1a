// Speed of the computing parts: the synthesis of each kind for a small and
// the largest ladder, the formatting of the report, a 10,001-point
// frequency sweep of a 20-section ladder with lossy elements, and the
// tolerance analysis of such a ladder: 1000 trials on 201-point sweeps (and
// 100,000 of the lowpass on every core), and
// the CSV of the ngspice comparison (both variants of a 20-section lossy
// Chebyshev lowpass, 10,001 points each); the synthesis of each response's
// largest lowpass, its transfer function alone, and the order table of a
// stopband mask; the fit of a measured 7-element ladder over 401 points.
#include <benchmark/benchmark.h>

#include <cmath>

#include "analysis/frequency_sweep.hpp"
#include "analysis/ladder_fit.hpp"
#include "analysis/part_models.hpp"
#include "analysis/tolerance_analysis.hpp"
#include "outputs/sweep_files.hpp"
#include "report/report_layout.hpp"
#include "synthesis/order_selection.hpp"
#include "synthesis/response_table.hpp"
#include "synthesis/synthesis.hpp"

namespace filtr {
namespace {

DesignState DesignOf(FilterKind kind, int n) {
  DesignState s;
  s.filterKind = kind;
  s.responseKind = ResponseKind::Chebyshev;
  s.parameters.sectionCount = static_cast<std::int16_t>(n);
  return s;
}

void BM_Synthesize(benchmark::State& bench, FilterKind kind) {
  DesignState s = DesignOf(kind, static_cast<int>(bench.range(0)));
  for (auto _ : bench) {
    Synthesize(s);
    benchmark::DoNotOptimize(s.tables);
  }
}
BENCHMARK_CAPTURE(BM_Synthesize, LowPass, FilterKind::LowPass)->Arg(3)->Arg(20);
BENCHMARK_CAPTURE(BM_Synthesize, HighPass, FilterKind::HighPass)->Arg(3)->Arg(20);
BENCHMARK_CAPTURE(BM_Synthesize, BandPassPolynomial, FilterKind::BandPassPolynomial)
    ->Arg(3)
    ->Arg(20);
BENCHMARK_CAPTURE(BM_Synthesize, BandPassQuasiPolynomial, FilterKind::BandPassQuasiPolynomial)
    ->Arg(3)
    ->Arg(20);

// The largest lowpass of each response: n = 20, elliptic 15.
DesignState ResponseDesignOf(ResponseKind response) {
  DesignState s = DesignOf(FilterKind::LowPass, response == ResponseKind::Elliptic ? 15 : 20);
  s.responseKind = response;
  s.response.attenuationDb = 100;
  return s;
}

void BM_SynthesizeResponse(benchmark::State& bench, ResponseKind response) {
  DesignState s = ResponseDesignOf(response);
  for (auto _ : bench) {
    Synthesize(s);
    benchmark::DoNotOptimize(s.general);
  }
}

void BM_TransferFunction(benchmark::State& bench, ResponseKind response) {
  const DesignState s = ResponseDesignOf(response);
  for (auto _ : bench) {
    const std::optional<TransferFunction> t = PrototypeTransferOf(s);
    benchmark::DoNotOptimize(t);
  }
}

// The order table of a mask: at 1.3 times the cutoff (60 dB), and one that
// no response meets (200 dB at 1.01 times it), where every order is tried.
void BM_OrderTable(benchmark::State& bench, Real omega, Real attenuationDb) {
  DesignState s = DesignOf(FilterKind::LowPass, 3);
  for (auto _ : bench) {
    const std::vector<OrderNeed> table = OrderTable(s, omega, attenuationDb);
    benchmark::DoNotOptimize(table.data());
  }
}
BENCHMARK_CAPTURE(BM_OrderTable, Typical, 1.3, 60)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OrderTable, NoneMeets, 1.01, 200)->Unit(benchmark::kMicrosecond);

void RegisterResponseBenchmarks() {
  for (const ResponseRow& row : kResponseTable) {
    const std::string name(row.name);
    benchmark::RegisterBenchmark(("BM_SynthesizeResponse/" + name).c_str(), BM_SynthesizeResponse,
                                 row.kind)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_TransferFunction/" + name).c_str(), BM_TransferFunction,
                                 row.kind)
        ->Unit(benchmark::kMicrosecond);
  }
}
const bool kResponseBenchmarksRegistered = (RegisterResponseBenchmarks(), true);

// Every line of the report of a synthesised design, as the results file
// writes them.
void BM_ReportFormatting(benchmark::State& bench, FilterKind kind) {
  DesignState s = DesignOf(kind, static_cast<int>(bench.range(0)));
  Synthesize(s);
  for (auto _ : bench) {
    const ReportLines header = HeaderLines(s);
    benchmark::DoNotOptimize(header.back().data());
    for (int v = 1; v <= VariantCount(kind); ++v) {
      const Variant variant = static_cast<Variant>(v);
      const ReportLines block =
          VariantBlockLines(VariantBlockTitle(kind, variant), LadderVariantOf(s, variant));
      benchmark::DoNotOptimize(block.back().data());
    }
    const ReportLines loss = LossBlockLines(s);
    benchmark::DoNotOptimize(loss.back().data());
  }
}
BENCHMARK_CAPTURE(BM_ReportFormatting, LowPass, FilterKind::LowPass)->Arg(3)->Arg(20);
BENCHMARK_CAPTURE(BM_ReportFormatting, BandPassQuasiPolynomial, FilterKind::BandPassQuasiPolynomial)
    ->Arg(3)
    ->Arg(20);

void BM_Sweep(benchmark::State& bench, FilterKind kind) {
  constexpr int kSections = 20;
  DesignState s = DesignOf(kind, kSections);
  Synthesize(s);
  const LadderResponse response(LadderNetworkOf(s, Variant::One), QualityFactors{.inductorQ = 50});
  ResponseTable table(SweepPlan{.startMHz = 1, .stopMHz = 300, .points = 10'001});
  for (auto _ : bench) {
    table.Compute(response);
    benchmark::DoNotOptimize(table.points().data());
  }
  bench.SetItemsProcessed(bench.iterations() * table.points().size());
}
BENCHMARK_CAPTURE(BM_Sweep, LowPass, FilterKind::LowPass)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Sweep, BandPassQuasiPolynomial, FilterKind::BandPassQuasiPolynomial)
    ->Unit(benchmark::kMicrosecond);

// The same sweep with parts of every model that is not a constant Q: the
// inductors' skin effect and self-resonance, the capacitors' ESR and lead
// inductance, worked out part by part.
void BM_SweepModelledParts(benchmark::State& bench) {
  DesignState s = DesignOf(FilterKind::LowPass, 20);
  Synthesize(s);
  PartModel inductors, capacitors;
  inductors.q = 50, inductors.qHertz = 50e6, inductors.law = QLaw::SquareRoot;
  inductors.selfResonanceHertz = 400e6;
  capacitors.q = 500, capacitors.qHertz = 50e6, capacitors.law = QLaw::Resistance;
  capacitors.selfResonanceHertz = 900e6;
  const LadderResponse response(LadderNetworkOf(s, Variant::One),
                                ElementModels(inductors, capacitors));
  ResponseTable table(SweepPlan{.startMHz = 1, .stopMHz = 300, .points = 10'001});
  for (auto _ : bench) {
    table.Compute(response);
    benchmark::DoNotOptimize(table.points().data());
  }
  bench.SetItemsProcessed(bench.iterations() * table.points().size());
}
BENCHMARK(BM_SweepModelledParts)->Unit(benchmark::kMicrosecond);

// A 7-element Chebyshev lowpass whose L2 is 11 % low and its coils' Q 150 for
// 200, measured at 401 points from 1 to 40 MHz (computed, no noise), fitted
// from the nominal values: every value and both Qs.
void BM_FitMeasuredLadder(benchmark::State& bench) {
  DesignState s = DesignOf(FilterKind::LowPass, 7);
  s.parameters.cutoffMHz = 7.5;
  Synthesize(s);
  const LadderNetwork nominal = LadderNetworkOf(s, Variant::One);
  LadderNetwork built = nominal;
  for (LadderBranch& b : built.branches())
    for (LadderElement& e : b.elements())
      if (e.kind == ElementKind::Inductor && e.number == 2)
        e.value *= 0.886;
  std::vector<Real> hertz;
  for (int i = 0; i < 401; ++i)
    hertz.push_back(1e6 + i * 39e6 / 400);
  FitRequest request;
  request.measured.referenceOhms = nominal.loadOhms;
  const std::vector<SParameters> measured =
      LadderSParameters(built, {.inductorQ = 150, .capacitorQ = 1000}, hertz, nominal.loadOhms);
  for (std::size_t i = 0; i < hertz.size(); ++i)
    request.measured.samples.push_back({.hertz = hertz[i], .s = measured[i]});
  for (auto _ : bench) {
    const LadderFit fit = FitLadder(nominal, {.inductorQ = 200, .capacitorQ = 1000}, request);
    benchmark::DoNotOptimize(fit.residualDb);
  }
}
BENCHMARK(BM_FitMeasuredLadder)->Unit(benchmark::kMillisecond);

void BM_ToleranceAnalysis(benchmark::State& bench, FilterKind kind) {
  constexpr int kSections = 20;
  DesignState s = DesignOf(kind, kSections);
  Synthesize(s);
  const LadderNetwork network = LadderNetworkOf(s, Variant::One);
  const ToleranceSpec trialPlan{.percent = 5, .trials = kDefaultTrials, .sweepPoints = 201};
  for (auto _ : bench) {
    const ToleranceResult result =
        AnalyseTolerance(s, network, QualityFactors{.inductorQ = 50}, trialPlan);
    benchmark::DoNotOptimize(result.passbandLossDb);
  }
  bench.SetItemsProcessed(bench.iterations() * trialPlan.trials);
}
BENCHMARK_CAPTURE(BM_ToleranceAnalysis, LowPass, FilterKind::LowPass)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ToleranceAnalysis, BandPassQuasiPolynomial,
                  FilterKind::BandPassQuasiPolynomial)
    ->Unit(benchmark::kMillisecond);

// 100,000 trials of the 20-section lowpass on every core the process may
// use (taskset -c 0,1 for two), in wall-clock time.
void BM_Tolerance(benchmark::State& bench) {
  DesignState s = DesignOf(FilterKind::LowPass, 20);
  Synthesize(s);
  const LadderNetwork network = LadderNetworkOf(s, Variant::One);
  const ToleranceSpec trialPlan{.percent = 5, .trials = 100'000, .sweepPoints = 201};
  for (auto _ : bench) {
    const ToleranceResult result =
        AnalyseTolerance(s, network, QualityFactors{.inductorQ = 50}, trialPlan);
    benchmark::DoNotOptimize(result.passbandLossDb);
  }
  bench.SetItemsProcessed(bench.iterations() * trialPlan.trials);
}
BENCHMARK(BM_Tolerance)->Name("BM_Tolerance/100k")->Unit(benchmark::kMillisecond)->UseRealTime();

// The formatting of the 20,002 rows; the sweep itself is computed once.
void BM_SweepCsv(benchmark::State& bench) {
  DesignState s = DesignOf(FilterKind::LowPass, 20);
  s.parameters.cutoffMHz = 100;
  Synthesize(s);
  const QualityFactors quality{.inductorQ = 60, .capacitorQ = 400};
  const SweepPlan plan{.startMHz = 1, .stopMHz = 400, .points = 10'001};
  std::vector<LadderNetwork> networks;
  std::vector<VariantSweep> sweeps;
  for (const Variant variant : {Variant::One, Variant::Two})
    networks.push_back(LadderNetworkOf(s, variant));
  for (std::size_t v = 0; v < networks.size(); ++v) {
    VariantSweep& sweep = sweeps.emplace_back(
        VariantSweep{.ladder = DesignedLadder(static_cast<Variant>(v + 1), networks[v]),
                     .table = ResponseTable(plan)});
    sweep.table.Compute(LadderResponse(networks[v], quality));
  }
  for (auto _ : bench) {
    const std::string csv = SweepCsv(sweeps);
    benchmark::DoNotOptimize(csv.data());
  }
  bench.SetItemsProcessed(bench.iterations() * 2 * plan.points);
}
BENCHMARK(BM_SweepCsv)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace filtr

BENCHMARK_MAIN();
