/*
 * Scans a definition in a single forward pass, accepting only the subset of XML for which its
 * result matches what the pugixml path would give. For any other input it returns nothing, and the
 * loader falls back to pugixml. TScanner moves one cursor over the text: an optional declaration,
 * blanks and comments, the root start tag with its four root attributes, block elements with their
 * items, and then trailing blanks and comments up to the very end. Every name and text is a view
 * into the input, which must outlive the returned definition.
 */
#include "configmodel/MapDefinitionReader.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace SarvoMap {
namespace {

// Bit flags, so one character can be both a name start and a name character.
enum : std::uint8_t { kSpace = 1, kNameStart = 2, kNameChar = 4 };

// What each character may be, looked up once per character: the reader's own time
// is mostly spent in these tests. Carriage returns never get here: pugixml would
// rewrite them.
constexpr std::array<std::uint8_t, 256> kCharKinds = [] {
  std::array<std::uint8_t, 256> kinds{};
  for (const unsigned char c : {' ', '\t', '\n'}) kinds[c] = kSpace;
  // Only ASCII letters, digits and "_:-." appear in the table; a name with any other byte fails
  // and is left to pugixml.
  for (int c = 'a'; c <= 'z'; ++c) kinds[c] = kinds[c - 'a' + 'A'] = kNameStart | kNameChar;
  kinds['_'] = kinds[':'] = kNameStart | kNameChar;
  for (int c = '0'; c <= '9'; ++c) kinds[c] = kNameChar;
  kinds['-'] = kinds['.'] = kNameChar;
  return kinds;
}();

// The cast keeps bytes of 0x80 and above from indexing with a negative value.
constexpr bool Is(char c, std::uint8_t kind) { return (kCharKinds[static_cast<unsigned char>(c)] & kind) != 0; }
constexpr bool IsSpace(char c) { return Is(c, kSpace); }
constexpr bool IsNameStart(char c) { return Is(c, kNameStart); }
constexpr bool IsNameChar(char c) { return Is(c, kNameChar); }

struct TAttribute {
  std::string_view Name;
  std::string_view Value;
};

// More attributes than any element of ours has; an element with more is left to pugixml.
constexpr int kMaxAttributes = 6;

struct TStartTag {
  std::string_view Name;
  TAttribute Attributes[kMaxAttributes];
  int Count = 0;
  bool Empty = false;

  // Value of the attribute, or none; names are unique within a tag.
  std::optional<std::string_view> Attribute(std::string_view name) const {
    // Linear search; StartTag also uses it to reject a repeated attribute name.
    for (int i = 0; i < Count; ++i)
      if (Attributes[i].Name == name) return Attributes[i].Value;
    return std::nullopt;
  }
};

// Every member returns false at the first thing it does not recognise.
class TScanner {
 public:
  explicit TScanner(std::string_view xml) : P_(xml.data()), End_(xml.data() + xml.size()) {}

  bool Document(TMapDefinitionText& definition) {
    // Only blanks and comments may come before the root; a DOCTYPE or a processing instruction
    // fails AtElement and is left to pugixml.
    if (!Declaration() || !Miscellany() || !AtElement()) return false;
    TStartTag root;
    if (!StartTag(root)) return false;
    definition.DevPrefix = root.Attribute("devprefix");
    definition.FwVer = root.Attribute("fwver");
    definition.Size = root.Attribute("size");
    definition.DevType = root.Attribute("devtype");
    // An empty root tag gives a definition with no blocks.
    if (!root.Empty && !Blocks(root.Name, definition)) return false;
    // Anything but blanks and comments after the root's end tag rejects the whole text.
    return Miscellany() && P_ == End_;
  }

 private:
  const char* P_;
  const char* End_;

  bool At(std::string_view text) const {
    return static_cast<std::size_t>(End_ - P_) >= text.size() && std::memcmp(P_, text.data(), text.size()) == 0;
  }
  // Needs a name start after "<", so "</", "<!" and "<?" are not taken as elements.
  bool AtElement() const { return P_ + 1 < End_ && P_[0] == '<' && IsNameStart(P_[1]); }
  void SkipSpace() {
    while (P_ < End_ && IsSpace(*P_)) ++P_;
  }

