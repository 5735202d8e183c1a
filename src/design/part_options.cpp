#include "design/part_options.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "analysis/band_geometry.hpp"
#include "base/concat.hpp"
#include "base/number_format.hpp"
#include "base/printable_text.hpp"
#include "base/units.hpp"
#include "design/choice_names.hpp"
#include "design/coil_request.hpp"
#include "design/json_text.hpp"
#include "model/element_name.hpp"
#include "synthesis/design_ladder.hpp"

namespace filtr {

namespace {

using Json = nlohmann::json;

// Files larger than these are no parts file, no measurement of a part.
constexpr std::uintmax_t kLargestPartsFile = 16 * 1024 * 1024;
constexpr std::uintmax_t kLargestMeasurement = 256 * 1024 * 1024;

// A problem of the parts file, at a member: "parts.json: elements.L2.q: ...".
struct FileProblem {
  std::string where;
  std::string what;
};

class PartsFileReader {
 public:
  PartsFileReader(std::filesystem::path file, std::span<const LadderNetwork> ladders,
                  std::vector<InputFile>& inputs, std::vector<ElementCoilRequest>& coils)
      : file_(std::move(file)), ladders_(ladders), inputs_(inputs), coils_(coils) {}

  // The models with the file's overrides, or the problem; of the file's
  // text when it is given.
  std::optional<std::string> Apply(PartModels& models);
  std::optional<std::string> ApplyText(std::string_view text, PartModels& models);

 private:
  // The fields a kind's model has, or an element's, which may be measured.
  enum class Owner : std::uint8_t { Kind, Element };
  std::optional<FileProblem> ApplyFields(const Json& object, const std::string& where,
                                         PartModel& model, Owner owner) const;
  std::optional<FileProblem> ApplyMeasured(const Json& object, const std::string& where,
                                           PartModel& model) const;
  std::optional<FileProblem> ApplyElements(const Json& elements, const std::string& where,
                                           std::span<const Variant> variants,
                                           PartModels& models) const;
  // An inductor's "winding", into coils_ for each of the variants.
  std::optional<FileProblem> ApplyWinding(const Json& fields, const std::string& where,
                                          ElementKind kind, int number,
                                          std::span<const Variant> variants) const;
  std::string Problem(const FileProblem& p) const {
    return Concat(file_.string(), ": ", p.where, ": ", p.what);
  }

