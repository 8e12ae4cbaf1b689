// Fault injection: every operation, every fault. An operation must end (never hang),
// never touch memory outside its buffers (the sanitizer build checks that) and report
// the fault through LastError.
#include "SimBench.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {
// A true return is mapped onto these negative values, so they can never equal a real LastError
// code; a true return with any other error becomes 100 + error, which matches no entry in the
// table below.
constexpr int kSucceeds = -1; // true, LastError 0
constexpr int kDeclined = -2; // true, LastError 2: a start command the device declined

// One device call to exercise: the simulated device type it runs against, the link opened before
// the fault is set, and the call itself, which returns the device's own success flag.
struct TOperation {
    const char* Name;
    const char* DeviceType;
    int32_t LinkType;                      // connect before injecting; -1: no connect
    std::function<bool(TSimBench&)> Run;
};

// The list is rebuilt on each call, and each read or write case builds its table inside its
// lambda, so no run sees a table left over from an earlier one.
std::vector<TOperation> Operations()
{
    auto block = [](int32_t id, int32_t start, int32_t size) { return TSarvoTable(id, start, size); };
    return {
        {"connect-extended", "QVM-D-e", -1,
         [](TSimBench& b) { return b.device.Connect(b.port.get(), SarvoLink::kPanelConfig); }},
        {"connect-classic", "QVM-D-d", -1,
         [](TSimBench& b) { return b.device.Connect(b.port.get(), SarvoLink::kPanelConfig); }},
        {"connect-radio", "QVM-D-e", -1,
         [](TSimBench& b) { return b.device.Connect(b.port.get(), SarvoLink::kRadioNetwork); }},
        {"read-extended", "QVM-D-e", SarvoLink::kPanelConfig,
         [block](TSimBench& b) { auto t = block(15, 100, 600); return b.device.ReadBlock(t); }},
        {"write-extended", "QVM-D-e", SarvoLink::kPanelConfig,
         [block](TSimBench& b) { auto t = block(16, 100, 600); return b.device.WriteBlock(t); }},
        {"read-classic", "QVM-D-d", SarvoLink::kPanelConfig,
         [block](TSimBench& b) { auto t = block(15, 256, 512); return b.device.ReadBlock(t); }},
        {"write-classic", "QVM-D-d", SarvoLink::kPanelConfig,
         [block](TSimBench& b) { auto t = block(16, 256, 512); return b.device.WriteBlock(t); }},
        {"read-receiver", "QVM-RPU", SarvoLink::kPanelConfig,
         [block](TSimBench& b) { auto t = block(15, 0, 512); return b.device.ReadBlock(t); }},
        {"write-receiver", "QVM-RPU", SarvoLink::kPanelConfig,
         [block](TSimBench& b) { auto t = block(16, 0, 512); return b.device.WriteBlock(t); }},
        {"read-tables", "QVM-D-e", SarvoLink::kRadioNetwork,
         [](TSimBench& b) { return b.device.ReadAllTables(); }},
        {"radio-start", "QVM-D-e", SarvoLink::kRadioNetwork,
         [](TSimBench& b) { return b.device.DeleteAllReceivers(); }},
        {"radio-poll", "QVM-D-e", SarvoLink::kRadioNetwork,
         [](TSimBench& b) { uint8_t s = 0; return b.device.TestStatus(s); }},
        {"module-connect", "QVM-D-e", -1,
         [](TSimBench& b) {
             // Bridge and short connect are chained with &&, so a failed bridge skips ConnectShort
             // and the LastError checked is the bridge's.
             b.device.BindPort(b.port.get());
             return b.device.OpenModuleBridge(0) && b.device.ConnectShort(b.port.get(), 0);
         }},
    };
}

