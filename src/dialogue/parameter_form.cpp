#include "dialogue/parameter_form.hpp"

#include <chrono>

#include "model/texts.hpp"
#include "textui/field_editor.hpp"
#include "textui/window.hpp"

namespace filtr {

namespace {

constexpr int kPromptColumn = 33;
constexpr Attribute kPromptAttribute = 0x3F;  // white on cyan
constexpr Attribute kFieldAttribute = 0x38;   // dark grey on cyan

constexpr WindowSpec kParameterWindow{
    .rect = {.left = 30, .top = 8, .right = 76, .bottom = 21},
    .framed = Framed::Yes,
    .cleared = Cleared::Yes,
    .frame = kDoubleSingleFrame,
    .bodyAttribute = 0x38,
    .frameAttribute = 0x3F,
    .headerAttribute = 0x4E,  // yellow on red
    .header = texts::kParametersHeader,
    .explode = {.sound = Sound::On, .stepDelay = std::chrono::milliseconds(15)},
};

// When a field is read.
enum class ReadWhen : std::uint8_t { Always, LowOrHighPass, BandPass, Chebyshev, OneSided };

// The lower end of a field's range: a constant, or the lower band edge just
// accepted (for the upper edge).
enum class LowerBound : std::uint8_t { Fixed, LowerEdge };

struct RealFieldRow {
  Real DesignParameters::*value;
  std::string_view prompt;
  int row;
  int width;
  int decimals;
  LowerBound lowerBound;
  Real lowest;
  Real highest;
  ReadWhen readWhen;
};

constexpr int kSectionCountRow = 10;
constexpr int kSectionCountWidth = 3;

// The real fields, in the order in which they are read, after the number of
// sections.
// clang-format off
constexpr RealFieldRow kRealFields[] = {
    {.value = &DesignParameters::cutoffMHz, .prompt = texts::kCutoffPrompt, .row = 12, .width = 10, .decimals = 6, .lowerBound = LowerBound::Fixed, .lowest = 0, .highest = 5000, .readWhen = ReadWhen::LowOrHighPass},
    {.value = &DesignParameters::lowerEdgeMHz, .prompt = texts::kLowerEdgePrompt, .row = 12, .width = 10, .decimals = 6, .lowerBound = LowerBound::Fixed, .lowest = 0, .highest = 5000, .readWhen = ReadWhen::BandPass},
    {.value = &DesignParameters::upperEdgeMHz, .prompt = texts::kUpperEdgePrompt, .row = 13, .width = 10, .decimals = 6, .lowerBound = LowerBound::LowerEdge, .lowest = 0, .highest = 5000, .readWhen = ReadWhen::BandPass},
    {.value = &DesignParameters::rippleDb, .prompt = texts::kRipplePrompt, .row = 14, .width = 10, .decimals = 3, .lowerBound = LowerBound::Fixed, .lowest = 0, .highest = 10, .readWhen = ReadWhen::Chebyshev},
    {.value = &DesignParameters::loadOhms, .prompt = texts::kLoadPrompt, .row = 16, .width = 8, .decimals = 2, .lowerBound = LowerBound::Fixed, .lowest = 0, .highest = 10000, .readWhen = ReadWhen::Always},
    {.value = &DesignParameters::sourceOhms, .prompt = texts::kSourcePrompt, .row = 17, .width = 8, .decimals = 2, .lowerBound = LowerBound::Fixed, .lowest = 0, .highest = 100000, .readWhen = ReadWhen::OneSided},
    {.value = &DesignParameters::resonatorQ, .prompt = texts::kQualityPrompt, .row = 19, .width = 6, .decimals = 2, .lowerBound = LowerBound::Fixed, .lowest = 0, .highest = 500, .readWhen = ReadWhen::Always},
};
// clang-format on

bool IsRead(ReadWhen when, const DesignState& state) {
  switch (when) {
    case ReadWhen::Always:
      return true;
    case ReadWhen::LowOrHighPass:
      return state.filterKind == FilterKind::LowPass || state.filterKind == FilterKind::HighPass;
    case ReadWhen::BandPass:
      return IsBandPass(state.filterKind);
    case ReadWhen::Chebyshev:
      return state.responseKind == ResponseKind::Chebyshev;
    case ReadWhen::OneSided:
      return state.termination == Termination::OneSided;
  }
  return false;
}

void ReadRealField(TextKit& kit, const RealFieldRow& field, DesignParameters& parameters) {
  const Real lowest =
      field.lowerBound == LowerBound::LowerEdge ? parameters.lowerEdgeMHz : field.lowest;
  FieldReadReal(kit,
                {.prompt = field.prompt,
                 .row = field.row,
                 .column = kPromptColumn,
                 .width = field.width,
                 .promptAttribute = kPromptAttribute,
                 .fieldAttribute = kFieldAttribute},
                field.decimals, lowest, field.highest, parameters.*field.value);
}

}  // namespace

void RunParameterForm(TextKit& kit, DesignState& state) {
  kit.settings.windowShadowOn = true;
  kit.settings.windowExplodeOn = true;
  kit.settings.windowShadowAttribute = 0x0B;
  if (const std::optional<Window> window = WindowCreate(kParameterWindow))
    kit.WindowShow(*window);

  DesignParameters& parameters = state.parameters;
  FieldReadInteger(kit,
                   {.prompt = texts::kSectionCountPrompt,
                    .row = kSectionCountRow,
                    .column = kPromptColumn,
                    .width = kSectionCountWidth,
                    .promptAttribute = kPromptAttribute,
                    .fieldAttribute = kFieldAttribute},
                   kMinSections, kMaxSections, parameters.sectionCount);
  for (const RealFieldRow& field : kRealFields) {
    if (IsRead(field.readWhen, state))
      ReadRealField(kit, field, parameters);
  }
}

}  // namespace filtr
