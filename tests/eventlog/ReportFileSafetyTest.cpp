// Reports replace what is in the report folder the way every save does: in one step,
// keeping the old file's mode, never writing into something that is not a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sys/stat.h>

#include "EventTestSupport.h"
#include "eventlog/HtmlReport.h"
#include "eventlog/XlsxReport.h"

namespace {

using EventLogTest::TempFolder;

// Gives the sorted file names in a folder, used to show that no temporary file is left beside the
// report.
std::vector<std::string> Names(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Uses lstat, so a link reports its own mode, and keeps only the permission and special bits, e.g.
// 0100600 gives 0600.
mode_t ModeOf(const std::filesystem::path& path) {
  struct stat status {};
  ::lstat(path.c_str(), &status);
  return status.st_mode & 07777;
}

using Save = bool (*)(const std::filesystem::path&, std::string&);

bool SaveXlsx(const std::filesystem::path& target, std::string& error) {
  return EventLog::TXlsxReport::Write(target, {}, error);
}

bool SaveHtml(const std::filesystem::path& target, std::string& error) {
  return EventLog::THtmlReport::Write(target, EventLog::THtmlReport::Build({}, "stamp"), {}, error);
}

}  // namespace

TEST(ReportFileSafety, ReportsKeepTheModeAndRefuseSpecialFiles) {
  struct Case {
    const char* name;
    Save save;
  };
  // Both writers are held to the same rules: a file of mode 0600 is replaced with new content,
  // stays 0600, and is the only entry left in the folder.
  for (const Case c : {Case{"events.xlsx", &SaveXlsx}, Case{"events.htm", &SaveHtml}}) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const auto target = folder.Path() / c.name;
    std::ofstream(target) << "old";
    ::chmod(target.c_str(), 0600);
    std::string error;
    ASSERT_TRUE(c.save(target, error)) << error;
    // Being larger than the three bytes of "old" shows that the content was actually replaced.
    EXPECT_GT(std::filesystem::file_size(target), 3u);
    EXPECT_EQ(ModeOf(target), 0600u);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{c.name}) << "the temporary is gone";

    std::filesystem::remove(target);
    // A FIFO in place of the target must be refused with an error naming its kind, and it must
    // remain a FIFO with nothing added beside it. Opening a FIFO for writing would block until a
    // reader appears.
    ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
    EXPECT_FALSE(c.save(target, error));
    EXPECT_NE(error.find("is not a regular file (a FIFO)"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_fifo(target));
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{c.name});
  }
}
