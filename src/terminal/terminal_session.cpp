#include "terminal/terminal_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "base/cp866.hpp"
#include "terminal/screen_glyphs.hpp"
#include "terminal/terminal_replies.hpp"
#include "terminal/terminal_texts.hpp"

namespace filtr {

namespace {

using Clock = std::chrono::steady_clock;

// How long the rest of an escape sequence may take before a lone ESC counts
// as the Esc key.
constexpr std::chrono::milliseconds kEscapeDelay{25};

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                 SIGBUS,  SIGFPE, SIGILL, SIGABRT};

// Everything a signal handler needs to put the terminal back, prepared
// before the terminal is changed so that the handler only calls
// async-signal-safe functions.
struct RestoreState {
  volatile std::sig_atomic_t active = 0;
  int input = STDIN_FILENO;
  int output = STDOUT_FILENO;
  termios saved{};
  char bytes[256] = {};
  std::size_t length = 0;
  int wakeRead = -1;
  int wakeWrite = -1;
  struct sigaction previous[std::size(kFatalSignals)] = {};
  struct sigaction previousResize = {};
};

RestoreState g_restore;
TerminalSession* g_session = nullptr;
bool g_atExitRegistered = false;

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Async-signal-safe: write and tcsetattr only.
void RestoreTerminalModes() {
  if (!g_restore.active)
    return;
  g_restore.active = 0;
  std::size_t done = 0;
  while (done < g_restore.length) {
    const ssize_t n = ::write(g_restore.output, g_restore.bytes + done, g_restore.length - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    done += static_cast<std::size_t>(n);
  }
  ::tcsetattr(g_restore.input, TCSANOW, &g_restore.saved);
}

void OnFatalSignal(int signal) {
  RestoreTerminalModes();
  // Die of the same signal, with its default effect (core dump included).
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void OnResize(int) {
  const int saved = errno;
  const char byte = 'r';
  [[maybe_unused]] const ssize_t n = ::write(g_restore.wakeWrite, &byte, 1);
  errno = saved;
}

void RestoreAtExit() {
  if (g_session != nullptr)
    g_session->Restore();
}

void InstallHandlers() {
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
    sigaction(kFatalSignals[i], &action, &g_restore.previous[i]);
  struct sigaction resize {};
  resize.sa_handler = OnResize;
  resize.sa_flags = SA_RESTART;
  sigemptyset(&resize.sa_mask);
  sigaction(SIGWINCH, &resize, &g_restore.previousResize);
}

void RemoveHandlers() {
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
    sigaction(kFatalSignals[i], &g_restore.previous[i], nullptr);
  sigaction(SIGWINCH, &g_restore.previousResize, nullptr);
}

termios RawModeOf(termios mode) {
  mode.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  mode.c_oflag &= ~OPOST;
  mode.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  mode.c_cflag &= ~(CSIZE | PARENB);
  mode.c_cflag |= CS8;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

// Autowrap off while the session runs: writing the last cell of a row must
// never scroll the terminal.
constexpr std::string_view kAutowrapOff = "\x1B[?7l";
constexpr std::string_view kAutowrapOn = "\x1B[?7h";
constexpr std::string_view kResetColours = "\x1B[0m";
constexpr std::string_view kClearScreen = "\x1B[0m\x1B[H\x1B[2J";
constexpr std::string_view kBell = "\x07";

std::string CursorTo(int column, int row) {
  return "\x1B[" + std::to_string(row) + ';' + std::to_string(column) + 'H';
}

}  // namespace

TerminalCheck RequireTerminal() {
  return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO) ? TerminalCheck::Ready
                                                           : TerminalCheck::NotATerminal;
}

std::unique_ptr<TerminalSession> TerminalSession::Start(int input, int output) {
  if (g_session != nullptr || !::isatty(input) || !::isatty(output))
    return nullptr;
  if (::tcgetattr(input, &g_restore.saved) != 0)
    return nullptr;
  g_restore.input = input;
  g_restore.output = output;
  int wake[2];
  if (::pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0)
    return nullptr;
  g_restore.wakeRead = wake[0];
  g_restore.wakeWrite = wake[1];

  TerminalCapabilities capabilities = QueryTerminalCapabilities(output);
  std::string restore = std::string(kResetColours) + std::string(kAutowrapOn) +
                        capabilities.showCursor + capabilities.exitAlternateScreen;
  if (restore.size() > sizeof g_restore.bytes)
    restore = "\x1B[0m\x1B[?7h\x1B[?25h\x1B[?1049l";
  std::memcpy(g_restore.bytes, restore.data(), restore.size());
  g_restore.length = restore.size();

  const termios raw = RawModeOf(g_restore.saved);
  InstallHandlers();
  g_restore.active = 1;
  // TCSANOW, not TCSAFLUSH: keys typed before the start stay for the kit.
  if (::tcsetattr(input, TCSANOW, &raw) != 0) {
    g_restore.active = 0;
    RemoveHandlers();
    return nullptr;
  }
  std::unique_ptr<TerminalSession> session(
      new TerminalSession(std::move(capabilities), input, output));
  g_session = session.get();
  if (!g_atExitRegistered) {
    std::atexit(RestoreAtExit);
    g_atExitRegistered = true;
  }
  return session;
}

TerminalSession::TerminalSession(TerminalCapabilities capabilities, int input, int output)
    : capabilities_(std::move(capabilities)),
      decoder_(capabilities_.keys),
      input_(input),
      output_(output) {
  WriteAll(output_, capabilities_.enterAlternateScreen + std::string(kAutowrapOff) +
                        capabilities_.hideCursor + std::string(kClearScreen));
  size_ = QuerySize();
  shown_.assign(kScreenColumns * kScreenRows, std::nullopt);
}

TerminalSession::~TerminalSession() {
  Restore();
}

void TerminalSession::Restore() {
  if (restored_)
    return;
  restored_ = true;
  RestoreTerminalModes();
  RemoveHandlers();
  for (const std::string& line : afterRestore_)
    WriteAll(STDERR_FILENO, line);
  afterRestore_.clear();
  ::close(g_restore.wakeRead);
  ::close(g_restore.wakeWrite);
  g_restore.wakeRead = g_restore.wakeWrite = -1;
  g_session = nullptr;
}

void TerminalSession::PrintAfterRestore(std::string_view cp866Line) {
  afterRestore_.push_back(Utf8FromCp866(cp866Line) + '\n');
}

TerminalSession::Size TerminalSession::QuerySize() const {
  winsize ws{};
  if (::ioctl(output_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0)
    return {kScreenColumns, kScreenRows};
  return {ws.ws_col, ws.ws_row};
}

bool TerminalSession::TooSmall() const {
  return size_.columns < kScreenColumns || size_.rows < kScreenRows;
}

// Takes the resize notes of the signal handler; after a resize everything
// is drawn anew.
void TerminalSession::HandleResizes() {
  char bytes[64];
  bool resized = false;
  while (::read(g_restore.wakeRead, bytes, sizeof bytes) > 0)
    resized = true;
  if (!resized)
    return;
  size_ = QuerySize();
  Redraw();
}

void TerminalSession::Redraw() {
  shown_.assign(shown_.size(), std::nullopt);
  shownCursor_.reset();
  if (suspended_)
    return;
  WriteAll(output_, kClearScreen);
  Present(lastScreen_, lastCursor_);
}

void TerminalSession::ShowTooSmallNotice() {
  WriteAll(output_, std::string(kClearScreen) + Utf8FromCp866(texts::kTerminalTooSmall));
}

void TerminalSession::Present(const ScreenCells& cells, const Cursor& cursor) {
  lastScreen_ = cells;
  lastCursor_ = cursor;
  if (suspended_ || restored_)
    return;
  if (TooSmall()) {
    ShowTooSmallNotice();
    shown_.assign(shown_.size(), std::nullopt);
    shownCursor_.reset();
    return;
  }
  std::string out;
  std::optional<Attribute> attribute;
  int atColumn = 0, atRow = 0;  // where the terminal's cursor is, 0 unknown
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell cell = cells[CellIndex(column, row)];
      std::optional<Cell>& shown = shown_[CellIndex(column, row)];
      if (shown == cell)
        continue;
      if (atColumn != column || atRow != row)
        out += CursorTo(column, row);
      if (attribute != cell.attribute) {
        out += SgrOfAttribute(cell.attribute, capabilities_.colours);
        attribute = cell.attribute;
      }
      AppendUtf8(out, ScreenGlyph(cell.character));
      shown = cell;
      atColumn = column < kScreenColumns ? column + 1 : 0;
      atRow = row;
    }
  }
  if (!out.empty() || shownCursor_ != cursor) {
    out += CursorTo(cursor.column, cursor.row);
    out +=
        cursor.shape == Cursor::Shape::Hidden ? capabilities_.hideCursor : capabilities_.showCursor;
    shownCursor_ = cursor;
  }
  WriteAll(output_, out);
}

void TerminalSession::Bell() {
  if (!suspended_ && !restored_)
    WriteAll(output_, kBell);
}

void TerminalSession::ReadAvailable(std::string& into) {
  char bytes[4096];
  while (true) {
    const ssize_t n = ::read(input_, bytes, sizeof bytes);
    if (n > 0) {
      into.append(bytes, static_cast<std::size_t>(n));
      return;
    }
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && errno == EAGAIN)
      return;
    closed_ = true;  // end of input or a hang-up
    return;
  }
}

