// The terminal session on a pseudo-terminal: what it sends to the terminal
// and how the terminal's bytes come back as keys.
#include "terminal/terminal_session.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "base/cp866.hpp"
#include "terminal/terminal_texts.hpp"
#include "textui/text_screen.hpp"

namespace filtr {
namespace {

using std::chrono::milliseconds;
using Kind = Key::Kind;

constexpr milliseconds kPatience{2000};  // far longer than any wait inside

class TerminalSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TERM", "xterm-256color", 1);
    unsetenv("COLORTERM");
    winsize size{.ws_row = 25, .ws_col = 80, .ws_xpixel = 800, .ws_ypixel = 500};
    ASSERT_EQ(openpty(&terminal_, &program_, nullptr, nullptr, &size), 0);
    fcntl(terminal_, F_SETFL, O_NONBLOCK);
    ASSERT_EQ(tcgetattr(program_, &before_), 0);
  }

  void TearDown() override {
    session_.reset();
    close(program_);
    close(terminal_);
  }

  void StartSession() {
    session_ = TerminalSession::Start(program_, program_);
    ASSERT_TRUE(session_);
  }

  // What the program sent to the terminal since the last call.
  std::string Sent() {
    std::string bytes;
    char buffer[65536];
    while (true) {
      const ssize_t n = read(terminal_, buffer, sizeof buffer);
      if (n <= 0)
        return bytes;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
  }

  void Type(std::string_view bytes) {
    ASSERT_EQ(write(terminal_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  void Resize(unsigned short columns, unsigned short rows) {
    winsize size{.ws_row = rows, .ws_col = columns, .ws_xpixel = 0, .ws_ypixel = 0};
    ASSERT_EQ(ioctl(terminal_, TIOCSWINSZ, &size), 0);
    raise(SIGWINCH);  // the test is not the terminal's foreground process
  }

  int terminal_ = -1;
  int program_ = -1;
  termios before_{};
  std::unique_ptr<TerminalSession> session_;
};

TEST_F(TerminalSessionTest, StartsInTheAlternateScreenAndRestoresTheTerminal) {
  StartSession();
  EXPECT_NE(Sent().find("\x1B[?1049h"), std::string::npos);
  termios raw{};
  ASSERT_EQ(tcgetattr(program_, &raw), 0);
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
  EXPECT_EQ(raw.c_iflag & (IXON | IXOFF | ICRNL), 0u);
  EXPECT_FALSE(TerminalSession::Start(program_, program_)) << "one session at a time";

  session_.reset();
  const std::string restore = Sent();
  EXPECT_NE(restore.find("\x1B[?1049l"), std::string::npos);
  EXPECT_NE(restore.find("\x1B[?25h"), std::string::npos);
  termios after{};
  ASSERT_EQ(tcgetattr(program_, &after), 0);
  EXPECT_EQ(after.c_lflag, before_.c_lflag);
  EXPECT_EQ(after.c_iflag, before_.c_iflag);
  EXPECT_EQ(after.c_oflag, before_.c_oflag);
}

TEST_F(TerminalSessionTest, ControlKeysReachTheProgram) {
  StartSession();
  Type("\x03\x13\x11\x1A\x1B[A\xD0\x94\r");
  for (const Key expected : {Key::Ctrl('C'), Key::Ctrl('S'), Key::Ctrl('Q'), Key::Ctrl('Z'),
                             Key::Of(Kind::Up), Key::Char(0x84), Key::Of(Kind::Enter)})
    EXPECT_EQ(session_->ReadKey(kPatience), expected);
}

TEST_F(TerminalSessionTest, EscAloneAfterAShortPause) {
  StartSession();
  Type("\x1B");
  EXPECT_EQ(session_->ReadKey(kPatience), Key::Of(Kind::Escape));
  EXPECT_EQ(session_->ReadKey(milliseconds(50)), std::nullopt);
}

TEST_F(TerminalSessionTest, KeysTypedBeforeTheStartAreKept) {
  termios raw = before_;
  raw.c_lflag &= ~(ICANON | ECHO);
  ASSERT_EQ(tcsetattr(program_, TCSANOW, &raw), 0);
  ASSERT_EQ(tcgetattr(program_, &before_), 0);
  Type(
      "\x1B[B"
      "7\r");
  StartSession();
  for (const Key expected : {Key::Of(Kind::Down), Key::Char('7'), Key::Of(Kind::Enter)})
    EXPECT_EQ(session_->ReadKey(kPatience), expected);
}

TEST_F(TerminalSessionTest, OnlyChangedCellsAreSent) {
  StartSession();
  TextScreen screen;
  screen.Fill(kWholeScreen, {0xB0, 0x07});
  const Cursor hidden{.column = 1, .row = 1, .shape = Cursor::Shape::Hidden};
  session_->Present(screen.cells(), hidden);
  const std::string full = Sent();
  EXPECT_GE(full.size(), 80u * 25u * 3u);  // every shade, three bytes each
  screen.Put(40, 12, {0x84, 0x1E});
  session_->Present(screen.cells(), hidden);
  EXPECT_EQ(Sent(), "\x1B[12;40H\x1B[0;93;44mД\x1B[1;1H\x1B[?25l");
  session_->Present(screen.cells(), hidden);
  EXPECT_EQ(Sent(), "");
}

TEST_F(TerminalSessionTest, ASmallTerminalShowsANoticeAndKeysWait) {
  StartSession();
  TextScreen screen;
  screen.Write(1, 1, "abc", 0x07);
  session_->Present(screen.cells(), {});
  Sent();
  Resize(60, 20);
  Type("x");
  EXPECT_EQ(session_->ReadKey(milliseconds(100)), std::nullopt);
  EXPECT_NE(Sent().find(Utf8FromCp866(texts::kTerminalTooSmall)), std::string::npos);
  Resize(100, 30);
  EXPECT_EQ(session_->ReadKey(kPatience), Key::Char('x'));
  const std::string redrawn = Sent();
  EXPECT_NE(redrawn.find("\x1B[2J"), std::string::npos);
  EXPECT_NE(redrawn.find("abc"), std::string::npos);
}

TEST_F(TerminalSessionTest, QueriesTakeRepliesAndKeepKeys) {
  StartSession();
  Sent();
  Type("k\x1B[?62;4c");
  const auto reply = session_->QueryUntilDeviceAttributes("\x1B[c", kPatience);
  EXPECT_EQ(Sent(), "\x1B[c");
  ASSERT_TRUE(reply);
  EXPECT_EQ(*reply, "\x1B[?62;4c");
  EXPECT_EQ(session_->ReadKey(kPatience), Key::Char('k'));
  EXPECT_EQ(session_->QueryUntilDeviceAttributes("\x1B[c", milliseconds(30)), std::nullopt);
  EXPECT_EQ(session_->PixelSize(), (std::pair<int, int>{800, 500}));
}

TEST_F(TerminalSessionTest, SuspendedScreenSendsNothingAndResumeRedrawsAll) {
  StartSession();
  TextScreen screen;
  screen.Write(1, 1, "abc", 0x07);
  session_->Present(screen.cells(), {});
  session_->SuspendTextScreen();
  Sent();
  screen.Write(1, 2, "def", 0x07);
  session_->Present(screen.cells(), {});
  session_->Bell();
  EXPECT_EQ(Sent(), "");
  session_->ResumeTextScreen();
  const std::string redrawn = Sent();
  EXPECT_NE(redrawn.find("abc"), std::string::npos);
  EXPECT_NE(redrawn.find("def"), std::string::npos);
}

}  // namespace
}  // namespace filtr
