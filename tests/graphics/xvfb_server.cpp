#include "xvfb_server.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern char** environ;

namespace filtr::testing {

namespace {

constexpr int kDisplayFd = 3;
constexpr int kStartTimeoutMs = 10000;

std::uint32_t BigEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
         (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

int ShiftOf(std::uint32_t mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// An XWD file of a 24- or 32-bit true-colour window.
std::optional<RgbImage> ReadXwd(const std::vector<std::uint8_t>& file) {
  enum Field {
    kHeaderSize = 0,
    kPixmapFormat = 2,
    kWidth = 4,
    kHeight = 5,
    kByteOrder = 7,
    kBitsPerPixel = 11,
    kBytesPerLine = 12,
    kRedMask = 14,
    kGreenMask = 15,
    kBlueMask = 16,
    kColourCount = 19,
    kFieldCount = 25,
  };
  constexpr std::uint32_t kZPixmap = 2;
  constexpr std::size_t kColourEntrySize = 12;
  if (file.size() < 4 * kFieldCount)
    return std::nullopt;
  const auto field = [&](Field f) { return BigEndian32(file, 4 * static_cast<std::size_t>(f)); };
  const std::uint32_t bitsPerPixel = field(kBitsPerPixel);
  if (field(kPixmapFormat) != kZPixmap || (bitsPerPixel != 32 && bitsPerPixel != 24))
    return std::nullopt;
  const std::size_t data = field(kHeaderSize) + field(kColourCount) * kColourEntrySize;
  RgbImage image{static_cast<int>(field(kWidth)), static_cast<int>(field(kHeight)), {}};
  const std::size_t bytesPerLine = field(kBytesPerLine);
  const std::size_t bytesPerPixel = bitsPerPixel / 8;
  if (data + bytesPerLine * static_cast<std::size_t>(image.height) > file.size())
    return std::nullopt;
  const bool lsbFirst = field(kByteOrder) == 0;
  const std::uint32_t masks[3] = {field(kRedMask), field(kGreenMask), field(kBlueMask)};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::size_t at = data + static_cast<std::size_t>(y) * bytesPerLine +
                             static_cast<std::size_t>(x) * bytesPerPixel;
      std::uint32_t pixel = 0;
      for (std::size_t k = 0; k < bytesPerPixel; ++k) {
        const std::size_t byte = lsbFirst ? bytesPerPixel - 1 - k : k;
        pixel = (pixel << 8) | file[at + byte];
      }
      std::uint8_t channel[3];
      for (int c = 0; c < 3; ++c)
        channel[c] = static_cast<std::uint8_t>((pixel & masks[c]) >> ShiftOf(masks[c]));
      image.pixels.push_back({channel[0], channel[1], channel[2]});
    }
  }
  return image;
}

}  // namespace

XvfbServer::XvfbServer(int width, int height) {
  int fds[2];
  if (pipe(fds) != 0)
    return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], kDisplayFd);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<std::string> args = {"Xvfb",      "-displayfd", std::to_string(kDisplayFd),
                                   "-screen",   "0",          screen,
                                   "-nolisten", "tcp",        "-noreset"};
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    pid_ = -1;
    close(fds[0]);
    return;
  }
  // Xvfb writes its display number once it accepts connections.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (number.find('\n') == std::string::npos && poll(&p, 1, kStartTimeoutMs) > 0) {
    char buffer[16];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0)
      break;
    number.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  if (number.find('\n') != std::string::npos) {
    display_ = ':';
    display_ += number.substr(0, number.find('\n'));
  }
}

XvfbServer::~XvfbServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

std::optional<RgbImage> ScreenshotOfWindow(const std::string& display, const std::string& title) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("filtr_window_" + std::to_string(getpid()) + ".xwd");
  const std::string command = "xwd -silent -display " + display + " -name '" + title + "' -out '" +
                              path.string() + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0)
    return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>()};
  std::filesystem::remove(path);
  return ReadXwd(file);
}

}  // namespace filtr::testing
