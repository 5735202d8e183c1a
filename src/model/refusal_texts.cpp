#include "model/refusal_texts.hpp"

namespace filtr {

namespace {

struct RefusalTextRow {
  DesignRefusal refusal;
  std::string_view text;
};

constexpr RefusalTextRow kRefusalTexts[] = {
    {DesignRefusal::NoFilterKind, texts::kNoFilterKind},
    {DesignRefusal::SectionCount, texts::kBadSectionCount},
    {DesignRefusal::ZeroCutoff, texts::kZeroCutoff},
    {DesignRefusal::ZeroLowerEdge, texts::kZeroLowerEdge},
    {DesignRefusal::UpperNotAboveLower, texts::kUpperNotAboveLower},
    {DesignRefusal::ZeroRipple, texts::kZeroRipple},
    {DesignRefusal::ZeroLoad, texts::kZeroLoad},
    {DesignRefusal::ZeroSource, texts::kZeroSource},
    {DesignRefusal::ZeroQuality, texts::kZeroQuality},
    {DesignRefusal::ValuesOutOfRange, texts::kValuesOutOfRange},
};

}  // namespace

std::string_view RefusalText(DesignRefusal refusal) {
  for (const RefusalTextRow& row : kRefusalTexts) {
    if (row.refusal == refusal)
      return row.text;
  }
  return texts::kValuesOutOfRange;
}

}  // namespace filtr
