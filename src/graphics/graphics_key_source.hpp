// The keyboard while the graphics screen is shown: keys from the terminal
// and, when the screen is a window, from the window (closing it counts as a
// key). Reading first brings the display up to date with the picture, so the
// drawing is on the screen while the key is awaited.
#pragma once

#include "graphics/graphics_library.hpp"
#include "terminal/key.hpp"

namespace filtr {

class GraphicsKeySource final : public KeySource {
 public:
  GraphicsKeySource(GraphicsLibrary& library, KeySource& terminalKeys)
      : library_(library), terminalKeys_(terminalKeys) {}

  std::optional<Key> ReadKey(std::optional<std::chrono::milliseconds> timeout) override;

 private:
  GraphicsLibrary& library_;
  KeySource& terminalKeys_;
};

}  // namespace filtr
