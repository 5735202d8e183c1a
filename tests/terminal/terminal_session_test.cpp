// The terminal session on a pseudo-terminal: what it sends to the terminal,
// how the terminal's bytes come back as keys, how it stops and continues,
// and the checks before a session starts.
#include "terminal/terminal_session.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>

#include "base/cp866.hpp"
#include "terminal/terminal_texts.hpp"
#include "textui/text_screen.hpp"

namespace filtr {
namespace {

using std::chrono::milliseconds;
using Kind = Key::Kind;

constexpr milliseconds kPatience{20000};  // bounds only a failing run, even on a loaded machine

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
  Type("\x03\x13\x11\x1B[A\xD0\x94\r");
  for (const Key expected : {Key::Ctrl('C'), Key::Ctrl('S'), Key::Ctrl('Q'), Key::Of(Kind::Up),
                             Key::Char(0x84), Key::Of(Kind::Enter)})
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
  EXPECT_EQ(session_->CellCount(), (std::pair<int, int>{80, 25}));
  Resize(100, 30);  // a terminal that tells no pixels
  EXPECT_EQ(session_->CellCount(), (std::pair<int, int>{100, 30}));
  EXPECT_EQ(session_->PixelSize(), std::nullopt);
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

// A session in a child process of its own process group, so that it can
// stop and be continued while the test looks at the terminal. The
// pseudo-terminal is not the child's controlling terminal, so no job
// control stands in the way. The child shows "abc" and reads keys; a
// character ends it with the character as its exit code, and a Ctrl-Z,
// which is a key like any other, with 102.
class SuspendTest : public TerminalSessionTest {
 protected:
  void TearDown() override {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    TerminalSessionTest::TearDown();
  }

  void StartChild() {
    child_ = fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      setpgid(0, 0);
      std::signal(SIGTSTP, SIG_DFL);  // as a shell leaves it for a job
      auto session = TerminalSession::Start(program_, program_);
      if (!session)
        _exit(100);
      TextScreen screen;
      screen.Write(1, 1, "abc", 0x07);
      session->Present(screen.cells(), {});
      while (true) {
        const auto key = session->ReadKey(std::nullopt);
        if (!key || key->kind == Kind::Closed)
          _exit(101);
        if (*key == Key::Ctrl('Z')) {
          session.reset();
          _exit(102);
        }
        if (key->kind == Kind::Character) {
          session.reset();
          _exit(key->value);
        }
      }
    }
    ASSERT_TRUE(SentUntil("abc").find("abc") != std::string::npos) << "the child never drew";
  }

  // What the program sent until `text` came, or all it sent in the time.
  std::string SentUntil(std::string_view text) {
    std::string bytes = std::exchange(sentMeanwhile_, {});
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (bytes.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd fd{terminal_, POLLIN, 0};
      poll(&fd, 1, 20);
      bytes += Sent();
    }
    return bytes;
  }

