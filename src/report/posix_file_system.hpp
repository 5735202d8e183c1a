// The operating system's files, through the POSIX calls.
//
// Files are created with mode 0666 (less the umask) and written without a
// buffer of the program's own: each Write reaches the operating system at
// once, so a full disk is reported by the very write that meets it. Flush
// asks the system to put the data on the storage device (fdatasync); a file
// that cannot be synchronised, such as a device, has nothing to flush.
// Interrupted calls are repeated; no other failure is.
#pragma once

#include "report/writable_file.hpp"

namespace filtr {

class PosixFileSystem final : public FileSystem {
 public:
  OsStatus Create(std::string_view name, std::unique_ptr<WritableFile>& file) override;
};

// The one PosixFileSystem of the program.
FileSystem& DefaultFileSystem();

}  // namespace filtr
