/*
 * Holds written bytes in memory so that tests can make a file call fail. Create, Write, Flush and
 * Close all ask Perform for their outcome, and it logs the call before it decides, so a failed
 * call is logged too. The files it hands out keep a reference to the file system and must not
 * outlive it.
 */
#include "faulty_file_system.hpp"

namespace filtr {

class FaultyFile final : public WritableFile {
 public:
  explicit FaultyFile(FaultyFileSystem& files) : files_(files) {}

  OsStatus Write(std::string_view bytes) override {
    const OsStatus status = files_.Perform(FileStep::Write, "write");
    if (status.ok())
      files_.writes_.emplace_back(bytes);
    return status;
  }
  OsStatus Flush() override { return files_.Perform(FileStep::Flush, "flush"); }
  OsStatus Close() override { return files_.Perform(FileStep::Close, "close"); }

 private:
  FaultyFileSystem& files_;
};

OsStatus FaultyFileSystem::Create(std::string_view name, std::unique_ptr<WritableFile>& file) {
  const OsStatus status = Perform(FileStep::Create, "create " + std::string(name));
  if (status.ok()) {
    writes_.clear();
    file = std::make_unique<FaultyFile>(*this);
  }
  return status;
}

OsStatus FaultyFileSystem::Perform(FileStep step, std::string call) {
  calls_.push_back(std::move(call));
  // Failed writes count too, and Create does not reset the count: with writeNumber 2, one write to
  // each of two files makes the second file's write fail.
  if (step == FileStep::Write)
    ++writeCount_;
  const bool fails = fault_ && fault_->step == step &&
                     (step != FileStep::Write || fault_->writeNumber == writeCount_);
  return fails ? OsStatus::Error(fault_->errorNumber) : OsStatus::Ok();
}

std::string FaultyFileSystem::contents() const {
  std::string all;
  for (const std::string& w : writes_)
    all += w;
  return all;
}

}  // namespace filtr
