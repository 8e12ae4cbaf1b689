/*
 * Loads numbered message texts from an XML file into a fixed table and serves them by number. Load
 * parses the whole file with pugixml and turns a missing, unreadable or malformed file into
 * MessageCatalogueError. It then fills a fresh table from the root's child elements by their
 * number attribute and moves it in only at the end, so a throw leaves the old texts in place. Text
 * and Clear read and blank the current table.
 */
#include "messages/MessageCatalogue.h"

#include "messages/Mui.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>
#include <memory>

namespace Mui {

namespace {

bool IsBlank(const char* text) {
    // strspn skips leading whitespace; the text is blank if that reaches the terminator, which
    // includes "".
    return text[std::strspn(text, " \t\r\n")] == '\0';
}

// A usable number is a decimal integer, optionally signed, blanks around it allowed.
bool ParseNumber(const char* text, long long& number) {
    const char* begin = text + std::strspn(text, " \t\r\n");
    const char* end = begin + std::strlen(begin);
    while (end > begin && std::strchr(" \t\r\n", end[-1]) != nullptr)
        --end;
    // from_chars rejects a leading '+', so it is skipped here, while '-' is left for from_chars. "
    // +12 " gives 12, "12a" fails because stop is not end, and "+" alone fails as empty.
    if (begin < end && *begin == '+')
        ++begin;
    if (begin == end)
        return false;
    const auto [stop, error] = std::from_chars(begin, end, number);
    return error == std::errc() && stop == end;
}

// The element's own text; an element that holds other elements has no single
// text and yields "" (the entry stays empty and loading goes on).
std::string ElementText(const pugi::xml_node& element) {
    std::string text;
    for (const pugi::xml_node& child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
        else if (child.type() == pugi::node_element)
            return {};
    }
    return text;
}

[[noreturn]] void Fail(const std::string& path, const std::string& cause) {
    throw MessageCatalogueError("Message catalogue \"" + path + "\": " + cause);
}

} // namespace

void MessageCatalogue::Load(const std::string& path) {
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_file(path.c_str(), pugi::parse_default);
    if (result.status == pugi::status_file_not_found)
        Fail(path, "file not found");
    if (result.status == pugi::status_io_error || result.status == pugi::status_out_of_memory)
        Fail(path, "cannot be read");
    if (!result)
        Fail(path, std::string("malformed XML at offset ") + std::to_string(result.offset) + ": " +
                       result.description());
    const pugi::xml_node root = document.document_element();
    if (!root)
        Fail(path, "no root element");

    // Every entry the file does not fill stays "", so loading replaces the whole table rather than
    // merging.
    auto loaded = std::make_unique<std::array<std::string, LastNumber>>();
    for (const pugi::xml_node& child : root.children()) {
        if (child.type() == pugi::node_comment || child.type() == pugi::node_pi)
            continue;
        if (child.type() != pugi::node_element) {
            if (IsBlank(child.value()))
                continue;
            Fail(path, std::string("text outside a message element: \"") + child.value() + "\"");
        }
        const pugi::xml_attribute attribute = child.attribute("number");
        long long number = 0;
        if (!attribute || !ParseNumber(attribute.value(), number))
            Fail(path, std::string("element <") + child.name() + "> at offset " +
                           std::to_string(child.offset_debug()) + " has no usable integer \"number\"");
        // Numbers outside 1..1000 are skipped silently, and a repeated number keeps the text of
        // its last element.
        if (number < FirstNumber || number > LastNumber)
            continue;
        (*loaded)[static_cast<size_t>(number - FirstNumber)] = ElementText(child);
    }
    texts_ = std::move(*loaded);
}

const std::string& MessageCatalogue::Text(int number) const {
    static const std::string empty;
    if (number < FirstNumber || number > LastNumber)
        return empty;
    // Number 1 maps to index 0 and number 1000 to index 999.
    return texts_[static_cast<size_t>(number - FirstNumber)];
}

void MessageCatalogue::Clear() {
    for (std::string& text : texts_)
        text.clear();
}

} // namespace Mui
