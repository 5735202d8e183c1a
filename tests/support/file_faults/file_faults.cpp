// A test-only shim, loaded with LD_PRELOAD into the real program, that makes
// one primitive of the report file "filtr.txt" fail: its create, a write, its
// flush, its close or the rename that puts it in place. The report is written
// to a temporary beside it (".filtr.txt.XXXXXX") and renamed to "filtr.txt"
// when complete; the shim takes either name for the report. Only that file
// is touched; every other file, and every call before and after the fault,
// goes to the C library unchanged.
//
//   FILTR_FILE_FAULT="<step>:<ordinal>:<errno>"
//       step     create, write, flush, close or rename
//       ordinal  which call of that step fails, counted over the whole run
//                from 1 (write 3 is the third line written to the report)
//       errno    the error number the failing call reports, e.g. 28
//   FILTR_FILE_FAULT_LOG=<path>
//       one line per call on the report file, in order: "create ok",
//       "write ok", "flush ok", "close ok", "rename ok", or the step with
//       "failed"
//
// A failed create makes no file; a failed write writes nothing; a failed
// flush syncs nothing; a failed close still releases the descriptor, as
// Linux always does; a failed rename leaves both names as they were.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view kReportName = "filtr.txt";
// The start of the name of the report's temporary.
constexpr std::string_view kTemporaryPrefix = ".filtr.txt.";

enum class Step { Create, Write, Flush, Close, Rename, None };

struct StepName {
  Step step;
  std::string_view name;
};

constexpr StepName kStepNames[] = {
    {.step = Step::Create, .name = "create"}, {.step = Step::Write, .name = "write"},
    {.step = Step::Flush, .name = "flush"},   {.step = Step::Close, .name = "close"},
    {.step = Step::Rename, .name = "rename"},
};

std::string_view NameOf(Step step) {
  for (const StepName& s : kStepNames) {
    if (s.step == step)
      return s.name;
  }
  return "?";
}

struct Fault {
  Step step = Step::None;
  long ordinal = 0;
  int errorNumber = 0;
};

Fault ParseFault(const char* text) {
  Fault fault;
  if (text == nullptr)
    return fault;
  const std::string_view setting(text);
  const std::size_t first = setting.find(':');
  if (first == std::string_view::npos)
    return fault;
  for (const StepName& s : kStepNames) {
    if (setting.substr(0, first) == s.name)
      fault.step = s.step;
  }
  char* end = nullptr;
  fault.ordinal = std::strtol(text + first + 1, &end, 10);
  if (end == nullptr || *end != ':')
    return Fault{};
  fault.errorNumber = static_cast<int>(std::strtol(end + 1, nullptr, 10));
  return fault;
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The C library's own functions, behind the shim.
struct LibC {
  int (*open)(const char*, int, ...) = Next<int (*)(const char*, int, ...)>("open");
  int (*openat)(int, const char*, int, ...) = Next<int (*)(int, const char*, int, ...)>("openat");
  ssize_t (*write)(int, const void*, size_t) = Next<ssize_t (*)(int, const void*, size_t)>("write");
  int (*fdatasync)(int) = Next<int (*)(int)>("fdatasync");
  int (*fsync)(int) = Next<int (*)(int)>("fsync");
  int (*close)(int) = Next<int (*)(int)>("close");
  int (*rename)(const char*, const char*) = Next<int (*)(const char*, const char*)>("rename");
};

const LibC& Real() {
  static const LibC libc;
  return libc;
}

// The shim's state; the program is single-threaded, as is its report.
struct Shim {
  Fault fault = ParseFault(std::getenv("FILTR_FILE_FAULT"));
  const char* logPath = std::getenv("FILTR_FILE_FAULT_LOG");
  long counts[5] = {};
  int reportFd = -1;
};

Shim& State() {
  static Shim shim;
  return shim;
}

bool IsReport(const char* path) {
  if (path == nullptr)
    return false;
  const std::string_view p(path);
  const std::size_t slash = p.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? p : p.substr(slash + 1);
  return name == kReportName || name.starts_with(kTemporaryPrefix);
}

void Log(Step step, bool failed) {
  const char* path = State().logPath;
  if (path == nullptr)
    return;
  const int fd = Real().open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0)
    return;
  char line[64];
  const int length =
      std::snprintf(line, sizeof line, "%.*s %s\n", static_cast<int>(NameOf(step).size()),
                    NameOf(step).data(), failed ? "failed" : "ok");
  [[maybe_unused]] const ssize_t written = Real().write(fd, line, static_cast<size_t>(length));
  Real().close(fd);
}

// Counts one call of `step` on the report; true when it is the one to fail,
// with errno set.
bool FailsNow(Step step) {
  Shim& s = State();
  const long ordinal = ++s.counts[static_cast<int>(step)];
  const bool fails = s.fault.step == step && s.fault.ordinal == ordinal;
  Log(step, fails);
  if (fails)
    errno = s.fault.errorNumber;
  return fails;
}

int OpenedAt(int dirFd, const char* path, int flags, mode_t mode) {
  const bool create = IsReport(path) && (flags & O_CREAT) != 0;
  if (create && FailsNow(Step::Create))
    return -1;
  const int fd = Real().openat(dirFd, path, flags, mode);
  if (create && fd >= 0)
    State().reportFd = fd;
  return fd;
}

mode_t ModeOf(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

enum class Sync { Data, All };

int Synced(Sync sync, int fd) {
  if (fd == State().reportFd && FailsNow(Step::Flush))
    return -1;
  return sync == Sync::All ? Real().fsync(fd) : Real().fdatasync(fd);
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenedAt(AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenedAt(AT_FDCWD, path, flags, mode);
}

int openat(int dirFd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenedAt(dirFd, path, flags, mode);
}

int openat64(int dirFd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenedAt(dirFd, path, flags, mode);
}

ssize_t write(int fd, const void* bytes, size_t count) {
  if (fd == State().reportFd && FailsNow(Step::Write))
    return -1;
  return Real().write(fd, bytes, count);
}

int fdatasync(int fd) {
  return Synced(Sync::Data, fd);
}

int fsync(int fd) {
  return Synced(Sync::All, fd);
}

int rename(const char* from, const char* to) {
  if (IsReport(to) && FailsNow(Step::Rename))
    return -1;
  return Real().rename(from, to);
}

int close(int fd) {
  if (fd != State().reportFd)
    return Real().close(fd);
  State().reportFd = -1;
  const bool fails = FailsNow(Step::Close);
  const int result = Real().close(fd);
  if (fails) {
    errno = State().fault.errorNumber;
    return -1;
  }
  return result;
}

}  // extern "C"
