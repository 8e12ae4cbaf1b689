// Saves that never lose the file they replace, and readers that never hang or
// allocate on what is not a regular file of a sane size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "common/AtomicFile.h"
#include "common/BoundedFileReader.h"

using kelmo::AtomicFile;
using kelmo::BoundedFileReader;
using kelmo::NewFileAccess;

namespace {
namespace fs = std::filesystem;

// Reads the whole file as bytes; a path that cannot be opened gives an empty string.
std::string Content(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The chmod after writing sets the exact mode, which the umask would otherwise narrow when the
// file is created.
void Put(const fs::path& path, const std::string& text, mode_t mode = 0644) {
  std::ofstream(path, std::ios::binary) << text;
  ::chmod(path.c_str(), mode);
}

// lstat looks at the path itself, not a link's target. Only the permission and special bits are
// kept, and a failed lstat leaves the zeroed status, giving 0.
mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  ::lstat(path.c_str(), &status);
  return status.st_mode & 07777;
}

// Sorted so that folder listings compare equal whatever order the directory returns the entries
// in.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A disk that fills up after `kRoom` bytes of the save.
constexpr std::size_t kRoom = 5;
// Bytes taken so far in the current save; ScopedWriteFunction resets it to 0 so each case starts
// with the full room.
std::size_t gWrittenSoFar = 0;
// With kRoom at 5 and the 11 bytes of "new content", the first call writes 5 bytes and any later
// call fails with ENOSPC, so the save stops part way.
ssize_t FullDiskWrite(int fd, const void* data, std::size_t size) {
  if (gWrittenSoFar >= kRoom) {
    errno = ENOSPC;
    return -1;
  }
  const std::size_t part = std::min(size, kRoom - gWrittenSoFar);
  const ssize_t written = ::write(fd, data, part);
  if (written > 0) gWrittenSoFar += static_cast<std::size_t>(written);
  return written;
}

// The kernel may take fewer bytes than offered; a save must go on with the rest.
ssize_t OneByteWrite(int fd, const void* data, std::size_t size) { return ::write(fd, data, size > 0 ? 1 : 0); }

// Fails every call with EIO before writing anything.
ssize_t FailingIoWrite(int, const void*, std::size_t) {
  errno = EIO;
  return -1;
}

// Installs a write function for its lifetime and puts back the function it replaced when it goes
// out of scope, so later cases and tests see the earlier one.
class ScopedWriteFunction {
 public:
  explicit ScopedWriteFunction(AtomicFile::WriteFunction function)
      : previous_(AtomicFile::ReplaceWriteFunction(function)) {
    gWrittenSoFar = 0;
  }
  ~ScopedWriteFunction() { AtomicFile::ReplaceWriteFunction(previous_); }

 private:
  AtomicFile::WriteFunction previous_;
};

class FileSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kelmo-filesafety-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A fixed umask of 022 makes a new shared file come out as 0644; the mask in force before is
    // restored in TearDown.
    oldMask = ::umask(022);
  }
  void TearDown() override {
    ::umask(oldMask);
    fs::remove_all(dir);
  }
  fs::path dir;
  mode_t oldMask = 0;
};

}  // namespace

