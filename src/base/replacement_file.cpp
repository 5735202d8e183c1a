#include "base/replacement_file.hpp"

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <utility>

namespace filtr {

namespace {

// Linux follows at most this many links in one path.
constexpr int kMostLinks = 40;
// Names of the temporary tried before giving up on EEXIST.
constexpr int kMostAttempts = 100;
constexpr std::string_view kNameLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomLetters = 6;
constexpr mode_t kNewFileMode = 0666;  // read and write for all, less the umask

// Where the path's last component starts.
std::size_t NameStart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

// The file that `path` names once every symbolic link at its end is
// followed; a link that names nothing gives the path it names.
OsStatus FollowLinks(std::string path, std::string& target) {
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      target = std::move(path);
      return OsStatus::Ok();
    }
    char named[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), named, sizeof named);
    if (length < 0)
      return OsStatus::Error(errno);
    if (static_cast<std::size_t>(length) == sizeof named)
      return OsStatus::Error(ENAMETOOLONG);
    const std::string_view link(named, static_cast<std::size_t>(length));
    if (link.starts_with('/'))
      path.assign(link);
    else
      path = path.substr(0, NameStart(path)).append(link);
  }
  return OsStatus::Error(ELOOP);
}

// Random letters for a temporary's name; from the clock and a counter when
// the system has no random bytes to give.
std::string RandomLetters() {
  unsigned char bytes[kRandomLetters];
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    static unsigned counter = 0;
    auto mix = static_cast<unsigned long long>(
                   std::chrono::steady_clock::now().time_since_epoch().count()) ^
               (static_cast<unsigned long long>(::getpid()) << 20) ^ ++counter;
    for (unsigned char& byte : bytes) {
      byte = static_cast<unsigned char>(mix);
      mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
      mix ^= mix >> 29;
    }
  }
  std::string letters;
  for (const unsigned char byte : bytes)
    letters += kNameLetters[byte % kNameLetters.size()];
  return letters;
}

// ".NAME." beside the target, NAME cut short so that the whole name with
// its random letters stays within NAME_MAX.
std::string TemporaryPrefix(std::string_view target) {
  const std::size_t start = NameStart(target);
  const std::size_t room = NAME_MAX - kRandomLetters - 2;
  std::string prefix(target.substr(0, start));
  prefix += '.';
  prefix += target.substr(start, room);
  prefix += '.';
  return prefix;
}

int OpenRepeated(const std::string& path, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

ReplacementFile::ReplacementFile(int fd, ReplacementMode mode, std::string target,
                                 std::string written)
    : fd_(fd), mode_(mode), target_(std::move(target)), writtenPath_(std::move(written)) {}

OsStatus ReplacementFile::Create(std::string_view path, std::unique_ptr<ReplacementFile>& file) {
  std::string target;
  if (const OsStatus followed = FollowLinks(std::string(path), target); !followed.ok())
    return followed;
  if (NameStart(target) == target.size())
    return OsStatus::Error(EISDIR);
  struct stat status {};
  const bool exists = ::stat(target.c_str(), &status) == 0;
  if (!exists && errno != ENOENT)
    return OsStatus::Error(errno);
  if (exists && S_ISDIR(status.st_mode))
    return OsStatus::Error(EISDIR);
  if (exists && !S_ISREG(status.st_mode)) {
    const int fd = OpenRepeated(target, O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0)
      return OsStatus::Error(errno);
    file.reset(new ReplacementFile(fd, ReplacementMode::InPlace, target, target));
    return OsStatus::Ok();
  }
  // The rename would replace a file that may not be written; refuse as
  // writing it in place would.
  if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    return OsStatus::Error(errno);
  const std::string prefix = TemporaryPrefix(target);
  for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
    std::string temporary = prefix + RandomLetters();
    // Registered before a signal can come between the file and its record.
    const DeferredSignals deferred;
    const int fd =
        OpenRepeated(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, kNewFileMode);
    if (fd < 0 && errno == EEXIST)
      continue;
    if (fd < 0)
      return OsStatus::Error(errno);
    file.reset(new ReplacementFile(fd, ReplacementMode::Replaced, target, std::move(temporary)));
    file->pending_.emplace(file->writtenPath_);
    return OsStatus::Ok();
  }
  return OsStatus::Error(EEXIST);
}

ReplacementFile::~ReplacementFile() {
  if (!committed_)
    Abandon();
}

void ReplacementFile::Abandon() {
  if (fd_ >= 0)
    ::close(std::exchange(fd_, -1));
  if (mode_ == ReplacementMode::Replaced && pending_)
    ::unlink(writtenPath_.c_str());
  pending_.reset();
}

OsStatus ReplacementFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR)
      continue;
    if (written < 0)
      return OsStatus::Error(errno);
    if (written == 0)  // no progress and no error: the file takes no more
      return OsStatus::Error(ENOSPC);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return OsStatus::Ok();
}

OsStatus ReplacementFile::Flush() {
  int result;
  do {
    result = ::fdatasync(fd_);
  } while (result < 0 && errno == EINTR);
  // EINVAL and EROFS: the file is bound to something that cannot be
  // synchronised (a device, a pipe); what was written is already there.
  if (result < 0 && errno != EINVAL && errno != EROFS)
    return OsStatus::Error(errno);
  return OsStatus::Ok();
}

OsStatus ReplacementFile::Commit() {
  // Not repeated on EINTR: Linux releases the descriptor in any case.
  if (::close(std::exchange(fd_, -1)) < 0) {
    const int error = errno;
    Abandon();
    return OsStatus::Error(error);
  }
  if (mode_ == ReplacementMode::InPlace) {
    committed_ = true;
    return OsStatus::Ok();
  }
  // Released with the rename, before a signal could remove the new file.
  const DeferredSignals deferred;
  if (::rename(writtenPath_.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    Abandon();
    return OsStatus::Error(error);
  }
  committed_ = true;
  pending_.reset();
  return OsStatus::Ok();
}

OsStatus WriteWholeFile(std::string_view path, std::string_view bytes) {
  std::unique_ptr<ReplacementFile> file;
  if (const OsStatus created = ReplacementFile::Create(path, file); !created.ok())
    return created;
  if (const OsStatus written = file->Write(bytes); !written.ok())
    return written;
  return file->Commit();
}

}  // namespace filtr
