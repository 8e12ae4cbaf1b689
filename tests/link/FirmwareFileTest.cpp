/*
 * Runs TFirmwareFile against small files written into a fresh temporary folder for each test:
 * extended heads, classic heads starting 0x55 0x55, and RIFF banks. The tests check which
 * connected device each file fits, what descriptor and version text a file yields, and folder
 * listing by a pattern that ignores case. Write and Extended build the files, and Panel builds the
 * device each file is compared with.
 */
#include <gtest/gtest.h>

#include "link/FirmwareFile.h"

#include <fstream>

namespace {

class FirmwareFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The seed and the test name together give each test its own folder, so no two tests share
        // or remove each other's files.
        folder_ = std::filesystem::temp_directory_path() / ("kelmo-fw-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path Write(const std::string& name, std::vector<uint8_t> bytes)
    {
        const auto path = folder_ / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }
    // An extended image for device `code` version major.minor.build.
    std::filesystem::path Extended(const std::string& name, uint16_t code, uint8_t major, uint8_t minor = 0)
    {
        // Layout: the device code, low byte first, then 'D', 'e', major, minor, build 3 and four
        // payload bytes. That build 3 is what the "ev3.13.3" text below reports.
        return Write(name, {uint8_t(code & 0xFF), uint8_t(code >> 8), 'D', 'e', major, minor, 3, 0, 1, 2, 3, 4});
    }
    std::filesystem::path folder_;
};

TFirmwareFile::TConnectedDevice Panel(uint8_t major, bool extended = true)
{
    TFirmwareFile::TConnectedDevice d;
    // Code 305 with minor 9 and build 4; only the second field tells an extended panel from a
    // classic one.
    d.Descriptor = {305, uint16_t(extended ? 0x4465 : 0x4464), major, 9, 4};
    d.Extended = extended;
    return d;
}

} // namespace

