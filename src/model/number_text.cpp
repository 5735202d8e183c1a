#include "model/number_text.hpp"

#include <cmath>
#include <cstdio>

#include "model/texts.hpp"

namespace filtr {

namespace {

std::string PadLeft(std::string text, int width) {
  if (static_cast<int>(text.size()) < width)
    text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace

std::string TextFromReal(Real value, int width, int decimals) {
  if (std::isinf(value)) {
    std::string text(texts::kInfinite.view());
    if (value < 0)
      text.insert(0, "-");
    return PadLeft(std::move(text), width);
  }
  // %.*f rounds to the requested decimals and never cuts the integer part.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
  return buffer;
}

std::string TextFromInteger(long value) {
  return std::to_string(value);
}

}  // namespace filtr
