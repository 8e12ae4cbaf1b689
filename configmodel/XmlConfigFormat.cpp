/*
 * Writes and reads the XML configuration format with pugixml. Compose records the map's identity
 * attributes, the header size and descriptor, and every block's place, access and current value.
 * Parse checks the root and format version, sizes a new image from the size attribute and lays in
 * the value and access flags of each block whose access is non-zero. Numbers and hex digits are
 * validated strictly, and the defects found raise TConfigFileError.
 */
#include "configmodel/XmlConfigFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <pugixml.hpp>
#include <sstream>

#include "configmodel/ConfigFileError.h"
#include "configmodel/SarvoMemoryMap.h"

namespace SarvoMap {
namespace {

constexpr const char* kRoot = "KelmoConfiguration";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Accepts only a non-empty run of decimal digits that from_chars consumes fully and that is not
// above `limit`; a missing attribute reads as empty text and so fails.
std::uint64_t UnsignedAttribute(const pugi::xml_node& node, const char* name, std::uint64_t limit) {
  const std::string text = node.attribute(name).value();
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > limit)
    throw TConfigFileError(std::string("XML configuration: attribute \"") + name + "\" of <" + node.name() +
                           "> is not a number from 0 to " + std::to_string(limit) + ": \"" + text + "\"");
  return value;
}

}  // namespace

std::string TXmlConfigFormat::ToHex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    // Each byte becomes two upper-case digits, high nibble first: 0x3A gives "3A".
    text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
  }
  return text;
}

bool TXmlConfigFormat::FromHex(std::string_view text, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  int high = -1;
  for (char c : text) {
    // Blanks are skipped anywhere, even between the two digits of one byte, so "3 A" decodes to
    // 0x3A.
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    const int v = HexValue(c);
    if (v < 0) return false;
    if (high < 0) {
      high = v;
    } else {
      bytes.push_back(static_cast<std::uint8_t>(high * 16 + v));
      high = -1;
    }
  }
  // A dangling high digit means an odd digit count and makes the text invalid; bytes already
  // decoded stay in `bytes`.
  return high < 0;
}

std::string TXmlConfigFormat::Compose(const TSarvoMemoryMapImage& image, const TSarvoMemoryMap& map) {
  pugi::xml_document document;
  auto declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  auto root = document.append_child(kRoot);
  root.append_attribute("format") = 1;
  root.append_attribute("devprefix") = map.DevPrefix().c_str();
  root.append_attribute("devtype") = map.DevType();
  root.append_attribute("fwver") = map.FwVer().c_str();
  // The size written is the header's HeaderSize, which Parse takes as the image length.
  root.append_attribute("size") = image.Header.HeaderSize;
  root.append_child("Descriptor").text() = ToHex(image.Header.Descriptor.Bytes).c_str();
  // Blocks go out in map order, including those with access 0, which Parse validates and then
  // skips.
  for (const auto& block : map.Blocks()) {
    auto node = root.append_child("Block");
    node.append_attribute("name") = block->Name().c_str();
    node.append_attribute("class") = block->ClassName().c_str();
    node.append_attribute("address") = block->Address();
    node.append_attribute("size") = block->Size();
    node.append_attribute("access") = block->Access();
    node.text() = ToHex(block->CurrentValue()).c_str();
  }
  std::ostringstream out;
  document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

TSarvoMemoryMapImage TXmlConfigFormat::Parse(std::span<const std::uint8_t> bytes) {
  pugi::xml_document document;
  const auto result = document.load_buffer(bytes.data(), bytes.size());
  if (!result)
    throw TConfigFileError(std::string("XML configuration: ") + result.description() + " (at offset " +
                           std::to_string(result.offset) + ")");
  const pugi::xml_node root = document.document_element();
  if (std::string_view(root.name()) != kRoot)
    throw TConfigFileError(std::string("XML configuration: the root element must be <") + kRoot + ">");
  // The limit of 1 rejects anything larger, and the comparison then rejects 0.
  if (UnsignedAttribute(root, "format", 1) != 1)
    throw TConfigFileError("XML configuration: unsupported format version");

  TSarvoMemoryMapImage image;
  const auto length = UnsignedAttribute(root, "size", TSarvoMemoryMapImage::kMaxLength);
  std::vector<std::uint8_t> value;
  if (!FromHex(root.child_value("Descriptor"), value) || value.size() != image.Header.Descriptor.Bytes.size())
    throw TConfigFileError("XML configuration: <Descriptor> must hold 9 bytes in hex");
  std::copy(value.begin(), value.end(), image.Header.Descriptor.Bytes.begin());
  image.SetLength(length);
  image.Header.HeaderSize = static_cast<std::uint32_t>(length);

  for (const pugi::xml_node& block : root.children("Block")) {
    const std::string name = block.attribute("name").value();
    // Limiting address to length and size to length minus address keeps address plus size within
    // the image: with size 22000 and address 19, size may be at most 21981.
    const auto address = UnsignedAttribute(block, "address", length);
    const auto size = UnsignedAttribute(block, "size", length - address);
    const auto access = UnsignedAttribute(block, "access", 0xFF);
    // FromHex clears `value` first, so each block is checked against its own digits only.
    if (!FromHex(block.child_value(), value) || value.size() != size)
      throw TConfigFileError("XML configuration, block \"" + name + "\": the value must hold " +
                             std::to_string(size) + " bytes in hex");
    if (access == 0) continue;
    std::copy(value.begin(), value.end(), image.Data().begin() + static_cast<std::ptrdiff_t>(address));
    std::fill_n(image.Flags().begin() + static_cast<std::ptrdiff_t>(address), size,
                static_cast<std::uint8_t>(access));
  }
  return image;
}

}  // namespace SarvoMap
