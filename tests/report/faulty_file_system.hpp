// A FileSystem in memory that records every call and can make one chosen
// primitive fail: the create, the k-th write, the flush or the close.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/io_status.hpp"
#include "report/writable_file.hpp"

namespace filtr {

struct FileFault {
  FileStep step;
  int errorNumber;
  int writeNumber = 1;  // which write fails (1 = the first), for FileStep::Write
};

class FaultyFileSystem final : public FileSystem {
 public:
  explicit FaultyFileSystem(std::optional<FileFault> fault = std::nullopt) : fault_(fault) {}

  OsStatus Create(std::string_view name, std::unique_ptr<WritableFile>& file) override;

  // Every call in order: "create filtr.txt", "write", "flush", "close".
  const std::vector<std::string>& calls() const { return calls_; }
  // The bytes of each successful write to the last file created.
  const std::vector<std::string>& writes() const { return writes_; }
  std::string contents() const;

 private:
  friend class FaultyFile;
  // The outcome of the next call of this step, recorded in calls().
  OsStatus Perform(FileStep step, std::string call);

  std::optional<FileFault> fault_;
  int writeCount_ = 0;
  std::vector<std::string> calls_;
  std::vector<std::string> writes_;
};

}  // namespace filtr