// Each case prepares the folder, saves "new content" to "target" and states what the
// folder must hold afterwards.
TEST_F(FileSafety, AtomicSaveOverWhatIsThere) {
  // One save scenario: saved and errorHolds describe the result, and a null contentAt skips the
  // content and mode check.
  struct Case {
    const char* name;
    const char* target;
    std::function<void(const fs::path&)> prepare;
    AtomicFile::WriteFunction writer;
    bool saved;
    const char* errorHolds;
    // Checked afterwards: the file holding the content and its mode.
    const char* contentAt;
    const char* expectedContent;
    mode_t expectedMode;
  };
  const std::vector<Case> cases = {
      {"new configuration is private", "new.rcfg", [](const fs::path&) {}, nullptr, true, "", "new.rcfg",
       "new content", 0600},
      {"new text configuration is private", "new.TCFG", [](const fs::path&) {}, nullptr, true, "", "new.TCFG",
       "new content", 0600},
      {"new registration backup is private", "new.rrg", [](const fs::path&) {}, nullptr, true, "", "new.rrg",
       "new content", 0600},
      {"new report follows the umask", "report.htm", [](const fs::path&) {}, nullptr, true, "", "report.htm",
       "new content", 0644},
      {"private file stays private", "kept.htm", [](const fs::path& d) { Put(d / "kept.htm", "old", 0600); },
       nullptr, true, "", "kept.htm", "new content", 0600},
      {"group-readable configuration keeps its mode", "kept.rcfg",
       [](const fs::path& d) { Put(d / "kept.rcfg", "old", 0640); }, nullptr, true, "", "kept.rcfg",
       "new content", 0640},
      {"symlink writes the file it names", "link.rcfg",
       [](const fs::path& d) {
         // The link's target is relative, so it is resolved from the link's own folder.
         Put(d / "real.rcfg", "old", 0600);
         fs::create_symlink("real.rcfg", d / "link.rcfg");
       },
       nullptr, true, "", "real.rcfg", "new content", 0600},
      {"chain of symlinks into a subfolder", "link.rcfg",
       [](const fs::path& d) {
         fs::create_directories(d / "sub");
         Put(d / "sub" / "real.rcfg", "old", 0640);
         // link.rcfg leads to sub/middle, which leads by absolute path to sub/real.rcfg. The save
         // must follow both links and keep real.rcfg's mode of 0640.
         fs::create_symlink("sub/middle", d / "link.rcfg");
         fs::create_symlink(d / "sub" / "real.rcfg", d / "sub" / "middle");
       },
       nullptr, true, "", "sub/real.rcfg", "new content", 0640},
      {"dangling symlink creates the file it names", "link.rcfg",
       [](const fs::path& d) { fs::create_symlink("created.rcfg", d / "link.rcfg"); }, nullptr, true, "",
       "created.rcfg", "new content", 0600},
      {"full disk keeps the old file", "kept.rcfg", [](const fs::path& d) { Put(d / "kept.rcfg", "old file", 0600); },
       &FullDiskWrite, false, "No space left on device", "kept.rcfg", "old file", 0600},
      {"i/o error keeps the old file", "kept.htm", [](const fs::path& d) { Put(d / "kept.htm", "old file", 0644); },
       &FailingIoWrite, false, "Input/output error", "kept.htm", "old file", 0644},
      {"short writes still save everything", "short.bin", [](const fs::path&) {}, &OneByteWrite, true, "",
       "short.bin", "new content", 0644},
      {"FIFO is refused, not replaced", "fifo.rcfg", [](const fs::path& d) { ::mkfifo((d / "fifo.rcfg").c_str(), 0600); },
       nullptr, false, "is not a regular file (a FIFO)", nullptr, nullptr, 0},
      {"directory is refused", "folder.rcfg", [](const fs::path& d) { fs::create_directory(d / "folder.rcfg"); },
       nullptr, false, "is a directory", nullptr, nullptr, 0},
      {"symlink to a device node is refused", "null.rcfg",
       [](const fs::path& d) { fs::create_symlink("/dev/null", d / "null.rcfg"); }, nullptr, false,
       "\"/dev/null\" is not a regular file (a character device)", nullptr, nullptr, 0},
      {"symlink loop names its cause", "loop.rcfg",
       [](const fs::path& d) {
         // The two links name each other, so resolving either one never ends.
         fs::create_symlink("other.rcfg", d / "loop.rcfg");
         fs::create_symlink("loop.rcfg", d / "other.rcfg");
       },
       nullptr, false, "Too many levels of symbolic links", nullptr, nullptr, 0},
      {"missing folder names its cause", "missing/x.rcfg", [](const fs::path&) {}, nullptr, false,
       "No such file or directory", nullptr, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty folder and then runs its own prepare step.
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.prepare(dir);
    const auto before = Names(dir);
    std::string error;
    bool saved = false;
    {
      // The writer is swapped only around this Write call; a null writer is passed through exactly
      // as the case gives it.
      const ScopedWriteFunction writer(c.writer);
      saved = AtomicFile::Write(dir / c.target, std::string_view("new content"), &error);
    }
    EXPECT_EQ(saved, c.saved) << error;
    // An empty errorHolds passes any error text, since searching for an empty string returns 0.
    EXPECT_NE(error.find(c.errorHolds), std::string::npos) << error;
    if (!c.saved) {
      // The name list also catches any temporary left behind by the failed save.
      EXPECT_EQ(Names(dir), before) << "a failed save leaves the folder as it was";
    }
    if (c.contentAt) {
      EXPECT_EQ(Content(dir / c.contentAt), c.expectedContent);
      // std::oct prints the actual mode in octal, the way the expected modes are written.
      EXPECT_EQ(ModeOf(dir / c.contentAt), c.expectedMode) << std::oct << ModeOf(dir / c.contentAt);
    }
  }
}

TEST_F(FileSafety, SaveThroughALinkKeepsTheLink) {
  Put(dir / "real.rcfg", "old", 0600);
  fs::create_symlink("real.rcfg", dir / "link.rcfg");
  ASSERT_TRUE(AtomicFile::Write(dir / "link.rcfg", std::string_view("new")));
  // Saving through the link changes the file it names, the link stays a link, and no temporary
  // remains beside them.
  EXPECT_TRUE(fs::is_symlink(dir / "link.rcfg"));
  EXPECT_EQ(Content(dir / "real.rcfg"), "new");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"link.rcfg", "real.rcfg"}));
}

