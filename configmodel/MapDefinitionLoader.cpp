#include "configmodel/MapDefinitionLoader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <pugixml.hpp>
#include <vector>

#include "configmodel/BlockClassRegistry.h"
#include "configmodel/MapDefinitionError.h"
#include "configmodel/SarvoMemoryMap.h"

namespace SarvoMap {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// Decimal integer, optionally signed, nothing else but surrounding blanks.
bool ParseInteger(std::string_view text, std::int64_t& value) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

std::int32_t IntegerOrDefault(const pugi::xml_node& block, const char* child) {
  std::int64_t value = 0;
  if (!ParseInteger(block.child_value(child), value)) return 0;
  if (value < INT32_MIN || value > INT32_MAX) return 0;
  return static_cast<std::int32_t>(value);
}

std::string BlockContext(const std::string& source, const std::string& name) {
  return "Memory map definition " + source + ", block \"" + name + "\": ";
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Hex pairs, first pair first, until the buffer is full or a character is not a
// hexadecimal digit; bytes not reached stay zero.
void ReadBinary(std::string_view text, std::vector<std::uint8_t>& buffer) {
  std::size_t filled = 0;
  for (std::size_t i = 0; i + 1 < text.size() && filled < buffer.size(); i += 2) {
    const int high = HexDigit(static_cast<char>(std::tolower(static_cast<unsigned char>(text[i]))));
    const int low = HexDigit(static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1]))));
    if (high < 0 || low < 0) break;
    buffer[filled++] = static_cast<std::uint8_t>(high * 16 + low);
  }
}

std::vector<std::uint8_t> ReadFactoryValue(const pugi::xml_node& block, std::int32_t size,
                                           const std::string& source, const std::string& name) {
  const pugi::xml_node value = block.child("FactoryValue");
  if (!value)
    throw TMapDefinitionError(BlockContext(source, name) + "the FactoryValue element is missing");
  const std::string type = value.attribute("type").value();
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(size), 0);
  if (type == "binary") {
    ReadBinary(Trim(value.child_value()), buffer);
    return buffer;
  }
  std::size_t width = 0;
  std::int64_t limit = 0;
  if (type == "byte") { width = 1; limit = 0xFF; }
  else if (type == "word") { width = 2; limit = 0xFFFF; }
  else if (type == "dword") { width = 4; limit = 0xFFFFFFFFll; }
  else throw TMapDefinitionError("Error on parsing xml-definition of memory map: " + source);

  std::int64_t number = 0;
  if (!ParseInteger(value.child_value(), number) || number < 0 || number > limit)
    throw TMapDefinitionError(BlockContext(source, name) + "factory value \"" +
                              std::string(Trim(value.child_value())) + "\" is not a " + type + " value");
  if (static_cast<std::size_t>(size) < width)
    throw TMapDefinitionError(BlockContext(source, name) + "Size " + std::to_string(size) +
                              " is smaller than its " + type + " factory value (" + std::to_string(width) +
                              " bytes)");
  for (std::size_t i = 0; i < width; ++i) buffer[i] = static_cast<std::uint8_t>(number >> (8 * i));
  return buffer;
}

std::string RequiredAttribute(const pugi::xml_node& root, const char* attribute, const std::string& source) {
  const pugi::xml_attribute a = root.attribute(attribute);
  if (!a)
    throw TMapDefinitionError("Memory map definition " + source + ": the root attribute \"" + attribute +
                              "\" is missing");
  return a.value();
}

std::int64_t RequiredInteger(const pugi::xml_node& root, const char* attribute, const std::string& source) {
  const std::string text = RequiredAttribute(root, attribute, source);
  std::int64_t value = 0;
  if (!ParseInteger(text, value))
    throw TMapDefinitionError("Memory map definition " + source + ": the root attribute \"" + attribute +
                              "\" is not an integer: \"" + text + "\"");
  return value;
}

void ThrowUnreadable(const pugi::xml_parse_result& result, const std::string& source) {
  throw TMapDefinitionError("Cannot read memory map definition " + source + ": " + result.description() +
                            " (at offset " + std::to_string(result.offset) + ")");
}

}  // namespace

std::uint32_t TMapDefinitionLoader::AccessMask(std::string_view letters) {
  std::string lower(letters);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::uint32_t mask = 0;
  if (lower.find('r') != std::string::npos) mask |= kAccessRead;
  if (lower.find('w') != std::string::npos) mask |= kAccessWrite;
  if (lower.find('b') != std::string::npos) mask |= kAccessBackup;
  if (lower.find('f') != std::string::npos) mask |= kAccessFactory;
  return mask;
}

