/*
 * Describes a three-port run, its arms, its tolerance trials and its absorber as tables of fields,
 * so that the writers of results need not know the structs. Each entry pairs two spellings of a
 * name with a unit, a description and, for a plain value, a small function that reads it from the
 * record. Entries with no such function stand for nested records or lists, whose own fields come
 * from the other tables. ArmsOf turns a run into two arm records that point into it, and the arm
 * table reads through those pointers. The accessors at the end hand out the tables.
 */
#include "outputs/three_port_records.hpp"

#include "analysis/standard_series.hpp"
#include "design/choice_names.hpp"

namespace filtr {

namespace {

using U = FieldUnit;

// A U::Hertz entry returns plain hertz although its first name ends in MHz: the unit tells the two
// spellings apart, so a reader that divided by a million itself would make the second name wrong.
// Designed quantities are read from parameters and analysed ones from figures, which is why two
// crossovers appear: the one asked for and the one found with the part models. The entries at the
// end have four initialisers only, which leaves their reader at its default.
constexpr ResultField<ThreePortRun> kThreePort[] = {
    {"kind", "kind", U::Plain, "'diplexer', 'absorptive-lowpass' or 'absorptive-highpass'",
     [](const ThreePortRun& r) -> FieldValue { return ThreePortKindName(r.parameters.kind); }},
    {"response", "response", U::Plain, "the arms' response",
     [](const ThreePortRun& r) -> FieldValue {
       return NameOf(kResponseNames, r.parameters.response);
     }},
    {"sections", "sections", U::Plain, "n of each arm",
     [](const ThreePortRun& r) -> FieldValue { return r.parameters.n; }},
    {"rippleDb", "ripple_db", U::Plain, "a Chebyshev arm's ripple; None for Butterworth",
     [](const ThreePortRun& r) -> FieldValue {
       // Both outcomes are wrapped in FieldValue because a number and FieldNull share no type the
       // conditional operator could choose. A Butterworth arm gives null even if
       // parameters.rippleDb holds a number, so that a reader does not take it for a ripple in
       // use.
       return r.parameters.response == ResponseKind::Chebyshev ? FieldValue(r.parameters.rippleDb)
                                                               : FieldValue(FieldNull{});
     }},
    {"designedCrossoverMHz", "designed_crossover_hz", U::Hertz,
     "the crossover designed for: both arms' 3.01 dB point",
     [](const ThreePortRun& r) -> FieldValue { return r.parameters.crossoverHertz; }},
    {"series", "series", U::Plain,
     "with --series: the E series both arms are built of ('E12'); else None",
     [](const ThreePortRun& r) -> FieldValue {
       // The optional is tested before it is dereferenced; without a series the field is still
       // present, with null as its value.
       return r.series ? FieldValue(SeriesName(*r.series)) : FieldValue(FieldNull{});
     }},
    {"ohms", "ohms", U::Plain, "every port's resistance",
     [](const ThreePortRun& r) -> FieldValue { return r.parameters.ohms; }},
    {"inductorQ", "inductor_q", U::Plain, "the analysis' inductor Q (inf: ideal)",
     [](const ThreePortRun& r) -> FieldValue { return r.lowModels.inductors().q; }},
    {"capacitorQ", "capacitor_q", U::Plain, "the analysis' capacitor Q (inf: ideal)",
     [](const ThreePortRun& r) -> FieldValue { return r.lowModels.capacitors().q; }},
    {"crossoverMHz", "crossover_hz", U::Hertz, "where |S21| = |S31|, with the part models",
     [](const ThreePortRun& r) -> FieldValue { return r.figures.crossoverHertz; }},
    {"crossoverLossDb", "crossover_loss_db", U::Plain, "each arm's loss there",
     [](const ThreePortRun& r) -> FieldValue { return r.figures.crossoverLossDb; }},
    {"worstReturnLossDb", "worst_return_loss_db", U::Plain,
     "the common port's least return loss from 0.05 to 20 times the crossover",
     [](const ThreePortRun& r) -> FieldValue { return r.figures.worstReturnLossDb; }},
    {"worstReturnLossMHz", "worst_return_loss_hz", U::Hertz, "where it is",
     [](const ThreePortRun& r) -> FieldValue { return r.figures.worstReturnLossHertz; }},
    {"lowpassLossAtOctaveDb", "lowpass_loss_at_octave_db", U::Plain,
     "the lowpass arm's loss at twice the crossover",
     [](const ThreePortRun& r) -> FieldValue { return r.figures.lowAtOctaveDb; }},
    {"highpassLossAtOctaveDb", "highpass_loss_at_octave_db", U::Plain,
     "the highpass arm's loss at half the crossover",
     [](const ThreePortRun& r) -> FieldValue { return r.figures.highAtOctaveDb; }},
    {"prototypeDeviationDb", "prototype_deviation_db", U::Plain,
     "the self-check: each lossless arm's transfer against its prototype's, the largest "
     "difference over the band",
     [](const ThreePortRun& r) -> FieldValue { return r.SelfCheckDb(); }},
    {"designedWorstReturnLossDb", "designed_worst_return_loss_db", U::Plain,
     "with --series or --inductors: the designed arms' worst return loss, with the part "
     "models; else None",
     [](const ThreePortRun& r) -> FieldValue {
       // Only the worst return loss of the designed arms is given here, for comparison with
       // worstReturnLossDb of the arms as built. Null means there is no separate set of designed
       // figures, not that the loss is zero.
       return r.designedFigures ? FieldValue(r.designedFigures->worstReturnLossDb)
                                : FieldValue(FieldNull{});
     }},
    {"arms", "arms", U::Plain, "list of Arm, the lowpass first"},
    {"tolerance", "tolerance", U::Plain, "with --tolerance: ThreePortTolerance; else None"},
    {"absorber", "absorber", U::Plain, "an absorptive filter's termination: Absorber; else None"},
};

// The loadOhms reader follows a.ladder without a test, and that pointer is null in a default-made
// ThreePortArm, so the records must be filled as ArmsOf does it. The four list entries carry no
// reader; a writer has to take the branches, windings and ratings from the arm's pointers.
constexpr ResultField<ThreePortArm> kArm[] = {
    {"name", "name", U::Plain, "'lowpass' or 'highpass'",
     [](const ThreePortArm& a) -> FieldValue { return a.name; }},
    {"port", "port", U::Plain, "its far port's name in the netlist and the files",
     [](const ThreePortArm& a) -> FieldValue { return a.port; }},
    {"absorbs", "absorbs", U::Plain, "whether it ends in the absorptive filter's termination",
     [](const ThreePortArm& a) -> FieldValue { return a.absorbs; }},
    {"loadOhms", "load_ohms", U::Plain, "its far port's termination",
     [](const ThreePortArm& a) -> FieldValue { return a.ladder->loadOhms; }},
    {"branches", "branches", U::Plain,
     "as built, from its far port to the common port, list of Branch; the elements numbered "
     "from the common port"},
    {"designedBranches", "designed_branches", U::Plain,
     "with --series or --inductors: the same as designed; else None"},
    {"windings", "windings", U::Plain,
     "with --inductors: each inductor's Winding from the common port; else empty"},
    {"ratings", "ratings", U::Plain,
     "at --power: each part's Rating, from the far port; else empty"},
};

// The pointer to member picks which percentile to read, so one function serves each optional
// spread. An empty optional gives null; the return loss and crossover spreads are not optional and
// are read directly.
FieldValue Spread(const std::optional<Percentiles>& p, Real Percentiles::*which) {
  return p ? FieldValue((*p).*which) : FieldValue(FieldNull{});
}

// For a loss, more is better, so the 5th percentile is the poor end: of 200 trials about 10 do
// worse. That is why the two stopband losses are given by their P5 alone, while the crossover,
// which can err either way, has all three.
constexpr ResultField<ThreePortTolerance> kTolerance[] = {
    {"trials", "trials", U::Plain, "the ladders drawn",
     [](const ThreePortTolerance& t) -> FieldValue { return t.trials; }},
    {"worstReturnLossDbP5", "worst_return_loss_db_p5", U::Plain,
     "the 5th percentile of the common port's worst return loss",
     [](const ThreePortTolerance& t) -> FieldValue { return t.worstReturnLossDb.p5; }},
    {"worstReturnLossDbP50", "worst_return_loss_db_p50", U::Plain, "its median",
     [](const ThreePortTolerance& t) -> FieldValue { return t.worstReturnLossDb.p50; }},
    {"worstReturnLossDbP95", "worst_return_loss_db_p95", U::Plain, "its 95th percentile",
     [](const ThreePortTolerance& t) -> FieldValue { return t.worstReturnLossDb.p95; }},
    {"crossoverMHzP5", "crossover_hz_p5", U::Hertz, "the 5th percentile of the crossover",
     [](const ThreePortTolerance& t) -> FieldValue { return t.crossoverHertz.p5; }},
    {"crossoverMHzP50", "crossover_hz_p50", U::Hertz, "its median",
     [](const ThreePortTolerance& t) -> FieldValue { return t.crossoverHertz.p50; }},
    {"crossoverMHzP95", "crossover_hz_p95", U::Hertz, "its 95th percentile",
     [](const ThreePortTolerance& t) -> FieldValue { return t.crossoverHertz.p95; }},
    {"lowpassStopDbP5", "lowpass_stop_db_p5", U::Plain,
     "with a mask: the 5th percentile of the lowpass arm's loss at the mask's frequency",
     [](const ThreePortTolerance& t) { return Spread(t.lowpassStopDb, &Percentiles::p5); }},
    {"highpassStopDbP5", "highpass_stop_db_p5", U::Plain,
     "with a mask: the 5th percentile of the highpass arm's loss at its image",
     [](const ThreePortTolerance& t) { return Spread(t.highpassStopDb, &Percentiles::p5); }},
    {"yieldPercent", "yield_percent", U::Plain,
     "with a mask: the share of the trials that meet it, per cent; else None",
     [](const ThreePortTolerance& t) { return OptionalNumber(t.yieldPercent); }},
};

// absorbedFraction is a share from 0 to 1, not per cent, whereas yieldPercent in the tolerance
// table is already per cent. The three powers are optional and become null when absent, so a
// writer must not take a missing one for zero watts.
constexpr ResultField<AbsorberFigures> kAbsorber[] = {
    {"edgeMHz", "edge_hz", U::Hertz,
     "the filter arm's passband edge: a Chebyshev arm's ripple edge, a Butterworth arm's "
     "0.1 dB point",
     [](const AbsorberFigures& a) -> FieldValue { return a.edgeHertz; }},
    {"absorbedFraction", "absorbed_fraction", U::Plain,
     "the share of the available power the termination takes there",
     [](const AbsorberFigures& a) -> FieldValue { return a.absorbedFraction; }},
    {"watts", "watts", U::Plain, "with --power: that share of it; else None",
     [](const AbsorberFigures& a) { return OptionalNumber(a.watts); }},
    {"harmonicWatts", "harmonic_watts", U::Plain,
     "with --harmonic-dbc: what it takes of the harmonic at twice the edge (half: a "
     "highpass); else None",
     [](const AbsorberFigures& a) { return OptionalNumber(a.harmonicWatts); }},
    {"ratedWatts", "rated_watts", U::Plain,
     "the least common resistor rating of twice the sum; None without --power or above "
     "every rating",
     [](const AbsorberFigures& a) { return OptionalNumber(a.ratedWatts); }},
};

}  // namespace

// The records own nothing: ladders, windings and ratings are pointers into the run, so the run
// must outlive the vector and must not be moved or have those members replaced meanwhile. Passing
// a temporary run and keeping the result would leave the pointers dangling.
std::vector<ThreePortArm> ArmsOf(const ThreePortRun& run) {
  // An arm absorbs when the kind is absorptive and the arm is not the one that leads to the
  // through port. With Low as the through arm, the lowpass gets false and the highpass true; for a
  // kind that is not absorptive both are false, whatever ThroughArm returns.
  const bool absorptive = IsAbsorptive(run.parameters.kind);
  const DiplexerArm through = ThroughArm(run.parameters.kind);
  // The lowpass stands first, an order the "arms" field promises. The designed pointer is null
  // when the built arms do not differ, so users test it before following it. The windings and
  // ratings pointers are set in either case and may lead to empty vectors, so for those the test
  // is empty(), not null.
  return {{.name = "lowpass",
           .port = "low",
           .absorbs = absorptive && through != DiplexerArm::Low,
           .ladder = &run.built.low,
           .designed = run.BuiltDiffers() ? &run.design.low : nullptr,
           .windings = &run.lowWindings,
           .ratings = &run.lowRatings},
          {.name = "highpass",
           .port = "high",
           .absorbs = absorptive && through != DiplexerArm::High,
           .ladder = &run.built.high,
           .designed = run.BuiltDiffers() ? &run.design.high : nullptr,
           .windings = &run.highWindings,
           .ratings = &run.highRatings}};
}

std::string_view ThreePortKindName(ThreePortKind kind) {
  return NameOf(kThreePortKindNames, kind);
}

// The tables are constexpr arrays at namespace scope and live as long as the program, so what
// refers to them here and in the three functions below does not depend on any run.
ResultFields<ThreePortRun> ThreePortFields() {
  return kThreePort;
}
ResultFields<ThreePortArm> ArmFields() {
  return kArm;
}
ResultFields<ThreePortTolerance> ThreePortToleranceFields() {
  return kTolerance;
}
ResultFields<AbsorberFigures> AbsorberFields() {
  return kAbsorber;
}

}  // namespace filtr