// Waits until input can be read (keysWanted) or a resize note comes. A
// signal (a resize above all) interrupts the wait with nothing to read, so
// the caller looks at its notes again instead of reading.
TerminalSession::Wait TerminalSession::WaitForInput(
    std::optional<std::chrono::milliseconds> timeout, bool keysWanted) {
  pollfd fds[2] = {{g_restore.wakeRead, POLLIN, 0}, {input_, POLLIN, 0}};
  const int count = keysWanted ? 2 : 1;
  const int ms = timeout ? static_cast<int>(std::max<long>(timeout->count(), 0)) : -1;
  const int ready = ::poll(fds, count, ms);
  if (ready < 0)
    return errno == EINTR ? Wait::Interrupted : Wait::Closed;
  if (ready == 0)
    return Wait::TimedOut;
  if (fds[0].revents != 0)
    HandleResizes();
  if (keysWanted && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 &&
      (fds[1].revents & POLLIN) == 0)
    return Wait::Closed;
  return Wait::Ready;
}

std::optional<Key> TerminalSession::ReadKey(std::optional<std::chrono::milliseconds> timeout) {
  const Clock::time_point deadline = timeout ? Clock::now() + *timeout : Clock::time_point::max();
  const auto remaining = [&]() -> std::optional<std::chrono::milliseconds> {
    if (!timeout)
      return std::nullopt;
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  };
  if (restored_)
    return Key::Of(Key::Kind::Closed);
  while (true) {
    HandleResizes();
    if (const auto key = decoder_.Next(closed_ ? InputPause::Yes : InputPause::No))
      return key;
    if (closed_)
      return Key::Of(Key::Kind::Closed);
    const auto left = remaining();
    if (left && left->count() <= 0)
      return std::nullopt;
    // Keys wait in the terminal while the notice asks for a larger one.
    if (TooSmall()) {
      ShowTooSmallNotice();
      if (WaitForInput(left, false) == Wait::TimedOut)
        return std::nullopt;
      continue;
    }
    std::optional<std::chrono::milliseconds> wait = left;
    if (decoder_.HasPending() && (!wait || *wait > kEscapeDelay))
      wait = kEscapeDelay;
    const Wait result = WaitForInput(wait, true);
    if (result == Wait::Interrupted)
      continue;
    if (result == Wait::Closed) {
      closed_ = true;
      continue;
    }
    if (result == Wait::TimedOut) {
      if (const auto key = decoder_.Next(InputPause::Yes))
        return key;
      continue;
    }
    std::string bytes;
    ReadAvailable(bytes);
    decoder_.Feed(bytes);
  }
}

