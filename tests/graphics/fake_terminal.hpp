// Test double of the terminal's raw side: answers the device-attributes
// query with a scripted reply (or not at all), tells the window size it is
// given and records what is written and whether the text screen is
// suspended.
#pragma once

#include <optional>
#include <string>

#include "terminal/terminal_channel.hpp"

namespace filtr::testing {

class FakeTerminal final : public TerminalChannel {
 public:
  explicit FakeTerminal(std::optional<std::string> reply) : reply_(std::move(reply)) {}

  void WriteRaw(std::string_view bytes) override { written += bytes; }

  // The first query gets the scripted reply; later ones get `laterReply`
  // when it is set, else the scripted reply again.
  std::optional<std::string> QueryUntilDeviceAttributes(std::string_view request,
                                                        std::chrono::milliseconds) override {
    const bool first = queries.empty();
    queries += request;
    return !first && laterReply ? laterReply : reply_;
  }

  std::optional<std::pair<int, int>> PixelSize() override { return pixelSize; }
  std::optional<std::pair<int, int>> CellCount() override { return cellCount; }
  void SuspendTextScreen() override { suspended = true; }
  void ResumeTextScreen() override {
    suspended = false;
    ++resumed;
  }

  std::optional<std::string> laterReply;
  std::string written;
  std::string queries;
  std::optional<std::pair<int, int>> pixelSize;
  std::optional<std::pair<int, int>> cellCount = std::pair{80, 25};  // the dialogue's screen
  bool suspended = false;
  int resumed = 0;

 private:
  std::optional<std::string> reply_;
};

// Typical answers to the device-attributes query.
inline constexpr std::string_view kSixelTerminalReply = "\x1b[?62;4;6;22c";
inline constexpr std::string_view kPlainTerminalReply = "\x1b[?62;1;6;22c";
inline constexpr std::string_view kKittyTerminalReply = "\x1b_Gi=31;OK\x1b\\\x1b[?62;c";

}  // namespace filtr::testing
