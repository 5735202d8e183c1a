/*
 * Joins the registered images, a detected display and the painter into one screen with a lasting
 * result code. Registration fills driver_ and fonts_; InitGraph needs a registered driver before
 * it looks for a display, and a non-null display_ is what makes the screen open. Drawing calls
 * pass through Drawable to the painter, which is bound to frame_, and Present hands that frame to
 * the display when its generation differs from the one last shown. Failures go through Fail, whose
 * code stays in result_ until GraphResult takes it, another failure replaces it or InitGraph
 * succeeds.
 */
#include "graphics/graphics_library.hpp"

#include <utility>

namespace filtr {

GraphicsLibrary::GraphicsLibrary(DetectionOptions options) : options_(std::move(options)) {}

GraphicsLibrary::~GraphicsLibrary() = default;

// Returns the code it records, so a caller can store and report a failure in one expression:
// InvalidFont gives -13.
int GraphicsLibrary::Fail(GraphStatus status) {
  result_ = status;
  return static_cast<int>(status);
}

int GraphicsLibrary::RegisterBGIdriver(std::span<const std::uint8_t> image) {
  auto driver = ReadDriverImage(image);
  if (!driver || driver->width != Framebuffer::kWidth || driver->height != Framebuffer::kHeight)
    return Fail(GraphStatus::InvalidDriver);
  // Assigned only after the checks, so a refused image leaves the driver registered earlier in
  // use.
  driver_ = std::move(driver);
  return driver_->number;
}

int GraphicsLibrary::RegisterBGIfont(std::span<const std::uint8_t> image) {
  const auto registration = fonts_.RegisterFont(image);
  switch (registration.outcome) {
    case FontRegistry::Outcome::Registered:
      return registration.number;
    case FontRegistry::Outcome::DamagedImage:
      return Fail(GraphStatus::InvalidFont);
    case FontRegistry::Outcome::TableFull:
      break;
  }
  return Fail(GraphStatus::Error);
}

int GraphicsLibrary::InstallUserFont(std::string_view name) {
  const auto number = fonts_.InstallUserFont(name);
  return number ? *number : Fail(GraphStatus::Error);
}

void GraphicsLibrary::InitGraph(int& graphDriver, int& graphMode, std::string_view /*path*/,
                                TerminalChannel* terminal) {
  // Closing first means that a failed InitGraph leaves no screen open, even if one was open
  // before.
  CloseGraph();
  if (!driver_ || (graphDriver != kDetectDriver && graphDriver != driver_->number)) {
    graphDriver = Fail(GraphStatus::FileNotFound);
    return;
  }
  display_ = DetectDisplay(terminal, options_);
  if (!display_) {
    graphDriver = Fail(GraphStatus::NotDetected);
    return;
  }
  // The frame and the pen state outlive a closed screen, so both are reset before the first
  // Present.
  frame_.Clear();
  painter_.ResetState();
  shownGeneration_.reset();
  Present();
  result_ = GraphStatus::Ok;
  graphDriver = driver_->number;
  graphMode = kVgaHighMode;
}

int GraphicsLibrary::GraphResult() {
  return static_cast<int>(std::exchange(result_, GraphStatus::Ok));
}

void GraphicsLibrary::CloseGraph() {
  display_.reset();
  // A generation belongs to the frame, not to the display: if it were kept, a new display could
  // miss an unchanged picture.
  shownGeneration_.reset();
}

void GraphicsLibrary::Present() {
  // An empty shownGeneration_ equals no generation, so the first call after opening shows the
  // frame.
  if (!display_ || shownGeneration_ == frame_.Generation())
    return;
  display_->Show(frame_);
  shownGeneration_ = frame_.Generation();
}

std::optional<Key> GraphicsLibrary::TakeDisplayKey() {
  return display_ ? display_->TakeKey() : std::nullopt;
}

bool GraphicsLibrary::Drawable() {
  if (display_)
    return true;
  Fail(GraphStatus::NoInitGraph);
  return false;
}

void GraphicsLibrary::SetColor(Colour colour) {
  if (Drawable())
    painter_.SetColor(colour);
}

void GraphicsLibrary::SetLineStyle(LineStyle style, LineThickness thickness) {
  if (Drawable())
    painter_.SetLineStyle(style, thickness);
}

void GraphicsLibrary::SetTextStyle(int font, TextDirection direction, int size) {
  if (Drawable())
    painter_.SetTextStyle(font, direction, size);
}

void GraphicsLibrary::Line(int x1, int y1, int x2, int y2) {
  if (Drawable())
    painter_.Line(x1, y1, x2, y2);
}

void GraphicsLibrary::Rectangle(int left, int top, int right, int bottom) {
  if (Drawable())
    painter_.Rectangle(left, top, right, bottom);
}

void GraphicsLibrary::Ellipse(int x, int y, int startAngle, int endAngle, int xRadius,
                              int yRadius) {
  if (Drawable())
    painter_.Ellipse(x, y, startAngle, endAngle, xRadius, yRadius);
}

void GraphicsLibrary::OutTextXY(int x, int y, std::string_view text) {
  if (Drawable())
    painter_.OutTextXY(x, y, text);
}

}  // namespace filtr
