/*
 * Computes CRC-32 a byte at a time from a table built at compile time, and compares it with the
 * value stored at an image's end.
 */
#include "graphics/image_checksum.hpp"

#include <array>

namespace filtr {

namespace {

constexpr std::uint32_t kCrcPolynomial = 0xEDB88320u;  // reflected 0x04C11DB7

constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k)
      c = (c & 1) ? kCrcPolynomial ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const std::uint8_t b : bytes)
    crc = kCrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Reads from the highest byte down: 78 56 34 12 gives 0x12345678. The caller ensures that four
// bytes exist from `at`.
std::uint32_t ReadLittle32(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = (value << 8) | bytes[at + i];
  return value;
}

bool ChecksumMatches(std::span<const std::uint8_t> image) {
  // The size is unsigned, so the subtraction below would wrap for a shorter image.
  if (image.size() < 4)
    return false;
  const std::size_t body = image.size() - 4;
  return Crc32(image.first(body)) == ReadLittle32(image, body);
}

}  // namespace filtr
