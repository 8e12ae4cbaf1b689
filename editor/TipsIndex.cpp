/*
 * Finds a help file by walking the children of the tips file's root element. It picks the first
 * one whose "number" attribute equals the key, then reads the text of that entry's child named by
 * the lower-cased language code.
 */
#include "editor/TipsIndex.h"

#include <algorithm>
#include <cctype>
#include <pugixml.hpp>

std::string HelpFileOf(const std::string& tipsPath, const std::string& key, const std::string& language)
{
    static const std::string kEmptyPage = "null.htm";
    pugi::xml_document doc;
    if (!doc.load_file(tipsPath.c_str()))
        return kEmptyPage;
    std::string lower = language;
    // Lower-cased so "EN" and "en" pick the same child element; the unsigned char cast keeps
    // tolower defined for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (pugi::xml_node entry = doc.document_element().first_child(); entry; entry = entry.next_sibling()) {
        // Comments and text nodes are skipped. The first matching entry decides, even when it has
        // no child for the language.
        if (entry.type() != pugi::node_element || key != entry.attribute("number").as_string())
            continue;
        const std::string file = entry.child(lower.c_str()).text().as_string();
        return file.empty() ? kEmptyPage : file;
    }
    return kEmptyPage;
}