// Expected LastError (or kSucceeds / kDeclined) when every reply from the first on carries
// the fault. The status replies of classic writes carry a checksum the protocol does not
// examine, so corrupting it goes unnoticed.
const std::map<std::string, std::map<TSimFaultKind, int>>& Expectations()
{
    using K = TSimFaultKind;
    // Built once on first use. Every operation in Operations needs a row here with all five
    // faults, or the at() lookups in the test throw and fail it.
    static const std::map<std::string, std::map<TSimFaultKind, int>> table = {
        //                      drop          crc           truncate       refuse          unplug
        {"connect-extended", {{K::DropReply, 4}, {K::CorruptCrc, 4}, {K::TruncateReply, 4}, {K::RefuseStatus, kSucceeds}, {K::Unplug, 4}}},
        {"connect-classic",  {{K::DropReply, 4}, {K::CorruptCrc, 3}, {K::TruncateReply, 4}, {K::RefuseStatus, kSucceeds}, {K::Unplug, 4}}},
        {"connect-radio",    {{K::DropReply, 4}, {K::CorruptCrc, 3}, {K::TruncateReply, 3}, {K::RefuseStatus, kSucceeds}, {K::Unplug, 4}}},
        {"read-extended",    {{K::DropReply, 4}, {K::CorruptCrc, 3}, {K::TruncateReply, 4}, {K::RefuseStatus, 2}, {K::Unplug, 4}}},
        {"write-extended",   {{K::DropReply, 4}, {K::CorruptCrc, 3}, {K::TruncateReply, 4}, {K::RefuseStatus, 2}, {K::Unplug, 4}}},
        {"read-classic",     {{K::DropReply, 4}, {K::CorruptCrc, 3}, {K::TruncateReply, 4}, {K::RefuseStatus, kSucceeds}, {K::Unplug, 4}}},
        {"write-classic",    {{K::DropReply, 4}, {K::CorruptCrc, kSucceeds}, {K::TruncateReply, 4}, {K::RefuseStatus, 2}, {K::Unplug, 4}}},
        {"read-receiver",    {{K::DropReply, 4}, {K::CorruptCrc, 3}, {K::TruncateReply, 4}, {K::RefuseStatus, kSucceeds}, {K::Unplug, 4}}},
        {"write-receiver",   {{K::DropReply, 4}, {K::CorruptCrc, kSucceeds}, {K::TruncateReply, 4}, {K::RefuseStatus, 2}, {K::Unplug, 4}}},
        {"read-tables",      {{K::DropReply, 4}, {K::CorruptCrc, 3}, {K::TruncateReply, 3}, {K::RefuseStatus, kSucceeds}, {K::Unplug, 4}}},
        {"radio-start",      {{K::DropReply, 4}, {K::CorruptCrc, 3}, {K::TruncateReply, 3}, {K::RefuseStatus, kDeclined}, {K::Unplug, 4}}},
        {"radio-poll",       {{K::DropReply, 4}, {K::CorruptCrc, 3}, {K::TruncateReply, 3}, {K::RefuseStatus, kSucceeds}, {K::Unplug, 4}}},
        {"module-connect",   {{K::DropReply, 4}, {K::CorruptCrc, 3}, {K::TruncateReply, 3}, {K::RefuseStatus, 4}, {K::Unplug, 4}}},
    };
    return table;
}

// Each test runs every operation once per kind listed here, in this order.
const TSimFaultKind kFaults[] = {TSimFaultKind::DropReply, TSimFaultKind::CorruptCrc, TSimFaultKind::TruncateReply,
                                 TSimFaultKind::RefuseStatus, TSimFaultKind::Unplug};

// A fresh bench per run, so no fault plan or unplug from an earlier run carries over. The setup
// connect runs before any fault plan is set, so the fault reaches only the operation's own
// replies; nullptr when that connect fails.
std::unique_ptr<TSimBench> Prepared(const TOperation& op)
{
    auto bench = std::make_unique<TSimBench>(op.DeviceType);
    if (op.LinkType >= 0 && !bench->device.Connect(bench->port.get(), op.LinkType))
        return nullptr;
    return bench;
}
} // namespace

TEST(FaultTable, EveryOperationReportsEveryPersistentFault)
{
    for (const TOperation& op : Operations()) {
        for (TSimFaultKind fault : kFaults) {
            auto bench = Prepared(op);
            ASSERT_NE(bench, nullptr) << op.Name;
            bool removed = false;
            // The flag is set only if an unplug reaches the port's removal handler; the check
            // after the call needs it.
            bench->port->SetRemovalHandler([&]() { removed = true; });
            // The plan starts at the first reply; the table's expectations assume every later
            // reply carries the fault too.
            bench->sim->SetFaultPlan({fault, 1, 0, 0});
            const bool ok = op.Run(*bench);
            const int expected = Expectations().at(op.Name).at(fault);
            const int error = bench->device.LastError();
            int actual = error; // a failure: its LastError
            if (ok)
                actual = error == SarvoError::kNone ? kSucceeds : error == SarvoError::kRefused ? kDeclined : 100 + error;
            EXPECT_EQ(actual, expected) << op.Name << " / " << TSimFaultPlan::KindName(fault);
            if (fault == TSimFaultKind::Unplug) {
                EXPECT_TRUE(removed) << op.Name << ": removal reaches the port's handler";
            }
        }
    }
}

// A single fault at every position of an exchange, and an unplug after every packet
// count: whatever the outcome, the operation ends and a failure carries a reason.
TEST(FaultTable, SingleFaultsAnywhereEndWithAReason)
{
    for (const TOperation& op : Operations()) {
        for (TSimFaultKind fault : kFaults) {
            for (uint32_t at = 1; at <= 12; ++at) {
                auto bench = Prepared(op);
                ASSERT_NE(bench, nullptr) << op.Name;
                const uint32_t packets = at * 3;
                // One fault at position at; the last field grows with it, so at = 4 gives 12
                // packets, and the unplug cases move along with the fault.
                bench->sim->SetFaultPlan({fault, at, 1, packets});
                const bool ok = op.Run(*bench);
                // A success is accepted, since a single fault may leave the operation able to
                // finish; only a failure must carry a reason.
                if (!ok) {
                    EXPECT_NE(bench->device.LastError(), SarvoError::kNone)
                        << op.Name << " / " << TSimFaultPlan::KindName(fault) << " at " << at;
                }
                // The sleep total comes from the bench's clock, so a retry loop without a limit
                // shows up as a large total.
                EXPECT_LT(bench->clock.TotalSleptMs(), 60'000u) << op.Name << ": bounded waits";
            }
        }
    }
}
