/*
 * Holds the table that describes what was designed. Each row pairs two names, a unit and a
 * description with a lambda that reads the value from a DesignState, and DesignChoiceFields hands
 * the table out. The rows keep no state, so a value is worked out when a caller applies a row to a
 * design. Where a value does not apply, the row gives FieldNull: through Entered for entered
 * parameters, through OnlyFor for values that belong to one response.
 */
#include "outputs/design_records.hpp"

#include "design/choice_names.hpp"
#include "model/parameter_table.hpp"
#include "synthesis/general_synthesis.hpp"
#include "synthesis/response_table.hpp"

namespace filtr {

namespace {

using U = FieldUnit;

// An entered value, null when the design does not read it.
FieldValue Entered(const DesignState& s, ParameterId id) {
  // The parameter's own row decides from the whole state whether it is read, so the rule is not
  // repeated here for each id.
  const ParameterRow& row = ParameterOf(id);
  return IsRead(row, s) ? FieldValue(ValueOf(row, s.parameters)) : FieldValue(FieldNull{});
}

// The value is read from the state before this test, so it must be readable under every response;
// a mismatch merely hides it.
FieldValue OnlyFor(const DesignState& s, ResponseKind response, Real value) {
  return s.responseKind == response ? FieldValue(value) : FieldValue(FieldNull{});
}

// The table lives as long as the program, so whatever DesignChoiceFields returns can go on
// referring to it. The frequency rows carry the Megahertz unit because their two names differ in
// unit: cutoffMHz beside cutoff_hz.
constexpr ResultField<DesignState> kDesignChoices[] = {
    {"kind", "kind", U::Plain, "lowpass, highpass, bandpass, coupled-bandpass or bandstop",
     [](const DesignState& s) -> FieldValue { return NameOf(kKindNames, s.filterKind); }},
    {"response", "response", U::Plain,
     "butterworth, chebyshev, bessel, gaussian, legendre, linear-phase or elliptic",
     [](const DesignState& s) -> FieldValue { return NameOf(kResponseNames, s.responseKind); }},
    {"termination", "termination", U::Plain, "one-sided or two-sided",
     [](const DesignState& s) -> FieldValue { return NameOf(kTerminationNames, s.termination); }},
    {"sections", "sections", U::Plain, "n",
     [](const DesignState& s) -> FieldValue { return s.n(); }},
    {"cutoffMHz", "cutoff_hz", U::Megahertz,
     "cutoff= (entered in MHz), read by lowpass and highpass designs; else None",
     [](const DesignState& s) { return Entered(s, ParameterId::Cutoff); }},
    {"lowerEdgeMHz", "lower_edge_hz", U::Megahertz,
     "lower= (entered in MHz), read by the band kinds; else None",
     [](const DesignState& s) { return Entered(s, ParameterId::LowerEdge); }},
    {"upperEdgeMHz", "upper_edge_hz", U::Megahertz,
     "upper= (entered in MHz), read by the band kinds; else None",
     [](const DesignState& s) { return Entered(s, ParameterId::UpperEdge); }},
    {"rippleDb", "ripple_db", U::Plain,
     "ripple=, read by Chebyshev and elliptic designs; else None",
     [](const DesignState& s) { return Entered(s, ParameterId::Ripple); }},
    {"loadOhms", "load_ohms", U::Plain,
     "load=", [](const DesignState& s) { return Entered(s, ParameterId::Load); }},
    {"sourceOhms", "source_ohms", U::Plain, "source=, read by one-sided designs; else None",
     [](const DesignState& s) { return Entered(s, ParameterId::Source); }},
    {"resonatorQ", "resonator_q", U::Plain, "q=, the resonators' Q of the loss estimate",
     [](const DesignState& s) { return Entered(s, ParameterId::Quality); }},
    {"attenuationDb", "attenuation_db", U::Plain, "an elliptic design's; else None",
     [](const DesignState& s) {
       return OnlyFor(s, ResponseKind::Elliptic, s.response.attenuationDb);
     }},
    {"phaseErrorDegrees", "phase_error_degrees", U::Plain, "a linear-phase design's; else None",
     [](const DesignState& s) {
       return OnlyFor(s, ResponseKind::LinearPhase, s.response.phaseErrorDegrees);
     }},
    {"cutoffAt", "cutoff_at", U::Plain, "'ripple' or '3db': where the cutoff or the band edges lie",
     [](const DesignState& s) -> FieldValue {
       // A response whose cutoff is by nature the half-power point reports 3db whatever cutoffAt
       // holds; the stored choice counts for the others alone.
       if (ResponseRowOf(s.responseKind).cutoff == NativeCutoff::HalfPower)
         return std::string_view("3db");
       return NameOf(kCutoffAtNames, s.response.cutoffAt);
     }},
    {"ellipticForm", "elliptic_form", U::Plain,
     "'classical' (odd n) or 'equally-terminated' (even n); else None",
     [](const DesignState& s) -> FieldValue {
       // Parity decides the form: n = 5 gives classical, n = 6 equally-terminated. Other responses
       // have no form and leave before n is looked at.
       if (s.responseKind != ResponseKind::Elliptic)
         return FieldNull{};
       return std::string_view(s.n() % 2 == 1 ? "classical" : "equally-terminated");
     }},
};

}  // namespace

ResultFields<DesignState> DesignChoiceFields() {
  return kDesignChoices;
}

bool HasPrototypeValues(const DesignState& state) {
  return !UsesGeneralSynthesis(state);
}

}  // namespace filtr