  bool Name(std::string_view& name) {
    if (P_ >= End_ || !IsNameStart(*P_)) return false;
    const char* start = P_++;
    while (P_ < End_ && IsNameChar(*P_)) ++P_;
    name = std::string_view(start, static_cast<std::size_t>(P_ - start));
    return true;
  }

  // Only a declaration of UTF-8 (or of no encoding) at the very start: pugixml would
  // convert any other encoding first.
  bool Declaration() {
    // Without a declaration nothing is consumed. "<?xml" must be followed by a blank or "?", so
    // "<?xmlfoo" is not taken as one and later fails AtElement.
    if (!At("<?xml") || P_ + 5 >= End_ || !(IsSpace(P_[5]) || P_[5] == '?')) return true;
    const std::string_view rest(P_, static_cast<std::size_t>(End_ - P_));
    const std::size_t close = rest.find("?>");
    if (close == std::string_view::npos) return false;
    const std::string_view declaration = rest.substr(0, close);
    P_ += close + 2;
    const std::size_t encoding = declaration.find("encoding");
    if (encoding == std::string_view::npos) return true;
    std::string_view value = declaration.substr(encoding + 8);
    while (!value.empty() && IsSpace(value.front())) value.remove_prefix(1);
    if (value.empty() || value.front() != '=') return false;
    value.remove_prefix(1);
    while (!value.empty() && IsSpace(value.front())) value.remove_prefix(1);
    // Needs a quoted value of exactly five characters with matching quotes: "UTF-8" and 'utf-8'
    // pass, while "UTF8" and "latin1" are rejected.
    if (value.size() < 7 || (value[0] != '"' && value[0] != '\'') || value[6] != value[0]) return false;
    return (value[1] | 0x20) == 'u' && (value[2] | 0x20) == 't' && (value[3] | 0x20) == 'f' && value[4] == '-' &&
           value[5] == '8';
  }

  bool Comment() {
    // Called only after At("<!--"), so the four skipped characters are known to exist.
    const std::string_view rest(P_ + 4, static_cast<std::size_t>(End_ - P_ - 4));
    const std::size_t close = rest.find("-->");
    if (close == std::string_view::npos) return false;
    // Moves past the comment's closing "-->".
    P_ += 4 + close + 3;
    return true;
  }

  // Blanks and comments.
  bool Miscellany() {
    for (;;) {
      SkipSpace();
      if (!At("<!--")) return true;
      if (!Comment()) return false;
    }
  }

  bool StartTag(TStartTag& tag) {
    // Skips the "<" that AtElement has already checked.
    ++P_;
    if (!Name(tag.Name)) return false;
    for (;;) {
      // Remembered so that an attribute must follow whitespace: in a tag like x="1"y="2" the
      // cursor has not moved, and the tag is rejected.
      const char* before = P_;
      SkipSpace();
      if (P_ >= End_) return false;
      if (*P_ == '>') {
        ++P_;
        return true;
      }
      if (*P_ == '/') {
        if (P_ + 1 >= End_ || P_[1] != '>') return false;
        P_ += 2;
        tag.Empty = true;
        return true;
      }
      // A seventh attribute rejects the element.
      if (P_ == before || tag.Count == kMaxAttributes) return false;
      TAttribute& attribute = tag.Attributes[tag.Count];
      if (!Name(attribute.Name) || tag.Attribute(attribute.Name)) return false;
      if (!AttributeValue(attribute.Value)) return false;
      ++tag.Count;
    }
  }

  bool AttributeValue(std::string_view& value) {
    SkipSpace();
    if (P_ >= End_ || *P_ != '=') return false;
    ++P_;
    SkipSpace();
    if (P_ >= End_ || (*P_ != '"' && *P_ != '\'')) return false;
    const char quote = *P_++;
    const char* start = P_;
    for (; P_ < End_ && *P_ != quote; ++P_)
      if (*P_ == '&' || *P_ == '<' || *P_ == '\t' || *P_ == '\n') return false;  // pugixml would rewrite them
    // An attribute value without a closing quote.
    if (P_ >= End_) return false;
    value = std::string_view(start, static_cast<std::size_t>(P_ - start));
    ++P_;
    return true;
  }

