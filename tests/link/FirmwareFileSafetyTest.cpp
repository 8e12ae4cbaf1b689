// Firmware folders are listed file by file and firmware files opened by the user: a
// FIFO, device node, folder or huge file among them is passed over or refused, never
// waited on or read whole.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

#include "link/FirmwareFile.h"
#include "link/FirmwareImage.h"

namespace {
namespace fs = std::filesystem;

struct TOutcome {
    TFirmwareFile::TKind HeadKind = TFirmwareFile::TKind::Extended;
    std::string LoadError;
    bool Loaded = false;
};

// Both ways in, where a blocked open shows as a failure: after the deadline a writer
// opened on the FIFO releases the reader so the test can end.
TOutcome ListAndLoad(const fs::path& path, bool& hung)
{
    auto work = std::async(std::launch::async, [&] {
        TOutcome outcome;
        outcome.HeadKind = TFirmwareFile::ReadHead(path).Kind;
        outcome.Loaded = TFirmwareImage::Load(path, outcome.LoadError).has_value();
        return outcome;
    });
    hung = work.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
    for (int i = 0; hung && i < 2; ++i) {
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    return work.get();
}
} // namespace

TEST(FirmwareFileSafety, SpecialAndHugeFilesArePassedOverWithTheirCause)
{
    const fs::path dir = fs::temp_directory_path() / ("kelmo-fw-files-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder.tsk");
    ASSERT_EQ(::mkfifo((dir / "fifo.tsk").c_str(), 0600), 0);
    const int fd = ::open((dir / "huge.tsk").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_EQ(::ftruncate(fd, 10ll << 30), 0);
    ::close(fd);
    struct Case {
        fs::path path;
        bool headReadable;
        const char* errorHolds;
    };
    const Case cases[] = {
        {dir / "fifo.tsk", false, "is not a regular file (a FIFO)"},
        {"/dev/zero", false, "is not a regular file (a character device)"},
        {dir / "folder.tsk", false, "is a directory"},
        {dir / "missing.tsk", false, "No such file or directory"},
        {dir / "huge.tsk", true, "is too large (10737418240 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        bool hung = false;
        const TOutcome outcome = ListAndLoad(c.path, hung);
        EXPECT_FALSE(hung) << "blocked on the file";
        EXPECT_EQ(outcome.HeadKind != TFirmwareFile::TKind::Unreadable, c.headReadable);
        EXPECT_FALSE(outcome.Loaded);
        EXPECT_NE(outcome.LoadError.find(c.errorHolds), std::string::npos) << outcome.LoadError;
    }
    fs::remove_all(dir);
}
