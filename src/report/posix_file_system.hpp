// The operating system's files, through the POSIX calls.
//
// Each file is a ReplacementFile (base/replacement_file.hpp): its new content
// is written to a temporary beside it and renamed over it by Close, so the
// previous file stays intact until the new one is complete, and a failed or
// abandoned file leaves no temporary behind. Symbolic links are followed to
// the file they name; a device or FIFO is written in place. Files are
// created with mode 0666 (less the umask) and written without a buffer of
// the program's own: each Write reaches the operating system at once, so a
// full disk is reported by the very write that meets it. Flush asks the
// system to put the data on the storage device (fdatasync); a file that
// cannot be synchronised, such as a device, has nothing to flush. A failure
// of the final rename is reported by Close. Interrupted calls are repeated;
// no other failure is.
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