  // The child's next change of state (stopped, ended), or nullopt when none
  // came in time.
  std::optional<int> NextStatus() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      const pid_t pid = waitpid(child_, &status, WUNTRACED | WNOHANG);
      if (pid == child_) {
        if (WIFEXITED(status) || WIFSIGNALED(status))
          child_ = -1;
        return status;
      }
      sentMeanwhile_ += Sent();  // the child never waits for room to write
      std::this_thread::sleep_for(milliseconds(5));
    }
    return std::nullopt;
  }

  void ExpectStoppedWithTheTerminalRestored() {
    const auto status = NextStatus();
    ASSERT_TRUE(status) << "the child did not stop";
    ASSERT_TRUE(WIFSTOPPED(*status)) << "status " << *status;
    EXPECT_EQ(WSTOPSIG(*status), SIGTSTP);
    const std::string restore = std::exchange(sentMeanwhile_, {}) + Sent();
    EXPECT_NE(restore.find("\x1B[?1049l"), std::string::npos) << "main screen";
    EXPECT_NE(restore.find("\x1B[?25h"), std::string::npos) << "cursor shown";
    ExpectMode(before_);
  }

  // The child waits for a key afterwards, so its mode can be looked at.
  void ContinueAndExpectTheWholeScreenAgain() {
    ASSERT_EQ(kill(child_, SIGCONT), 0);
    const std::string again = SentUntil("abc");
    const std::size_t enter = again.find("\x1B[?1049h");
    EXPECT_NE(enter, std::string::npos) << "alternate screen";
    EXPECT_NE(again.find("\x1B[2J", enter), std::string::npos) << "cleared";
    EXPECT_NE(again.find("abc", enter), std::string::npos) << "redrawn";
    termios raw{};
    ASSERT_EQ(tcgetattr(program_, &raw), 0);
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u) << "raw input again";
  }

  void ExpectExitWith(int code) {
    const auto status = NextStatus();
    ASSERT_TRUE(status) << "the child did not end";
    ASSERT_TRUE(WIFEXITED(*status)) << "status " << *status;
    EXPECT_EQ(WEXITSTATUS(*status), code);
    ExpectMode(before_);
  }

  void ExpectMode(const termios& expected) {
    termios mode{};
    ASSERT_EQ(tcgetattr(program_, &mode), 0);
    EXPECT_EQ(mode.c_lflag, expected.c_lflag);
    EXPECT_EQ(mode.c_iflag, expected.c_iflag);
    EXPECT_EQ(mode.c_oflag, expected.c_oflag);
  }

  pid_t child_ = -1;
  std::string sentMeanwhile_;  // drained while waiting for the child
};

// Ctrl-Z is a key of the menus (the next item), so it reaches the kit and
// stops nothing.
TEST_F(SuspendTest, CtrlZIsAKeyNotAStop) {
  StartChild();
  Type("\x1A");
  ExpectExitWith(102);
}

TEST_F(SuspendTest, SigtstpFromElsewhereDoesTheSame) {
  StartChild();
  ASSERT_EQ(kill(child_, SIGTSTP), 0);
  ExpectStoppedWithTheTerminalRestored();
  ContinueAndExpectTheWholeScreenAgain();
  Type("e");
  ExpectExitWith('e');
}

TEST_F(SuspendTest, AContinuationAfterAnyoneElsesStopTakesTheTerminalAgain) {
  StartChild();
  ASSERT_EQ(kill(child_, SIGSTOP), 0);
  const auto status = NextStatus();
  ASSERT_TRUE(status && WIFSTOPPED(*status));
  // What a shell does to the terminal when a job stops.
  ASSERT_EQ(tcsetattr(program_, TCSANOW, &before_), 0);
  ContinueAndExpectTheWholeScreenAgain();
  Type("s");
  ExpectExitWith('s');
}

TEST_F(SuspendTest, StopsAgainAfterAContinuation) {
  StartChild();
  ASSERT_EQ(kill(child_, SIGTSTP), 0);
  ExpectStoppedWithTheTerminalRestored();
  ContinueAndExpectTheWholeScreenAgain();
  ASSERT_EQ(kill(child_, SIGTSTP), 0);
  ExpectStoppedWithTheTerminalRestored();
  ContinueAndExpectTheWholeScreenAgain();
  Type("t");
  ExpectExitWith('t');
}

// RequireTerminal on the pseudo-terminal, with the environment set for each
// case and put back afterwards.
class RequireTerminalTest : public ::testing::Test {
 protected:
  static constexpr const char* kVariables[] = {"TERM", "LC_ALL", "LC_CTYPE", "LANG"};

  void SetUp() override {
    for (const char* name : kVariables) {
      if (const char* value = std::getenv(name))
        saved_[name] = value;
      unsetenv(name);
    }
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    ASSERT_EQ(openpty(&terminal_, &program_, nullptr, nullptr, nullptr), 0);
  }

  void TearDown() override {
    close(program_);
    close(terminal_);
    for (const char* name : kVariables) {
      if (const auto it = saved_.find(name); it != saved_.end())
        setenv(name, it->second.c_str(), 1);
      else
        unsetenv(name);
    }
  }

