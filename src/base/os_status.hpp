// The outcome of one call of the operating system on a file: success, or
// the operating system's error number (errno). Every file primitive of the
// program reports its outcome at once as an OsStatus; nothing is retried on
// an error other than an interrupted call.
#pragma once

namespace filtr {

class OsStatus {
 public:
  static constexpr OsStatus Ok() { return OsStatus(0); }
  static constexpr OsStatus Error(int errorNumber) { return OsStatus(errorNumber); }

  constexpr bool ok() const { return errorNumber_ == 0; }
  // 0 when ok.
  constexpr int errorNumber() const { return errorNumber_; }

 private:
  explicit constexpr OsStatus(int errorNumber) : errorNumber_(errorNumber) {}
  int errorNumber_;
};

}  // namespace filtr