// Root saving a file that belongs to someone else gives it back to its owner. Only
// root can own a file for another user, so elsewhere the case cannot be set up.
TEST_F(FileSafety, SaveByRootKeepsTheOwnerAndGroup) {
  // Without root, chown to another user fails, so the case is skipped instead.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can prepare a file owned by another user";
  const auto target = dir / "theirs.rcfg";
  Put(target, "old", 0640);
  // The owner and group here are ids other than root's.
  ASSERT_EQ(::chown(target.c_str(), 12345, 23456), 0) << std::strerror(errno);
  ASSERT_TRUE(AtomicFile::Write(target, std::string_view("new")));
  struct stat status {};
  ASSERT_EQ(::stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 12345u);
  EXPECT_EQ(status.st_gid, 23456u);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST_F(FileSafety, SaveByLibraryWritingTheFileByName) {
  const auto target = dir / "report.xlsx";
  Put(target, "old report", 0600);
  std::string error;
  // The callback writes part of the temporary and then fails. WriteThrough must pass its cause on
  // as the error, keep the old report and leave only the target in the folder.
  const auto failing = [](const fs::path& temporary, std::string& cause) {
    std::ofstream(temporary) << "half";
    cause = "the library gave up";
    return false;
  };
  EXPECT_FALSE(AtomicFile::WriteThrough(target, failing, &error, NewFileAccess::Shared));
  EXPECT_EQ(error, "the library gave up");
  EXPECT_EQ(Content(target), "old report");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"report.xlsx"});

  // A library that replaces the file it was given still ends up in the target.
  const auto replacing = [&](const fs::path& temporary, std::string&) {
    EXPECT_EQ(temporary.parent_path(), dir) << "the temporary sits beside the target";
    fs::remove(temporary);
    std::ofstream(temporary) << "new report";
    return true;
  };
  ASSERT_TRUE(AtomicFile::WriteThrough(target, replacing, &error, NewFileAccess::Shared)) << error;
  EXPECT_EQ(Content(target), "new report");
  // The old report's mode of 0600 survives even though the callback recreated the temporary.
  EXPECT_EQ(ModeOf(target), 0600u);
  EXPECT_EQ(Names(dir), std::vector<std::string>{"report.xlsx"});
}

namespace {
// Runs the read where a hang shows as a failure instead of a stuck test: when it does
// not return in time, a writer is opened on the FIFO, which releases it.
std::optional<std::vector<std::uint8_t>> ReadWithoutHanging(const fs::path& path, std::uintmax_t limit,
                                                            std::string& error, bool& hung) {
  // The read runs on its own thread, so a read stuck on a FIFO can be waited on with a timeout.
  auto reading = std::async(std::launch::async, [&] { return BoundedFileReader::Read(path, limit, &error); });
  hung = reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
  if (hung) {
    // Opening the FIFO for writing without blocking lets a reader blocked in open continue; a
    // failed open is ignored.
    const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
  }
  // get waits for the read to finish, which the opened writer allows even after a hang.
  return reading.get();
}
}  // namespace

