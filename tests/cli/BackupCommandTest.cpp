// kelmo backup end to end against kelmo-sim processes: a backup taken from a panel brings
// its registrations back after they were changed, also into a panel of the wider layout.
#include "CliProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

using namespace CliProcess;

namespace {

// An unreadable or missing file gives an empty vector.
std::vector<uint8_t> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct TRegion {
    int Start;
    int Size;
};
// Start and size of four regions in the narrow layout; the wide layout keeps the same sizes at
// other starts, e.g. the first moves from 404 to 716. Tests pair the two arrays by index.
constexpr std::array<TRegion, 4> kNarrowRegions = {{{404, 200}, {622, 7}, {689, 588}, {1309, 192}}};
constexpr std::array<TRegion, 4> kWideRegions = {{{716, 200}, {934, 7}, {1021, 588}, {1705, 192}}};

// Byte i is i*13 + seed modulo 256; size 3 with seed 405 gives 149, 162, 175. Adding a region's
// start to the seed makes each region's bytes differ.
std::vector<uint8_t> Pattern(int size, unsigned seed)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 13 + seed);
    return bytes;
}

class KelmoBackup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps concurrent runs of the test binary apart; remove_all clears what an
        // earlier run left.
        dir = fs::temp_directory_path() / ("kelmo-cli-backup-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Each region gets Pattern(size, seed + start). ASSERT inside this helper returns only from
    // the helper, so the calling test goes on after a failure.
    void WriteRegions(const std::string& port, const std::array<TRegion, 4>& regions, unsigned seed)
    {
        for (const TRegion& region : regions) {
            WriteFile(dir / "in.bin", Pattern(region.Size, seed + static_cast<unsigned>(region.Start)));
            const TRun run = Kelmo("memory write --start " + std::to_string(region.Start) + " -i " +
                                   (dir / "in.bin").string() + port);
            ASSERT_EQ(run.Status, 0) << run.Err;
        }
    }
    // EXPECT, since ASSERT cannot be used in a function returning a value; after a failed read the
    // result is whatever out.bin holds.
    std::vector<uint8_t> ReadRegion(const std::string& port, const TRegion& region)
    {
        const TRun run = Kelmo("memory read --start " + std::to_string(region.Start) + " --size " +
                               std::to_string(region.Size) + " -o " + (dir / "out.bin").string() + port);
        EXPECT_EQ(run.Status, 0) << run.Err;
        return ReadFile(dir / "out.bin");
    }

    fs::path dir;
};

// The backup is taken from the narrow device, then both devices are overwritten with other seeds;
// each restore must bring back the seed 1 bytes, in the wide device at its own region starts.
TEST_F(KelmoBackup, RestoreBringsBackWhatTheBackupHeldAcrossLayouts)
{
    TSimProcess narrow("QVM-M-e", dir / "narrow.sock");
    TSimProcess wide("QVM-M-e-9", dir / "wide.sock");
    ASSERT_TRUE(narrow.Running() && wide.Running());
    const std::string narrowPort = " --port unix:" + (dir / "narrow.sock").string();
    const std::string widePort = " --port unix:" + (dir / "wide.sock").string();
    WriteRegions(narrowPort, kNarrowRegions, 1);

    TRun run = Kelmo("backup create --object 7 -o " + (dir / "site.rrg").string() + narrowPort);
    ASSERT_EQ(run.Status, 0) << run.Err;
    WriteRegions(narrowPort, kNarrowRegions, 99); // the registrations change after the backup
    // The wide device's regions also differ from the backup beforehand, so the checks can pass
    // only through the restore.
    WriteRegions(widePort, kWideRegions, 55);

    run = Kelmo("backup restore " + (dir / "site.rrg").string() + narrowPort);
    ASSERT_EQ(run.Status, 0) << run.Err;
    run = Kelmo("backup restore " + (dir / "site.rrg").string() + widePort);
    ASSERT_EQ(run.Status, 0) << run.Err;
    for (size_t r = 0; r < kNarrowRegions.size(); ++r) {
        const auto expected = Pattern(kNarrowRegions[r].Size, 1 + static_cast<unsigned>(kNarrowRegions[r].Start));
        EXPECT_EQ(ReadRegion(narrowPort, kNarrowRegions[r]), expected) << "16-partition region " << r + 1;
        EXPECT_EQ(ReadRegion(widePort, kWideRegions[r]), expected) << "48-partition region " << r + 1;
    }
}