  std::filesystem::path file_;
  std::span<const LadderNetwork> ladders_;  // variant 1, then 2
  std::vector<InputFile>& inputs_;          // the measurements read
  std::vector<ElementCoilRequest>& coils_;  // the inductors' own windings
};

std::optional<Real> PositiveNumber(const Json& value) {
  if (!value.is_number())
    return std::nullopt;
  const Real number = value.get<Real>();
  if (!(number > 0) || !std::isfinite(number))
    return std::nullopt;
  return number;
}

template <typename Choice, std::size_t N>
std::optional<Choice> ChoiceOf(const std::array<ChoiceName<Choice>, N>& table, const Json& value) {
  if (!value.is_string())
    return std::nullopt;
  for (const auto& entry : table) {
    if (entry.name == value.get<std::string>())
      return entry.value;
  }
  return std::nullopt;
}

template <typename Choice, std::size_t N>
std::string ChoiceList(const std::array<ChoiceName<Choice>, N>& table) {
  std::string list;
  for (const auto& entry : table)
    AppendAll(list, list.empty() ? "" : ", ", entry.name);
  return list;
}

std::optional<FileProblem> ReadQ(const Json& value, const std::string& where, Real& q) {
  if (value.is_string() && value.get<std::string>() == "inf") {
    q = kIdealQ;
    return std::nullopt;
  }
  const std::optional<Real> number = PositiveNumber(value);
  if (!number || *number < kLeastPartQ || *number > kMostPartQ) {
    return FileProblem{where, Concat("a Q from ", SignificantText(kLeastPartQ, 6), " to ",
                                     SignificantText(kMostPartQ, 6), " or \"inf\"")};
  }
  q = *number;
  return std::nullopt;
}

std::optional<FileProblem> ReadMHz(const Json& value, const std::string& where, Real& hertz) {
  const std::optional<Real> mhz = PositiveNumber(value);
  if (!mhz || *mhz < kLeastPartMHz || *mhz > kMostPartMHz) {
    return FileProblem{where, Concat("a frequency from ", SignificantText(kLeastPartMHz, 6), " to ",
                                     SignificantText(kMostPartMHz, 6), " MHz")};
  }
  hertz = *mhz * kHertzPerMHz;
  return std::nullopt;
}

std::optional<FileProblem> PartsFileReader::ApplyFields(const Json& object,
                                                        const std::string& where, PartModel& model,
                                                        Owner owner) const {
  const bool element = owner == Owner::Element;
  if (!object.is_object())
    return FileProblem{where, "an object of the part's fields"};
  if (element && object.contains("touchstone"))
    return ApplyMeasured(object, where, model);
  for (const auto& [key, value] : object.items()) {
    const std::string at = Concat(where, ".", key);
    std::optional<FileProblem> problem;
    if (key == "q") {
      problem = ReadQ(value, at, model.q);
    } else if (key == "qAtMHz") {
      problem = ReadMHz(value, at, model.qHertz);
    } else if (key == "qLaw") {
      const std::optional<QLaw> law = ChoiceOf(kQLawNames, value);
      if (!law)
        return FileProblem{at, Concat("one of ", ChoiceList(kQLawNames))};
      model.law = *law;
    } else if (key == "srfMHz") {
      if (value.is_null())
        model.selfResonanceHertz = kNoSelfResonance;
      else
        problem = ReadMHz(value, at, model.selfResonanceHertz);
    } else if (key == "fixture") {
      return FileProblem{at, "a fixture belongs to a \"touchstone\" measurement"};
    } else {
      return FileProblem{at, Concat("not a field of a part (q, qAtMHz, qLaw, srfMHz",
                                    element ? ", touchstone, fixture, winding)" : ")")};
    }
    if (problem)
      return problem;
  }
  // A part of its own is no longer measured once given other fields.
  if (element)
    model.measured.reset();
  return std::nullopt;
}

std::optional<FileProblem> PartsFileReader::ApplyMeasured(const Json& object,
                                                          const std::string& where,
                                                          PartModel& model) const {
  for (const auto& [key, value] : object.items()) {
    if (key != "touchstone" && key != "fixture")
      return FileProblem{Concat(where, ".", key), "a measured part has no other field"};
  }
  const Json& path = object["touchstone"];
  if (!path.is_string() || path.get<std::string>().empty())
    return FileProblem{Concat(where, ".touchstone"), "the path of a .s2p file"};
  if (!object.contains("fixture"))
    return FileProblem{
        where, Concat("a measured part needs its \"fixture\": ", ChoiceList(kFixtureNames))};
  const std::optional<Fixture> fixture = ChoiceOf(kFixtureNames, object["fixture"]);
  if (!fixture)
    return FileProblem{Concat(where, ".fixture"), Concat("one of ", ChoiceList(kFixtureNames))};
  const std::filesystem::path named(path.get<std::string>());
  const std::filesystem::path measurement =
      named.is_absolute() ? named : file_.parent_path() / named;
  std::string text;
  if (auto problem = ReadWholeFile(measurement, kLargestMeasurement, "a measurement", text))
    return FileProblem{Concat(where, ".touchstone"), Concat(measurement.string(), ": ", *problem)};
  const TouchstoneRead read = ReadTouchstone(text);
  if (read.status != TouchstoneStatus::Read)
    return FileProblem{Concat(where, ".touchstone"),
                       Concat(measurement.string(), ": ", read.message)};
  auto part = std::make_shared<const MeasuredPart>(read.data, *fixture,
                                                   PrintableText(measurement.filename().string()));
  for (const ImpedanceSample& sample : part->samples()) {
    if (!std::isfinite(sample.ohms.real()) || !std::isfinite(sample.ohms.imag())) {
      return FileProblem{Concat(where, ".touchstone"),
                         Concat(measurement.string(), ": the part's impedance is not finite at ",
                                FixedText(sample.hertz / kHertzPerMHz, 6),
                                " MHz (an open or a short in this fixture)")};
    }
  }
  inputs_.push_back(
      {.what = Concat(where, ".touchstone of ", file_.string()), .path = measurement});
  model = PartModel{};
  model.measured = std::move(part);
  return std::nullopt;
}

bool HasElement(const LadderNetwork& network, ElementKind kind, int number) {
  for (const LadderBranch& b : network.branches())
    for (const LadderElement& e : b.elements())
      if (e.kind == kind && e.number == number)
        return true;
  return false;
}

std::optional<FileProblem> PartsFileReader::ApplyElements(const Json& elements,
                                                          const std::string& where,
                                                          std::span<const Variant> variants,
                                                          PartModels& models) const {
  if (!elements.is_object())
    return FileProblem{where, "an object of element names (L1, C2, Cs3, ...)"};
  for (const auto& [name, fields] : elements.items()) {
    const std::string at = Concat(where, ".", name);
    const auto element = ElementNamed(name);
    if (!element)
      return FileProblem{at, "not an element name (L1, C2, Cs3, ...)"};
    std::vector<Variant> having;
    for (const Variant v : variants) {
      const auto index = static_cast<std::size_t>(v) - 1;
      if (index < ladders_.size() && HasElement(ladders_[index], element->first, element->second))
        having.push_back(v);
    }
    if (having.empty())
      return FileProblem{at, "the design has no element of this name"};
    Json model = fields;
    if (fields.is_object() && fields.contains("winding")) {
      if (auto problem = ApplyWinding(fields, at, element->first, element->second, having))
        return problem;
      model.erase("winding");
      if (model.empty())
        continue;  // a winding alone leaves the part's model as it is
    }
    for (const Variant v : having) {
      ElementModels& own = models.For(v);
      const LadderElement probe{.kind = element->first, .number = element->second};
      PartModel part = own.Of(probe);
      if (auto problem = ApplyFields(model, at, part, Owner::Element))
        return problem;
      own.Set(element->first, element->second, part);
    }
  }
  return std::nullopt;
}

std::optional<FileProblem> PartsFileReader::ApplyWinding(const Json& fields,
                                                         const std::string& where, ElementKind kind,
                                                         int number,
                                                         std::span<const Variant> variants) const {
  const std::string at = Concat(where, ".winding");
  if (kind != ElementKind::Inductor)
    return FileProblem{at, "a winding is an inductor's"};
  if (fields.contains("touchstone"))
    return FileProblem{at, "a measured part is not wound"};
  const Json& value = fields["winding"];
  if (!value.is_string())
    return FileProblem{at, "toroid:CORE, air:DIAMETER_MM or auto"};
  const CoilRequestOutcome read = ReadCoilRequest(value.get<std::string>(), "");
  if (read.problem)
    return FileProblem{at, *read.problem};
  for (const Variant v : variants)
    coils_.push_back({.variant = v, .number = number, .coil = read.coil});
  return std::nullopt;
}

std::optional<std::string> PartsFileReader::Apply(PartModels& models) {
  std::string text;
  if (auto problem = ReadWholeFile(file_, kLargestPartsFile, "a parts file", text))
    return Concat(file_.string(), ": ", *problem);
  return ApplyText(text, models);
}

std::optional<std::string> PartsFileReader::ApplyText(std::string_view text, PartModels& models) {
  JsonText parsed = ParseJsonText(text);
  if (!parsed.value)
    return Concat(file_.string(), ": ", parsed.problem);
  const Json& root = *parsed.value;
  if (!root.is_object())
    return Concat(file_.string(), ": not a JSON object");
  const int variantCount = static_cast<int>(ladders_.size());
  std::vector<Variant> all;
  for (int v = 1; v <= variantCount; ++v)
    all.push_back(static_cast<Variant>(v));
  for (const auto& [key, value] : root.items()) {
    if (key != "inductors" && key != "capacitors" && key != "elements" && key != "variants")
      return Problem({key,
                      "not a member of a parts file (inductors, capacitors, elements, "
                      "variants)"});
  }
  // The kinds first, then the elements of both variants, then each variant's.
  for (const char* key : {"inductors", "capacitors"}) {
    if (!root.contains(key))
      continue;
    const bool inductors = std::string_view(key) == "inductors";
    for (const Variant v : {Variant::One, Variant::Two}) {
      ElementModels& m = models.For(v);
      PartModel kind = inductors ? m.inductors() : m.capacitors();
      if (auto problem = ApplyFields(root[key], key, kind, Owner::Kind))
        return Problem(*problem);
      inductors ? m.SetInductors(kind) : m.SetCapacitors(kind);
    }
  }
  if (root.contains("elements")) {
    if (auto problem = ApplyElements(root["elements"], "elements", all, models))
      return Problem(*problem);
  }
  // The variants' own last, over what "elements" gives both.
  if (!root.contains("variants"))
    return std::nullopt;
  const Json& variants = root["variants"];
  if (!variants.is_object())
    return Problem({"variants", "an object of variant numbers (\"1\", \"2\")"});
  for (const auto& [key, value] : variants.items()) {
    const std::string at = Concat("variants.", key);
    if (key != "1" && key != "2")
      return Problem({at, "not a variant number (\"1\", \"2\")"});
    const Variant v = key == "1" ? Variant::One : Variant::Two;
    if (static_cast<int>(v) > variantCount)
      return Problem({at, "this kind has one ladder"});
    if (auto problem = ApplyElements(value, at, std::span(&v, 1), models))
      return Problem(*problem);
  }
  return std::nullopt;
}

// The kinds' models of the options, for the Qs `quality`.
ElementModels OptionModels(const PartOptions& o, QualityFactors quality) {
  PartModel inductors{.q = quality.inductorQ,
                      .qHertz = o.inductorQHertz.value_or(0),
                      .law = o.law,
                      .selfResonanceHertz = o.inductorSelfResonanceHertz,
                      .measured = nullptr};
  PartModel capacitors{.q = quality.capacitorQ,
                       .qHertz = o.capacitorQHertz.value_or(0),
                       .law = o.law,
                       .selfResonanceHertz = o.capacitorSelfResonanceHertz,
                       .measured = nullptr};
  return ElementModels(inductors, capacitors);
}

// A law's Q with no frequency of its own takes the design's.
void ResolveQHertz(ElementModels& m, Real hertz) {
  const auto resolve = [hertz](PartModel p) {
    if (p.qHertz == 0)
      p.qHertz = hertz;
    return p;
  };
  m.SetInductors(resolve(m.inductors()));
  m.SetCapacitors(resolve(m.capacitors()));
  for (ElementModels::Own& o : m.own())
    o.model = resolve(o.model);
}

}  // namespace

Real QReferenceHertz(const DesignState& state) {
  return DesignHertz(state);
}

PartModelsOutcome ResolvePartModels(const PartOptions& options, QualityFactors quality,
                                    const DesignState& state) {
  std::vector<LadderNetwork> ladders;
  for (int v = 1; v <= VariantCount(state.filterKind); ++v)
    ladders.push_back(LadderNetworkOf(state, static_cast<Variant>(v)));
  return ResolvePartModels(options, quality, state, ladders);
}

PartModelsOutcome ResolvePartModels(const PartOptions& options, QualityFactors quality,
                                    const DesignState& state,
                                    std::span<const LadderNetwork> ladders,
                                    std::optional<std::string_view> partsText) {
  PartModelsOutcome outcome;
  outcome.models = PartModels(OptionModels(options, quality));
  if (options.partsFile) {
    outcome.inputs.push_back({.what = "--parts", .path = *options.partsFile});
    PartsFileReader reader(*options.partsFile, ladders, outcome.inputs, outcome.coils);
    if (auto problem = partsText ? reader.ApplyText(*partsText, outcome.models)
                                 : reader.Apply(outcome.models)) {
      outcome.problem = PrintableText(*problem);
      return outcome;
    }
  }
  for (const Variant v : {Variant::One, Variant::Two})
    ResolveQHertz(outcome.models.For(v), QReferenceHertz(state));
  return outcome;
}

}  // namespace filtr
