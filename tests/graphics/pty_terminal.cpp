#include "pty_terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <regex>

namespace filtr::testing {

namespace {

constexpr std::string_view kDeviceAttributesRequest = "\x1b[c";

bool EndsDeviceAttributesAnswer(const std::string& reply) {
  static const std::regex kAnswer("\x1b\\[\\?[0-9;]*c");
  return std::regex_search(reply, kAnswer);
}

}  // namespace

PtyEmulator::PtyEmulator(std::optional<std::string> answer) : answer_(std::move(answer)) {
  termios raw{};
  cfmakeraw(&raw);
  if (openpty(&master_, &slave_, nullptr, &raw, nullptr) != 0) {
    master_ = slave_ = -1;
    return;
  }
  thread_ = std::thread([this] { Run(); });
}

PtyEmulator::~PtyEmulator() {
  stop_ = true;
  if (thread_.joinable())
    thread_.join();
  if (slave_ >= 0)
    close(slave_);
  if (master_ >= 0)
    close(master_);
}

void PtyEmulator::Run() {
  char buffer[65536];
  while (!stop_) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN))
      continue;
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0)
      continue;
    const std::lock_guard lock(mutex_);
    received_.append(buffer, static_cast<std::size_t>(n));
    const auto request = received_.find(kDeviceAttributesRequest, answeredUpTo_);
    if (request != std::string::npos) {
      answeredUpTo_ = request + kDeviceAttributesRequest.size();
      if (answer_) [[maybe_unused]]
        const auto written = write(master_, answer_->data(), answer_->size());
    }
  }
}

std::string PtyEmulator::Received() {
  const std::lock_guard lock(mutex_);
  return received_;
}

void PtyEmulator::WaitUntilReceived(std::string_view bytes) {
  for (int i = 0; i < 500 && Received().find(bytes) == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void PtyTerminal::WriteRaw(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n <= 0)
      return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::optional<std::string> PtyTerminal::QueryUntilDeviceAttributes(
    std::string_view request, std::chrono::milliseconds timeout) {
  WriteRaw(request);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string reply;
  while (!EndsDeviceAttributesAnswer(reply)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      return std::nullopt;
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
      continue;
    char buffer[256];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n > 0)
      reply.append(buffer, static_cast<std::size_t>(n));
  }
  return reply;
}

}  // namespace filtr::testing
