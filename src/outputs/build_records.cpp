#include "outputs/build_records.hpp"

#include "base/units.hpp"
#include "model/element_name.hpp"

namespace filtr {

namespace {

using U = FieldUnit;

std::string_view SnapStatusName(SnapStatus status) {
  switch (status) {
    case SnapStatus::Snapped:
      return "snapped";
    case SnapStatus::NotBuildable:
      return "notBuildable";
    case SnapStatus::DirectConnection:
      break;
  }
  return "directConnection";
}

std::string_view FixedName(FixedParts fixed) {
  switch (fixed) {
    case FixedParts::All:
      return "all";
    case FixedParts::Capacitors:
      return "capacitors";
    case FixedParts::Inductors:
      break;
  }
  return "inductors";
}

bool IsInductor(const StandardElement& e) {
  return e.kind == ElementKind::Inductor;
}

// A value of a standard element in nH or pF, as the JSON has it, or in H or
// F, as Python has it; null unless the element is snapped when `snapped`.
FieldValue ElementValue(const StandardElement& e, Real units, bool si, bool snapped) {
  if (snapped && e.value.status != SnapStatus::Snapped)
    return FieldNull{};
  return si ? units / (IsInductor(e) ? kNanoPerUnit : kPicoPerUnit) : units;
}

constexpr ResultField<StandardElement> kStandardElement[] = {
    {"name", "name", U::Plain, "the report's name: L1, C2, Cs3",
     [](const StandardElement& e) -> FieldValue { return ElementName(e); }},
    {"unit", "", U::Plain, "",
     [](const StandardElement& e) -> FieldValue {
       return std::string_view(IsInductor(e) ? "nH" : "pF");
     }},
    {"", "unit", U::Plain, "'H' or 'F'",
     [](const StandardElement& e) -> FieldValue {
       return std::string_view(IsInductor(e) ? "H" : "F");
     }},
    {"status", "status", U::Plain, "'snapped', 'notBuildable' (negative) or 'directConnection'",
     [](const StandardElement& e) -> FieldValue { return SnapStatusName(e.value.status); }},
    {"ideal", "", U::Plain, "",
     [](const StandardElement& e) { return ElementValue(e, e.value.ideal, false, false); }},
    {"", "ideal", U::Plain, "in H or F",
     [](const StandardElement& e) { return ElementValue(e, e.value.ideal, true, false); }},
    {"standard", "", U::Plain, "",
     [](const StandardElement& e) { return ElementValue(e, e.value.standard, false, true); }},
    {"", "standard", U::Plain, "the series' value in H or F; None unless snapped",
     [](const StandardElement& e) { return ElementValue(e, e.value.standard, true, true); }},
    {"errorPercent", "error_percent", U::Plain,
     "(standard - ideal) / ideal in per cent; None unless snapped",
     [](const StandardElement& e) {
       return e.value.status == SnapStatus::Snapped ? FieldValue(e.value.errorPercent)
                                                    : FieldValue(FieldNull{});
     }},
};

constexpr ResultField<StandardValuesRecord> kStandardValues[] = {
    {"series", "series", U::Plain, "the IEC 60063 series: E6 to E192",
     [](const StandardValuesRecord& s) -> FieldValue {
       return SeriesName(s.standard.ladder.series());
     }},
    {"buildable", "buildable", U::Plain,
     "False when an element has no standard part (a negative one)",
     [](const StandardValuesRecord& s) -> FieldValue { return s.standard.ladder.Buildable(); }},
    {"elements", "elements", U::Plain, "list of StandardElement"},
    {"response", "figures", U::Plain, "Figures of the standard-value ladder"},
};

constexpr ResultField<Percentiles> kPercentiles[] = {
    {"p5", "p5", U::Plain, "5 % of the trials lie below",
     [](const Percentiles& p) -> FieldValue { return p.p5; }},
    {"p50", "p50", U::Plain, "the median",
     [](const Percentiles& p) -> FieldValue { return p.p50; }},
    {"p95", "p95", U::Plain, "95 % of the trials lie below",
     [](const Percentiles& p) -> FieldValue { return p.p95; }},
};

constexpr ResultField<ToleranceStopband> kToleranceStopband[] = {
    {"frequencyMHz", "frequency_hz", U::Hertz, "the stopband point of Figures",
     [](const ToleranceStopband& s) -> FieldValue { return s.hertz; }},
    {"lossDb", "loss_db", U::Plain, "Percentiles"},
};

constexpr ResultField<ToleranceMaskRecord> kToleranceMask[] = {
    {"maxPassbandLossDb", "max_passband_loss_db", U::Plain,
     "the most loss anywhere in the passband it judges",
     [](const ToleranceMaskRecord& t) -> FieldValue { return t.mask.maxPassbandLossDb; }},
    {"minStopbandDb", "min_stopband_db", U::Plain, "the least attenuation at frequency_hz",
     [](const ToleranceMaskRecord& t) -> FieldValue { return t.mask.minStopbandDb; }},
    {"frequencyMHz", "frequency_hz", U::Hertz, "where the attenuation is judged",
     [](const ToleranceMaskRecord& t) -> FieldValue { return t.mask.stopbandHertz; }},
    {"passbandEdgeMHz", "passband_edge_hz", U::Hertz,
     "the edge the loss is judged to; None: the designed edge",
     [](const ToleranceMaskRecord& t) { return OptionalNumber(t.mask.passbandEdgeHertz); }},
    {"stopbandDb", "stopband_db", U::Plain, "Percentiles of the loss at frequency_hz"},
    {"yieldPercent", "yield_percent", U::Plain, "the share of the trials that meet the mask",
     [](const ToleranceMaskRecord& t) { return OptionalNumber(t.yieldPercent); }},
};

constexpr ResultField<ToleranceRecord> kTolerance[] = {
    {"percent", "percent", U::Plain, "every element within +-percent of its value",
     [](const ToleranceRecord& t) -> FieldValue { return t.trialPlan.percent; }},
    {"inductorPercent", "inductor_percent", U::Plain,
     "the inductors within +-inductor_percent instead: inductor_tolerance=, or a wound core's AL "
     "spread; None: percent",
     [](const ToleranceRecord& t) { return OptionalNumber(t.trialPlan.inductorPercent); }},
    {"trials", "trials", U::Plain, "the number of ladders drawn",
     [](const ToleranceRecord& t) -> FieldValue { return t.result.trials; }},
    {"seed", "seed", U::Plain, "the seed of the draws (std::mt19937_64)",
     [](const ToleranceRecord& t) -> FieldValue { return t.trialPlan.seed; }},
    {"sweepPoints", "sweep_points", U::Plain, "the points of each trial's sweep",
     [](const ToleranceRecord& t) -> FieldValue { return t.trialPlan.sweepPoints; }},
    {"passbandLossDb", "passband_loss_db", U::Plain, "Percentiles of the greatest passband loss"},
    {"passbandRippleDb", "passband_ripple_db", U::Plain,
     "Percentiles of a Chebyshev or elliptic design's ripple; else None"},
    {"passbandDropDb", "passband_drop_db", U::Plain,
     "Percentiles of the other responses' passband spread; else None"},
    {"lowerHalfPowerMHz", "lower_half_power_hz", U::Hertz,
     "Percentiles over the trials that have one; None for a lowpass"},
    {"upperHalfPowerMHz", "upper_half_power_hz", U::Hertz,
     "Percentiles over the trials that have one; None for a highpass"},
    {"stopband", "stopband", U::Plain, "list of ToleranceStopband"},
    {"mask", "mask", U::Plain, "ToleranceMask; None without a mask"},
};

constexpr ResultField<ElementSensitivity> kElementSensitivity[] = {
    {"element", "element", U::Plain, "the element's name",
     [](const ElementSensitivity& e) -> FieldValue { return ElementName(e.kind, e.number); }},
    {"referenceLossDb", "reference_loss_db", U::Plain, "the change of the reference loss, in dB",
     [](const ElementSensitivity& e) -> FieldValue { return e.referenceLossDb; }},
    {"passbandSpreadDb", "passband_spread_db", U::Plain, "the change of the passband spread, in dB",
     [](const ElementSensitivity& e) -> FieldValue { return e.passbandSpreadDb; }},
    {"lowerHalfPowerPercent", "lower_half_power_percent", U::Plain,
     "the change of the lower -3 dB frequency in per cent; None for a lowpass",
     [](const ElementSensitivity& e) { return OptionalNumber(e.lowerHalfPowerPercent); }},
    {"upperHalfPowerPercent", "upper_half_power_percent", U::Plain,
     "the change of the upper -3 dB frequency in per cent; None for a highpass",
     [](const ElementSensitivity& e) { return OptionalNumber(e.upperHalfPowerPercent); }},
    {"stopbandDb", "stopband_db", U::Plain, "at the stopband points of Figures, list of dB"},
};

constexpr ResultField<Sensitivity> kSensitivity[] = {
    {"stepPercent", "step_percent", U::Plain, "the change of each element, in per cent",
     [](const Sensitivity&) -> FieldValue { return kSensitivityStepPercent; }},
    {"elements", "elements", U::Plain, "list of ElementSensitivity"},
};

constexpr ResultField<DeviatedLadder> kDeviatedLadder[] = {
    {"branches", "branches", U::Plain, "list of Branch"},
    {"deviationDb", "deviation_db", U::Plain, "by criterion of the StandardDesign, in dB",
     [](const DeviatedLadder& d) -> FieldValue { return d.deviationDb; }},
};

constexpr ResultField<StandardDesign> kStandardDesign[] = {
    {"fixed", "fixed", U::Plain,
     "'all', 'capacitors' or 'inductors': the parts kept at standard values",
     [](const StandardDesign& d) -> FieldValue { return FixedName(d.fixed); }},
    {"criterion", "criterion", U::Plain, "what deviation_db measures",
     [](const StandardDesign& d) -> FieldValue {
       return std::string_view(d.criterion == DeviationCriterion::Mask
                                   ? "worst dB excess over the mask (negative: margin)"
                                   : "worst dB difference from the ideal ladder over the "
                                     "passband and at the stopband points");
     }},
    {"snapped", "snapped", U::Plain, "DeviatedLadder: every part at its nearest standard value"},
    {"solved", "solved", U::Plain, "DeviatedLadder: the fixed parts nearest, the others solved"},
    {"optimised", "optimised", U::Plain, "None without optimise"},
};

constexpr ResultField<TightenedPart> kTightenedPart[] = {
    {"element", "element", U::Plain, "the part's name",
     [](const TightenedPart& p) -> FieldValue { return ElementName(p.kind, p.number); }},
    {"percent", "percent", U::Plain, "its tolerance after the allocation",
     [](const TightenedPart& p) -> FieldValue { return p.percent; }},
};

constexpr ResultField<ToleranceAllocation> kToleranceAllocation[] = {
    {"targetYieldPercent", "target_yield_percent", U::Plain, "the yield asked",
     [](const ToleranceAllocation& a) -> FieldValue { return a.targetPercent; }},
    {"reached", "reached", U::Plain, "whether the yield reached the target",
     [](const ToleranceAllocation& a) -> FieldValue {
       return a.status == AllocationStatus::Reached;
     }},
    {"startYieldPercent", "start_yield_percent", U::Plain, "the yield before any part is tightened",
     [](const ToleranceAllocation& a) -> FieldValue { return a.startYieldPercent; }},
    {"yieldPercent", "yield_percent", U::Plain, "the yield after the allocation",
     [](const ToleranceAllocation& a) -> FieldValue { return a.yieldPercent; }},
    {"tightened", "tightened", U::Plain, "list of TightenedPart, in the order they were tightened"},
    {"elementPercent", "element_percent", U::Plain, "every element's tolerance after it"},
};

// A value in nH for the JSON, in H for Python.
FieldValue Nanohenries(Real henries) {
  return henries * kNanoPerUnit;
}

constexpr ResultField<ElementWinding> kWinding[] = {
    {"", "element", U::Plain, "the inductor's name: L1",
     [](const ElementWinding& e) -> FieldValue {
       return ElementName(ElementKind::Inductor, e.number);
     }},
    {"core", "core", U::Plain, "the toroid, as the trade writes it: 'T50-2'",
     [](const ElementWinding& e) -> FieldValue { return e.winding.core.Name(); }},
    {"alNanohenriesPerTurnSquared", "", U::Plain, "",
     [](const ElementWinding& e) -> FieldValue { return e.winding.core.alNanohenries; }},
    {"", "al_henries_per_turn_squared", U::Plain, "the core's AL, H per turn squared",
     [](const ElementWinding& e) -> FieldValue { return e.winding.core.alNanohenries * 1e-9; }},
    {"calibrationTurns", "calibration_turns", U::Plain,
     "the turns of the test winding the AL was taken from (--calibrate); None: the table's AL",
     [](const ElementWinding& e) {
       const auto& c = e.winding.core.calibration;
       return c ? FieldValue(c->turns) : FieldValue(FieldNull{});
     }},
    {"calibrationNanohenries", "", U::Plain, "",
     [](const ElementWinding& e) {
       const auto& c = e.winding.core.calibration;
       return c ? FieldValue(c->nanohenries) : FieldValue(FieldNull{});
     }},
    {"", "calibration_henries", U::Plain, "what that test winding measured; None: the table's AL",
     [](const ElementWinding& e) {
       const auto& c = e.winding.core.calibration;
       return c ? FieldValue(c->nanohenries * 1e-9) : FieldValue(FieldNull{});
     }},
    {"alTolerancePercent", "al_tolerance_percent", U::Plain,
     "the spread of AL from core to core, per cent",
     [](const ElementWinding& e) -> FieldValue { return e.winding.core.mix->alTolerancePercent; }},
    {"wantedNanohenries", "", U::Plain, "",
     [](const ElementWinding& e) { return Nanohenries(e.winding.wantedHenries); }},
    {"", "wanted_henries", U::Plain, "the inductance the ladder asks for",
     [](const ElementWinding& e) -> FieldValue { return e.winding.wantedHenries; }},
    {"turns", "turns", U::Plain, "whole turns, those whose AL*N^2 lies nearest the value",
     [](const ElementWinding& e) -> FieldValue { return e.winding.wound.turns; }},
    {"achievedNanohenries", "", U::Plain, "",
     [](const ElementWinding& e) { return Nanohenries(e.winding.wound.henries); }},
    {"", "achieved_henries", U::Plain, "AL*N^2 of the whole turns, which the analysis takes",
     [](const ElementWinding& e) -> FieldValue { return e.winding.wound.henries; }},
    {"errorPercent", "error_percent", U::Plain, "of the achieved value against the wanted one",
     [](const ElementWinding& e) -> FieldValue { return e.winding.errorPercent; }},
    {"lowestNanohenries", "", U::Plain, "",
     [](const ElementWinding& e) { return Nanohenries(e.winding.lowestHenries); }},
    {"", "lowest_henries", U::Plain, "the achieved value at the low end of AL's spread",
     [](const ElementWinding& e) -> FieldValue { return e.winding.lowestHenries; }},
    {"highestNanohenries", "", U::Plain, "",
     [](const ElementWinding& e) { return Nanohenries(e.winding.highestHenries); }},
    {"", "highest_henries", U::Plain, "the achieved value at the high end of AL's spread",
     [](const ElementWinding& e) -> FieldValue { return e.winding.highestHenries; }},
    {"fewerTurnsNanohenries", "", U::Plain, "",
     [](const ElementWinding& e) {
       return e.winding.fewer ? Nanohenries(e.winding.fewer->henries) : FieldValue(FieldNull{});
     }},
    {"", "fewer_turns_henries", U::Plain, "AL*(N-1)^2; None for one turn",
     [](const ElementWinding& e) {
       return e.winding.fewer ? FieldValue(e.winding.fewer->henries) : FieldValue(FieldNull{});
     }},
    {"moreTurnsNanohenries", "", U::Plain, "",
     [](const ElementWinding& e) { return Nanohenries(e.winding.more.henries); }},
    {"", "more_turns_henries", U::Plain, "AL*(N+1)^2",
     [](const ElementWinding& e) -> FieldValue { return e.winding.more.henries; }},
    {"wireAwg", "wire_awg", U::Plain,
     "the thickest enamelled wire whose turns lie in one layer; None when none does",
     [](const ElementWinding& e) {
       return e.winding.wire ? FieldValue(e.winding.wire->awg) : FieldValue(FieldNull{});
     }},
    {"wireMillimetres", "", U::Plain, "",
     [](const ElementWinding& e) {
       return e.winding.wire ? FieldValue(e.winding.wire->bareMm) : FieldValue(FieldNull{});
     }},
    {"", "wire_metres", U::Plain, "its bare copper's diameter",
     [](const ElementWinding& e) {
       return e.winding.wire ? FieldValue(e.winding.wire->bareMm * 1e-3) : FieldValue(FieldNull{});
     }},
    {"fillPercent", "fill_percent", U::Plain,
     "the share of the inner circumference its turns take, per cent",
     [](const ElementWinding& e) -> FieldValue { return e.winding.fillPercent; }},
    {"wireLengthMillimetres", "", U::Plain, "",
     [](const ElementWinding& e) -> FieldValue { return e.winding.wireLengthMm; }},
    {"", "wire_length_metres", U::Plain, "the wire one coil takes, its two leads included",
     [](const ElementWinding& e) -> FieldValue { return e.winding.wireLengthMm * 1e-3; }},
    {"q", "q", U::Plain, "the copper's Q at the design's frequency (skin effect, no core loss)",
     [](const ElementWinding& e) -> FieldValue { return e.copperQ; }},
    {"qSource", "q_source", U::Plain, "where the Q comes from",
     [](const ElementWinding&) -> FieldValue {
       return std::string_view("copper with the skin effect, no core loss");
     }},
    {"srfMHz", "srf_hz", U::Megahertz, "the self-resonance; None: no estimate for a toroid",
     [](const ElementWinding&) -> FieldValue { return FieldNull{}; }},
    {"warnings", "warnings", U::Plain, "'fewTurns', 'doesNotFitOneLayer', list of str"},
};

// An air coil's figure, null when the form cannot carry the coil.
FieldValue Wound(const ElementAirCoil& e, FieldValue value) {
  return e.coil.fit == AirCoilFit::OutOfReach ? FieldValue(FieldNull{}) : value;
}

constexpr ResultField<ElementAirCoil> kAirCoil[] = {
    {"", "element", U::Plain, "the inductor's name: L1",
     [](const ElementAirCoil& e) -> FieldValue {
       return ElementName(ElementKind::Inductor, e.number);
     }},
    {"core", "", U::Plain, "",
     [](const ElementAirCoil&) -> FieldValue { return std::string_view("air"); }},
    {"formDiameterMillimetres", "", U::Plain, "",
     [](const ElementAirCoil& e) -> FieldValue { return e.coil.formDiameterMm; }},
    {"", "form_diameter_metres", U::Plain, "the coil form's diameter",
     [](const ElementAirCoil& e) -> FieldValue { return e.coil.formDiameterMm * 1e-3; }},
    {"coilDiameterMillimetres", "", U::Plain, "",
     [](const ElementAirCoil& e) { return Wound(e, e.coil.coilDiameterMm); }},
    {"", "coil_diameter_metres", U::Plain, "the winding's diameter at the wire's centres",
     [](const ElementAirCoil& e) { return Wound(e, e.coil.coilDiameterMm * 1e-3); }},
    {"turns", "turns", U::Plain, "whole turns",
     [](const ElementAirCoil& e) { return Wound(e, e.coil.turns); }},
    {"coilLengthMillimetres", "", U::Plain, "",
     [](const ElementAirCoil& e) { return Wound(e, e.coil.lengthMm); }},
    {"", "coil_length_metres", U::Plain,
     "the winding's length, turns times pitch, that gives the value",
     [](const ElementAirCoil& e) { return Wound(e, e.coil.lengthMm * 1e-3); }},
    {"pitchMillimetres", "", U::Plain, "",
     [](const ElementAirCoil& e) { return Wound(e, e.coil.pitchMm); }},
    {"", "pitch_metres", U::Plain, "from one turn's centre to the next",
     [](const ElementAirCoil& e) { return Wound(e, e.coil.pitchMm * 1e-3); }},
    {"achievedNanohenries", "", U::Plain, "",
     [](const ElementAirCoil& e) { return Wound(e, e.coil.henries * kNanoPerUnit); }},
    {"", "achieved_henries", U::Plain, "the current sheet's inductance (Nagaoka) at that pitch",
     [](const ElementAirCoil& e) { return Wound(e, e.coil.henries); }},
    {"fewerTurnsNanohenries", "", U::Plain, "",
     [](const ElementAirCoil& e) { return Wound(e, e.coil.fewerHenries * kNanoPerUnit); }},
    {"", "fewer_turns_henries", U::Plain, "N - 1 turns over the same length",
     [](const ElementAirCoil& e) { return Wound(e, e.coil.fewerHenries); }},
    {"moreTurnsNanohenries", "", U::Plain, "",
     [](const ElementAirCoil& e) { return Wound(e, e.coil.moreHenries * kNanoPerUnit); }},
    {"", "more_turns_henries", U::Plain, "N + 1 turns over the same length",
     [](const ElementAirCoil& e) { return Wound(e, e.coil.moreHenries); }},
    {"wireAwg", "wire_awg", U::Plain, "the thickest enamelled wire spaced half its diameter",
     [](const ElementAirCoil& e) { return Wound(e, e.coil.wire.awg); }},
    {"wireMillimetres", "", U::Plain, "",
     [](const ElementAirCoil& e) { return Wound(e, e.coil.wire.bareMm); }},
    {"", "wire_metres", U::Plain, "its bare copper's diameter",
     [](const ElementAirCoil& e) { return Wound(e, e.coil.wire.bareMm * 1e-3); }},
    {"wireLengthMillimetres", "", U::Plain, "",
     [](const ElementAirCoil& e) { return Wound(e, e.coil.wireLengthMm); }},
    {"", "wire_length_metres", U::Plain, "the wire one coil takes, its two leads included",
     [](const ElementAirCoil& e) { return Wound(e, e.coil.wireLengthMm * 1e-3); }},
    {"q", "q", U::Plain, "the copper's Q at the design's frequency (skin effect)",
     [](const ElementAirCoil& e) { return Wound(e, e.copperQ); }},
    {"selfCapacitancePicofarads", "", U::Plain, "",
     [](const ElementAirCoil& e) { return Wound(e, e.coil.selfFarads * kPicoPerUnit); }},
    {"", "self_capacitance_farads", U::Plain, "Medhurst's self-capacitance of the winding",
     [](const ElementAirCoil& e) { return Wound(e, e.coil.selfFarads); }},
    {"srfMHz", "srf_hz", U::Hertz,
     "the self-resonance with that self-capacitance, 1/(2 pi sqrt(L C))",
     [](const ElementAirCoil& e) { return Wound(e, e.coil.selfResonanceHertz); }},
    {"warnings", "warnings", U::Plain,
     "'outOfReach' when the form carries no such coil (its figures None), list of str"},
};

// The stresses of an element, each figure with the frequency and the load
// phase it is worst at.
constexpr ResultField<ElementStress> kStress[] = {
    {"peakVolts", "peak_volts", U::Plain, "the largest peak voltage across the part, V",
     [](const ElementStress& s) -> FieldValue { return s.peakVolts.value; }},
    {"peakVoltsAtMHz", "peak_volts_hz", U::Hertz, "where it is largest",
     [](const ElementStress& s) -> FieldValue { return s.peakVolts.hertz; }},
    {"peakVoltsLoadPhaseDegrees", "peak_volts_load_phase_degrees", U::Plain,
     "the phase of the load's reflection it is largest at (0 with a matched load)",
     [](const ElementStress& s) -> FieldValue { return s.peakVolts.loadPhaseDegrees; }},
    {"rmsAmps", "rms_amps", U::Plain, "the largest RMS current through the part, A",
     [](const ElementStress& s) -> FieldValue { return s.rmsAmps.value; }},
    {"rmsAmpsAtMHz", "rms_amps_hz", U::Hertz, "where it is largest",
     [](const ElementStress& s) -> FieldValue { return s.rmsAmps.hertz; }},
    {"rmsAmpsLoadPhaseDegrees", "rms_amps_load_phase_degrees", U::Plain,
     "the phase of the load's reflection it is largest at (0 with a matched load)",
     [](const ElementStress& s) -> FieldValue { return s.rmsAmps.loadPhaseDegrees; }},
};

FieldValue WhenCapacitor(const ElementRating& r, FieldValue value) {
  return IsCapacitor(r.kind) ? value : FieldValue(FieldAbsent{});
}
FieldValue WhenInductor(const ElementRating& r, FieldValue value) {
  return IsCapacitor(r.kind) ? FieldValue(FieldAbsent{}) : value;
}

constexpr ResultField<ElementRating> kRating[] = {
    {"", "element", U::Plain, "the part's name: L1, C2, Cs1",
     [](const ElementRating& r) -> FieldValue { return ElementName(r.kind, r.number); }},
    {"peakVolts", "peak_volts", U::Plain,
     "the largest peak voltage across the part over the passband, V",
     [](const ElementRating& r) -> FieldValue { return r.passband.peakVolts.value; }},
    {"rmsAmps", "rms_amps", U::Plain, "the largest RMS current through it over the passband, A",
     [](const ElementRating& r) -> FieldValue { return r.passband.rmsAmps.value; }},
    {"atMHz", "at_hz", U::Hertz,
     "where the figure that rates the part peaks: a capacitor's voltage, an inductor's current",
     [](const ElementRating& r) -> FieldValue {
       return IsCapacitor(r.kind) ? r.passband.peakVolts.hertz : r.passband.rmsAmps.hertz;
     }},
    {"peakVoltsAtMHz", "peak_volts_hz", U::Hertz, "where the voltage peaks",
     [](const ElementRating& r) -> FieldValue { return r.passband.peakVolts.hertz; }},
    {"peakVoltsLoadPhaseDegrees", "peak_volts_load_phase_degrees", U::Plain,
     "the phase of the load's reflection it peaks at, degrees (0 with a matched load)",
     [](const ElementRating& r) -> FieldValue { return r.passband.peakVolts.loadPhaseDegrees; }},
    {"rmsAmpsAtMHz", "rms_amps_hz", U::Hertz, "where the current peaks",
     [](const ElementRating& r) -> FieldValue { return r.passband.rmsAmps.hertz; }},
    {"rmsAmpsLoadPhaseDegrees", "rms_amps_load_phase_degrees", U::Plain,
     "the phase of the load's reflection it peaks at, degrees (0 with a matched load)",
     [](const ElementRating& r) -> FieldValue { return r.passband.rmsAmps.loadPhaseDegrees; }},
    {"harmonic", "harmonic", U::Plain,
     "the same at the stopband points at the harmonic level (--harmonic-dbc), an "
     "ElementStress; None without one"},
    {"ratedVolts", "rated_volts", U::Plain,
     "a capacitor's: the least common voltage rating at least twice its worst peak voltage; "
     "None above 30 kV",
     [](const ElementRating& r) { return WhenCapacitor(r, OptionalNumber(r.ratedVolts)); }},
    {"leastWireAwg", "least_wire_awg", U::Plain,
     "an inductor's: the thinnest wire that carries its worst current at 500 circular mils per "
     "ampere; None beyond AWG 14",
     [](const ElementRating& r) {
       return WhenInductor(r, r.leastWire ? FieldValue(r.leastWire->awg) : FieldValue(FieldNull{}));
     }},
    {"peakFluxGauss", "peak_flux_gauss", U::Plain,
     "a toroid's peak flux density at the worst voltage, gauss; None unwound",
     [](const ElementRating& r) { return WhenInductor(r, OptionalNumber(r.peakFluxGauss)); }},
    {"fluxLimitGauss", "flux_limit_gauss", U::Plain,
     "the iron powder limit at that frequency (Amidon: 57 G at 7 MHz, as 1/sqrt(f)); None "
     "where no limit is known",
     [](const ElementRating& r) { return WhenInductor(r, OptionalNumber(r.fluxLimitGauss)); }},
    {"warnings", "warnings", U::Plain,
     "'aboveRatings', 'beyondWire', 'wireTooThin', 'fluxAboveLimit', list of str"},
};

}  // namespace

ResultFields<StandardElement> StandardElementFields() {
  return kStandardElement;
}
ResultFields<StandardValuesRecord> StandardValuesFields() {
  return kStandardValues;
}
ResultFields<Percentiles> PercentilesFields() {
  return kPercentiles;
}
ResultFields<ToleranceStopband> ToleranceStopbandFields() {
  return kToleranceStopband;
}
ResultFields<ToleranceMaskRecord> ToleranceMaskFields() {
  return kToleranceMask;
}
ResultFields<ToleranceRecord> ToleranceFields() {
  return kTolerance;
}
ResultFields<ElementSensitivity> ElementSensitivityFields() {
  return kElementSensitivity;
}
ResultFields<Sensitivity> SensitivityFields() {
  return kSensitivity;
}
ResultFields<DeviatedLadder> DeviatedLadderFields() {
  return kDeviatedLadder;
}
ResultFields<StandardDesign> StandardDesignFields() {
  return kStandardDesign;
}
ResultFields<TightenedPart> TightenedPartFields() {
  return kTightenedPart;
}
ResultFields<ToleranceAllocation> ToleranceAllocationFields() {
  return kToleranceAllocation;
}

std::optional<ToleranceMaskRecord> MaskOf(const ToleranceRecord& t) {
  if (!t.trialPlan.mask)
    return std::nullopt;
  return ToleranceMaskRecord{.mask = *t.trialPlan.mask,
                             .stopbandDb = t.result.maskStopbandDb,
                             .yieldPercent = t.result.yieldPercent};
}

ResultFields<ElementWinding> WindingFields() {
  return kWinding;
}

ResultFields<ElementAirCoil> AirCoilFields() {
  return kAirCoil;
}

std::vector<std::string_view> WarningNamesOf(const ElementAirCoil& coil) {
  switch (coil.coil.fit) {
    case AirCoilFit::Spaced:
      return {};
    case AirCoilFit::OutOfReach:
      break;
  }
  return {"outOfReach"};
}

ResultFields<ElementStress> StressFields() {
  return kStress;
}

ResultFields<ElementRating> RatingFields() {
  return kRating;
}

std::vector<std::string_view> WarningNamesOf(const ElementRating& rating) {
  std::vector<std::string_view> names;
  for (const RatingWarning warning : rating.warnings) {
    switch (warning) {
      case RatingWarning::AboveRatings:
        names.push_back("aboveRatings");
        break;
      case RatingWarning::BeyondWire:
        names.push_back("beyondWire");
        break;
      case RatingWarning::WireTooThin:
        names.push_back("wireTooThin");
        break;
      case RatingWarning::FluxAboveLimit:
        names.push_back("fluxAboveLimit");
        break;
    }
  }
  return names;
}

std::vector<std::string_view> WarningNamesOf(const ElementWinding& winding) {
  std::vector<std::string_view> names;
  for (const WindingWarning warning : winding.winding.warnings)
    names.push_back(warning == WindingWarning::FewTurns ? "fewTurns" : "doesNotFitOneLayer");
  return names;
}

}  // namespace filtr