TEST_F(FirmwareFiles, CompatibilityFollowsKindCodeAndMajor)
{
    const auto e1 = Extended("305_e_1.tsk", 305, 1);
    const auto e3 = Extended("305_e_3.tsk", 305, 3);
    const auto e7 = Extended("305_e_7.tsk", 305, 7);
    const auto other = Extended("307_e.tsk", 307, 1);
    const auto receiver = Extended("qvm-rpu.tsk", 18, 10, 4);
    const auto classic31 = Write("305_d_3.tsk", {0x55, 0x55, 31, 35, 0, 0, 0});
    const auto bank = Write("370_1_2.bin", {'R', 'I', 'F', 'F', 0, 0, 0, 0});
    struct Case {
        TFirmwareFile::TConnectedDevice device;
        std::filesystem::path file;
        bool fits;
    };
    // A module link with SubMode 1 is the one device in these cases that the bank file fits.
    TFirmwareFile::TConnectedDevice module = Panel(1);
    module.ModuleLink = true;
    module.SubMode = 1;
    // In these cases extended files fit only extended panels, and there by major: file 1 fits
    // major 1 and file 7 fits major 3, but file 3 does not fit major 1 and file 1 does not fit
    // major 5. classic31 fits only the classic major-3 panel, and a missing file fits nothing.
    const Case cases[] = {
        {Panel(1), e1, true},       {Panel(1), e3, false},        {Panel(3), e7, true},
        {Panel(5), e1, false},      {Panel(1), other, true},      // another panel code on an extended panel
        {Panel(1, false), e1, false}, {Panel(1), receiver, false}, {Panel(3, false), classic31, true},
        {Panel(1, false), classic31, false}, {Panel(3), classic31, false}, {Panel(1), bank, false},
        {module, bank, true},       {Panel(1), folder_ / "missing.tsk", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TFirmwareFile::IsCompatible(c.device, c.file), c.fits)
            << c.file.filename() << " on major " << int(c.device.Descriptor.Major) << (c.device.Extended ? " e" : " d");
}

TEST_F(FirmwareFiles, DescriptorAndVersionTextPerKind)
{
    const auto classic = Write("mro.tsk", {0x55, 0x55, 18, 12});
    const auto panel = Write("305_d.tsk", {0x55, 0x55, 241, 35});
    const auto extended = Extended("305_e.tsk", 305, 3, 13);
    const auto bank = Write("370_word_1_2.bin", {'R', 'I', 'F', 'F'});
    // Classic version bytes split into tens and units: kind 18 with 12 reads as 1.2, and kind 241
    // with 35 reads as code 305, version 3.5.
    EXPECT_EQ(TFirmwareFile::DescriptorOf(TFirmwareFile::FileDescriptor(classic)),
              (TDeviceDescriptor{18, 0x6400, 1, 2, 0}));
    EXPECT_EQ(TFirmwareFile::DescriptorOf(TFirmwareFile::FileDescriptor(panel)),
              (TDeviceDescriptor{305, 0x6444, 3, 5, 0}));
    // A missing file gives an all-zero nine-byte descriptor rather than failing.
    EXPECT_EQ(TFirmwareFile::FileDescriptor(folder_ / "none.tsk"), (std::array<uint8_t, 9>{}));
    EXPECT_EQ(TFirmwareFile::VersionText(classic), "dv1.2");
    EXPECT_EQ(TFirmwareFile::VersionText(extended), "ev3.13.3");
    // The bank file holds no version bytes, so its 1.2 comes from the numbers in its name.
    EXPECT_EQ(TFirmwareFile::VersionText(bank), "1.2");
    // The extended file is 3.13.3. It counts as another version for a major-1 panel, but not for
    // the major-3 panel, even though that panel's minor 9 and build 4 differ.
    EXPECT_TRUE(TFirmwareFile::IsOtherVersion(Panel(1), extended));
    EXPECT_FALSE(TFirmwareFile::IsOtherVersion(Panel(3), extended));
}

TEST_F(FirmwareFiles, ListingMatchesPatternsWithoutRegardToCase)
{
    // 305*.tsk must leave out 306.bin and the folder 305_folder.tsk. The upper-case
    // QVM-RPU_10_4.TSK must still match the lower-case pattern.
    Extended("305_e_1_9_4.tsk", 305, 1);
    Extended("QVM-RPU_10_4.TSK", 18, 10);
    Extended("x_MRO_1.tsk", 18, 1);
    Extended("306.bin", 306, 1);
    std::filesystem::create_directories(folder_ / "305_folder.tsk");
    EXPECT_EQ(TFirmwareFile::List(folder_, "305*.tsk").size(), 1u);
    EXPECT_EQ(TFirmwareFile::List(folder_, "qvm-rpu*.tsk").size(), 1u);
    EXPECT_EQ(TFirmwareFile::List(folder_, "*mro*.tsk").size(), 1u);
    EXPECT_TRUE(TFirmwareFile::List(folder_ / "absent", "*").empty());
    EXPECT_TRUE(TFirmwareFile::NameMatches("370_1_2.bin", "370*.*"));
    EXPECT_FALSE(TFirmwareFile::NameMatches("3701_2.bin", "370?.tsk"));
}

TEST_F(FirmwareFiles, ClassicVersionsAcrossPanelLinesAndPanelCodesAcrossFamilies)
{
    // Both are kind-241 classic files. Version 50 is expected to fit the classic major-3 panel and
    // version 10 is not.
    const auto v50 = Write("305_d_50.tsk", {0x55, 0x55, 241, 50, 0, 0, 0});
    const auto v10 = Write("305_d_10.tsk", {0x55, 0x55, 241, 10, 0, 0, 0});
    const auto for305 = Extended("305_e.tsk", 305, 1);
    const auto for307 = Extended("307_e.tsk", 307, 1);
    TFirmwareFile::TConnectedDevice panel307 = Panel(1);
    panel307.Descriptor.DeviceCode = 307;
    TFirmwareFile::TConnectedDevice classic307 = Panel(1, false);
    classic307.Descriptor.DeviceCode = 307;
    EXPECT_TRUE(TFirmwareFile::IsCompatible(Panel(3, false), v50));
    EXPECT_FALSE(TFirmwareFile::IsCompatible(Panel(3, false), v10));
    // Extended files for codes 305 and 307 fit each other's extended panels, but neither fits a
    // classic panel.
    EXPECT_TRUE(TFirmwareFile::IsCompatible(Panel(1), for307));
    EXPECT_TRUE(TFirmwareFile::IsCompatible(panel307, for305));
    EXPECT_FALSE(TFirmwareFile::IsCompatible(Panel(1, false), for307));
    EXPECT_FALSE(TFirmwareFile::IsCompatible(classic307, for305));
    EXPECT_FALSE(TFirmwareFile::IsCompatible(Panel(1), Write("empty.tsk", {}))) << "an empty file fits nothing";
}
