// Fuzz target: the number grammar of the fields, fed any text.
//
// Besides the absence of crashes and sanitizer findings it checks what the
// grammar promises: an accepted real is finite, and is the value the C
// library reads from the same text; it is zero only when the text has no
// digit other than 0 before its exponent (a too small real is refused, never
// turned into zero); an accepted integer is the value the C library reads,
// and is accepted as a real of the same value too; a decimal comma or a
// character outside the grammar is never accepted.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/number_grammar.hpp"
#include "fuzz_check.hpp"

namespace filtr {
namespace {

constexpr std::string_view kGrammarCharacters = "0123456789+-.eE ";

bool UsesOnlyGrammarCharacters(std::string_view text) {
  return text.find_first_not_of(kGrammarCharacters) == std::string_view::npos;
}

// True when a digit 1 to 9 stands before the exponent, if any.
bool HasNonZeroMantissaDigit(std::string_view text) {
  const std::string_view mantissa = text.substr(0, text.find_first_of("eE"));
  return mantissa.find_first_of("123456789") != std::string_view::npos;
}

void CheckReal(const std::string& text) {
  const auto value = ParseReal(text);
  if (!value)
    return;
  FuzzCheck(UsesOnlyGrammarCharacters(text), "a real uses only digits, sign, point, E and blanks");
  FuzzCheck(std::isfinite(*value), "an accepted real is finite");
  const double library = std::strtod(text.c_str(), nullptr);
  FuzzCheck(*value == library, "an accepted real has the value the C library reads");
  FuzzCheck(*value != 0 || !HasNonZeroMantissaDigit(text),
            "a real with a non-zero digit is never read as zero");
}

void CheckInteger(const std::string& text) {
  const auto value = ParseInteger(text);
  if (!value)
    return;
  FuzzCheck(text.find_first_not_of("0123456789+- ") == std::string::npos,
            "an integer uses only digits, sign and blanks");
  errno = 0;
  const long long library = std::strtoll(text.c_str(), nullptr, 10);
  FuzzCheck(errno == 0 && *value == library,
            "an accepted integer has the value the C library reads");
  const auto real = ParseReal(text);
  FuzzCheck(real && *real == static_cast<Real>(*value), "an integer is a real of the same value");
}

}  // namespace
}  // namespace filtr

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // strtod and strtoll stop at a NUL byte, which the grammar refuses anyway.
  const std::string text(reinterpret_cast<const char*>(data), size);
  filtr::CheckReal(text);
  filtr::CheckInteger(text);
  return 0;
}
