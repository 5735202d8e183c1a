// The input/output error codes of the results file, the codes that the
// run-time error stop prints and exits with.
//
// One fixed table maps the operating system's error number of a failed file
// primitive to a code between 1 and 255:
//
//   code  meaning               error numbers
//     3   path not found        ENOENT ENOTDIR ELOOP ENAMETOOLONG
//     4   too many open files   EMFILE ENFILE
//     5   file access denied    EACCES EPERM EISDIR EROFS ETXTBSY
//     6   invalid file handle   EBADF
//   101   disk write error      ENOSPC EDQUOT EFBIG EIO, and every other error
//   103   file not open         (no system error: the results file was used
//                                while it was not open)
#pragma once

namespace filtr {

inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kFileAccessDenied = 5;
inline constexpr int kInvalidFileHandle = 6;
inline constexpr int kDiskWriteError = 101;
inline constexpr int kFileNotOpen = 103;

// The code of an errno value (not 0); kDiskWriteError for one not listed.
int IoErrorCodeOf(int errorNumber);

}  // namespace filtr
