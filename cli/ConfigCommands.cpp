// kelmo config read / write / reset / show / convert / diff: whole configurations by
// their memory-map definitions, between devices and configuration files.
#include "cli/CliPaths.h"
#include "cli/CommandRegistry.h"
#include "cli/DeviceSession.h"
#include "configmodel/ConfigurationDiff.h"
#include "configmodel/ConfigurationFile.h"
#include "configmodel/ConfigurationReport.h"
#include "configmodel/ConfigurationCopier.h"
#include "configmodel/MapCatalogue.h"
#include "configmodel/MapDefinitionError.h"
#include "configmodel/MapVersion.h"
#include "configmodel/SarvoMemoryMap.h"
#include "configmodel/XmlConfigFormat.h"
#include "link/DeviceIdentity.h"

#include <pugixml.hpp>

#include <filesystem>
#include <ostream>
#include <unistd.h>

using namespace SarvoMap;

namespace {
TMapCatalogue Catalogue(TCliContext& context)
{
    return TMapCatalogue(CliDataFolder(context.Args));
}

int Fail(TCliContext& context, const std::string& text, int code = CliExit::kDeviceError)
{
    context.Err << "kelmo: " << text << '\n';
    return code;
}

std::unique_ptr<TSarvoMemoryMap> OpenFile(TCliContext& context, const TMapCatalogue& catalogue,
                                          const std::string& path)
{
    std::string error;
    auto map = TConfigurationFile::Open(catalogue, path, TConfigurationFile::FormatForExtension(path), error);
    if (!map)
        context.Err << "kelmo: " << error << '\n';
    return map;
}

bool Save(TCliContext& context, TSarvoMemoryMap& map, const std::string& path)
{
    if (map.SaveToFile(path, TConfigurationFile::FormatForExtension(path)))
        return true;
    context.Err << "kelmo: cannot save " << path << ": " << map.Image().LastFileError() << '\n';
    return false;
}

// The connected device's map, read from the device.
struct TDeviceConfiguration {
    std::unique_ptr<TSarvoMemoryMap> Map;
    int Status = CliExit::kOk;
};

TDeviceConfiguration ReadDevice(TCliContext& context, TDeviceSession& session, const TMapCatalogue& catalogue)
{
    TDeviceConfiguration result;
    if ((result.Status = session.Connect(SarvoLink::kPanelConfig)) != CliExit::kOk)
        return result;
    const auto descriptor = FromIdentification(session.Device().Descriptor());
    result.Map = catalogue.FindMapFile(descriptor);
    if (!result.Map) {
        result.Status = Fail(context, "no memory map definition for " + TMapCatalogue::MapFileName(descriptor) +
                                          " in " + catalogue.DataDirectory().string());
        return result;
    }
    if (!result.Map->BuildImage().ReadFromDevice(session.Device()) || !result.Map->LoadFromImage(result.Map->Image())) {
        session.Progress().Finish();
        result.Status = Fail(context, "reading the settings failed: " +
                                          TDeviceSession::LastErrorText(session.Device().LastError()));
        result.Map.reset();
    }
    session.Progress().Finish();
    return result;
}

int WriteDevice(TCliContext& context, TDeviceSession& session, TSarvoMemoryMap& map)
{
    const bool written = map.BuildImage().WriteToDevice(session.Device());
    session.Progress().Finish();
    if (!written)
        return Fail(context, "writing the settings failed: " +
                                 TDeviceSession::LastErrorText(session.Device().LastError()));
    return CliExit::kOk;
}

int Percent(int count, const TSarvoMemoryMap& map)
{
    return map.Count() == 0 ? 0 : count * 100 / map.Count();
}

int RunConfigRead(TCliContext& context)
{
    const auto output = context.Args.Option({"-o", "--output"});
    if (!output || output->empty())
        return Fail(context, "-o FILE names the configuration file", CliExit::kUsage);
    const TMapCatalogue catalogue = Catalogue(context);
    TDeviceSession session(context);
    auto device = ReadDevice(context, session, catalogue);
    if (!device.Map)
        return device.Status;
    if (!Save(context, *device.Map, *output))
        return CliExit::kDeviceError;
    context.Out << "read " << device.Map->Count() << " blocks (" << device.Map->DefinitionPath().filename().string()
                << ") into " << *output << '\n';
    return CliExit::kOk;
}

int RunConfigWrite(TCliContext& context)
{
    const auto input = context.Args.Option({"-i", "--input"});
    if (!input || input->empty())
        return Fail(context, "-i FILE names the configuration file", CliExit::kUsage);
    const TMapCatalogue catalogue = Catalogue(context);
    auto file = OpenFile(context, catalogue, *input);
    if (!file)
        return CliExit::kUsage;
    TDeviceSession session(context);
    auto device = ReadDevice(context, session, catalogue);
    if (!device.Map)
        return device.Status;
    // The identities: what the device reports and the definition the file was opened with.
    const TSarvoDescriptor deviceDescriptor = FromIdentification(session.Device().Descriptor());
    const TSarvoDescriptor& fileDescriptor = file->Image().Header.Descriptor;
    if (catalogue.IsCompatibleMap(deviceDescriptor, fileDescriptor)) {
        TConfigurationCopier::KeepDeviceOwnedBlocks(*file, *device.Map);
        if (const int status = WriteDevice(context, session, *file); status != CliExit::kOk)
            return status;
        context.Out << "wrote " << *input << " to the device\n";
        return CliExit::kOk;
    }
    if (file->DevType() != device.Map->DevType())
        return Fail(context, *input + " is for another kind of device", CliExit::kUsage);
    const int count = device.Map->CopyConfiguration(*file);
    if (const int status = WriteDevice(context, session, *device.Map); status != CliExit::kOk)
        return status;
    context.Out << "converted " << *input << " (" << fileDescriptor.VersionText() << ") for the device ("
                << deviceDescriptor.VersionText() << "): " << Percent(count, *device.Map)
                << "% of the settings carried over; written\n";
    return CliExit::kOk;
}

int RunConfigReset(TCliContext& context)
{
    const TMapCatalogue catalogue = Catalogue(context);
    TDeviceSession session(context);
    auto device = ReadDevice(context, session, catalogue);
    if (!device.Map)
        return device.Status;
    device.Map->ResetToFactory();
    if (const int status = WriteDevice(context, session, *device.Map); status != CliExit::kOk)
        return status;
    context.Out << "factory settings written (" << device.Map->DefinitionPath().filename().string() << ")\n";
    return CliExit::kOk;
}

int RunConfigShow(TCliContext& context)
{
    const auto& words = context.Args.Positional();
    if (words.size() != 3)
        return Fail(context, "config show FILE [--block NAME]", CliExit::kUsage);
    const TMapCatalogue catalogue = Catalogue(context);
    auto map = OpenFile(context, catalogue, words[2]);
    if (!map)
        return CliExit::kUsage;
    const auto block = context.Args.Option("--block");
    if (block && !map->Contains(*block))
        return Fail(context, "no block \"" + *block + "\" in " + words[2], CliExit::kUsage);
    context.Out << TConfigurationReport::Describe(*map, block.value_or(""));
    return CliExit::kOk;
}

// A definition for --to: a definition name ("305_e_1_9_4", with or without ".xml") or
// a device type ("QVM-M-e-9": the newest catalogued definition of that type).
std::unique_ptr<TSarvoMemoryMap> TargetMap(const TMapCatalogue& catalogue, const std::string& target)
{
    const auto& dir = catalogue.DataDirectory();
    std::string name = target.ends_with(".xml") ? target : target + ".xml";
    if (name.find('/') == std::string::npos && std::filesystem::is_regular_file(dir / name))
        return TMapCatalogue::OpenMapFile(dir / name);
    pugi::xml_document list;
    if (!list.load_file((dir / "maplist.xml").c_str()))
        return nullptr;
    std::unique_ptr<TSarvoMemoryMap> chosen;
    for (const auto& family : list.document_element().children()) {
        for (const auto& entry : family.children()) {
            const std::string file = entry.attribute("name").value();
            if (file.empty() || file.find('/') != std::string::npos || !std::filesystem::is_regular_file(dir / file))
                continue;
            auto map = TMapCatalogue::OpenMapFile(dir / file);
            TSarvoDescriptor d;
            if (!map || !GetDescriptor(*map, d) || TDeviceIdentity::DeviceType(ToIdentification(d)) != target)
                continue;
            const bool newest = file == family.attribute("last").value();
            if (!chosen || newest)
                chosen = std::move(map);
            if (newest)
                return chosen;
        }
    }
    return chosen;
}

int RunConfigConvert(TCliContext& context)
{
    const auto& words = context.Args.Positional();
    const auto target = context.Args.Option("--to");
    const auto output = context.Args.Option({"-o", "--output"});
    if (words.size() != 3 || !target || !output)
        return Fail(context, "config convert FILE --to <device type or definition> -o OUT", CliExit::kUsage);
    const TMapCatalogue catalogue = Catalogue(context);
    auto source = OpenFile(context, catalogue, words[2]);
    if (!source)
        return CliExit::kUsage;
    auto destination = TargetMap(catalogue, *target);
    if (!destination)
        return Fail(context, "no memory map definition for \"" + *target + "\"", CliExit::kUsage);
    if (destination->DevType() != source->DevType())
        return Fail(context, words[2] + " is for another kind of device", CliExit::kUsage);
    const int count = destination->CopyConfiguration(*source);
    if (!Save(context, *destination, *output))
        return CliExit::kDeviceError;
    context.Out << "converted " << words[2] << " to " << destination->DefinitionPath().filename().string() << ": "
                << Percent(count, *destination) << "% of the settings carried over into " << *output << '\n';
    return CliExit::kOk;
}

std::string HexOrAbsent(const std::optional<std::vector<uint8_t>>& value)
{
    return value ? TXmlConfigFormat::ToHex(*value) : std::string("(absent)");
}

int RunConfigDiff(TCliContext& context)
{
    const auto& words = context.Args.Positional();
    if (words.size() != 4)
        return Fail(context, "config diff A B", CliExit::kUsage);
    const TMapCatalogue catalogue = Catalogue(context);
    auto left = OpenFile(context, catalogue, words[2]);
    auto right = left ? OpenFile(context, catalogue, words[3]) : nullptr;
    if (!left || !right)
        return CliExit::kUsage;
    const auto differences = TConfigurationDiff::Compare(*left, *right);
    for (const auto& d : differences)
        context.Out << d.Name << "\n  " << words[2] << ": " << HexOrAbsent(d.Left) << "\n  " << words[3] << ": "
                    << HexOrAbsent(d.Right) << '\n';
    context.Out << differences.size() << " block(s) differ\n";
    return CliExit::kOk;
}

int Guarded(TCliContext& context, int (*run)(TCliContext&))
{
    try {
        return run(context);
    } catch (const TMapDefinitionError& e) {
        return Fail(context, e.what());
    }
}

const TCliCommandRegistrar kRead({{"config", "read"}, "config read -o FILE [--port P] [--data-dir D]",
                                  "read the device's settings into a configuration file (.rcfg, .tcfg, .xcfg)",
                                  [](TCliContext& c) { return Guarded(c, RunConfigRead); }});
const TCliCommandRegistrar kWrite({{"config", "write"}, "config write -i FILE [--port P] [--data-dir D]",
                                   "write a configuration file to the device, converting it when needed",
                                   [](TCliContext& c) { return Guarded(c, RunConfigWrite); }});
const TCliCommandRegistrar kReset({{"config", "reset"}, "config reset [--port P] [--data-dir D]",
                                   "write the factory settings to the device",
                                   [](TCliContext& c) { return Guarded(c, RunConfigReset); }});
const TCliCommandRegistrar kShow({{"config", "show"}, "config show FILE [--block NAME] [--data-dir D]",
                                  "list the blocks of a configuration file: name, class, address, size, access, value",
                                  [](TCliContext& c) { return Guarded(c, RunConfigShow); }, 1});
const TCliCommandRegistrar kConvert({{"config", "convert"},
                                     "config convert FILE --to <device type or definition> -o OUT [--data-dir D]",
                                     "carry a configuration over to another firmware",
                                     [](TCliContext& c) { return Guarded(c, RunConfigConvert); }, 1});
const TCliCommandRegistrar kDiff({{"config", "diff"}, "config diff A B [--data-dir D]",
                                  "list the blocks whose values differ between two configuration files",
                                  [](TCliContext& c) { return Guarded(c, RunConfigDiff); }, 2});
} // namespace
