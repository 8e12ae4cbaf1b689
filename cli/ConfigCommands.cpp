// kelmo config read / write / reset / show / convert / diff: whole configurations by
// their memory-map definitions, between devices and configuration files.
#include "cli/CliPaths.h"
#include "cli/CliMessages.h"
#include "cli/CommandRegistry.h"
#include "cli/DeviceSession.h"
#include "cli/JsonWriter.h"
#include "cli/OutputFormat.h"
#include "configmodel/ConfigurationDiff.h"
#include "configmodel/ConfigurationFile.h"
#include "configmodel/ConfigurationReport.h"
#include "configmodel/MapDefinitionError.h"
#include "configmodel/MapVersion.h"
#include "configmodel/SarvoMemoryMap.h"
#include "configmodel/XmlConfigFormat.h"
#include "session/ConfigSession.h"
#include "session/DefinitionLookup.h"

#include <ostream>

using namespace SarvoMap;

namespace {
TConfigFileFormat FormatOf(const std::string& path)
{
    // The file format is chosen from the path's extension alone.
    return TConfigurationFile::FormatForExtension(path);
}

std::string DefinitionName(const TSarvoMemoryMap& map)
{
    // Only the definition's file name is used, for short messages.
    return map.DefinitionPath().filename().string();
}

// A file's configuration as it stands; null after the cause was written.
std::unique_ptr<TSarvoMemoryMap> LoadFile(TCliContext& context, const TConfigSession& session,
                                          const std::string& path)
{
    TSessionResult result;
    auto map = session.LoadFile(path, FormatOf(path), result);
    if (!map)
        CliFail(context, result.Cause);
    return map;
}

// Connects on the configuration link and reads the device's settings into the session.
int ConnectAndRead(TDeviceSession& device, TConfigSession& session)
{
    // A failed connection's status is returned unchanged. The read result goes through Report,
    // which also turns an interrupt into kInterrupted.
    if (const int status = device.Connect(SarvoLink::kPanelConfig); status != CliExit::kOk)
        return status;
    return device.Report(session.Read(device.Connection()));
}

// Reads the whole device configuration through the session and saves it to the -o file in the
// format implied by its extension. It then prints the number of blocks read and the definition
// used.
int RunConfigRead(TCliContext& context)
{
    const auto output = context.Args.Option({"-o", "--output"});
    // An empty value such as "--output=" is treated the same as a missing option.
    if (!output || output->empty())
        return CliFail(context, "-o FILE names the configuration file", CliExit::kUsage);
    TConfigSession session(CliDataFolder(context.Args));
    // This flag reaches the command only because kRead registers "--exact-ranges" as an accepted
    // flag.
    session.SetExactRanges(context.Args.Flag("--exact-ranges"));
    TDeviceSession device(context);
    if (const int status = ConnectAndRead(device, session); status != CliExit::kOk)
        return status;
    // Report converts the save result into an exit code, so a save failure prints its cause and
    // returns kDeviceError.
    if (const int status = device.Report(session.Save(*output, FormatOf(*output))); status != CliExit::kOk)
        return status;
    context.Out << "read " << session.Map()->Count() << " blocks (" << DefinitionName(*session.Map()) << ") into "
                << *output << '\n';
    return CliExit::kOk;
}

// Tells the user what opening the file against the device changed: the percentage of settings
// carried over when the file was converted, and each removed key binding, one per indented line.
void ReportOpened(TCliContext& context, const std::string& input, const TOpenResult& opened,
                  const TDeviceConnection& connection)
{
    if (opened.TakeOver == TFileTakeOver::Converted)
        context.Out << "converted " << input << " for the device (" << connection.FirmwareVersionText()
                    << "): " << opened.CarriedPercent << "% of the settings carried over\n";
    if (!opened.UnboundKeys.empty()) {
        context.Out << "touch-memory keys bound to radio transmitters were removed:\n";
        std::string lines = opened.UnboundKeys;
        // UnboundKeys is newline-separated text. For "a\nb", the loop prints "a" (at = 0, end =
        // 1), then "b" (at = 2, end = npos). A trailing newline does not produce an empty line,
        // because at then equals the size and the loop ends.
        for (size_t at = 0; at < lines.size();) {
            const size_t end = lines.find('\n', at);
            context.Out << "  " << lines.substr(at, end - at) << '\n';
            at = end == std::string::npos ? lines.size() : end + 1;
        }
    }
}

// Loads the file, reads the device, opens the file against the live connection (which may convert
// it), reports what changed, and then writes the result to the device.
int RunConfigWrite(TCliContext& context)
{
    const auto input = context.Args.Option({"-i", "--input"});
    if (!input || input->empty())
        return CliFail(context, "-i FILE names the configuration file", CliExit::kUsage);
    TConfigSession session(CliDataFolder(context.Args));
    if (!LoadFile(context, session, *input)) // a file that cannot be used is found before the device is
        return CliExit::kUsage;
    TDeviceSession device(context);
    if (const int status = ConnectAndRead(device, session); status != CliExit::kOk)
        return status;
    // Open is given the connection so the file can be matched against the connected device's
    // firmware. Its result says whether a conversion happened.
    const TOpenResult opened = session.Open(*input, FormatOf(*input), &device.Connection());
    if (!opened)
        return CliFail(context, *input + ": " + opened.Cause, CliExit::kUsage);
    ReportOpened(context, *input, opened, device.Connection());
    if (const int status = device.Report(session.Write(device.Connection())); status != CliExit::kOk)
        return status;
    context.Out << "wrote " << *input << " to the device\n";
    return CliExit::kOk;
}

// Reads the device's configuration into the session first, then Factory resets the session's
// values, and Write sends them to the device.
int RunConfigReset(TCliContext& context)
{
    TConfigSession session(CliDataFolder(context.Args));
    TDeviceSession device(context);
    if (const int status = ConnectAndRead(device, session); status != CliExit::kOk)
        return status;
    session.Factory();
    if (const int status = device.Report(session.Write(device.Connection())); status != CliExit::kOk)
        return status;
    context.Out << "factory settings written (" << DefinitionName(*session.Map()) << ")\n";
    return CliExit::kOk;
}

// Emits {file, definition, blocks[]}. Each block carries its name, class, address, size, access
// letters and hex value. A non-null `only` restricts the output to the block with that pointer
// identity.
void ShowJson(std::ostream& out, const std::string& path, const TSarvoMemoryMap& map, const TConfigBlockBase* only)
{
    TJsonWriter json(out);
    json.BeginObject().Member("file", path).Member("definition", DefinitionName(map)).Key("blocks").BeginArray();
    for (const auto& block : map.Blocks()) {
        if (only != nullptr && block.get() != only)
            continue;
        json.BeginObject()
            .Member("name", block->Name())
            .Member("class", block->ClassName())
            .Member("address", static_cast<long long>(block->Address()))
            .Member("size", static_cast<long long>(block->Size()))
            .Member("access", TConfigurationReport::AccessLetters(block->Access()))
            .Member("value", TXmlConfigFormat::ToHex(block->CurrentValue()))
            .EndObject();
    }
    json.EndArray().EndObject();
}

int RunConfigShow(TCliContext& context)
{
    const auto& words = context.Args.Positional();
    bool json = false;
    // The positional words include the command's own words. For example, "kelmo config show
    // a.rcfg" yields {"config", "show", "a.rcfg"}, so exactly three words are expected.
    if (words.size() != 3)
        return CliFail(context, "config show FILE [--block NAME] [--format text|json]", CliExit::kUsage);
    // The --format value is checked before the file is loaded, so a bad format fails without
    // reading anything.
    if (!CliFormat::Parse(context, json))
        return CliExit::kUsage;
    const TConfigSession session(CliDataFolder(context.Args));
    auto map = LoadFile(context, session, words[2]);
    if (!map)
        return CliExit::kUsage;
    const auto block = context.Args.Option("--block");
    // An unknown block name is rejected here, so the later Find call on the JSON path looks up a
    // name the map contains.
    if (block && !map->Contains(*block))
        return CliFail(context, "no block \"" + *block + "\" in " + words[2], CliExit::kUsage);
    if (json)
        ShowJson(context.Out, words[2], *map, block ? map->Find(*block) : nullptr);
    else
        context.Out << TConfigurationReport::Describe(*map, block.value_or(""));
    return CliExit::kOk;
}

// Loads FILE, looks up the definition named or implied by --to, copies the source's settings into
// a fresh map of that definition, and saves it to -o.
int RunConfigConvert(TCliContext& context)
{
    const auto& words = context.Args.Positional();
    const auto target = context.Args.Option("--to");
    const auto output = context.Args.Option({"-o", "--output"});
    if (words.size() != 3 || !target || !output)
        return CliFail(context, "config convert FILE --to <device type or definition> -o OUT", CliExit::kUsage);
    const TConfigSession session(CliDataFolder(context.Args));
    auto source = LoadFile(context, session, words[2]);
    if (!source)
        return CliExit::kUsage;
    const auto definition = TDefinitionLookup::Find(session.Catalogue(), *target);
    // An empty lookup result means no definition was found, so no map file is opened.
    auto destination = definition.empty() ? nullptr : TMapCatalogue::OpenMapFile(definition);
    if (!destination)
        return CliFail(context, "no memory map definition for \"" + *target + "\" in " +
                                 session.Catalogue().DataDirectory().string(),
                    CliExit::kUsage);
    // Maps for different device codes are refused before any copying happens, so no output file is
    // written.
    if (destination->DevType() != source->DevType())
        return CliFail(context, words[2] + " is for device code " + std::to_string(source->DevType()) + ", " +
                                 DefinitionName(*destination) + " for device code " +
                                 std::to_string(destination->DevType()) + ": nothing was converted",
                    CliExit::kUsage);
    const int count = destination->CopyConfiguration(*source);
    if (!destination->SaveToFile(*output, FormatOf(*output)))
        return CliFail(context, "cannot save " + *output + ": " + destination->Image().LastFileError());
    // The percentage is integer division over the destination's block count. For example, 45
    // carried out of 60 blocks gives 4500 / 60 = 75. A map with no blocks reports 0 instead of
    // dividing by zero.
    const int percent = destination->Count() == 0 ? 0 : count * 100 / destination->Count();
    context.Out << "converted " << words[2] << " to " << DefinitionName(*destination) << ": " << percent
                << "% of the settings carried over into " << *output << '\n';
    return CliExit::kOk;
}

std::string HexOrAbsent(const std::optional<std::vector<uint8_t>>& value)
{
    // A difference side without a value prints as "(absent)".
    return value ? TXmlConfigFormat::ToHex(*value) : std::string("(absent)");
}

// Emits {left, right, differences[], count}. Each difference has a name, with left and right as
// hex strings, or as JSON null when that side has no value.
void DiffJson(std::ostream& out, const std::string& left, const std::string& right,
              const std::vector<TConfigurationDiff::TDifference>& differences)
{
    TJsonWriter json(out);
    json.BeginObject().Member("left", left).Member("right", right).Key("differences").BeginArray();
    for (const auto& d : differences) {
        json.BeginObject().Member("name", d.Name);
        // Iterating over (key, pointer) pairs writes both sides with the same code.
        for (const auto& [key, value] : {std::pair{"left", &d.Left}, std::pair{"right", &d.Right}}) {
            json.Key(key);
            if (*value)
                json.String(TXmlConfigFormat::ToHex(**value));
            else
                json.Null();
        }
        json.EndObject();
    }
    json.EndArray().Member("count", static_cast<long long>(differences.size())).EndObject();
}

// Compares the two files block by block and prints each differing block with both values, followed
// by a count, as text or JSON.
int RunConfigDiff(TCliContext& context)
{
    const auto& words = context.Args.Positional();
    bool json = false;
    if (words.size() != 4)
        return CliFail(context, "config diff A B [--format text|json]", CliExit::kUsage);
    if (!CliFormat::Parse(context, json))
        return CliExit::kUsage;
    const TConfigSession session(CliDataFolder(context.Args));
    auto left = LoadFile(context, session, words[2]);
    // The second file is loaded only after the first succeeds, so only the first failure is
    // reported.
    auto right = left ? LoadFile(context, session, words[3]) : nullptr;
    if (!left || !right)
        return CliExit::kUsage;
    const auto differences = TConfigurationDiff::Compare(*left, *right);
    if (json) {
        DiffJson(context.Out, words[2], words[3], differences);
        return CliExit::kOk;
    }
    for (const auto& d : differences)
        context.Out << d.Name << "\n  " << words[2] << ": " << HexOrAbsent(d.Left) << "\n  " << words[3] << ": "
                    << HexOrAbsent(d.Right) << '\n';
    context.Out << differences.size() << " block(s) differ\n";
    return CliExit::kOk;
}

// Only TMapDefinitionError is caught here and reported with exit code 1. Other exceptions pass
// through to the caller.
int Guarded(TCliContext& context, int (*run)(TCliContext&))
{
    try {
        return run(context);
    } catch (const TMapDefinitionError& e) {
        return CliFail(context, e.what());
    }
}

// Each registrar runs during static initialisation and adds its command to the registry. kRead
// also registers "--exact-ranges" as a flag this command accepts.
const TCliCommandRegistrar kRead({{"config", "read"}, "config read -o FILE [--exact-ranges] [--port P] [--data-dir D]",
                                  "read the device's settings into a configuration file (.rcfg, .tcfg, .xcfg); "
                                  "--exact-ranges reads range by range instead of in windows",
                                  [](TCliContext& c) { return Guarded(c, RunConfigRead); }},
                                 {"--exact-ranges"});
const TCliCommandRegistrar kWrite({{"config", "write"}, "config write -i FILE [--port P] [--data-dir D]",
                                   "write a configuration file to the device, converting it when needed",
                                   [](TCliContext& c) { return Guarded(c, RunConfigWrite); }});
const TCliCommandRegistrar kReset({{"config", "reset"}, "config reset [--port P] [--data-dir D]",
                                   "write the factory settings to the device",
                                   [](TCliContext& c) { return Guarded(c, RunConfigReset); }});
// The trailing 1 is MaxOperands, for the single FILE operand. The diff command uses 2, for A and
// B.
const TCliCommandRegistrar kShow({{"config", "show"},
                                  "config show FILE [--block NAME] [--format text|json] [--data-dir D]",
                                  "list the blocks of a configuration file: name, class, address, size, access, value",
                                  [](TCliContext& c) { return Guarded(c, RunConfigShow); }, 1});
const TCliCommandRegistrar kConvert({{"config", "convert"},
                                     "config convert FILE --to <device type or definition> -o OUT [--data-dir D]",
                                     "carry a configuration over to another firmware (a device type: its newest)",
                                     [](TCliContext& c) { return Guarded(c, RunConfigConvert); }, 1});
const TCliCommandRegistrar kDiff({{"config", "diff"}, "config diff A B [--format text|json] [--data-dir D]",
                                  "list the blocks whose values differ between two configuration files",
                                  [](TCliContext& c) { return Guarded(c, RunConfigDiff); }, 2});
} // namespace