// The simulated panels keep their radio network in the registration regions: a network
// cleared after the backup is the same network again once the backup is restored, also in
// a panel of the wider layout.
TEST_F(KelmoBackup, RestoredRegistrationsBringTheRadioNetworkBack)
{
    // The narrow device's starting memory must show a registered receiver; zeroing every region
    // must remove it, and the restore must reproduce the narrow device's exact radio table output
    // on both devices.
    TSimProcess narrow("QVM-D-e", dir / "narrow.sock");
    TSimProcess wide("QVM-D-e-13", dir / "wide.sock");
    ASSERT_TRUE(narrow.Running() && wide.Running());
    const std::string narrowPort = " --port unix:" + (dir / "narrow.sock").string();
    const std::string widePort = " --port unix:" + (dir / "wide.sock").string();
    const TRun network = Kelmo("radio tables" + narrowPort);
    ASSERT_EQ(network.Status, 0) << network.Err;
    ASSERT_NE(network.Out.find("receiver 1: registered"), std::string::npos) << network.Out;
    ASSERT_EQ(Kelmo("backup create -o " + (dir / "net.rrg").string() + narrowPort).Status, 0);

    // The same steps run for each device with its own region starts.
    for (const auto& [port, regions] : {std::pair{narrowPort, kNarrowRegions}, std::pair{widePort, kWideRegions}}) {
        for (const TRegion& region : regions) {
            WriteFile(dir / "zero.bin", std::vector<uint8_t>(static_cast<size_t>(region.Size), 0));
            ASSERT_EQ(Kelmo("memory write --start " + std::to_string(region.Start) + " -i " +
                            (dir / "zero.bin").string() + port)
                          .Status,
                      0);
        }
        const TRun cleared = Kelmo("radio tables" + port);
        EXPECT_EQ(cleared.Out.find("receiver 1: registered"), std::string::npos) << cleared.Out;
        const TRun restored = Kelmo("backup restore " + (dir / "net.rrg").string() + port);
        ASSERT_EQ(restored.Status, 0) << restored.Err;
        EXPECT_EQ(Kelmo("radio tables" + port).Out, network.Out) << port;
    }
}

// Each case fills 1792 bytes from 0, backs up as object 4, overwrites with seed 77, restores and
// reads back seed 5. The file name must start with the mode and address given.
TEST_F(KelmoBackup, ReceiverAndModuleBackupsCarryTheirAddressAndRoundTrip)
{
    TSimProcess receiver("QVM-RPU-NEW", dir / "rpu.sock");
    TSimProcess panel("QVM-D-e", dir / "panel.sock");
    ASSERT_TRUE(receiver.Running() && panel.Running());
    struct TCase {
        std::string Port;
        std::string Options;
        std::string NameStart;
        std::string Link;
    };
    const TCase cases[] = {
        {" --port unix:" + (dir / "rpu.sock").string(), " --mode rtr --address 150", "QVM_RTR_150_", ""},
        {" --port unix:" + (dir / "rpu.sock").string(), " --mode rpu --address 3", "QVM_RPU_3_", ""},
        {" --port unix:" + (dir / "panel.sock").string(), " --mode rpp --address 2", "QVM_RPP_2_", " --link short"},
    };
    for (const TCase& c : cases) {
        // A fresh out folder per case, so exactly one file is found.
        fs::remove_all(dir / "out");
        fs::create_directories(dir / "out");
        WriteFile(dir / "in.bin", Pattern(1792, 5));
        TRun run = Kelmo("memory write --start 0 -i " + (dir / "in.bin").string() + c.Port + c.Link);
        ASSERT_EQ(run.Status, 0) << run.Err;
        run = Kelmo("backup create --object 4 -o " + (dir / "out").string() + c.Options + c.Port);
        ASSERT_EQ(run.Status, 0) << c.Options << ": " << run.Err;
        std::vector<fs::path> files(fs::directory_iterator(dir / "out"), fs::directory_iterator());
        ASSERT_EQ(files.size(), 1u);
        const std::string name = files[0].filename().string();
        EXPECT_EQ(name.rfind(c.NameStart, 0), 0u) << name;
        // The configuration code is the last byte of the registration block.
        EXPECT_NE(name.find("_object_4_conf_" + std::to_string(Pattern(1792, 5).back()) + ".rrg"), std::string::npos)
            << name;
        const TRun shown = Kelmo("backup show " + files[0].string());
        EXPECT_NE(shown.Out.find("sections: 1\n  start 0, 1792 bytes"), std::string::npos) << shown.Out;

        WriteFile(dir / "in.bin", Pattern(1792, 77));
        ASSERT_EQ(Kelmo("memory write --start 0 -i " + (dir / "in.bin").string() + c.Port + c.Link).Status, 0);
        // Keeps only the text before " --address": " --mode rtr --address 150" becomes " --mode
        // rtr", so the restore is given no address of its own.
        run = Kelmo("backup restore " + files[0].string() + c.Options.substr(0, c.Options.find(" --address")) + c.Port);
        ASSERT_EQ(run.Status, 0) << c.Options << ": " << run.Err;
        run = Kelmo("memory read --start 0 --size 1792 -o " + (dir / "back.bin").string() + c.Port + c.Link);
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(ReadFile(dir / "back.bin"), Pattern(1792, 5)) << c.Options;
    }
}

TEST_F(KelmoBackup, AnExistingBackupIsReplacedOnlyWithForce)
{
    // Without --force the existing file must keep its three bytes; with it the backup replaces
    // them. The expected size includes the four narrow region sizes 200, 7, 588 and 192.
    const fs::path file = dir / "kept.rrg";
    WriteFile(file, {'o', 'l', 'd'});
    TRun run = Kelmo("backup create -o " + file.string() + " --port sim:QVM-M-e");
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("exists already; --force replaces it"), std::string::npos) << run.Err;
    EXPECT_EQ(ReadFile(file), (std::vector<uint8_t>{'o', 'l', 'd'}));
    run = Kelmo("backup create --force -o " + file.string() + " --port sim:QVM-M-e");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadFile(file).size(), 11u + 4 * 8 + 200 + 7 + 588 + 192);
}