  bool EndTag(std::string_view name) {
    // Skips the "</" that the caller has matched.
    P_ += 2;
    if (!At(name)) return false;
    P_ += name.size();
    SkipSpace();
    // Also catches a longer name: "</Addressx>" matches the prefix "Address" but then finds "x"
    // where ">" must be.
    if (P_ >= End_ || *P_ != '>') return false;
    ++P_;
    return true;
  }

  // Text up to the end tag; text of blanks only is no text, as for pugixml.
  bool ItemText(std::string_view& text) {
    // Text stops at the next "<", which must begin an end tag; a comment or child element inside
    // an item is rejected.
    const auto* open = static_cast<const char*>(std::memchr(P_, '<', static_cast<std::size_t>(End_ - P_)));
    if (!open) return false;
    const std::string_view found(P_, static_cast<std::size_t>(open - P_));
    // Entity and character references would need decoding and are left to pugixml.
    if (found.find('&') != std::string_view::npos) return false;
    P_ = open;
    text = found;
    for (const char c : found)
      if (!IsSpace(c)) return At("</");
    text = {};
    return At("</");
  }

  // Element content of the root or of a block: blanks, comments and elements.
  template <class Element>
  bool Content(std::string_view name, Element element) {
    for (;;) {
      // Running out of text inside content means an unclosed element.
      if (!Miscellany() || P_ >= End_) return false;
      // The end tag must close this same element.
      if (At("</")) return EndTag(name);
      if (!AtElement() || !element()) return false;
    }
  }

  bool Blocks(std::string_view rootName, TMapDefinitionText& definition) {
    return Content(rootName, [&] {
      // A failing block rejects the whole text, so a half-filled entry is never returned.
      definition.Blocks.emplace_back();
      return Block(definition.Blocks.back());
    });
  }

  bool Block(TDefinitionBlock& block) {
    TStartTag tag;
    if (!StartTag(tag)) return false;
    // Missing name or access attributes become empty views.
    block.Name = tag.Attribute("name").value_or(std::string_view());
    block.Access = tag.Attribute("access").value_or(std::string_view());
    if (tag.Empty) return true;
    // One bit per item name records which names have been taken.
    unsigned taken = 0;
    return Content(tag.Name, [&] { return Item(block, taken); });
  }

  // One item element holding text only; the first item of each name counts.
  bool Item(TDefinitionBlock& block, unsigned& taken) {
    TStartTag tag;
    if (!StartTag(tag)) return false;
    std::string_view text;
    // An item needs text only, or an empty tag, followed by its own end tag.
    if (!tag.Empty && !(ItemText(text) && EndTag(tag.Name))) return false;
    // Returns false for a repeated name; only FactoryValue uses the result, so a second
    // FactoryValue cannot replace the type. Unknown item names are accepted and ignored.
    const auto take = [&](unsigned bit, std::string_view& slot) {
      if (taken & bit) return false;
      taken |= bit;
      slot = text;
      return true;
    };
    if (tag.Name == "Description") take(1, block.Description);
    else if (tag.Name == "ClassName") take(2, block.ClassName);
    else if (tag.Name == "Address") take(4, block.Address);
    else if (tag.Name == "Size") take(8, block.Size);
    else if (tag.Name == "TableNum") take(16, block.TableNum);
    else if (tag.Name == "FactoryValue" && take(32, block.FactoryValue)) {
      block.HasFactoryValue = true;
      block.FactoryType = tag.Attribute("type").value_or(std::string_view());
    }
    return true;
  }
};

}  // namespace

std::optional<TMapDefinitionText> TMapDefinitionReader::Read(std::string_view xml) {
  // pugixml ends the text at a NUL and rewrites carriage returns.
  if (xml.find('\0') != std::string_view::npos || xml.find('\r') != std::string_view::npos) return std::nullopt;
  TMapDefinitionText definition;
  // Any failure anywhere in the scan returns nothing rather than a partial definition.
  if (!TScanner(xml).Document(definition)) return std::nullopt;
  return definition;
}

}  // namespace SarvoMap
