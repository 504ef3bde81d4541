#pragma once

// Documents and folder snapshots for the tests of saving.

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "LoomTestFiles.h"
#include "loom/access/XmlDocument.h"

namespace kasys::test {

// Appends an item with a name and a value, as remembered paths are written.
inline void AddItem(loom::access::CXmlDocument& document, const char16_t* name,
                    const char16_t* value) {
    loom::access::CXmlElement* item = document.GetElementRoot()->GetChildElements(1)->Add();
    item->SetElementName(u"Item");
    item->SetAttrValue(u"Name", name);
    item->SetAttrValue(u"Value", value);
}

// The names in `folder`, sorted.
inline std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Everything below `folder`, without following links: for each relative path
// what it is, with a file's permission bits (octal) and bytes and a link's text.
inline std::map<std::string, std::string> TreeOf(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        struct stat status {};
        ::lstat(entry.path().c_str(), &status);
        char mode[16];
        std::snprintf(mode, sizeof mode, " %o ", static_cast<unsigned>(status.st_mode & 07777));
        if (S_ISLNK(status.st_mode))
            tree[name] = "link to " + fs::read_symlink(entry.path()).string();
        else if (S_ISREG(status.st_mode))
            tree[name] = "file" + std::string(mode) + ReadBytes(entry.path());
        else if (S_ISDIR(status.st_mode))
            tree[name] = std::string("folder") + mode;
        else
            tree[name] = std::string("other") + mode;
    }
    return tree;
}

}  // namespace kasys::test
