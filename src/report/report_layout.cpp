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

// What a block holds at most besides its elements, and about what a line
// takes, so that each block's text is allocated once.
constexpr std::size_t kMostHeaderLines = 7;
constexpr std::size_t kFixedBlockLines = 9;
constexpr std::size_t kLineBytes = 40;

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

// A line of pieces: text, and numbers in their fields.
class LineBuilder {
 public:
  explicit LineBuilder(ReportLines& lines) : lines_(lines), text_(lines.Building()) {}
  ~LineBuilder() { lines_.EndLine(); }
  LineBuilder(const LineBuilder&) = delete;
  LineBuilder& operator=(const LineBuilder&) = delete;

  LineBuilder& operator<<(std::string_view piece) {
    text_.append(piece);
    return *this;
  }
  LineBuilder& Field(Real value, FieldFormat format) {
    AppendTextFromReal(text_, value, format.width, format.decimals);
    return *this;
  }
  LineBuilder& Number(int value) {
    AppendInteger(text_, value);
    return *this;
  }

 private:
  ReportLines& lines_;
  std::string& text_;
};

void AddFrequencyLine(ReportLines& lines, const DesignState& state) {
  const DesignParameters& p = state.parameters;
  LineBuilder line(lines);
  if (IsBandPass(state.filterKind)) {
    line << texts::kBandEdgesLine;
    line.Field(p.lowerEdgeMHz, kFrequencyFormat) << texts::kMHzSeparator;
    line.Field(p.upperEdgeMHz, kFrequencyFormat) << texts::kMHz;
    return;
  }
  line << texts::kCutoffLine;
  line.Field(p.cutoffMHz, kFrequencyFormat) << texts::kMHz;
}

void AddList(ReportLines& lines, const ElementListFormat& format, const ElementList& list) {
  for (int i = 0; i < list.size(); ++i) {
    LineBuilder line(lines);
    line << kMargin << format.name;
    line.Number(i + 1) << texts::kEquals;
    line.Field(list[i], format.value) << format.unit;
  }
}

void AddResistanceLine(ReportLines& lines, std::string_view name, Real ohms, FieldFormat format) {
  LineBuilder line(lines);
  line << kMargin << name << texts::kEquals;
  line.Field(ohms, format) << texts::kOhm;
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
  ReportLines lines;
  lines.Reserve(kMostHeaderLines, kLineBytes);
  lines.Add("");
  LineBuilder(lines) << TitleOf(state.filterKind) << ResponseNameOf(state.responseKind);
  if (chebyshev && state.n() % 2 == 0) {
    lines.Add(texts::kEvenChebyshevWarning1);
    lines.Add(texts::kEvenChebyshevWarning2);
  }
  AddFrequencyLine(lines, state);
  if (chebyshev) {
    LineBuilder line(lines);
    line << texts::kRippleLine;
    line.Field(state.parameters.rippleDb, kRippleFormat) << texts::kDb;
  }
  lines.Add("");
  return lines;
}

ReportLines VariantBlockLines(BlockTitle title, const LadderVariant& ladder) {
  ReportLines lines;
  lines.Reserve(kFixedBlockLines + static_cast<std::size_t>(ladder.capacitors.size()) +
                    static_cast<std::size_t>(ladder.inductors.size()) +
                    static_cast<std::size_t>(ladder.couplings.size()),
                kLineBytes);
  if (title != BlockTitle::None)
    LineBuilder(lines) << kMargin << TitleText(title);
  lines.Add(texts::kRuleLine);
  AddResistanceLine(lines, texts::kLoadName, ladder.loadResistance, kLoadResistanceFormat);
  lines.Add("");
  AddList(lines, kCapacitorList, ladder.capacitors);
  lines.Add("");
  AddList(lines, kInductorList, ladder.inductors);
  lines.Add("");
  if (ladder.couplings.size() > 0) {
    AddList(lines, kCouplingList, ladder.couplings);
    lines.Add("");
  }
  AddResistanceLine(lines, texts::kSourceName, ladder.sourceResistance, kSourceResistanceFormat);
  return lines;
}

ReportLines VariantSeparatorLines() {
  ReportLines lines;
  lines.Add(texts::kRuleLine);
  lines.Add("");
  return lines;
}

ReportLines LossBlockLines(const DesignState& state) {
  ReportLines lines;
  lines.Add(texts::kRuleLine);
  lines.Add("");
  {
    LineBuilder line(lines);
    line << texts::kApproxLoss;
    line.Field(state.results.approxLossDb, kLossFormat) << texts::kDb;
  }
  return lines;
}

}  // namespace filtr
