#pragma once

#include <optional>
#include <string>
#include <vector>

// One node of a settings-tree section of Menu.<language>.xml: its caption and the
// page it shows, with the nodes under it.
struct TMenuItem {
    std::string Caption;
    std::string Page;
    std::vector<TMenuItem> Children;
};

// The path of a language's menu file: "." + code inserted before the first ".xml".
std::string LanguageFilePath(const std::string& path, const std::string& language);

// Items of the first section whose "name" equals `section` exactly, in document
// order; comments are skipped at every level. No value when the file cannot be read
// or has no such section.
std::optional<std::vector<TMenuItem>> LoadMenuSection(const std::string& path, const std::string& section);

// Page names of a section in pre-order: a node, its children, then its next sibling.
std::vector<std::string> PageNamesInPreOrder(const std::vector<TMenuItem>& items);
