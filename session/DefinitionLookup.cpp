/*
 * Turns a user's target into a definition path inside the catalogue's data folder. An existing
 * plain file name is taken as it is; otherwise maplist.xml is scanned, each entry's descriptor is
 * parsed from its file name alone, and entries are matched by device type, keeping the highest
 * version whose file exists. Names are checked to be single path components before they are joined
 * to the folder. Parsing rejects any name that is not exactly code_letter_numbers.xml with the
 * right count of numbers.
 */
#include "session/DefinitionLookup.h"

#include "configmodel/MapCatalogue.h"
#include "link/DeviceIdentity.h"

#include <pugixml.hpp>

#include <charconv>
#include <system_error>
#include <tuple>
#include <vector>

namespace {
// True only for one path component: not empty, no separator of either kind, and not "." or "..",
// so joining it to the data folder cannot leave that folder.
bool IsPlainName(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}

// Empty parts are kept: "a__b" gives "a", "", "b", and text without the separator gives one part,
// pushed after the loop.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(text.substr(from));
    return parts;
}

// The whole text must parse, and the value must lie in 0..maximum: "12x" fails the end check, a
// leading minus fails the lower bound, and "255" passes for a maximum of 255.
bool ToNumber(const std::string& text, int maximum, int& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0 && value <= maximum;
}

// Every definition the catalogue names, in its order.
std::vector<std::string> CataloguedNames(const std::filesystem::path& folder)
{
    // A missing or unreadable maplist.xml yields an empty list, so a device-type lookup then finds
    // nothing.
    std::vector<std::string> names;
    pugi::xml_document list;
    if (!list.load_file((folder / "maplist.xml").c_str()))
        return names;
    for (const pugi::xml_node& family : list.document_element().children("family"))
        for (const pugi::xml_node& entry : family.children("map"))
            names.emplace_back(entry.attribute("name").value());
    return names;
}
} // namespace

std::optional<TDeviceDescriptor> TDefinitionLookup::DescriptorOfFileName(const std::string& fileName)
{
    if (!fileName.ends_with(".xml"))
        return std::nullopt;
    // Strips ".xml" and splits on underscores: "305_e_1_7_5.xml" gives 305, e, 1, 7, 5.
    const std::vector<std::string> parts = Split(fileName.substr(0, fileName.size() - 4), '_');
    int code = 0;
    if (parts.size() < 4 || !ToNumber(parts[0], 0xFFFF, code) || parts[1].size() != 1)
        return std::nullopt;
    const char letter = parts[1][0];
    // Extended panels carry three version numbers, classic devices two.
    const size_t numbers = (code == 305 && letter == 'e') ? 3 : 2;
    // The count must match exactly: "305_e_1_7.xml" is rejected for lacking a third number, and
    // any other code with three numbers is rejected too.
    if (parts.size() != 2 + numbers)
        return std::nullopt;
    int version[3] = {0, 0, 0};
    for (size_t i = 0; i < numbers; ++i)
        if (!ToNumber(parts[2 + i], 255, version[i]))
            return std::nullopt;
    TDeviceDescriptor descriptor;
    descriptor.DeviceCode = static_cast<uint16_t>(code);
    descriptor.Variant = static_cast<uint8_t>(letter);
    descriptor.Major = static_cast<uint8_t>(version[0]);
    descriptor.Minor = static_cast<uint8_t>(version[1]);
    // Build stays 0 for names with only two version numbers.
    descriptor.Build = static_cast<uint8_t>(version[2]);
    return descriptor;
}

std::filesystem::path TDefinitionLookup::NewestOfDeviceType(const SarvoMap::TMapCatalogue& catalogue,
                                                            const std::string& deviceType)
{
    const std::filesystem::path& folder = catalogue.DataDirectory();
    std::filesystem::path newest;
    // {-1,-1,-1} lies below any parsed version, so the first matching file that exists is taken.
    std::tuple<int, int, int> newestVersion{-1, -1, -1};
    for (const std::string& name : CataloguedNames(folder)) {
        const auto descriptor = DescriptorOfFileName(name);
        if (!descriptor || !IsPlainName(name) || TDeviceIdentity::DeviceType(*descriptor) != deviceType)
            continue;
        const std::tuple<int, int, int> version{descriptor->Major, descriptor->Minor, descriptor->Build};
        std::error_code ec;
        // Tuples compare Major, then Minor, then Build, so 1.9.4 beats 1.7.5; on equal versions
        // the first listed stays. Listed files that are absent, or whose check errors, are
        // skipped.
        if (version > newestVersion && std::filesystem::is_regular_file(folder / name, ec)) {
            newest = folder / name;
            newestVersion = version;
        }
    }
    return newest;
}

std::filesystem::path TDefinitionLookup::Find(const SarvoMap::TMapCatalogue& catalogue, const std::string& target)
{
    // ".xml" is added only when missing, so "305_e_1_9_4" and "305_e_1_9_4.xml" name the same
    // file.
    const std::string name = target.ends_with(".xml") ? target : target + ".xml";
    std::error_code ec;
    if (IsPlainName(name) && std::filesystem::is_regular_file(catalogue.DataDirectory() / name, ec))
        return catalogue.DataDirectory() / name;
    // Otherwise the whole target is tried as a device type; the result is empty when nothing
    // matches.
    return NewestOfDeviceType(catalogue, target);
}
