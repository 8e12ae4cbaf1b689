// The whole road of a configuration file into the program and out again: the file is
// parsed, its descriptor picks a definition from the catalogue of drv_base, the values
// go into the map, older files get their fix-ups, keys bound to transmitters are
// unbound, the configuration may be converted into another firmware of the same device
// kind, and it is saved and opened again. Property: the reopened file gives the same
// block values as the map that was saved; anything else aborts.
// Input: byte 0 picks the format read (0..2), the format saved (0..2) and the
// conversion target (0 none, else a definition of the same device type); the rest is the file.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "configmodel/ConfigFileFormat.h"
#include "configmodel/ConfigurationFile.h"
#include "configmodel/MapCatalogue.h"
#include "configmodel/SarvoMemoryMap.h"
#include "configmodel/SarvoMemoryMapImage.h"
#include "configmodel/TransmitterKeyUnbinder.h"

namespace fs = std::filesystem;
using SarvoMap::TConfigFileFormat;

namespace {
const fs::path kDataFolder = fs::path(KELMO_SOURCE_DIR) / "drv_base";

const SarvoMap::TMapCatalogue& Catalogue()
{
    static const SarvoMap::TMapCatalogue catalogue(kDataFolder);
    return catalogue;
}

// Definition files by device type ("305", "18"), in name order.
const std::map<std::string, std::vector<fs::path>>& DefinitionsByType()
{
    static const auto definitions = [] {
        std::map<std::string, std::vector<fs::path>> byType;
        for (const auto& entry : fs::directory_iterator(kDataFolder)) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() == ".xml" && name.find('_') != std::string::npos &&
                std::isdigit(static_cast<unsigned char>(name[0])))
                byType[name.substr(0, name.find('_'))].push_back(entry.path());
        }
        for (auto& [type, paths] : byType)
            std::sort(paths.begin(), paths.end());
        return byType;
    }();
    return definitions;
}

const char* Extension(TConfigFileFormat format)
{
    switch (format) {
    case TConfigFileFormat::Text: return ".tcfg";
    case TConfigFileFormat::Third: return ".xcfg";
    default: return ".rcfg";
    }
}

fs::path Scratch(const std::string& name)
{
    static const fs::path folder = [] {
        const fs::path made = fs::temp_directory_path() / ("fuzz-open-path-" + std::to_string(::getpid()));
        fs::create_directories(made);
        return made;
    }();
    return folder / name;
}

std::unique_ptr<SarvoMap::TSarvoMemoryMap> Open(const fs::path& path, TConfigFileFormat format, std::string& error)
{
    try {
        return SarvoMap::TConfigurationFile::Open(Catalogue(), path, format, error);
    } catch (const std::exception& refused) { // the session shows these as the cause
        error = refused.what();
        return nullptr;
    }
}

std::unique_ptr<SarvoMap::TSarvoMemoryMap> ConvertedCopy(const SarvoMap::TSarvoMemoryMap& map, unsigned choice)
{
    const auto found = DefinitionsByType().find(std::to_string(map.DevType()));
    if (choice == 0 || found == DefinitionsByType().end())
        return nullptr;
    const fs::path& target = found->second[(choice - 1) % found->second.size()];
    auto converted = SarvoMap::TMapCatalogue::OpenMapFile(target);
    if (!converted)
        std::abort(); // a definition of drv_base that cannot be opened
    converted->CopyConfiguration(map);
    return converted;
}

// Blocks the definition gives no access are not configuration; a text file of an older
// panel carries only the leading part of the memory, and what lies beyond it takes the
// definition's values on opening.
void AbortUnlessSameValues(const SarvoMap::TSarvoMemoryMap& saved, const SarvoMap::TSarvoMemoryMap& reopened,
                           int64_t carried)
{
    if (saved.Count() != reopened.Count()) {
        std::fprintf(stderr, "reopened with %d blocks, saved with %d\n", reopened.Count(), saved.Count());
        std::abort();
    }
    for (int i = 0; i < saved.Count(); ++i) {
        const auto& before = *saved.Blocks()[static_cast<size_t>(i)];
        const auto& after = *reopened.Blocks()[static_cast<size_t>(i)];
        if (before.Access() == 0 || before.Address() + before.Size() > carried)
            continue;
        const auto a = before.CurrentValue();
        const auto b = after.CurrentValue();
        if (before.Name() != after.Name() || !std::equal(a.begin(), a.end(), b.begin(), b.end())) {
            std::fprintf(stderr, "block %s reopened with another value\n", before.Name().c_str());
            std::abort();
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const auto readFormat = static_cast<TConfigFileFormat>(data[0] % 3);
    const auto saveFormat = static_cast<TConfigFileFormat>((data[0] / 3) % 3);
    const unsigned conversion = data[0] / 9;
    const fs::path input = Scratch(std::string("in") + Extension(readFormat));
    {
        std::ofstream file(input, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    std::string error;
    auto map = Open(input, readFormat, error);
    if (!map)
        return 0;
    if (SarvoMap::TransmitterKeyUnbinder::Applies(*map))
        SarvoMap::TransmitterKeyUnbinder::Unbind(*map);
    if (auto converted = ConvertedCopy(*map, conversion))
        map = std::move(converted);

    const fs::path output = Scratch(std::string("out") + Extension(saveFormat));
    if (!map->SaveToFile(output, saveFormat)) {
        // The text form keeps the descriptor inside the memory, so a configuration whose
        // memory would read back as another device is refused with that reason; any other
        // refusal, or one without its reason, is a fault.
        const std::string& cause = map->Image().LastFileError();
        if (saveFormat == TConfigFileFormat::Text && !cause.empty())
            return 0;
        std::fprintf(stderr, "an opened configuration cannot be saved: %s\n", cause.c_str());
        std::abort();
    }
    auto reopened = Open(output, saveFormat, error);
    if (!reopened) {
        std::fprintf(stderr, "a saved configuration cannot be opened again: %s\n", error.c_str());
        std::abort();
    }
    SarvoMap::TSarvoMemoryMapImage savedImage;
    if (!savedImage.LoadFromFile(output, saveFormat))
        std::abort();
    AbortUnlessSameValues(*map, *reopened, savedImage.CarriedLength());
    return 0;
}
