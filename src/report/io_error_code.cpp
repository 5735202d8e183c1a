#include "report/io_error_code.hpp"

#include <cerrno>

namespace filtr {

namespace {

struct ErrorCodeRow {
  int errorNumber;
  int code;
};

constexpr ErrorCodeRow kErrorCodes[] = {
    {.errorNumber = ENOENT, .code = kPathNotFound},
    {.errorNumber = ENOTDIR, .code = kPathNotFound},
    {.errorNumber = ELOOP, .code = kPathNotFound},
    {.errorNumber = ENAMETOOLONG, .code = kPathNotFound},
    {.errorNumber = EMFILE, .code = kTooManyOpenFiles},
    {.errorNumber = ENFILE, .code = kTooManyOpenFiles},
    {.errorNumber = EACCES, .code = kFileAccessDenied},
    {.errorNumber = EPERM, .code = kFileAccessDenied},
    {.errorNumber = EISDIR, .code = kFileAccessDenied},
    {.errorNumber = EROFS, .code = kFileAccessDenied},
    {.errorNumber = ETXTBSY, .code = kFileAccessDenied},
    {.errorNumber = EBADF, .code = kInvalidFileHandle},
    {.errorNumber = ENOSPC, .code = kDiskWriteError},
    {.errorNumber = EDQUOT, .code = kDiskWriteError},
    {.errorNumber = EFBIG, .code = kDiskWriteError},
    {.errorNumber = EIO, .code = kDiskWriteError},
};

}  // namespace

int IoErrorCodeOf(int errorNumber) {
  for (const ErrorCodeRow& row : kErrorCodes) {
    if (row.errorNumber == errorNumber)
      return row.code;
  }
  return kDiskWriteError;
}

}  // namespace filtr
