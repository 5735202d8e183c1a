// The file primitives the results file is written with, behind a small
// interface: the program uses the operating system's files (PosixFileSystem),
// and a test can put in files whose create, write, flush or close fails.
//
// Every primitive reports its own outcome at once as an OsStatus: success, or
// the operating system's error number. Nothing is retried at this level or
// above; the report turns a failure into its input/output error code.
#pragma once

#include <memory>
#include <string_view>

#include "base/os_status.hpp"

namespace filtr {

// The new content of a file, open for writing. Write hands all its bytes to
// the file or fails; Flush makes what was written durable; Close ends the
// use of the file and makes the new content the file's, and no call may
// follow it. A file destroyed without a successful Close is abandoned: the
// file keeps the content it had before Create (only a failure path does
// that).
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  virtual OsStatus Write(std::string_view bytes) = 0;
  virtual OsStatus Flush() = 0;
  virtual OsStatus Close() = 0;
};

// Where files are created. Create starts the new content of `name`, empty;
// `name` itself is checked first (a directory in its place fails here). On
// success `file` holds it, on failure `file` is left empty.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual OsStatus Create(std::string_view name, std::unique_ptr<WritableFile>& file) = 0;
};

}  // namespace filtr
