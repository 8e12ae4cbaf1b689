// kelmo radio ... end to end against a kelmo-sim panel: each operation, its message as the
// window words it, and the network `radio tables` shows afterwards.
#include "CliProcess.h"
#include "messages/Mui.h"

#include <gtest/gtest.h>

namespace {
using namespace CliProcess;

// SetUp loads the RU message catalogue from the source folder, so each expected text below is
// built by Mui from that catalogue. Each test sets socket before it starts its simulator.
class KelmoRadio : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps the folders of concurrently running test binaries apart; TearDown
        // removes the folder with any sockets left in it.
        dir = fs::temp_directory_path() / ("kelmo-radio-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        Mui::SetProgramFolder(KELMO_SOURCE_DIR "/");
        Mui::LoadMessages("RU");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs `radio <words>` against the socket; the simulator counts polls, so the wait
    // ticks need no real second.
    TRun Radio(const std::string& words) const
    {
        return Kelmo("radio " + words + " --port unix:" + socket.string() + " --tick-ms 0");
    }
    // Returns only the stdout of `radio tables`, which is the text the steps search for device
    // lines.
    std::string Tables() const { return Kelmo("radio tables --port unix:" + socket.string()).Out; }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    fs::path dir;
    // Empty until a test assigns it; Radio and Tables use whatever path it holds at the moment of
    // the call.
    fs::path socket;
};

TEST_F(KelmoRadio, BuildsTestsAndPrunesANetworkAsTablesThenShow)
{
    socket = dir / "panel.sock";
    // The key fob byte 3 given to the simulator here is the number the first step's message is
    // formatted with.
    TSimProcess sim("QVM-D-e", socket, {"--keyfob-byte", "3"});
    ASSERT_TRUE(sim.Running());
    // The network starts with receiver 1 registered, and later steps register devices under it.
    ASSERT_TRUE(Has(Tables(), "receiver 1: registered, number 1, channel 1"));

    struct Step {
        std::string words;
        std::string message;         // the window's text on success
        std::vector<std::string> in; // lines `radio tables` shows afterwards
        std::vector<std::string> out; // ... and no longer shows
    };
    // Each step depends on the network the earlier steps leave. The transmitter count goes to 5
    // after transmitter 40 and to 6 after 41. It falls back to 5 when 41 is deleted, and to 1 when
    // receiver 1's devices go, leaving only 40 on receiver 3. It reaches 0 once receiver 3 is
    // deleted.
    const Step steps[] = {
        {"register-keyfob", Mui::FormatMessage(469, {3LL}), {"6: type 8"}, {}},
        {"register-receiver 3", Mui::FormatMessage(436, {3LL}), {"receiver 3: registered, number 3, channel 2"}, {}},
        {"register-transmitter 40 --receiver 3", Mui::FormatMessage(431, {40LL}),
         {"40: type 4, kind 1, owner receiver 3", "transmitters: 5"}, {}},
        {"register-transmitter 41 --receiver 1 --repeater 7", Mui::FormatMessage(431, {41LL}),
         {"41: type 4, kind 1, owner repeater 7", "transmitters: 6"}, {}},
        {"test 41", Mui::FormatMessage(454, {41LL}), {"41: type 4"}, {}},
        {"delete 41", Mui::FormatMessage(451, {41LL}), {"transmitters: 5"}, {"41: "}},
        {"delete-all --receiver 1", Mui::FormatMessage(447, {1LL}),
         {"40: type 4, kind 1, owner receiver 3", "receiver 1: registered", "transmitters: 1"},
         {"  5: ", "  6: ", "  7: ", " 12: "}},
        {"delete-receiver 3", Mui::FormatMessage(440, {3LL}), {"receiver 3: not registered", "transmitters: 0"},
         {"40: "}},
    };

    for (const Step& step : steps) {
        const TRun run = Radio(step.words);
        EXPECT_EQ(run.Status, 0) << step.words << "\n" << run.Err;
        // stdout must be exactly the window's message and one newline, with nothing else.
        EXPECT_EQ(run.Out, step.message + "\n") << step.words;
        const std::string tables = Tables();
        for (const std::string& line : step.in)
            EXPECT_TRUE(Has(tables, line)) << step.words << ": " << line << "\n" << tables;
        // The leading spaces in entries such as "  5: " keep them from matching inside longer
        // numbers such as " 15: ".
        for (const std::string& line : step.out)
            EXPECT_FALSE(Has(tables, line)) << step.words << ": " << line << "\n" << tables;
    }
    // Key fob 6 went with receiver 1's devices: none is left to press.
    const TRun keyFob = Radio("register-keyfob");
    // Status 1 marks a failure at the panel, as opposed to 2 for usage errors.
    EXPECT_EQ(keyFob.Status, 1);
    EXPECT_TRUE(Has(keyFob.Err, "no key fob is registered")) << keyFob.Err;
}

TEST_F(KelmoRadio, PanelFailuresExitNonZeroWithTheWindowsWarning)
{
    struct Case {
        std::vector<std::string> sim;
        std::string words;
        std::string message;
    };
    // The leading space joins the no-answer text onto the operation's own failure text.
    const std::string noAnswer = " " + Mui::MessageText(433);
    const Case cases[] = {
        {{"--radio-status", "0"}, "register-receiver 2", Mui::FormatMessage(437, {2LL})},
        {{"--radio-status", "7"}, "delete 12", Mui::FormatMessage(453, {12LL})},
        {{"--radio-status", "0"}, "test 5", Mui::FormatMessage(455, {5LL})},
        {{"--radio-polls", "100000"}, "register-transmitter 50 --receiver 1", Mui::MessageText(434) + noAnswer},
        {{"--radio-polls", "100000"}, "delete-all --receiver 1", Mui::MessageText(449) + noAnswer},
        {{"--radio-status", "2", "--keyfob-byte", "4"}, "register-keyfob",
         Mui::MessageText(471) + " " + Mui::FormatMessage(475, {4LL})},
        {{"--radio-status", "3"}, "register-keyfob", Mui::MessageText(471) + " " + Mui::MessageText(476)},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter n gives each case its own socket name, so no simulator meets the socket of
        // the case before it.
        socket = dir / ("fail" + std::to_string(n++) + ".sock");
        // The simulator is local to the loop body, so it lives only for its own case and is
        // started with that case's failure flags.
        TSimProcess sim("QVM-D-e", socket, c.sim);
        ASSERT_TRUE(sim.Running());
        const TRun run = Radio(c.words);
        EXPECT_EQ(run.Status, 1) << c.words;
        EXPECT_TRUE(run.Out.empty()) << c.words << ": " << run.Out;
        // Failures print nothing on stdout; on stderr they print the message, prefixed with
        // "kelmo: " and ended by a newline.
        EXPECT_TRUE(Has(run.Err, "kelmo: " + c.message + "\n")) << c.words << "\n" << run.Err;
    }
}

TEST_F(KelmoRadio, RequestsTheNetworkDoesNotAllowAreRefusedBeforeAnythingIsSent)
{
    socket = dir / "refuse.sock";
    TSimProcess sim("QVM-D-e", socket);
    ASSERT_TRUE(sim.Running());
    // A snapshot taken before the refused requests; comparing against it at the end shows that
    // none of them changed the network.
    const std::string before = Tables();
    struct Case {
        const char* words;
        const char* message;
    };
    // Each request contradicts the starting network: for example, number 5 is already held and
    // receiver 2 is not registered.
    const Case cases[] = {
        {"register-transmitter 5 --receiver 1", "number 5 is registered already"},
        {"register-transmitter 50 --receiver 1 --repeater 12", "receiver 1 has no repeater 12"},
        {"register-transmitter 50 --receiver 2", "receiver 2 is not registered"},
        {"test 6", "device 6 cannot be tested"},
        {"delete 99", "no registered device carries number 99"},
        {"register-receiver 1", "receiver 1 is registered already"},
    };
    for (const Case& c : cases) {
        const TRun run = Radio(c.words);
        EXPECT_EQ(run.Status, 1) << c.words;
        EXPECT_TRUE(Has(run.Err, std::string("kelmo: ") + c.message + "\n")) << c.words << "\n" << run.Err;
    }
    EXPECT_EQ(Tables(), before);
}

TEST_F(KelmoRadio, UsageErrorsExitWithTwo)
{
    for (const char* words : {"register-transmitter 40", "register-transmitter --receiver 1", "test",
                              "delete-all", "delete 300", "register-receiver 2 --tick-ms 5000",
                              "register-receiver two"}) {
        // No simulator process is started for these; each line must exit with status 2.
        const TRun run = Kelmo(std::string("radio ") + words + " --port sim:QVM-D-e");
        EXPECT_EQ(run.Status, 2) << words << "\n" << run.Err;
    }
}
} // namespace