TEST_F(FileSafety, BoundedReadRefusesWhatIsNotASaneRegularFile) {
  ::mkfifo((dir / "fifo").c_str(), 0600);
  // 100 and 101 bytes sit on either side of the limit of 100 used below.
  Put(dir / "exact", std::string(100, 'x'));
  Put(dir / "over", std::string(101, 'x'));
  {
    const int fd = ::open((dir / "sparse").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_EQ(::ftruncate(fd, 10ll << 30), 0) << std::strerror(errno);  // 10 GiB without using the disk
    ::close(fd);
  }
  // A link to itself, which can never be resolved.
  fs::create_symlink("loop", dir / "loop");
  struct Case {
    fs::path path;
    bool read;
    const char* errorHolds;
  };
  // A file of 100 bytes at a limit of 100 is read, so the limit is inclusive. The sparse file
  // reports its size, 10 << 30 = 10737418240 bytes, and is refused without being read.
  const Case cases[] = {
      {dir / "exact", true, ""},
      {dir / "over", false, "is too large (101 bytes, at most 100 expected)"},
      {dir / "sparse", false, "is too large (10737418240 bytes"},
      {dir / "fifo", false, "is not a regular file (a FIFO)"},
      {"/dev/zero", false, "\"/dev/zero\" is not a regular file (a character device)"},
      {dir, false, "is a directory"},
      {dir / "missing", false, "No such file or directory"},
      {dir / "loop", false, "Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    std::string error;
    bool hung = false;
    const auto bytes = ReadWithoutHanging(c.path, 100, error, hung);
    EXPECT_FALSE(hung) << "the read blocked";
    EXPECT_EQ(bytes.has_value(), c.read) << error;
    EXPECT_NE(error.find(c.errorHolds), std::string::npos) << error;
    if (!c.read) {
      // Every refusal must name the path it was given in its message.
      EXPECT_NE(error.find(c.path.string()), std::string::npos) << "names the path: " << error;
    }
  }
}

TEST_F(FileSafety, BoundedHeadReadStopsAtItsLimitWhateverTheSize) {
  const int fd = ::open((dir / "sparse").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_EQ(::ftruncate(fd, 10ll << 30), 0) << std::strerror(errno);
  ::close(fd);
  Put(dir / "short", "abc");
  // The sparse file is 10 GiB, yet ReadHead returns exactly its limit of 4096 bytes.
  const auto head = BoundedFileReader::ReadHead(dir / "sparse", 4096);
  ASSERT_TRUE(head);
  EXPECT_EQ(head->size(), 4096u);
  // A file shorter than the limit comes back whole.
  const auto whole = BoundedFileReader::ReadHead(dir / "short", 4096);
  ASSERT_TRUE(whole);
  EXPECT_EQ(std::string(whole->begin(), whole->end()), "abc");
  std::string error;
  // ReadHead refuses a device just as Read does, even though it would only take the head.
  EXPECT_FALSE(BoundedFileReader::ReadHead("/dev/zero", 4096, &error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

// Root reads every file whatever its mode: as root the read runs in a child that
// has become an ordinary user first.
TEST_F(FileSafety, BoundedReadNamesAPermissionProblem) {
  // Mode 0000 denies reading to any ordinary user.
  Put(dir / "locked", "secret", 0000);
  const auto readAsUser = [&] {
    std::string error;
    const bool refused = !BoundedFileReader::Read(dir / "locked", 100, &error);
    return refused && error.find("Permission denied") != std::string::npos;
  };
  if (::geteuid() != 0) {
    EXPECT_TRUE(readAsUser());
    return;
  }
  // As root, the check runs in a forked child that gives up root first.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // setgid comes before setuid because, after setuid, the process would no longer have the right
    // to change its group.
    const bool becameUser = ::setgid(65534) == 0 && ::setuid(65534) == 0;
    ::_exit(becameUser ? (readAsUser() ? 0 : 1) : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not refused with its cause, 2: could not become another user";
}
