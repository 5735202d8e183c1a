// The checksum that seals the driver and font images held in the program.
//
// Registration recomputes it, so that an image damaged in any byte is refused
// instead of drawing garbage. CRC-32 (the polynomial of zlib and PNG).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace filtr {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

// Little-endian fields as the images store them.
std::uint32_t ReadLittle32(std::span<const std::uint8_t> bytes, std::size_t at);
void AppendLittle32(std::uint32_t value, auto& out) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// True when the last four bytes are the checksum of the bytes before them.
bool ChecksumMatches(std::span<const std::uint8_t> image);

}  // namespace filtr
