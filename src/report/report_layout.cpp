#include "report/report_layout.hpp"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "base/number_format.hpp"
#include "model/design_names.hpp"
#include "report/report_texts.hpp"

namespace filtr {

namespace {

// Every line of the report except the rule starts with one blank.
constexpr std::string_view kMargin = " ";

struct FieldFormat {
  int width;
  int decimals;
};

constexpr FieldFormat kFrequencyFormat{.width = 10, .decimals = 6};
constexpr FieldFormat kRippleFormat{.width = 5, .decimals = 2};
constexpr FieldFormat kLoadResistanceFormat{.width = 6, .decimals = 1};
constexpr FieldFormat kSourceResistanceFormat{.width = 7, .decimals = 1};
constexpr FieldFormat kCapacitanceFormat{.width = 7, .decimals = 1};
constexpr FieldFormat kInductanceFormat{.width = 8, .decimals = 1};
constexpr FieldFormat kLossFormat{.width = 5, .decimals = 2};

// One numbered list of a block: " C1 = ", the value, " пФ".
struct ElementListFormat {
  std::string_view name;
  FieldFormat value;
  std::string_view unit;
};

constexpr ElementListFormat kCapacitorList{
    .name = texts::kCapacitorName, .value = kCapacitanceFormat, .unit = texts::kPicofarad};
constexpr ElementListFormat kInductorList{
    .name = texts::kInductorName, .value = kInductanceFormat, .unit = texts::kNanohenry};
constexpr ElementListFormat kCouplingList{
    .name = texts::kCouplingName, .value = kCapacitanceFormat, .unit = texts::kPicofarad};

struct KindTitle {
  FilterKind kind;
  std::string_view title;
};

constexpr KindTitle kKindTitles[] = {
    {.kind = FilterKind::LowPass, .title = texts::kLowPassTitle},
    {.kind = FilterKind::HighPass, .title = texts::kHighPassTitle},
    {.kind = FilterKind::BandPassPolynomial, .title = texts::kBandPassPolynomialTitle},
    {.kind = FilterKind::BandPassQuasiPolynomial, .title = texts::kBandPassQuasiPolynomialTitle},
};

std::string_view TitleOf(FilterKind kind) {
  for (const KindTitle& row : kKindTitles) {
    if (row.kind == kind)
      return row.title;
  }
  return {};
}

std::string_view ResponseNameOf(ResponseKind response) {
  return response == ResponseKind::Butterworth ? texts::kButterworthName.view()
                                               : texts::kChebyshevName.view();
}

// A line is short: one allocation holds it.
constexpr std::size_t kLineCapacity = 32;

std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string line;
  line.reserve(kLineCapacity);
  for (std::string_view part : parts)
    line += part;
  return line;
}

std::string Field(Real value, FieldFormat format) {
  return TextFromReal(value, format.width, format.decimals);
}

void AppendField(std::string& line, Real value, FieldFormat format) {
  AppendTextFromReal(line, value, format.width, format.decimals);
}

std::string FrequencyLine(const DesignState& state) {
  const DesignParameters& p = state.parameters;
  if (IsBandPass(state.filterKind)) {
    return Joined({texts::kBandEdgesLine, Field(p.lowerEdgeMHz, kFrequencyFormat),
                   texts::kMHzSeparator, Field(p.upperEdgeMHz, kFrequencyFormat), texts::kMHz});
  }
  return Joined({texts::kCutoffLine, Field(p.cutoffMHz, kFrequencyFormat), texts::kMHz});
}

void AppendList(ReportLines& lines, const ElementListFormat& format, const ElementList& list) {
  for (int i = 0; i < list.size(); ++i) {
    std::string line = Joined({kMargin, format.name});
    AppendInteger(line, i + 1);
    line.append(texts::kEquals);
    AppendField(line, list[i], format.value);
    line.append(format.unit);
    lines.push_back(std::move(line));
  }
}

std::string_view TitleText(BlockTitle title) {
  return title == BlockTitle::Variant1 ? texts::kVariant1.view() : texts::kVariant2.view();
}

}  // namespace

BlockTitle VariantBlockTitle(FilterKind kind, Variant variant) {
  if (kind == FilterKind::BandPassQuasiPolynomial)
    return BlockTitle::None;
  return variant == Variant::One ? BlockTitle::Variant1 : BlockTitle::Variant2;
}

ReportLines HeaderLines(const DesignState& state) {
  const bool chebyshev = state.responseKind == ResponseKind::Chebyshev;
  constexpr std::size_t kMostHeaderLines = 7;
  ReportLines lines;
  lines.reserve(kMostHeaderLines);
  lines.emplace_back();
  lines.push_back(Joined({TitleOf(state.filterKind), ResponseNameOf(state.responseKind)}));
  if (chebyshev && state.n() % 2 == 0) {
    lines.emplace_back(texts::kEvenChebyshevWarning1);
    lines.emplace_back(texts::kEvenChebyshevWarning2);
  }
  lines.push_back(FrequencyLine(state));
  if (chebyshev) {
    lines.push_back(
        Joined({texts::kRippleLine, Field(state.parameters.rippleDb, kRippleFormat), texts::kDb}));
  }
  lines.emplace_back();
  return lines;
}

ReportLines VariantBlockLines(BlockTitle title, const LadderVariant& ladder) {
  // The fixed lines of a block and one line per element.
  constexpr std::size_t kFixedLines = 9;
  ReportLines lines;
  lines.reserve(kFixedLines + static_cast<std::size_t>(ladder.capacitors.size()) +
                static_cast<std::size_t>(ladder.inductors.size()) +
                static_cast<std::size_t>(ladder.couplings.size()));
  if (title != BlockTitle::None)
    lines.push_back(Joined({kMargin, TitleText(title)}));
  lines.emplace_back(texts::kRuleLine);
  lines.push_back(Joined({kMargin, texts::kLoadName, texts::kEquals,
                          Field(ladder.loadResistance, kLoadResistanceFormat), texts::kOhm}));
  lines.emplace_back();
  AppendList(lines, kCapacitorList, ladder.capacitors);
  lines.emplace_back();
  AppendList(lines, kInductorList, ladder.inductors);
  lines.emplace_back();
  if (ladder.couplings.size() > 0) {
    AppendList(lines, kCouplingList, ladder.couplings);
    lines.emplace_back();
  }
  lines.push_back(Joined({kMargin, texts::kSourceName, texts::kEquals,
                          Field(ladder.sourceResistance, kSourceResistanceFormat), texts::kOhm}));
  return lines;
}

ReportLines VariantSeparatorLines() {
  return {std::string(texts::kRuleLine), ""};
}

ReportLines LossBlockLines(const DesignState& state) {
  return {std::string(texts::kRuleLine), "",
          Joined({texts::kApproxLoss, Field(state.results.approxLossDb, kLossFormat), texts::kDb})};
}

}  // namespace filtr
