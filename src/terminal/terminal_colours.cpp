/*
 * Splits a PC attribute into its two colour numbers and writes them as one SGR sequence in the
 * form the colour mode allows.
 */
#include "terminal/terminal_colours.hpp"

namespace filtr {

namespace {

// PC colours are blue-green-red in bit order, ANSI ones red-green-blue.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kBright = 8;

void AppendRgb(std::string& out, int selector, Rgb c) {
  out += ';' + std::to_string(selector) + ";2;" + std::to_string(c.red) + ';' +
         std::to_string(c.green) + ';' + std::to_string(c.blue);
}

}  // namespace

std::string SgrOfAttribute(Attribute attribute, ColourMode mode) {
  // Attribute 0x1E is foreground 14 on background 1: Ansi16 gives ESC[0;93;44m and Ansi8 gives
  // ESC[0;1;33;44m.
  const int foreground = attribute & 0x0F;
  const int background = attribute >> 4;
  // The leading 0 clears what an earlier sequence set; without it the bold of a bright Ansi8
  // foreground would carry over to dark ones.
  std::string out = "\x1B[0";
  switch (mode) {
    case ColourMode::Direct:
      AppendRgb(out, 38, kEgaColours[foreground]);
      AppendRgb(out, 48, kEgaColours[background]);
      break;
    case ColourMode::Ansi16:
      out += ';' + std::to_string((foreground & kBright ? 90 : 30) + kAnsiOfPc[foreground & 7]);
      out += ';' + std::to_string((background & kBright ? 100 : 40) + kAnsiOfPc[background & 7]);
      break;
    case ColourMode::Ansi8:
      if (foreground & kBright)
        out += ";1";
      out += ';' + std::to_string(30 + kAnsiOfPc[foreground & 7]);
      out += ';' + std::to_string(40 + kAnsiOfPc[background & 7]);
      break;
  }
  out += 'm';
  return out;
}

}  // namespace filtr
