// The graphics library as the design loop uses it: registration of the
// driver and font images, InitGraph with display detection, the result code,
// CloseGraph, and the drawing operations on the 640 × 480 screen.
//
// One object lives for the whole run; every design cycle registers again
// and gets the same font numbers. GraphResult is the code of the last
// failure and reading it resets it to 0. Drawing while the screen is not
// open draws nothing and sets the code NoInitGraph. While open, the picture
// is shown on the display when Present is called (GraphicsKeySource calls it
// before waiting for the key that ends a drawing).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "graphics/display.hpp"
#include "graphics/display_detection.hpp"
#include "graphics/driver_image.hpp"
#include "graphics/font_registry.hpp"
#include "graphics/framebuffer.hpp"
#include "graphics/framebuffer_painter.hpp"
#include "graphics/graph_status.hpp"
#include "terminal/terminal_channel.hpp"

namespace filtr {

// InitGraph's driver request that asks for detection.
inline constexpr int kDetectDriver = 0;
// The mode InitGraph picks: 640 × 480 in 16 colours.
inline constexpr int kVgaHighMode = 2;

class GraphicsLibrary final : public DrawingPort {
 public:
  explicit GraphicsLibrary(DetectionOptions options = {});
  ~GraphicsLibrary() override;
  GraphicsLibrary(const GraphicsLibrary&) = delete;
  GraphicsLibrary& operator=(const GraphicsLibrary&) = delete;

  // The driver's number, or a negative result code for a damaged image.
  int RegisterBGIdriver(std::span<const std::uint8_t> image);
  // The number of the font named in the image, or a negative result code.
  int RegisterBGIfont(std::span<const std::uint8_t> image);

  // Detects the display (driver kDetectDriver) and opens the screen, cleared
  // to black with the default state. On success graphDriver and graphMode
  // are the driver and mode chosen; on failure graphDriver is the result
  // code and GraphResult tells why. `path` is where other drivers would be
  // sought; none are, so only the registered driver can be used.
  void InitGraph(int& graphDriver, int& graphMode, std::string_view path,
                 TerminalChannel* terminal);
  int GraphResult();
  void CloseGraph();
  bool IsOpen() const { return display_ != nullptr; }

  // Shows the picture on the display if it changed since it was last shown.
  void Present();
  // A key from the display's own keyboard (a window), without waiting.
  std::optional<Key> TakeDisplayKey();
  // Whether the open display was lost under the screen (a window whose
  // window system went away); Open while none is open.
  DisplayState OpenDisplayState() const {
    return display_ ? display_->State() : DisplayState::Open;
  }

  const Framebuffer& Frame() const { return frame_; }

  int InstallUserFont(std::string_view name) override;
  void SetColor(Colour colour) override;
  void SetLineStyle(LineStyle style, LineThickness thickness) override;
  void SetTextStyle(int font, TextDirection direction, int size) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) override;
  void OutTextXY(int x, int y, std::string_view text) override;

 private:
  int Fail(GraphStatus status);
  bool Drawable();

  DetectionOptions options_;
  std::optional<DriverInfo> driver_;
  FontRegistry fonts_;
  Framebuffer frame_;
  FramebufferPainter painter_{frame_, fonts_};
  std::unique_ptr<Display> display_;
  std::optional<std::uint64_t> shownGeneration_;
  GraphStatus result_ = GraphStatus::Ok;
};

}  // namespace filtr
