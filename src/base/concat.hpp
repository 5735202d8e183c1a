// Text put together from pieces by appending, one allocation as it grows.
//
// Used for the lines of the batch outputs instead of chains of operator+
// that begin with a literal, which build a temporary for every step (and
// which GCC 12 at -O3 misreads as overlapping copies).
#pragma once

#include <string>
#include <string_view>

namespace filtr {

// Appends every piece to out, in order.
template <typename... Pieces>
void AppendAll(std::string& out, const Pieces&... pieces) {
  (out.append(std::string_view(pieces)), ...);
}

template <typename... Pieces>
std::string Concat(const Pieces&... pieces) {
  std::string text;
  AppendAll(text, pieces...);
  return text;
}

}  // namespace filtr