TEST_F(KelmoBackup, RefusalsNameTheirCause)
{
    // Used by the case that restores it into a panel and expects the refusal "keeps no
    // registrations in".
    WriteFile(dir / "rpu.rrg", {'R', 'R', 'G', 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 1, 2, 3, 4});
    struct TCase {
        std::string Args;
        int Status;
        const char* Cause;
    };
    // Command-line errors must exit 2 and refusals from the device or a file exit 1; each message
    // must contain its cause.
    const TCase cases[] = {
        {"backup create --mode tv --port sim:QVM-M-e", 2, "--mode is panel, rpu, rtr or rpp"},
        {"backup create --object x1 --port sim:QVM-M-e", 2, "--object takes a number"},
        {"backup create --mode rpu --address 5 --port sim:QVM-RPU", 2, "1 to 4"},
        {"backup create --mode rtr --port sim:QVM-RPU", 2, "1 to 196"},
        {"backup create --address 1 --port sim:QVM-M-e", 2, "a panel has no address"},
        {"backup restore --port sim:QVM-M-e", 2, "needs a FILE"},
        {"backup create -o " + (dir / "x.rrg").string() + " --port sim:QVM-RPU", 1, "not a panel"},
        {"backup create -o " + (dir / "x.rrg").string() + " --port sim:QV-D-e", 1, "keeps no registrations"},
        {"backup restore " + (dir / "rpu.rrg").string() + " --port sim:QVM-M-e", 1, "keeps no registrations in"},
        {"backup restore " + (dir / "none.rrg").string() + " --port sim:QVM-M-e", 1, "No such file"},
        {"backup show " + (dir / "none.rrg").string(), 1, "No such file"},
    };
    for (const TCase& c : cases) {
        const TRun run = Kelmo(c.Args);
        EXPECT_EQ(run.Status, c.Status) << c.Args;
        EXPECT_NE(run.Err.find(c.Cause), std::string::npos) << c.Args << ": " << run.Err;
    }
    // The two refused creates that named x.rrg left no file behind.
    EXPECT_FALSE(fs::exists(dir / "x.rrg"));
}

// Before a panel's firmware is replaced its settings and registrations are kept; where
// they cannot be kept, nothing is written.
TEST_F(KelmoBackup, FirmwareWriteKeepsThePanelsStateFirst)
{
    // The simulator itself writes the sample firmware files into base.
    ASSERT_EQ(std::system((std::string(KELMO_BIN_DIR) + "/kelmo-sim --make-firmware " + (dir / "base").string() +
                           " >/dev/null")
                              .c_str()),
              0);
    TSimProcess sim("QVM-M-e", dir / "panel.sock");
    ASSERT_TRUE(sim.Running());
    const std::string port = " --port unix:" + (dir / "panel.sock").string();
    WriteRegions(port, kNarrowRegions, 21);
    const std::string file = (dir / "base" / "305_e_1_9_5.tsk").string();

    // blocked is a regular file, so it cannot serve as the backup folder; the write must be
    // refused, and identify must still show the old version.
    WriteFile(dir / "blocked", {'x'});
    TRun run = Kelmo("firmware write " + file + " --yes --backup-dir " + (dir / "blocked").string() + port);
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("firmware write refused: the panel's settings were not saved"), std::string::npos)
        << run.Err;
    EXPECT_NE(Kelmo("identify" + port).Out.find("ev1.7.5"), std::string::npos) << "nothing was written";

    run = Kelmo("firmware write " + file + " --yes --backup-dir " + (dir / "keep").string() + port);
    ASSERT_EQ(run.Status, 0) << run.Err;
    std::vector<fs::path> kept(fs::directory_iterator(dir / "keep"), fs::directory_iterator());
    // Sorted, the .rcfg file comes before the .rrg; both must share one stem.
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].extension(), ".rcfg");
    EXPECT_EQ(kept[1].extension(), ".rrg");
    EXPECT_EQ(kept[0].stem(), kept[1].stem());
    EXPECT_EQ(kept[0].filename().string().rfind("QVM_M_e_", 0), 0u) << kept[0];
    EXPECT_NE(run.Out.find("saved before the update: " + kept[1].string()), std::string::npos) << run.Out;
    const std::vector<uint8_t> backup = ReadFile(kept[1]);
    ASSERT_EQ(backup.size(), 11u + 4 * 8 + 200 + 7 + 588 + 192);
    // The 200 bytes read from offset 19 must equal what WriteRegions put at start 404 with seed
    // 21.
    const std::vector<uint8_t> region1(backup.begin() + 19, backup.begin() + 219);
    EXPECT_EQ(region1, Pattern(200, 21 + 404));
    EXPECT_NE(Kelmo("identify" + port).Out.find("ev1.9.5"), std::string::npos);
}

} // namespace
