// A file written whole or not at all: the new content goes to a temporary
// file beside the target, and only Commit renames it over the target, so
// that until then the target keeps its previous content (or stays absent)
// and a reader never sees a file half written.
//
// The target is the file a symbolic link names, followed to its end: the
// link stays, the file it names is replaced, and the temporary is made in
// that file's directory. A target that exists and is not a regular file (a
// device such as /dev/full, a FIFO) is written in place, never replaced. A
// directory in the way fails at Create with EISDIR, a regular target that
// may not be written with EACCES, before anything is made.
//
// The temporary is ".NAME.XXXXXX" (six random letters or digits, the name
// shortened to fit), created exclusively with mode 0666 less the umask, as
// the new file would be. It is removed when the file is abandoned (destroyed
// without a successful Commit), and, through pending_removals.hpp, when the
// program ends by std::exit or by a fatal signal whose handler removes the
// pending files. The new file gets the temporary's mode and owner; other
// hard links to the previous file keep the previous content.
//
// Every call reaches the operating system at once and reports its outcome;
// writes are not buffered, so a full disk is reported by the write that
// meets it. Interrupted calls are repeated.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/os_status.hpp"
#include "base/pending_removals.hpp"

namespace filtr {

enum class ReplacementMode : std::uint8_t {
  Replaced,  // written to a temporary, renamed over the target at Commit
  InPlace,   // a device or FIFO, written directly
};

class ReplacementFile {
 public:
  // Starts the new content of `path`; on success `file` holds it.
  static OsStatus Create(std::string_view path, std::unique_ptr<ReplacementFile>& file);

  // Abandons the new content unless it was committed.
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // All the bytes, or the error that stopped them.
  OsStatus Write(std::string_view bytes);
  // Puts what was written on the storage device (fdatasync); a file that
  // cannot be synchronised, such as a device, has nothing to flush.
  OsStatus Flush();
  // Closes the file and puts it in the target's place. On failure the
  // target is left as it was and the temporary is removed. No call may
  // follow.
  OsStatus Commit();

  ReplacementMode mode() const { return mode_; }
  // The file the bytes go to now: the temporary, or the target in place.
  const std::string& writtenPath() const { return writtenPath_; }

 private:
  ReplacementFile(int fd, ReplacementMode mode, std::string target, std::string written);
  void Abandon();

  int fd_;
  ReplacementMode mode_;
  std::string target_;
  std::string writtenPath_;
  std::optional<PendingRemoval> pending_;
  bool committed_ = false;
};

// Create, Write and Commit of the whole content, without a Flush: the
// synchronisation would cost a batch run a sixth of its time (3.5 ms for a
// 1.7 MB sweep on ext4). Against a crash of the system this leans on the
// file system: ext4 writes the data of a file renamed over another before
// the rename (auto_da_alloc).
OsStatus WriteWholeFile(std::string_view path, std::string_view bytes);

}  // namespace filtr
