#include "model/number_text.hpp"

#include <cmath>
#include <cstdio>

#include "model/texts.hpp"

namespace filtr {

namespace {

std::string RightAligned(std::string_view text, int width) {
  const int padding = width - static_cast<int>(text.size());
  std::string out(padding > 0 ? padding : 0, ' ');
  out.append(text);
  return out;
}

}  // namespace

std::string TextFromReal(Real value, int width, int decimals) {
  if (std::isinf(value)) {
    std::string text(value < 0 ? "-" : "");
    text.append(texts::kInfinite.view());
    return RightAligned(text, width);
  }
  // %.*f rounds to the requested decimals and never cuts the integer part.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return RightAligned(buffer, width);
}

std::string TextFromInteger(long value) {
  return std::to_string(value);
}

}  // namespace filtr
