#include "report/posix_file_system.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace filtr {

namespace {

class PosixWritableFile final : public WritableFile {
 public:
  explicit PosixWritableFile(int fd) : fd_(fd) {}
  PosixWritableFile(const PosixWritableFile&) = delete;
  PosixWritableFile& operator=(const PosixWritableFile&) = delete;

  ~PosixWritableFile() override {
    if (fd_ >= 0)
      ::close(fd_);
  }

  OsStatus Write(std::string_view bytes) override {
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

  OsStatus Flush() override {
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

  OsStatus Close() override {
    const int fd = fd_;
    fd_ = -1;
    // Not repeated on EINTR: Linux releases the descriptor in any case.
    if (::close(fd) < 0)
      return OsStatus::Error(errno);
    return OsStatus::Ok();
  }

 private:
  int fd_;
};

}  // namespace

OsStatus PosixFileSystem::Create(std::string_view name, std::unique_ptr<WritableFile>& file) {
  const std::string path(name);
  constexpr int kFlags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  constexpr mode_t kMode = 0666;  // read and write for all, less the umask
  int fd;
  do {
    fd = ::open(path.c_str(), kFlags, kMode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0)
    return OsStatus::Error(errno);
  file = std::make_unique<PosixWritableFile>(fd);
  return OsStatus::Ok();
}

FileSystem& DefaultFileSystem() {
  static PosixFileSystem files;
  return files;
}

}  // namespace filtr
