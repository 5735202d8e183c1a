// Test support: a real pseudo-terminal between the graphics library and a
// minimal terminal emulator that answers (or ignores) the device-attributes
// query and records every byte the program sends.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "terminal/terminal_channel.hpp"

namespace filtr::testing {

// The emulator on the pty's master side.
class PtyEmulator {
 public:
  // `answer` is sent after each device-attributes request; nullopt answers
  // nothing, like a terminal that does not understand the query.
  explicit PtyEmulator(std::optional<std::string> answer);
  ~PtyEmulator();
  PtyEmulator(const PtyEmulator&) = delete;
  PtyEmulator& operator=(const PtyEmulator&) = delete;

  bool Ready() const { return master_ >= 0 && slave_ >= 0; }
  int SlaveFd() const { return slave_; }
  // Everything received so far.
  std::string Received();
  // Waits until `bytes` has arrived (for five seconds at most).
  void WaitUntilReceived(std::string_view bytes);

 private:
  void Run();

  std::optional<std::string> answer_;
  int master_ = -1;
  int slave_ = -1;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string received_;
  std::size_t answeredUpTo_ = 0;
  std::thread thread_;
};

// The program's side of the pty as its terminal channel.
class PtyTerminal final : public TerminalChannel {
 public:
  explicit PtyTerminal(int fd) : fd_(fd) {}

  void WriteRaw(std::string_view bytes) override;
  std::optional<std::string> QueryUntilDeviceAttributes(std::string_view request,
                                                        std::chrono::milliseconds timeout) override;
  std::optional<std::pair<int, int>> PixelSize() override { return std::nullopt; }
  std::optional<std::pair<int, int>> CellCount() override { return std::nullopt; }
  void SuspendTextScreen() override {}
  void ResumeTextScreen() override {}

 private:
  int fd_;
};

}  // namespace filtr::testing
