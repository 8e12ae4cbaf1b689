/*
 * Holds the configuration blocks loaded from a map definition and moves their values to and from a
 * flat memory image. BuildImage lays every block that has access bits into the image at its
 * address and stamps its flags. LoadFromImage checks the descriptor version and that every block
 * fits, and only then loads each block from those addresses and clears the modified marks. Name
 * lookups scan the block list, with the last index found kept as a shortcut for repeated lookups.
 */
#include "configmodel/SarvoMemoryMap.h"

#include <algorithm>
#include <array>

#include "configmodel/ConfigurationCopier.h"
#include "configmodel/MapDefinitionLoader.h"

namespace SarvoMap {

TBlockNotFound::TBlockNotFound(std::string_view name)
    : std::out_of_range("Check source: ConfigBlock[\"" + std::string(name) + "\"] not found!") {}

TSarvoMemoryMap::TSarvoMemoryMap(const std::filesystem::path& path) {
  TMapDefinitionLoader::LoadFile(*this, path.string());
}

TSarvoMemoryMap::~TSarvoMemoryMap() = default;

std::unique_ptr<TSarvoMemoryMap> TSarvoMemoryMap::FromXmlText(std::string_view xml, const std::string& sourceName) {
  std::unique_ptr<TSarvoMemoryMap> map(new TSarvoMemoryMap());
  TMapDefinitionLoader::LoadText(*map, xml, sourceName);
  return map;
}

// Tries the remembered index first, then scans in order and remembers the first match. Returns -1
// when no block has the name.
int TSarvoMemoryMap::IndexOf(std::string_view name) const {
  if (LastIndex_ >= 0 && LastIndex_ < Count() && Blocks_[LastIndex_]->Name() == name) return LastIndex_;
  for (int i = 0; i < Count(); ++i) {
    if (Blocks_[i]->Name() == name) {
      LastIndex_ = i;
      return i;
    }
  }
  return -1;
}

TConfigBlockBase* TSarvoMemoryMap::Find(std::string_view name) {
  const int index = IndexOf(name);
  return index < 0 ? nullptr : Blocks_[index].get();
}

const TConfigBlockBase* TSarvoMemoryMap::Find(std::string_view name) const {
  const int index = IndexOf(name);
  return index < 0 ? nullptr : Blocks_[index].get();
}

TConfigBlockBase& TSarvoMemoryMap::operator[](std::string_view name) {
  if (auto* block = Find(name)) return *block;
  throw TBlockNotFound(name);
}

const TConfigBlockBase& TSarvoMemoryMap::operator[](std::string_view name) const {
  if (const auto* block = Find(name)) return *block;
  throw TBlockNotFound(name);
}

TConfigBlockBase& TSarvoMemoryMap::operator[](int index) {
  if (index < 0 || index >= Count())
    throw std::out_of_range("Check source: ConfigBlock[" + std::to_string(index) + "] not found!");
  LastIndex_ = index;
  return *Blocks_[index];
}

const TConfigBlockBase& TSarvoMemoryMap::operator[](int index) const {
  // Reuses the non-const overload, so a const lookup by index also updates the remembered index.
  return const_cast<TSarvoMemoryMap&>(*this)[index];
}

TSarvoMemoryMapImage& TSarvoMemoryMap::BuildImage() {
  // The image may have been reused for a file meanwhile; it always leaves here with
  // the map's own size and header.
  if (Image_.Length() != MemSize_) Image_.SetLength(static_cast<std::size_t>(MemSize_));
  Image_.Header.HeaderSize = static_cast<std::uint32_t>(MemSize_);
  // The image header takes the descriptor's factory value, not its current value, cut or
  // zero-padded to the header's size.
  if (const TConfigBlockBase* descriptor = Find("descriptor")) {
    auto& header = Image_.Header.Descriptor.Bytes;
    header.fill(0);
    const auto& factory = descriptor->FactoryValue();
    std::copy_n(factory.begin(), std::min(factory.size(), header.size()), header.begin());
  }
  auto data = Image_.Data();
  auto flags = Image_.Flags();
  // Data and flags are cleared first, so bytes outside every block end up zero and carry no access
  // flags.
  std::fill(data.begin(), data.end(), 0);
  std::fill(flags.begin(), flags.end(), 0);
  for (const auto& block : Blocks_) {
    // Blocks without access bits take no place in the image. Where blocks overlap, the later one
    // in the list wins.
    if (block->Access() == 0) continue;
    const auto address = static_cast<std::size_t>(block->Address());
    const auto size = static_cast<std::size_t>(block->Size());
    // The loader guarantees Address + Size <= MemSize, the image's length.
    block->Store(data.subspan(address, size));
    std::fill_n(flags.begin() + address, size, static_cast<std::uint8_t>(block->Access()));
  }
  return Image_;
}

bool TSarvoMemoryMap::LoadFromImage(const TSarvoMemoryMapImage& image) {
  const TConfigBlockBase* descriptor = Find("descriptor");
  if (!descriptor) return false;
  std::array<std::uint8_t, 9> own{};
  // Takes up to the first 9 bytes of the descriptor's current value; bytes 0-1 are the
  // little-endian device type, and bytes 4 and 5 are compared with the image's version.
  std::copy_n(descriptor->CurrentValue().begin(), std::min<std::size_t>(9, descriptor->Size()), own.begin());
  const bool receiver = (own[0] | (own[1] << 8)) == TSarvoDescriptor::kReceiverType;
  const auto& theirs = image.Header.Descriptor;
  // A receiver map accepts any version. Every other map needs the image's major and minor to match
  // its own.
  if (!receiver && (theirs.Major() != own[4] || theirs.Minor() != own[5])) return false;

  const auto data = image.Data();
  // Every block is checked before any is loaded, so an image that is too short leaves all blocks
  // untouched.
  for (const auto& block : Blocks_)
    if (block->Access() != 0 &&
        static_cast<std::size_t>(block->Address()) + block->Size() > data.size())
      return false;
  for (auto& block : Blocks_) {
    if (block->Access() != 0) block->Load(data.subspan(block->Address(), block->Size()));
    // The modified mark is cleared on every block, including those without access bits that were
    // not loaded.
    block->Modified = false;
  }
  return true;
}

void TSarvoMemoryMap::ResetToFactory() {
  for (auto& block : Blocks_) block->ResetToFactory();
}

void TSarvoMemoryMap::SetModifiedAll(bool flag) {
  for (auto& block : Blocks_) block->Modified = flag;
}

bool TSarvoMemoryMap::AnyModified() const {
  return std::any_of(Blocks_.begin(), Blocks_.end(), [](const auto& block) { return block->Modified; });
}

bool TSarvoMemoryMap::IsSystemBlock(std::string_view name) {
  static constexpr std::array<std::string_view, 11> kDeviceOwned = {
      "descriptor",  "firmware_status", "firmware_version", "conf_state",     "data_crc",      "descriptor_crc",
      "event_count", "event_vector",    "event_start",      "backup_region2", "backup_region4"};
  return std::find(kDeviceOwned.begin(), kDeviceOwned.end(), name) != kDeviceOwned.end();
}

int TSarvoMemoryMap::CopyConfiguration(const TSarvoMemoryMap& source) {
  return TConfigurationCopier::Copy(*this, source);
}

bool TSarvoMemoryMap::SaveToFile(const std::filesystem::path& path, TConfigFileFormat format) {
  // The image is rebuilt first, so the file holds the blocks' current values.
  BuildImage();
  return Image_.SaveToFile(path, format, this);
}

}  // namespace SarvoMap