  TerminalCheck Check() { return RequireTerminal(program_, program_); }

  int terminal_ = -1;
  int program_ = -1;
  std::map<std::string, std::string> saved_;
};

TEST_F(RequireTerminalTest, AFullScreenTerminalIsReady) {
  EXPECT_EQ(Check(), TerminalCheck::Ready);
  setenv("TERM", "screen", 1);
  EXPECT_EQ(Check(), TerminalCheck::Ready);
}

TEST_F(RequireTerminalTest, StandardInputAndOutputMustBeTerminals) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  EXPECT_EQ(RequireTerminal(pipeEnds[0], program_), TerminalCheck::NotATerminal);
  EXPECT_EQ(RequireTerminal(program_, pipeEnds[1]), TerminalCheck::NotATerminal);
  // Before anything else is looked at.
  setenv("TERM", "dumb", 1);
  EXPECT_EQ(RequireTerminal(pipeEnds[0], pipeEnds[1]), TerminalCheck::NotATerminal);
  close(pipeEnds[0]);
  close(pipeEnds[1]);
}

TEST_F(RequireTerminalTest, TermMustNameAFullScreenTerminal) {
  unsetenv("TERM");
  EXPECT_EQ(Check(), TerminalCheck::NoTerminalType);
  setenv("TERM", "", 1);
  EXPECT_EQ(Check(), TerminalCheck::NoTerminalType);
  setenv("TERM", "dumb", 1);
  EXPECT_EQ(Check(), TerminalCheck::DumbTerminal);
  setenv("TERM", "filtr-no-such-terminal", 1);
  EXPECT_EQ(Check(), TerminalCheck::UnknownTerminalType);
}

TEST_F(RequireTerminalTest, TheLocaleMustAgreeWithUtf8) {
  const std::string programLocale = std::setlocale(LC_CTYPE, nullptr);
  struct Case {
    const char* variable;
    const char* value;
    TerminalCheck check;
  };
  const Case cases[] = {
      {"LC_ALL", "C.UTF-8", TerminalCheck::Ready},
      {"LC_ALL", "C", TerminalCheck::Ready},
      {"LC_ALL", "POSIX", TerminalCheck::Ready},
      // Not installed here: the name tells the character set.
      {"LC_ALL", "ru_RU.KOI8-R", TerminalCheck::NotUtf8Locale},
      {"LC_ALL", "ru_RU.CP866", TerminalCheck::NotUtf8Locale},
      {"LC_ALL", "ru_RU.utf8", TerminalCheck::Ready},
      {"LC_ALL", "ru_RU.UTF-8@latin", TerminalCheck::Ready},
      {"LC_ALL", "xx_YY", TerminalCheck::Ready},
      {"LC_CTYPE", "ru_RU.KOI8-R", TerminalCheck::NotUtf8Locale},
      {"LANG", "ru_RU.KOI8-R", TerminalCheck::NotUtf8Locale},
  };
  for (const Case& c : cases) {
    unsetenv("LC_ALL");
    setenv(c.variable, c.value, 1);
    EXPECT_EQ(Check(), c.check) << c.variable << "=" << c.value;
    unsetenv(c.variable);
  }
  // LC_ALL before LC_CTYPE before LANG, as setlocale takes them.
  setenv("LANG", "ru_RU.KOI8-R", 1);
  setenv("LC_CTYPE", "C.UTF-8", 1);
  EXPECT_EQ(Check(), TerminalCheck::Ready);
  setenv("LC_ALL", "ru_RU.KOI8-R", 1);
  EXPECT_EQ(Check(), TerminalCheck::NotUtf8Locale);
  // Checked before TERM, whose messages are written in UTF-8.
  setenv("TERM", "dumb", 1);
  EXPECT_EQ(Check(), TerminalCheck::NotUtf8Locale);
  EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), programLocale) << "the program's locale is kept";
}

}  // namespace
}  // namespace filtr
