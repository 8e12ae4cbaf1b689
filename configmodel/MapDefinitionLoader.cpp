/*
 * Builds a TSarvoMemoryMap from an XML memory-map definition. LoadFile reads the whole file and
 * hands it to LoadText, which first tries the strict TMapDefinitionReader and falls back to
 * pugixml for anything that reader declines. Both yield a TMapDefinitionText of string views.
 * Build then reads the root attributes and adds one block per definition block in order. Those
 * views point into the text or into the pugixml document, so that source must stay alive until
 * Build returns. Every rejection throws TMapDefinitionError with the source name and, where one is
 * involved, the block name.
 */
#include "configmodel/MapDefinitionLoader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <pugixml.hpp>
#include <span>
#include <vector>

#include "configmodel/BlockClassRegistry.h"
#include "configmodel/MapDefinitionError.h"
#include "configmodel/MapDefinitionReader.h"
#include "configmodel/SarvoMemoryMap.h"

namespace SarvoMap {
namespace {

// The text of an element that holds nothing but text is kept in the element
// itself instead of a child node of its own: every block item is such an element,
// and the parse then builds and the loader walks half as many nodes. An element's
// text reads the same either way.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_embed_pcdata;

// The characters std::isspace accepts in the "C" locale.
constexpr bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Strips leading and trailing blanks; text that is all blanks becomes empty.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Decimal integer, optionally signed, nothing else but surrounding blanks.
bool ParseInteger(std::string_view text, std::int64_t& value) {
  // Examples: " 42 " and "+42" give 42, "-3" gives -3; "", "4x" and "0x10" are rejected.
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  // An out-of-range number makes from_chars report an error, so overflow counts as a failure.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// A block's Address, Size and TableNum: nearly always a few plain digits, which are
// read here at once; anything else takes the general way.
std::int32_t IntegerOrDefault(std::string_view text) {
  // Nine digits are at most 999,999,999 and always fit an int32, so the fast path cannot overflow.
  // For example "1024" returns 1024 here, while "1234567890" takes the general way.
  std::int32_t digits = 0;
  std::size_t count = 0;
  for (; count < 9 && count < text.size() && text[count] >= '0' && text[count] <= '9'; ++count)
    digits = digits * 10 + (text[count] - '0');
  if (count > 0 && count == text.size()) return digits;
  std::int64_t value = 0;
  // Empty or non-numeric text gives 0 instead of an error, so a missing Address or Size reads as
  // 0.
  if (!ParseInteger(text, value)) return 0;
  // Values outside int32 also give 0.
  if (value < INT32_MIN || value > INT32_MAX) return 0;
  return static_cast<std::int32_t>(value);
}

std::string BlockContext(const std::string& source, const std::string& name) {
  return "Memory map definition " + source + ", block \"" + name + "\": ";
}

// Value of each hexadecimal digit in either case, -1 for every other character.
constexpr std::array<std::int8_t, 256> kHexDigits = [] {
  std::array<std::int8_t, 256> digits{};
  // Every entry starts at -1; the two loops then set the 22 hexadecimal digits.
  digits.fill(-1);
  for (int c = '0'; c <= '9'; ++c) digits[c] = static_cast<std::int8_t>(c - '0');
  for (int c = 'a'; c <= 'f'; ++c) {
    digits[c] = static_cast<std::int8_t>(c - 'a' + 10);
    digits[c - 'a' + 'A'] = static_cast<std::int8_t>(c - 'a' + 10);
  }
  return digits;
}();

// Hex pairs, first pair first, until the buffer is full or a character is not a
// hexadecimal digit; bytes not reached stay zero.
void ReadBinary(std::string_view text, std::span<std::uint8_t> buffer) {
  // An odd trailing character is ignored. Example: "0A1" into a 4-byte buffer reads one pair, so
  // buffer[0] becomes 0x0A and the rest stays zero.
  const std::size_t pairs = std::min(text.size() / 2, buffer.size());
  const auto* digits = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = 0; i < pairs; ++i) {
    const int high = kHexDigits[digits[2 * i]];
    const int low = kHexDigits[digits[2 * i + 1]];
    // A digit value is -1 only for invalid characters, so the OR is negative exactly when either
    // character is invalid. Bytes already written are kept.
    if ((high | low) < 0) break;
    buffer[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
}

// Exact comparison of short names, inline: a definition compares several per block.
constexpr bool SameName(const char* text, const char* wanted) {
  while (*wanted != '\0' && *text == *wanted) {
    ++text;
    ++wanted;
  }
  // True only if both strings end together, so a longer or shorter name does not match.
  return *text == *wanted;
}

// The items of one block element, gathered in one walk over its attributes and
// children: a definition has hundreds of blocks, and a look-up by name per item
// would walk the same children again and again. As with a look-up by name, the
// first item of each name counts.
struct TBlockItems {
  pugi::xml_attribute Name;
  pugi::xml_attribute Access;
  pugi::xml_node Description;
  pugi::xml_node ClassName;
  pugi::xml_node Address;
  pugi::xml_node Size;
  pugi::xml_node TableNum;
  pugi::xml_node FactoryValue;

  // One pass with a first-letter dispatch replaces a lookup by name for each item.
  explicit TBlockItems(const pugi::xml_node& block) {
    for (pugi::xml_attribute a = block.first_attribute(); a; a = a.next_attribute()) {
      const char* name = a.name();
      if (name[0] == 'n') Take(Name, a, name, "name");
      else if (name[0] == 'a') Take(Access, a, name, "access");
    }
    for (pugi::xml_node child = block.first_child(); child; child = child.next_sibling()) {
      const char* name = child.name();
      switch (name[0]) {
        case 'D': Take(Description, child, name, "Description"); break;
        case 'C': Take(ClassName, child, name, "ClassName"); break;
        case 'A': Take(Address, child, name, "Address"); break;
        case 'S': Take(Size, child, name, "Size"); break;
        case 'T': Take(TableNum, child, name, "TableNum"); break;
        case 'F': Take(FactoryValue, child, name, "FactoryValue"); break;
        default: break;
      }
    }
  }

 private:
  // The caller has matched the first letter already.
  template <class Item>
  static void Take(Item& slot, const Item& item, const char* name, const char* wanted) {
    // A slot that is already filled stays as it is, which keeps the first item of each name.
    if (!slot && SameName(name + 1, wanted + 1)) slot = item;
  }
};

// The FactoryValue element's "type" attribute, its only one as a rule.
const char* TypeOf(const pugi::xml_node& value) {
  for (pugi::xml_attribute a = value.first_attribute(); a; a = a.next_attribute())
    if (SameName(a.name(), "type")) return a.value();
  // A missing type gives "", which ReadFactoryValue rejects as an unknown type.
  return "";
}

// Fills `buffer` (already zero, `Size` bytes) from the block's FactoryValue.
void ReadFactoryValue(const TDefinitionBlock& block, std::span<std::uint8_t> buffer, const std::string& source,
                      const std::string& name) {
  // The FactoryValue element is required for every type, including binary.
  if (!block.HasFactoryValue)
    throw TMapDefinitionError(BlockContext(source, name) + "the FactoryValue element is missing");
  const std::string_view type = block.FactoryType;
  const std::string_view text = block.FactoryValue;
  if (type == "binary") {
    // Binary never throws: short or invalid hexadecimal text leaves the rest of the buffer zero.
    ReadBinary(Trim(text), buffer);
    return;
  }
  std::size_t width = 0;
  std::int64_t limit = 0;
  if (type == "byte") { width = 1; limit = 0xFF; }
  else if (type == "word") { width = 2; limit = 0xFFFF; }
  else if (type == "dword") { width = 4; limit = 0xFFFFFFFFll; }
  else throw TMapDefinitionError("Error on parsing xml-definition of memory map: " + source);

  std::int64_t number = 0;
  // Negative numbers are rejected for every type; a dword accepts up to 4294967295.
  if (!ParseInteger(text, number) || number < 0 || number > limit)
    throw TMapDefinitionError(BlockContext(source, name) + "factory value \"" + std::string(Trim(text)) +
                              "\" is not a " + std::string(type) +
                              " value");
  // For example, a word factory value in a block of Size 1 throws.
  if (buffer.size() < width)
    throw TMapDefinitionError(BlockContext(source, name) + "Size " + std::to_string(buffer.size()) +
                              " is smaller than its " + std::string(type) + " factory value (" +
                              std::to_string(width) + " bytes)");
  // Stored low byte first. Example: word 4660 (0x1234) gives buffer {0x34, 0x12}, and any further
  // bytes stay zero.
  for (std::size_t i = 0; i < width; ++i) buffer[i] = static_cast<std::uint8_t>(number >> (8 * i));
}

std::string RequiredAttribute(const std::optional<std::string_view>& value, const char* attribute,
                              const std::string& source) {
  // Only presence is checked here; an empty value is accepted.
  if (!value)
    throw TMapDefinitionError("Memory map definition " + source + ": the root attribute \"" + attribute +
                              "\" is missing");
  return std::string(*value);
}

std::int64_t RequiredInteger(const std::optional<std::string_view>& value, const char* attribute,
                             const std::string& source) {
  const std::string text = RequiredAttribute(value, attribute, source);
  std::int64_t number = 0;
  if (!ParseInteger(text, number))
    throw TMapDefinitionError("Memory map definition " + source + ": the root attribute \"" + attribute +
                              "\" is not an integer: \"" + text + "\"");
  return number;
}

std::optional<std::string_view> AttributeOf(const pugi::xml_node& root, const char* name) {
  const pugi::xml_attribute a = root.attribute(name);
  if (!a) return std::nullopt;
  // The view points into the pugixml document's memory.
  return std::string_view(a.value());
}

TDefinitionBlock BlockOf(const pugi::xml_node& node) {
  const TBlockItems items(node);
  TDefinitionBlock block;
  // Absent items are null pugixml handles, and these read as empty strings.
  block.Name = items.Name.value();
  block.Access = items.Access.value();
  block.Description = items.Description.child_value();
  block.ClassName = items.ClassName.child_value();
  block.Address = items.Address.child_value();
  block.Size = items.Size.child_value();
  block.TableNum = items.TableNum.child_value();
  block.FactoryValue = items.FactoryValue.child_value();
  // Tells an absent FactoryValue apart from an empty one, which reads the same as text.
  block.HasFactoryValue = static_cast<bool>(items.FactoryValue);
  if (items.FactoryValue) block.FactoryType = TypeOf(items.FactoryValue);
  return block;
}

void ThrowUnreadable(const pugi::xml_parse_result& result, const std::string& source) {
  throw TMapDefinitionError("Cannot read memory map definition " + source + ": " + result.description() +
                            " (at offset " + std::to_string(result.offset) + ")");
}

}  // namespace

// Example: "RW" gives read and write; "rwx" ignores the x, and empty text gives 0.
std::uint32_t TMapDefinitionLoader::AccessMask(std::string_view letters) {
  std::uint32_t mask = 0;
  for (const char c : letters) {
    switch (c | 0x20) {  // ASCII lower case; no other character maps onto r, w, b or f
      case 'r': mask |= kAccessRead; break;
      case 'w': mask |= kAccessWrite; break;
      case 'b': mask |= kAccessBackup; break;
      case 'f': mask |= kAccessFactory; break;
      default: break;
    }
  }
  return mask;
}

void TMapDefinitionLoader::LoadFile(TSarvoMemoryMap& map, const std::string& path) {
  std::string xml;
  // The path is recorded before reading, so it is set even when loading then throws.
  map.DefinitionPath_ = path;
  // Any failure to open, size or read the file falls through to pugixml's own file loading.
  if (ReadWholeFile(path, xml)) {
    LoadText(map, xml, path);
    return;
  }
  // pugixml names the cause of the failure, or reads what it can open after all.
  pugi::xml_document document;
  const auto result = document.load_file(path.c_str(), kParseOptions, pugi::encoding_auto);
  if (!result) ThrowUnreadable(result, path);
  // `document` lives until Build returns, which keeps the block views valid.
  Build(map, DefinitionOf(document, path), path);
}

void TMapDefinitionLoader::LoadText(TSarvoMemoryMap& map, std::string_view xml, const std::string& sourceName) {
  // The reader returns nothing for any text it does not accept; pugixml then parses the same text.
  if (const auto definition = TMapDefinitionReader::Read(xml)) {
    Build(map, *definition, sourceName);
    return;
  }
  pugi::xml_document document;
  // The document is declared in this scope so the views returned by ReadWithPugixml stay valid
  // during Build.
  Build(map, ReadWithPugixml(document, xml, sourceName), sourceName);
}

TMapDefinitionText TMapDefinitionLoader::ReadWithPugixml(pugi::xml_document& document, std::string_view xml,
                                                         const std::string& sourceName) {
  // encoding_auto lets pugixml detect and convert encodings that the own reader refuses.
  const auto result = document.load_buffer(xml.data(), xml.size(), kParseOptions, pugi::encoding_auto);
  if (!result) ThrowUnreadable(result, sourceName);
  return DefinitionOf(document, sourceName);
}

TMapDefinitionText TMapDefinitionLoader::DefinitionOf(const pugi::xml_document& document,
                                                      const std::string& sourceName) {
  const pugi::xml_node root = document.document_element();
  // Raised, for example, for a text with no element at all.
  if (!root) throw TMapDefinitionError("Memory map definition " + sourceName + " has no root element");
  TMapDefinitionText definition;
  definition.DevPrefix = AttributeOf(root, "devprefix");
  definition.FwVer = AttributeOf(root, "fwver");
  definition.Size = AttributeOf(root, "size");
  definition.DevType = AttributeOf(root, "devtype");
  // The parser drops comments by default; declarations and processing
  // instructions are not elements either and are skipped the same way.
  definition.Blocks.reserve(static_cast<std::size_t>(std::distance(root.begin(), root.end())));
  // Only element children become blocks, so text between blocks is ignored.
  for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling())
    if (node.type() == pugi::node_element) definition.Blocks.push_back(BlockOf(node));
  return definition;
}

bool TMapDefinitionLoader::ReadWholeFile(const std::string& path, std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  // The length comes from seeking to the end. A failure at any step gives false, and the file is
  // closed on every path after a successful open.
  bool read = std::fseek(file, 0, SEEK_END) == 0;
  const long length = read ? std::ftell(file) : -1;
  read = length >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
  if (read) {
    // An empty file reads successfully as empty text.
    text.resize(static_cast<std::size_t>(length));
    read = std::fread(text.data(), 1, text.size(), file) == text.size();
  }
  std::fclose(file);
  return read;
}

void TMapDefinitionLoader::Build(TSarvoMemoryMap& map, const TMapDefinitionText& definition,
                                 const std::string& source) {
  // ReadRoot must come first, because AddBlock checks every block against the MemSize_ it sets.
  ReadRoot(map, definition, source);
  map.Blocks_.reserve(definition.Blocks.size());
  std::vector<std::uint8_t> factory;  // reused: one buffer for every block's factory value
  for (const TDefinitionBlock& block : definition.Blocks) AddBlock(map, block, source, factory);
}

void TMapDefinitionLoader::ReadRoot(TSarvoMemoryMap& map, const TMapDefinitionText& definition,
                                    const std::string& source) {
  map.DevPrefix_ = RequiredAttribute(definition.DevPrefix, "devprefix", source);
  map.FwVer_ = RequiredAttribute(definition.FwVer, "fwver", source);
  const std::int64_t size = RequiredInteger(definition.Size, "size", source);
  const std::int64_t devType = RequiredInteger(definition.DevType, "devtype", source);
  // Checked after both attributes are parsed, so a missing devtype is reported before a bad size.
  if (size < 0 || size > TSarvoMemoryMapImage::kMaxLength)
    throw TMapDefinitionError("Memory map definition " + source + ": memory size " + std::to_string(size) +
                              " is outside 0.." + std::to_string(TSarvoMemoryMapImage::kMaxLength));
  if (devType < INT32_MIN || devType > INT32_MAX)
    throw TMapDefinitionError("Memory map definition " + source + ": device type out of range");
  map.MemSize_ = static_cast<std::int32_t>(size);
  map.DevType_ = static_cast<std::int32_t>(devType);
  // The image and its header take the definition's memory size.
  map.Image_.SetLength(static_cast<std::size_t>(size));
  map.Image_.Header.HeaderSize = static_cast<std::uint32_t>(size);
}

void TMapDefinitionLoader::AddBlock(TSarvoMemoryMap& map, const TDefinitionBlock& definition,
                                    const std::string& source, std::vector<std::uint8_t>& factory) {
  std::string name(definition.Name);
  // Missing or unreadable Address and Size become 0 rather than errors.
  const std::int32_t address = IntegerOrDefault(definition.Address);
  const std::int32_t size = IntegerOrDefault(definition.Size);

  if (address < 0 || size < 0)
    throw TMapDefinitionError(BlockContext(source, name) + "negative Address or Size");
  // Summed in 64 bits so that large values cannot wrap. Example: with a memory size of 256,
  // address 248 with size 8 passes, but address 250 with size 8 (258) throws.
  if (static_cast<std::int64_t>(address) + size > map.MemSize_)
    throw TMapDefinitionError(BlockContext(source, name) + "Address " + std::to_string(address) + " + Size " +
                              std::to_string(size) + " exceeds the memory size " + std::to_string(map.MemSize_));

  // The shared buffer is cleared to Size zero bytes for each block, keeping its capacity from
  // earlier blocks.
  factory.assign(static_cast<std::size_t>(size), 0);
  // The factory value is checked before the class lookup, so its errors are reported first.
  ReadFactoryValue(definition, factory, source, name);

  std::string className(definition.ClassName);
  std::unique_ptr<TConfigBlockBase> block = TBlockClassRegistry::Create(className);
  if (!block) throw TMapDefinitionError("Check source: class " + className + " not found!");
  // A block's Size may not exceed the record its class holds.
  if (static_cast<std::size_t>(size) > block->RecordSize())
    throw TMapDefinitionError(BlockContext(source, name) + "Size " + std::to_string(size) +
                              " exceeds the record size of " + className + " (" +
                              std::to_string(block->RecordSize()) + " bytes)");

  // The descriptor block's factory bytes also go into the image header's descriptor. They are cut
  // to the header's size, and header bytes beyond a shorter value are not touched.
  if (name == "descriptor") {
    auto& header = map.Image_.Header.Descriptor.Bytes;
    std::copy_n(factory.begin(), std::min(factory.size(), header.size()), header.begin());
  }
  // Name and className are moved here and are not used after this point.
  block->Init(std::move(name), std::move(className), address, size, factory);
  // TableNum is read as leniently as Address and Size, so a missing value gives 0.
  block->SetTableNum(IntegerOrDefault(definition.TableNum));
  block->SetDescription(std::string(definition.Description));
  block->SetAccess(AccessMask(definition.Access));
  map.Blocks_.push_back(std::move(block));
}

}  // namespace SarvoMap
