// Fuzz target: the Touchstone reader, fed any text, and the measured part of
// what it reads.
//
// Besides the absence of crashes and sanitizer findings it checks what the
// reader promises: a read file has at least two frequencies, strictly
// ascending, each with finite parameters, and a reference above 0 Ω; a
// refused one says on which line; and a part built from a read file in either
// fixture has, at any frequency of its range, an impedance that is finite
// wherever both neighbouring samples are, and none outside the range.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "analysis/measured_part.hpp"
#include "analysis/touchstone_reader.hpp"
#include "base/units.hpp"
#include "fuzz_check.hpp"

namespace filtr {
namespace {

bool Finite(Complex c) {
  return std::isfinite(c.real()) && std::isfinite(c.imag());
}

void CheckPart(const TouchstoneData& data, Fixture fixture) {
  const MeasuredPart part(data, fixture, "fuzz");
  const auto& samples = part.samples();
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if (!Finite(samples[i - 1].ohms) || !Finite(samples[i].ohms))
      continue;
    const Real middle = (samples[i - 1].hertz + samples[i].hertz) / 2;
    if (middle <= 0)
      continue;
    FuzzCheck(Finite(part.ImpedanceAt(kRadPerSecondPerHertz * middle).value),
              "between two finite samples the impedance is finite");
  }
  const Real beyond = part.highHertz() * 1.01 + 1;
  FuzzCheck(std::isnan(part.ImpedanceAt(kRadPerSecondPerHertz * beyond).value.real()),
            "beyond the measured range the part has no impedance");
}

}  // namespace
}  // namespace filtr

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace filtr;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const TouchstoneRead read = ReadTouchstone(text);
  if (read.status == TouchstoneStatus::Refused) {
    FuzzCheck(read.message.rfind("line ", 0) == 0, "a refusal names its line");
    return 0;
  }
  const auto& samples = read.data.samples;
  FuzzCheck(samples.size() >= 2, "a read file has at least two frequencies");
  FuzzCheck(read.data.referenceOhms > 0, "the reference resistance is above 0");
  for (std::size_t i = 0; i < samples.size(); ++i) {
    FuzzCheck(i == 0 || samples[i].hertz > samples[i - 1].hertz, "frequencies ascend");
    FuzzCheck(Finite(samples[i].s.s11) && Finite(samples[i].s.s21) && Finite(samples[i].s.s12) &&
                  Finite(samples[i].s.s22),
              "every parameter is finite");
  }
  CheckPart(read.data, Fixture::SeriesThrough);
  CheckPart(read.data, Fixture::ShuntThrough);
  return 0;
}
