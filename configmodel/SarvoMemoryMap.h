#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "configmodel/ConfigBlock.h"
#include "configmodel/ConfigBlockBase.h"
#include "configmodel/SarvoMemoryMapImage.h"

namespace SarvoMap {

// A look-up of a block name the map does not have. Pages that treat a block as
// optional catch it.
class TBlockNotFound : public std::out_of_range {
 public:
  explicit TBlockNotFound(std::string_view name);
};

// The configuration of one device: named typed blocks over a flat memory image.
class TSarvoMemoryMap {
 public:
  // Loads the memory-map definition at `path`; throws TMapDefinitionError when it is malformed.
  explicit TSarvoMemoryMap(const std::filesystem::path& path);
  // Builds a map from definition text held in memory; `sourceName` names it in messages.
  static std::unique_ptr<TSarvoMemoryMap> FromXmlText(std::string_view xml, const std::string& sourceName);
  ~TSarvoMemoryMap();
  TSarvoMemoryMap(const TSarvoMemoryMap&) = delete;
  TSarvoMemoryMap& operator=(const TSarvoMemoryMap&) = delete;

  const std::string& FwVer() const { return FwVer_; }
  const std::string& DevPrefix() const { return DevPrefix_; }
  std::int32_t MemSize() const { return MemSize_; }
  std::int32_t DevType() const { return DevType_; }
  std::int32_t LastIndex() const { return LastIndex_; }
  const std::filesystem::path& DefinitionPath() const { return DefinitionPath_; }

  // Look-up by exact name (the last block found is tried first) or by index; the
  // block found becomes LastIndex. A missing name throws TBlockNotFound, an index
  // outside 0..Count()-1 std::out_of_range.
  TConfigBlockBase& operator[](std::string_view name);
  const TConfigBlockBase& operator[](std::string_view name) const;
  TConfigBlockBase& operator[](int index);
  const TConfigBlockBase& operator[](int index) const;
  // Same look-up without the exception: null when the name is missing.
  TConfigBlockBase* Find(std::string_view name);
  const TConfigBlockBase* Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  // The block as its record class; throws std::bad_cast when it is of another class.
  template <class T>
  TConfigBlock<T>& Block(std::string_view name) {
    return dynamic_cast<TConfigBlock<T>&>((*this)[name]);
  }
  int Count() const { return static_cast<int>(Blocks_.size()); }
  const std::vector<std::unique_ptr<TConfigBlockBase>>& Blocks() const { return Blocks_; }

  // Lays every block with access into the image and returns it.
  TSarvoMemoryMapImage& BuildImage();
  TSarvoMemoryMapImage& Image() { return Image_; }
  const TSarvoMemoryMapImage& Image() const { return Image_; }
  // Takes the block values from an image; fails without touching any block when the
  // map has no descriptor, the version differs (receivers excepted) or the image
  // does not cover every block.
  bool LoadFromImage(const TSarvoMemoryMapImage& image);
  void ResetToFactory();
  void SetModifiedAll(bool flag);
  bool AnyModified() const;
  static bool IsSystemBlock(std::string_view name);
  // Carries the settings of `source` over into this map; returns the blocks carried.
  int CopyConfiguration(const TSarvoMemoryMap& source);
  // BuildImage, then write the configuration file.
  bool SaveToFile(const std::filesystem::path& path, TConfigFileFormat format);

 private:
  TSarvoMemoryMap() = default;
  friend class TMapDefinitionLoader;

  int IndexOf(std::string_view name) const;

  std::string FwVer_;
  std::string DevPrefix_;
  std::int32_t MemSize_ = 0;
  mutable std::int32_t LastIndex_ = -1;
  std::int32_t DevType_ = 0;
  std::vector<std::unique_ptr<TConfigBlockBase>> Blocks_;
  TSarvoMemoryMapImage Image_;
  std::filesystem::path DefinitionPath_;
};

}  // namespace SarvoMap
