#include "dialogue/parameter_form.hpp"

#include <chrono>

#include "dialogue/dialogue_texts.hpp"
#include "model/parameter_table.hpp"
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

// Where the form shows each parameter: its prompt, its screen row and the
// width of its field.
struct FormRow {
  ParameterId id;
  std::string_view prompt;
  int row;
  int width;
};

// clang-format off
constexpr FormRow kFormRows[] = {
    {.id = ParameterId::SectionCount, .prompt = texts::kSectionCountPrompt, .row = 10, .width = 3},
    {.id = ParameterId::Cutoff,       .prompt = texts::kCutoffPrompt,       .row = 12, .width = 10},
    {.id = ParameterId::LowerEdge,    .prompt = texts::kLowerEdgePrompt,    .row = 12, .width = 10},
    {.id = ParameterId::UpperEdge,    .prompt = texts::kUpperEdgePrompt,    .row = 13, .width = 10},
    {.id = ParameterId::Ripple,       .prompt = texts::kRipplePrompt,       .row = 14, .width = 10},
    {.id = ParameterId::Load,         .prompt = texts::kLoadPrompt,         .row = 16, .width = 8},
    {.id = ParameterId::Source,       .prompt = texts::kSourcePrompt,       .row = 17, .width = 8},
    {.id = ParameterId::Quality,      .prompt = texts::kQualityPrompt,      .row = 19, .width = 6},
};
// clang-format on

const FormRow& FormRowOf(ParameterId id) {
  for (const FormRow& row : kFormRows) {
    if (row.id == id)
      return row;
  }
  return kFormRows[0];
}

void ReadField(TextKit& kit, const ParameterRow& parameter, DesignParameters& parameters) {
  const FormRow& form = FormRowOf(parameter.id);
  const FieldLayout field{.prompt = form.prompt,
                          .row = form.row,
                          .column = kPromptColumn,
                          .width = form.width,
                          .promptAttribute = kPromptAttribute,
                          .fieldAttribute = kFieldAttribute};
  if (parameter.type == ParameterType::Integer) {
    FieldReadInteger(kit, field, static_cast<std::int16_t>(parameter.lowest),
                     static_cast<std::int16_t>(parameter.highest), parameters.*parameter.integer);
    return;
  }
  const Real lowest =
      parameter.lowerBound == LowerBound::LowerEdge ? parameters.lowerEdgeMHz : parameter.lowest;
  FieldReadReal(kit, field, parameter.decimals, lowest, parameter.highest,
                parameters.*parameter.real);
}

}  // namespace

void RunParameterForm(TextKit& kit, DesignState& state) {
  kit.settings.windowShadowOn = true;
  kit.settings.windowExplodeOn = true;
  kit.settings.windowShadowAttribute = 0x0B;
  if (const std::optional<Window> window = WindowCreate(kParameterWindow))
    kit.WindowShow(*window);

  for (const ParameterRow& parameter : kParameterTable) {
    if (IsRead(parameter, state))
      ReadField(kit, parameter, state.parameters);
  }
}

}  // namespace filtr
