#include "configmodel/ConfigurationFile.h"

#include <algorithm>
#include <cctype>

#include "configmodel/MapCatalogue.h"
#include "configmodel/MapDefinitionError.h"
#include "configmodel/OpenedFileFixups.h"
#include "configmodel/SarvoMemoryMap.h"

namespace SarvoMap {
namespace {

// A file that carries only the leading part of the memory (the text files of system 1
// and 3 panels stop at address 2732) would otherwise load zeros into every block above
// it: dialer tables, the bell table, the phone volume. Those bytes take the values the
// definition gives them instead, so the configuration stays usable.
void KeepFactoryBeyondCarried(TSarvoMemoryMap& map, TSarvoMemoryMapImage& image) {
  const auto carried = static_cast<std::size_t>(image.CarriedLength());
  auto data = image.Data();
  if (carried >= data.size()) return;
  // The map was just built from its definition, so its image holds the factory values.
  const auto factory = map.BuildImage().Data();
  const std::size_t end = std::min(data.size(), factory.size());
  if (carried < end) std::copy(factory.begin() + carried, factory.begin() + end, data.begin() + carried);
}

}  // namespace

TConfigFileFormat TConfigurationFile::FormatForExtension(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".tcfg" || extension == ".cfg1") return TConfigFileFormat::Text;
  if (extension == ".xcfg" || extension == ".cfg") return TConfigFileFormat::Third;
  return TConfigFileFormat::Binary;
}

std::unique_ptr<TSarvoMemoryMap> TConfigurationFile::Open(const TMapCatalogue& catalogue,
                                                          const std::filesystem::path& path,
                                                          TConfigFileFormat format, std::string& error) {
  TSarvoMemoryMapImage image;
  if (!image.LoadFromFile(path, format)) {
    error = image.LastFileError();
    return nullptr;
  }
  const auto& descriptor = image.Header.Descriptor;
  std::unique_ptr<TSarvoMemoryMap> map;
  try {
    map = catalogue.FindMapFile(descriptor);
  } catch (const TMapDefinitionError& e) {
    error = e.what();
    return nullptr;
  }
  if (!map) {
    error = path.filename().string() + ": no memory map definition for device type " +
            std::to_string(descriptor.DeviceType()) + " version " + descriptor.VersionText();
    return nullptr;
  }
  if (!LoadImage(*map, image, format, error)) {
    error = path.filename().string() + ": " + error;
    return nullptr;
  }
  return map;
}

bool TConfigurationFile::LoadImage(TSarvoMemoryMap& map, TSarvoMemoryMapImage& image, TConfigFileFormat format,
                                   std::string& error) {
  KeepFactoryBeyondCarried(map, image);
  // A file whose version differs from the definition chosen would leave the map at
  // its factory values while looking loaded; it is refused instead.
  if (!map.LoadFromImage(image)) {
    error = "the file (" + image.Header.Descriptor.VersionText() + ") does not fit the definition " +
            map.DefinitionPath().filename().string();
    return false;
  }
  // The fix-ups repair what older files could not carry. A file that carries the whole
  // memory of its map (every file this program writes) gives back every byte it holds.
  const bool wholeMemory = image.CarriedLength() >= map.MemSize();
  if (wholeMemory) return true;
  try {
    TOpenedFileFixups::Apply(map, format == TConfigFileFormat::Text);
  } catch (const TBlockNotFound& e) {
    error = e.what();
    return false;
  }
  return true;
}

}  // namespace SarvoMap
