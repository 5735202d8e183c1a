// The part models `filtr design` analyses a design with (analysis/
// part_models.hpp): the kinds' from the options, every element's own from a
// parts file.
//
//   --ql Q[@MHZ], --qc Q[@MHZ]   the inductors' and capacitors' Q, at MHZ
//   --q-law constant|constant-r|sqrt-f
//   --inductor-srf MHZ, --capacitor-srf MHZ
//   --parts FILE.json
//
// A law other than constant takes its Q at MHZ, or without @MHZ at the
// design's own frequency: the cutoff of a lowpass or highpass, the centre of
// the band of the other kinds (QReferenceHertz).
//
// The parts file is one JSON object; each member is optional:
//   {
//     "inductors":  {"q": 150, "qAtMHz": 7, "qLaw": "sqrt-f", "srfMHz": 90},
//     "capacitors": {"q": 1000, "srfMHz": 600},
//     "elements":   {"L2": {"q": 90, "srfMHz": 55},
//                    "C3": {"touchstone": "c3.s2p", "fixture": "shunt-through"}},
//     "variants":   {"2": {"L1": {"q": 200}}}
//   }
// Each object overrides the fields it gives and keeps the others: the file's
// kinds those of the options, an element's those of its kind, a variant's
// those that "elements" gives the element in both variants. A field is
// "q" (a number or "inf"), "qAtMHz", "qLaw", "srfMHz" (a number, or null for
// none), or, for an element alone, "touchstone" (the path of a two-port
// ".s2p" measurement of the part, relative to the parts file) with its
// "fixture" (series-through or shunt-through). A measured part has no other
// field. An inductor may be given its "winding" as --inductors writes it
// ("toroid:T68-2", "air:8", "auto"), in place of that option's for it; it
// is no part of its model. An element name must be one of the design's (of that variant's for
// "variants"). Every other name, value or file problem is refused with a
// message that names the file and the member.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/inductor_choice.hpp"
#include "analysis/part_models.hpp"
#include "model/design_state.hpp"

namespace filtr {

// The Qs a part may have: below the least, the losses of a ladder overwhelm
// its figures into NaN; above the most, a part is as good as ideal.
inline constexpr Real kLeastPartQ = 1e-3;
inline constexpr Real kMostPartQ = 1e9;
// The frequencies a part's model takes (its Q's, its self-resonance), in MHz.
inline constexpr Real kLeastPartMHz = 1e-6;
inline constexpr Real kMostPartMHz = 1e6;

struct PartOptions {
  std::optional<Real> inductorQHertz;  // @MHZ of --ql
  std::optional<Real> capacitorQHertz;
  QLaw law = QLaw::Constant;
  Real inductorSelfResonanceHertz = kNoSelfResonance;
  Real capacitorSelfResonanceHertz = kNoSelfResonance;
  std::optional<std::filesystem::path> partsFile;
};

// The frequency a law's Q is taken at when no @MHZ says: the cutoff, or the
// centre of the band.
Real QReferenceHertz(const DesignState& state);

// A file a design reads, which no output may overwrite: the parts file
// ("--parts") and each part's measurement ("elements.L2.touchstone").
struct InputFile {
  std::string what;
  std::filesystem::path path;
};

struct PartModelsOutcome {
  std::optional<std::string> problem;  // what is wrong, for standard error
  PartModels models;
  std::vector<InputFile> inputs;  // the files read
  // The inductors the file gives a "winding" of their own, per variant.
  std::vector<ElementCoilRequest> coils;
};

// The models of the options and the parts file; `quality` the kinds' Qs,
// `state` after its synthesis.
PartModelsOutcome ResolvePartModels(const PartOptions& options, QualityFactors quality,
                                    const DesignState& state);
// The same for the given ladders (variant 1, then 2) in place of the state's
// own: the parts file names their elements. With `partsText` the parts file
// is that text (its path still names it and places its measurements).
PartModelsOutcome ResolvePartModels(const PartOptions& options, QualityFactors quality,
                                    const DesignState& state,
                                    std::span<const LadderNetwork> ladders,
                                    std::optional<std::string_view> partsText = std::nullopt);

}  // namespace filtr
