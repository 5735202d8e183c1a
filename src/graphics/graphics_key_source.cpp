#include "graphics/graphics_key_source.hpp"

#include <algorithm>

namespace filtr {

namespace {

// How long one look at the terminal lasts before the window is looked at
// again: short enough that a window key feels immediate.
constexpr std::chrono::milliseconds kTurn{15};

}  // namespace

std::optional<Key> GraphicsKeySource::ReadKey(std::optional<std::chrono::milliseconds> timeout) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = timeout ? std::optional(Clock::now() + *timeout) : std::nullopt;
  for (;;) {
    library_.Present();
    if (const auto key = library_.TakeDisplayKey())
      return key;
    auto turn = kTurn;
    if (deadline) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
      turn = std::clamp(left, std::chrono::milliseconds{0}, kTurn);
    }
    if (const auto key = terminalKeys_.ReadKey(turn))
      return key;
    if (deadline && Clock::now() >= *deadline)
      return std::nullopt;
  }
}

}  // namespace filtr
