/*
 * Reads one settings-tree section of a menu XML file into nested TMenuItem nodes. It can flatten
 * those nodes into page names in pre-order, and it derives the language-specific file name.
 */
#include "editor/MenuFile.h"

#include <pugixml.hpp>

// For example, "drv_base/Menu.xml" with "EN" becomes "drv_base/Menu.EN.xml". The first ".xml"
// anywhere in the path is used, and a path without one is returned unchanged.
std::string LanguageFilePath(const std::string& path, const std::string& language)
{
    const auto at = path.find(".xml");
    if (at == std::string::npos)
        return path;
    return path.substr(0, at) + "." + language + path.substr(at);
}

namespace {

// Each element child becomes an item, and its own children are read recursively. A missing "name"
// or "index" attribute leaves Caption or Page empty.
void ReadItems(const pugi::xml_node& parent, std::vector<TMenuItem>& out)
{
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element)
            continue; // comments and stray text are not items
        TMenuItem item;
        item.Caption = node.attribute("name").as_string();
        item.Page = node.attribute("index").as_string();
        ReadItems(node, item.Children);
        out.push_back(std::move(item));
    }
}

// A node's page is appended before its children's pages, and this matches the order in which a
// tree iterator walks the built nodes.
void AppendPreOrder(const std::vector<TMenuItem>& items, std::vector<std::string>& out)
{
    for (const TMenuItem& item : items) {
        out.push_back(item.Page);
        AppendPreOrder(item.Children, out);
    }
}

} // namespace

// Only the direct children of the root element are compared with the section name. A matching
// section with no items yields an empty vector, which is not the same as no value.
std::optional<std::vector<TMenuItem>> LoadMenuSection(const std::string& path, const std::string& section)
{
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str()))
        return std::nullopt;
    for (pugi::xml_node node = doc.document_element().first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element || section != node.attribute("name").as_string())
            continue;
        std::vector<TMenuItem> items;
        ReadItems(node, items);
        return items;
    }
    return std::nullopt;
}

std::vector<std::string> PageNamesInPreOrder(const std::vector<TMenuItem>& items)
{
    std::vector<std::string> names;
    AppendPreOrder(items, names);
    return names;
}
