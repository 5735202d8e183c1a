#include "report/posix_file_system.hpp"

#include <utility>

#include "base/replacement_file.hpp"

namespace filtr {

namespace {

class PosixWritableFile final : public WritableFile {
 public:
  explicit PosixWritableFile(std::unique_ptr<ReplacementFile> file) : file_(std::move(file)) {}

  OsStatus Write(std::string_view bytes) override { return file_->Write(bytes); }
  OsStatus Flush() override { return file_->Flush(); }
  OsStatus Close() override { return file_->Commit(); }

 private:
  std::unique_ptr<ReplacementFile> file_;
};

}  // namespace

OsStatus PosixFileSystem::Create(std::string_view name, std::unique_ptr<WritableFile>& file) {
  std::unique_ptr<ReplacementFile> created;
  if (const OsStatus status = ReplacementFile::Create(name, created); !status.ok())
    return status;
  file = std::make_unique<PosixWritableFile>(std::move(created));
  return OsStatus::Ok();
}

FileSystem& DefaultFileSystem() {
  static PosixFileSystem files;
  return files;
}

}  // namespace filtr
