// A framed text window: its place, colours and header, made by WindowCreate
// and put on the screen by TextKit::WindowShow.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "textui/box_painter.hpp"
#include "textui/text_screen.hpp"

namespace filtr {

enum class Framed : std::uint8_t { No, Yes };
enum class Cleared : std::uint8_t { No, Yes };

struct WindowSpec {
  ScreenRect rect{};  // frame included
  Framed framed = Framed::Yes;
  Cleared cleared = Cleared::Yes;
  FrameChars frame = kDoubleSingleFrame;
  Attribute bodyAttribute = 0x07;
  Attribute frameAttribute = 0x07;
  Attribute headerAttribute = 0x07;
  std::string_view header{};
  // Used when the kit's windowExplodeOn setting is on.
  ExplodeEffect explode{};
};

class Window {
 public:
  ScreenRect rect() const { return rect_; }
  // The text window while the window is shown: inside the frame, if any.
  ScreenRect inside() const;
  // The definition as given, except `header`, which lives in header().
  const WindowSpec& definition() const { return spec_; }
  std::string_view header() const { return header_; }

 private:
  friend std::optional<Window> WindowCreate(const WindowSpec& definition);
  explicit Window(const WindowSpec& definition);

  WindowSpec spec_;
  std::string header_;
  ScreenRect rect_;
};

// nullopt when the window does not fit on the screen (or has no inside).
std::optional<Window> WindowCreate(const WindowSpec& definition);

}  // namespace filtr
