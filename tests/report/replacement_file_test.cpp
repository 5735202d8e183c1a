// ReplacementFile on the operating system's files, each case in a fresh
// current directory: where the new bytes go for every kind of target (a new
// file, an old one, links to either, a device, a FIFO, a directory), that the
// previous file stays until the commit and nothing stays after a failure,
// the new file's mode, and the removal of a temporary when the program ends
// by a signal or by std::exit.
#include "base/replacement_file.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "base/pending_removals.hpp"
#include "file_size_limit.hpp"
#include "temp_working_directory.hpp"

namespace filtr {
namespace {

namespace fs = std::filesystem;

// An old file is truncated in place. The stream is a temporary that closes at the end of the
// statement, so the bytes can be read back as soon as Put returns.
void Put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every name in the directory and below it, links not followed.
std::set<std::string> NamesUnder(const fs::path& directory) {
  std::set<std::string> names;
  // Directories count as names too: a lone "sub/inner.txt" gives both "sub" and "sub/inner.txt".
  for (const auto& entry : fs::recursive_directory_iterator(directory))
    names.insert(entry.path().lexically_relative(directory).string());
  return names;
}

// The paths are relative, so setUp must run after the case's own working directory is in place. A
// plain function pointer is enough because the lambdas capture nothing, and it lets the table be
// constexpr.
struct TargetCase {
  const char* what;
  void (*setUp)();
  const char* path;      // given to Create
  const char* replaced;  // the file that gets the new bytes
  const char* previous;  // its content before, "" when it did not exist
  const char* link;      // a link that stays a link, or nullptr
};

constexpr TargetCase kTargets[] = {
    {"a new file", [] {}, "new.txt", "new.txt", "", nullptr},
    {"an old file", [] { Put("old.txt", "old"); }, "old.txt", "old.txt", "old", nullptr},
    {"a link to an old file",
     [] {
       Put("old.txt", "old");
       fs::create_symlink("old.txt", "link");
     },
     "link", "old.txt", "old", "link"},
    {"a link to a link",
     [] {
       Put("old.txt", "old");
       fs::create_symlink("old.txt", "link");
       fs::create_symlink("link", "outer");
     },
     "outer", "old.txt", "old", "outer"},
    {"a link into another directory",
     [] {
       fs::create_directory("sub");
       Put("sub/inner.txt", "old");
       fs::create_symlink("sub/inner.txt", "link");
     },
     "link", "sub/inner.txt", "old", "link"},
    {"a link within another directory",
     [] {
       fs::create_directories("sub/deeper");
       Put("sub/deeper/inner.txt", "old");
       // A relative link is resolved from the directory that holds it: "deeper/inner.txt" in "sub"
       // means "sub/deeper/inner.txt". Resolving it from the current directory would miss the
       // file.
       fs::create_symlink("deeper/inner.txt", "sub/link");
     },
     "sub/link", "sub/deeper/inner.txt", "old", "sub/link"},
    {"a link to no file yet", [] { fs::create_symlink("made.txt", "dangling"); }, "dangling",
     "made.txt", "", "dangling"},
};

TEST(ReplacementFileTest, NewBytesReplaceTheFileALinkNamesOnlyAtTheCommit) {
  for (const TargetCase& c : kTargets) {
    SCOPED_TRACE(c.what);
    TempWorkingDirectory directory;
    c.setUp();
    // Taken after setUp and before Create, so that any name left over at the end shows up as a
    // difference.
    const std::set<std::string> before = NamesUnder(".");
    std::unique_ptr<ReplacementFile> file;
    ASSERT_TRUE(ReplacementFile::Create(c.path, file).ok());
    EXPECT_EQ(file->mode(), ReplacementMode::Replaced);

    // ".NAME." and six letters or digits, beside the file that is replaced.
    const fs::path temporary = file->writtenPath();
    const std::string name = temporary.filename().string();
    // Built from the file the link names, not from the link: for "sub/inner.txt" the prefix is
    // ".inner.txt.", 11 characters, and the whole name has 17.
    std::string prefix = fs::path(c.replaced).filename().string();
    prefix.insert(prefix.begin(), '.');
    prefix.push_back('.');
    // A rename cannot cross file systems, so the temporary has to be in the directory of the
    // replaced file, which may differ from the link's. For "old.txt" both parents are empty, so
    // writtenPath has to stay relative as well.
    EXPECT_EQ(temporary.parent_path(), fs::path(c.replaced).parent_path());
    EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
    EXPECT_EQ(name.size(), prefix.size() + 6) << name;

    ASSERT_TRUE(file->Write("new bytes").ok());
    ASSERT_TRUE(file->Flush().ok());
    // For a target that does not exist yet, previous is "", and the check relies on ReadBytes
    // giving an empty string for a missing file.
    EXPECT_EQ(ReadBytes(c.replaced), c.previous);
    EXPECT_EQ(ReadBytes(temporary), "new bytes");

    ASSERT_TRUE(file->Commit().ok());
    file.reset();
    EXPECT_EQ(ReadBytes(c.replaced), "new bytes");
    // symlink_status does not follow links, so this looks at the replaced name itself.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.replaced)));
    if (c.link) {
      EXPECT_TRUE(fs::is_symlink(c.link));
    }
    std::set<std::string> after = before;
    // Adds a name only where the target was new; for an old file the set stays as it was.
    after.insert(c.replaced);
    EXPECT_EQ(NamesUnder("."), after);
  }
}

TEST(ReplacementFileTest, AbandonedFileLeavesThePreviousOneAndNoTemporary) {
  TempWorkingDirectory directory;
  Put("old.txt", "old");
  {
    // There is no Commit in this block, so the destructor at its end has to discard the temporary.
    std::unique_ptr<ReplacementFile> file;
    ASSERT_TRUE(ReplacementFile::Create("old.txt", file).ok());
    ASSERT_TRUE(file->Write("half").ok());
  }
  EXPECT_EQ(ReadBytes("old.txt"), "old");
  EXPECT_EQ(NamesUnder("."), std::set<std::string>{"old.txt"});
}

TEST(ReplacementFileTest, FailedWriteLeavesThePreviousFileAndNoTemporary) {
  TempWorkingDirectory directory;
  Put("old.txt", "old");
  OsStatus status = OsStatus::Ok();
  {
    // The data is twice the limit: the first 4096 bytes fit and the write that starts there fails,
    // so the temporary already has content when the error comes. The block ends the limit before
    // the checks, whose own output could run into it.
    const FileSizeLimit limit(4096);
    status = WriteWholeFile("old.txt", std::string(8192, 'x'));
  }
  EXPECT_EQ(status.errorNumber(), EFBIG);
  EXPECT_EQ(ReadBytes("old.txt"), "old");
  EXPECT_EQ(NamesUnder("."), std::set<std::string>{"old.txt"});
}

TEST(ReplacementFileTest, FailedRenameLeavesWhatIsInTheWayAndNoTemporary) {
  TempWorkingDirectory directory;
  std::unique_ptr<ReplacementFile> file;
  // The name is still free here, so Create succeeds and only the rename in Commit meets the
  // obstacle.
  ASSERT_TRUE(ReplacementFile::Create("target", file).ok());
  ASSERT_TRUE(file->Write("new").ok());
  // A directory that is not empty takes the target's name before the commit.
  fs::create_directory("target");
  Put("target/kept", "kept");
  const OsStatus status = file->Commit();
  EXPECT_FALSE(status.ok());
  file.reset();
  EXPECT_EQ(ReadBytes("target/kept"), "kept");
  EXPECT_EQ(NamesUnder("."), (std::set<std::string>{"target", "target/kept"}));
}

TEST(ReplacementFileTest, DirectoryInTheWayFailsAtCreateAndNothingIsMade) {
  TempWorkingDirectory directory;
  fs::create_directory("out");
  fs::create_symlink("out", "link");
  // A trailing slash asks for a directory, so "missing/" gives EISDIR although nothing is there.
  // "missing/file" below gives ENOENT instead, because its parent directory does not exist.
  for (const char* path : {"out", "link", "out/", "missing/"}) {
    SCOPED_TRACE(path);
    std::unique_ptr<ReplacementFile> file;
    EXPECT_EQ(ReplacementFile::Create(path, file).errorNumber(), EISDIR);
    EXPECT_EQ(file, nullptr);
  }
  std::unique_ptr<ReplacementFile> file;
  EXPECT_EQ(ReplacementFile::Create("missing/file", file).errorNumber(), ENOENT);
  EXPECT_EQ(NamesUnder("."), (std::set<std::string>{"out", "link"}));
}

TEST(ReplacementFileTest, DeviceAndFifoAreWrittenInPlace) {
  TempWorkingDirectory directory;
  std::unique_ptr<ReplacementFile> device;
  ASSERT_TRUE(ReplacementFile::Create("/dev/null", device).ok());
  EXPECT_EQ(device->mode(), ReplacementMode::InPlace);
  EXPECT_EQ(device->writtenPath(), "/dev/null");
  EXPECT_TRUE(device->Write("bytes").ok());
  EXPECT_TRUE(device->Flush().ok());
  EXPECT_TRUE(device->Commit().ok());
  // Renaming a temporary over the device would have left a regular file under this name.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  ASSERT_EQ(::mkfifo("fifo", 0600), 0);
  fs::create_symlink("fifo", "link");
  std::string received;
  // Opening a FIFO blocks until its other end is opened too, so the reader needs its own thread,
  // started before Create.
  std::thread reader([&] { received = ReadBytes("fifo"); });
  std::unique_ptr<ReplacementFile> fifo;
  ASSERT_TRUE(ReplacementFile::Create("link", fifo).ok());  // waits for the reader
  EXPECT_EQ(fifo->mode(), ReplacementMode::InPlace);
  EXPECT_TRUE(fifo->Write("through the fifo").ok());
  EXPECT_TRUE(fifo->Flush().ok());
  // The reader sees the end of the data only when the last writing descriptor closes. The fifo
  // object is still alive at the join, so Commit must close it, or the join would never return.
  EXPECT_TRUE(fifo->Commit().ok());
  reader.join();
  EXPECT_EQ(received, "through the fifo");
  EXPECT_TRUE(fs::is_fifo("fifo"));
  EXPECT_EQ(NamesUnder("."), (std::set<std::string>{"fifo", "link"}));
}

TEST(ReplacementFileTest, NewFileHasTheModeOfANewFileLessTheUmask) {
  TempWorkingDirectory directory;
  struct Case {
    mode_t umask;
    mode_t expected;
  };
  // A new file asks for 0666 and the umask takes bits away: 0666 less 022 is 0644, less 077 is
  // 0600, less 002 is 0664.
  for (const Case c : {Case{.umask = 022, .expected = 0644}, Case{.umask = 077, .expected = 0600},
                       Case{.umask = 002, .expected = 0664}}) {
    SCOPED_TRACE(c.umask);
    Put("old.txt", "old");
    // 0640 equals none of the expected modes, so a mode carried over from the old file would fail
    // every case.
    ASSERT_EQ(::chmod("old.txt", 0640), 0);
    // The umask belongs to the whole process, so it is put back before the first assertion that
    // could leave the test.
    const mode_t previous = ::umask(c.umask);
    const OsStatus status = WriteWholeFile("old.txt", "new");
    ::umask(previous);
    ASSERT_TRUE(status.ok());
    struct stat written {};
    ASSERT_EQ(::stat("old.txt", &written), 0);
    EXPECT_EQ(written.st_mode & 0777, c.expected);
  }
}

TEST(ReplacementFileTest, LongestNameStillGetsATemporaryBesideIt) {
  TempWorkingDirectory directory;
  // The usual pattern adds 8 characters, two dots and six more, to a name already at the limit, so
  // the temporary's name must use a shortened form.
  const std::string name(NAME_MAX, 'n');
  Put(name, "old");
  std::unique_ptr<ReplacementFile> file;
  ASSERT_TRUE(ReplacementFile::Create(name, file).ok());
  EXPECT_LE(fs::path(file->writtenPath()).filename().string().size(),
            static_cast<std::size_t>(NAME_MAX));
  ASSERT_TRUE(file->Write("new").ok());
  ASSERT_TRUE(file->Commit().ok());
  EXPECT_EQ(ReadBytes(name), "new");
  EXPECT_EQ(NamesUnder("."), std::set<std::string>{name});
}

// A file being written when the program ends other than by returning.
void DieWithAFileHalfWritten(void (*end)()) {
  const RemovalOnSignals removal;
  std::unique_ptr<ReplacementFile> file;
  // _Exit runs neither destructors nor exit handlers, and no caller expects code 2, so a failed
  // preparation cannot pass for the ending under test.
  if (!ReplacementFile::Create("old.txt", file).ok() || !file->Write("half").ok())
    std::_Exit(2);
  // The file is still open here. Neither a fatal signal nor std::exit destroys local objects, so
  // its destructor does not run and the temporary has to be removed by other means.
  end();
  std::_Exit(3);  // not reached
}

TEST(ReplacementFileTest, TemporaryIsRemovedWhenTheProgramEndsUnderIt) {
  TempWorkingDirectory directory;
  Put("old.txt", "old");
  // EXPECT_EXIT runs its statement in a child process, so the signal ends only the child. The
  // directory is checked once, after all four endings.
  EXPECT_EXIT(DieWithAFileHalfWritten([] { std::raise(SIGTERM); }),
              testing::KilledBySignal(SIGTERM), "");
  EXPECT_EXIT(DieWithAFileHalfWritten([] { std::raise(SIGHUP); }), testing::KilledBySignal(SIGHUP),
              "");
  EXPECT_EXIT(DieWithAFileHalfWritten([] { std::exit(7); }), testing::ExitedWithCode(7), "");
  // A write beyond the file size limit, which raises SIGXFSZ.
  EXPECT_EXIT(DieWithAFileHalfWritten([] {
                rlimit none{};
                getrlimit(RLIMIT_FSIZE, &none);
                none.rlim_cur = 0;
                setrlimit(RLIMIT_FSIZE, &none);
                // The append goes to old.txt itself, and the flush forces the write at once. With
                // a limit of 0 the signal comes before a byte is added, so the file must still
                // read "old".
                std::ofstream("old.txt", std::ios::app) << "x" << std::flush;
              }),
              testing::KilledBySignal(SIGXFSZ), "");
  EXPECT_EQ(ReadBytes("old.txt"), "old");
  EXPECT_EQ(NamesUnder("."), std::set<std::string>{"old.txt"});
}

TEST(ReplacementFileTest, IgnoredSignalStaysIgnoredAndTheFileIsWritten) {
  TempWorkingDirectory directory;
  Put("old.txt", "old");
  // SIG_IGN is set before RemovalOnSignals is constructed, as nohup leaves SIGHUP ignored for the
  // program it starts. The raise falls between Create and Write: a handler installed over SIG_IGN
  // would end the child there, and it would not exit with 0.
  EXPECT_EXIT(
      {
        std::signal(SIGTERM, SIG_IGN);
        const RemovalOnSignals removal;
        std::unique_ptr<ReplacementFile> file;
        const bool created = ReplacementFile::Create("old.txt", file).ok();
        std::raise(SIGTERM);
        std::_Exit(created && file->Write("new").ok() && file->Commit().ok() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadBytes("old.txt"), "new");
  EXPECT_EQ(NamesUnder("."), std::set<std::string>{"old.txt"});
}

TEST(ReplacementFileTest, RemovePendingFilesRemovesTheTemporariesOfOpenFiles) {
  TempWorkingDirectory directory;
  Put("old.txt", "old");
  std::unique_ptr<ReplacementFile> first;
  std::unique_ptr<ReplacementFile> second;
  ASSERT_TRUE(ReplacementFile::Create("old.txt", first).ok());
  ASSERT_TRUE(ReplacementFile::Create("new.txt", second).ok());
  // These are old.txt and two temporaries; new.txt itself does not appear before a commit.
  EXPECT_EQ(NamesUnder(".").size(), 3u);
  RemovePendingFiles();  // as a fatal signal's handler does
  // Both files are still open at this point, so their destructors run later, when the temporaries
  // are already gone.
  EXPECT_EQ(NamesUnder("."), std::set<std::string>{"old.txt"});
}

}  // namespace
}  // namespace filtr
