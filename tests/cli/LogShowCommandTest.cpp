// kelmo log show / export on crafted event-log files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

#include "../eventlog/EventTestSupport.h"
#include "tests/support/KelmoProcess.h"

namespace {

using namespace EventLogTest;

// Every run passes the same stderr.txt inside the given folder as the second argument of
// KelmoProcess::Kelmo. The tests then read the returned Status, Out and Err.
KelmoProcess::TRun RunKelmo(const std::string& arguments, const std::filesystem::path& folder)
{
    return KelmoProcess::Kelmo(arguments, folder / "stderr.txt");
}

// Before each test, SetUp writes one reading with two names and three events to log.rrpt in a
// fresh TempFolder, so every test runs kelmo against the same file.
class LogShowCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto input = Reading(2, "Раздел");
        // The quote and comma in the first name exercise JSON and CSV escaping, and the tags in
        // the second name exercise HTML escaping in the export test.
        input.Names = {"Склад, \"главный\"", "<b>Офис</b>"};
        input.Events = {{1, Record(0x1110, {.b3 = 5, .w7 = 1, .b9 = 1})},
                        {2, Record(0x1130, {.b4 = 3, .w7 = 2})},
                        {3, Record(0x1604, {.w7 = 9}, "\x3A\x12\x15")}};
        std::string error;
        ASSERT_TRUE(EventLog::TEventLogFile::Save(StoredReading(input), file, &error)) << error;
    }

    TempFolder folder;
    // Initialised from folder, so it relies on folder being declared above it.
    std::filesystem::path file = folder.Path() / "log.rrpt";
};

} // namespace

TEST_F(LogShowCommand, FormatsCarryEveryColumn)
{
    const auto json = RunKelmo("log show " + file.string() + " --format json", folder.Path());
    ASSERT_EQ(json.Status, 0) << json.Err;
    // The range name's inner quotes must come out as backslash-quote inside the JSON string, which
    // this C++ literal spells as three backslashes and a quote.
    EXPECT_NE(json.Out.find("{\"number\":1,\"code\":\"0x1110\",\"date\":\"31.12.15\",\"time\":\"23:59:07\","
                            "\"event\":\"Пожар\",\"range\":\"Склад, \\\"главный\\\"\",\"detail\":\"Пожар\","
                            "\"source\":\"ИК-извещатель#005\"}"),
              std::string::npos)
        << json.Out;
    // The third event names a zone the reading does not hold: listed, without texts.
    EXPECT_NE(json.Out.find("{\"number\":3,\"code\":\"0x1604\",\"date\":\"3A.12.15\",\"time\":\"23:59:07\","
                            "\"event\":\"\",\"range\":\"\",\"detail\":\"\",\"source\":\"\"}"),
              std::string::npos)
        << json.Out;
    // The run still exits 0; the unresolved event is only reported on stderr by its number.
    EXPECT_NE(json.Err.find("event 3"), std::string::npos) << json.Err;
    const auto jsonFile = folder.Path() / "out.json";
    std::ofstream(jsonFile) << json.Out;
    // Beyond finding fragments, python3 parses the whole output and requires a top-level value of
    // exactly three entries, one per saved event.
    const std::string check = "python3 -c 'import json,sys; assert len(json.load(open(sys.argv[1]))) == 3' " +
                              jsonFile.string();
    EXPECT_EQ(std::system(check.c_str()), 0) << json.Out;

    const auto csv = RunKelmo("log show " + file.string() + " --format csv", folder.Path());
    ASSERT_EQ(csv.Status, 0) << csv.Err;
    // CSV lines end in CRLF, so the header is everything before the first CRLF.
    EXPECT_EQ(csv.Out.substr(0, csv.Out.find("\r\n")), "number,code,date,time,event,range,detail,source");
    // Unlike the HTML export, CSV keeps the tags of the second name as they are.
    EXPECT_NE(csv.Out.find("2,0x1130,31.12.15,23:59:07,Нарушение,<b>Офис</b>,Нарушение,SOS\r\n"), std::string::npos)
        << csv.Out;
    // A field holding a comma and quotes is wrapped in quotes, with each inner quote doubled.
    EXPECT_NE(csv.Out.find(",\"Склад, \"\"главный\"\"\","), std::string::npos) << csv.Out;

    const auto table = RunKelmo("log show " + file.string(), folder.Path());
    ASSERT_EQ(table.Status, 0) << table.Err;
    // rfind from position 0 tests for a prefix: with no --format the output starts with the table
    // header.
    EXPECT_EQ(table.Out.rfind("number  code", 0), 0u) << table.Out;
}

TEST_F(LogShowCommand, ExportsWriteBothReports)
{
    const auto html = folder.Path() / "out.htm";
    const auto xlsx = folder.Path() / "out.xlsx";
    const auto run =
        RunKelmo("log export " + file.string() + " --html " + html.string() + " --xlsx " + xlsx.string(), folder.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;
    std::ifstream in(html);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("&lt;b&gt;Офис&lt;/b&gt;"), std::string::npos);
    // The check covers the whole file, so neither the escaped name nor the report's own markup may
    // contain a raw <b>.
    EXPECT_EQ(text.find("<b>"), std::string::npos);
    // The stylesheet is expected beside the HTML file, in the same folder.
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "report.css"));
    EXPECT_GT(std::filesystem::file_size(xlsx), 0u);
}

TEST_F(LogShowCommand, MistakesAreReported)
{
    // Usage mistakes, such as an unknown format or an export with no output file, exit with 2; the
    // runtime failures below exit with 1.
    EXPECT_EQ(RunKelmo("log show " + file.string() + " --format xml", folder.Path()).Status, 2);
    EXPECT_EQ(RunKelmo("log export " + file.string(), folder.Path()).Status, 2);
    const auto missing = RunKelmo("log show " + (folder.Path() / "none.rrpt").string(), folder.Path());
    EXPECT_EQ(missing.Status, 1);
    EXPECT_NE(missing.Err.find("none.rrpt"), std::string::npos) << missing.Err;
    const auto unwritable = RunKelmo("log export " + file.string() + " --xlsx /nonexistent/out.xlsx", folder.Path());
    EXPECT_EQ(unwritable.Status, 1);
    EXPECT_FALSE(unwritable.Err.empty());
}