void TerminalSession::WriteRaw(std::string_view bytes) {
  WriteAll(output_, bytes);
}

std::optional<std::string> TerminalSession::QueryUntilDeviceAttributes(
    std::string_view request, std::chrono::milliseconds timeout) {
  WriteAll(output_, request);
  const auto deadline = Clock::now() + timeout;
  std::string input;
  std::string replies;
  while (true) {
    const SplitInput split = SplitTerminalInput(input);
    decoder_.Feed(split.keys);
    replies += split.replies;
    input.erase(0, split.consumed);
    if (split.deviceAttributesSeen) {
      decoder_.Feed(input);
      return replies;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0 || closed_)
      break;
    pollfd fd{input_, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(left.count())) > 0)
      ReadAvailable(input);
  }
  decoder_.Feed(input);
  return std::nullopt;
}

std::optional<std::pair<int, int>> TerminalSession::PixelSize() {
  winsize ws{};
  if (::ioctl(output_, TIOCGWINSZ, &ws) != 0 || ws.ws_xpixel == 0 || ws.ws_ypixel == 0)
    return std::nullopt;
  return std::pair<int, int>{ws.ws_xpixel, ws.ws_ypixel};
}

void TerminalSession::SuspendTextScreen() {
  suspended_ = true;
  WriteAll(output_, kResetColours);
}

void TerminalSession::ResumeTextScreen() {
  suspended_ = false;
  Redraw();
}

}  // namespace filtr
