// Reads the text of a two-port Touchstone file (version 1, ".s2p", or
// version 2, below): the
// option line "# <unit> S <format> R <ohms>" (any order, each field
// optional: GHz, MA and 50 Ω when left out; unit Hz, kHz, MHz or GHz; format
// RI, MA or DB), then per frequency a record of nine numbers: the frequency
// and S11, S21, S12, S22, each as a pair. A record is one line, or a line
// that begins with its frequency and lines of whole pairs that continue it;
// "!" starts a comment; LF, CR LF and CR all end a line. Frequencies ascend
// strictly and there are at least two. Noise parameters after the records
// (five numbers from a frequency not above the last) are passed over.
//
// A version 2 file begins with [Version] 2.0 and has its option line,
// [Number of Ports] 2, [Two-Port Data Order] (21_12 the order above, 12_21
// with S12 before S21), optionally [Number of Frequencies] (which the data
// must have), [Reference] (both ports one resistance, in place of R),
// [Matrix Format] Full and an [Begin Information] ... [End Information]
// block that is passed over; its records follow [Network Data] and end at
// [Noise Data] or [End].
//
// Anything else is refused with a message naming the line: a keyword of
// version 2 without [Version], one it does not know, another number of
// ports or matrix format, mixed-mode parameters, ports referred to
// different resistances, parameters other than S, an unknown option, a
// one-port file (a frequency and one pair per line), a line of more numbers
// than its record holds, a record cut short, a frequency out of order, a
// number that is not finite or a parameter or frequency that overflows once
// converted (1e400 dB).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/two_port.hpp"

namespace filtr {

struct TouchstoneSample {
  Real hertz = 0;
  SParameters s;
};

struct TouchstoneData {
  Real referenceOhms = 50;
  std::vector<TouchstoneSample> samples;  // ascending frequency
};

enum class TouchstoneStatus : std::uint8_t { Read, Refused };

struct TouchstoneRead {
  TouchstoneStatus status = TouchstoneStatus::Refused;
  std::string message;  // with Refused: "line 12: ..."
  TouchstoneData data;
};

TouchstoneRead ReadTouchstone(std::string_view text);

}  // namespace filtr