void TMapDefinitionLoader::LoadFile(TSarvoMemoryMap& map, const std::string& path) {
  pugi::xml_document document;
  const auto result = document.load_file(path.c_str(), pugi::parse_default, pugi::encoding_auto);
  if (!result) ThrowUnreadable(result, path);
  map.DefinitionPath_ = path;
  Build(map, document, path);
}

void TMapDefinitionLoader::LoadText(TSarvoMemoryMap& map, std::string_view xml, const std::string& sourceName) {
  pugi::xml_document document;
  const auto result = document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_auto);
  if (!result) ThrowUnreadable(result, sourceName);
  Build(map, document, sourceName);
}

void TMapDefinitionLoader::Build(TSarvoMemoryMap& map, const pugi::xml_document& document,
                                 const std::string& source) {
  const pugi::xml_node root = document.document_element();
  if (!root) throw TMapDefinitionError("Memory map definition " + source + " has no root element");
  ReadRoot(map, root, source);
  // The parser drops comments by default; declarations and processing
  // instructions are not elements either and are skipped the same way.
  for (const pugi::xml_node& node : root.children())
    if (node.type() == pugi::node_element) AddBlock(map, node, source);
}

void TMapDefinitionLoader::ReadRoot(TSarvoMemoryMap& map, const pugi::xml_node& root, const std::string& source) {
  map.DevPrefix_ = RequiredAttribute(root, "devprefix", source);
  map.FwVer_ = RequiredAttribute(root, "fwver", source);
  const std::int64_t size = RequiredInteger(root, "size", source);
  const std::int64_t devType = RequiredInteger(root, "devtype", source);
  if (size < 0 || size > TSarvoMemoryMapImage::kMaxLength)
    throw TMapDefinitionError("Memory map definition " + source + ": memory size " + std::to_string(size) +
                              " is outside 0.." + std::to_string(TSarvoMemoryMapImage::kMaxLength));
  if (devType < INT32_MIN || devType > INT32_MAX)
    throw TMapDefinitionError("Memory map definition " + source + ": device type out of range");
  map.MemSize_ = static_cast<std::int32_t>(size);
  map.DevType_ = static_cast<std::int32_t>(devType);
  map.Image_.SetLength(static_cast<std::size_t>(size));
  map.Image_.Header.HeaderSize = static_cast<std::uint32_t>(size);
}

void TMapDefinitionLoader::AddBlock(TSarvoMemoryMap& map, const pugi::xml_node& node, const std::string& source) {
  const std::string description = node.child_value("Description");
  const std::string className = node.child_value("ClassName");
  const std::string name = node.attribute("name").value();
  const std::string access = node.attribute("access").value();
  const std::int32_t address = IntegerOrDefault(node, "Address");
  const std::int32_t size = IntegerOrDefault(node, "Size");
  const std::int32_t tableNum = IntegerOrDefault(node, "TableNum");

  if (address < 0 || size < 0)
    throw TMapDefinitionError(BlockContext(source, name) + "negative Address or Size");
  if (static_cast<std::int64_t>(address) + size > map.MemSize_)
    throw TMapDefinitionError(BlockContext(source, name) + "Address " + std::to_string(address) + " + Size " +
                              std::to_string(size) + " exceeds the memory size " + std::to_string(map.MemSize_));

  const std::vector<std::uint8_t> factory = ReadFactoryValue(node, size, source, name);

  std::unique_ptr<TConfigBlockBase> block = TBlockClassRegistry::Create(className);
  if (!block) throw TMapDefinitionError("Check source: class " + className + " not found!");
  if (static_cast<std::size_t>(size) > block->RecordSize())
    throw TMapDefinitionError(BlockContext(source, name) + "Size " + std::to_string(size) +
                              " exceeds the record size of " + className + " (" +
                              std::to_string(block->RecordSize()) + " bytes)");

  block->Init(name, className, address, size, factory);
  block->SetTableNum(tableNum);
  block->SetDescription(description);
  if (name == "descriptor") {
    auto& header = map.Image_.Header.Descriptor.Bytes;
    std::copy_n(factory.begin(), std::min(factory.size(), header.size()), header.begin());
  }
  block->SetAccess(AccessMask(access));
  map.Blocks_.push_back(std::move(block));
}

}  // namespace SarvoMap
