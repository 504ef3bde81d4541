#pragma once

// The check of a file of keyed groups of rows, walked as the loaders walk it
// (config/XmlWalk.h ForEachKeyedGroup): groups without a reachable key,
// repeated groups that replace earlier ones, and rows whose value replaces an
// earlier row's or whose key is never matched.

#include <atl/CString.h>
#include <loom/access/XmlDocument.h>

#include <optional>
#include <string>

#include "config/XmlWalk.h"
#include "tools/kasysconfig/CheckedXmlFile.h"

namespace kasys::tool {

// Why no query reaches the group, or why no query matches the row, whose
// `attribute` holds `key`; nothing when one does.
using UnreachableKey = std::optional<std::string> (*)(const loom::access::CXmlElement& element,
                                                      const char16_t* attribute,
                                                      const CString& key);

struct KeyedGroupLayout {
    const char16_t* groupKey;         // the attribute that keys a group
    config::RepeatedGroup repeated;   // what a repeated group key does
    UnreachableKey unreachableGroup;  // null: every group key is reachable
    const char16_t* rowKey;           // null: the rows are a list, not keyed
    const char16_t* rowValue;         // the attribute stored under the row's key
    UnreachableKey unmatchedRow;      // null: every row key can be matched
    int rowFlag = 1;                  // the flag of the rows' GetChildElements
};

// Checks the children of `parent` (null: nothing) as groups of `layout`.
void CheckKeyedGroups(CheckedXmlFile& file, loom::access::CXmlElement* parent,
                      const KeyedGroupLayout& layout);

// A group whose key is empty: "<Tag> without \"Key\": its rows are ignored".
// For loaders that store it under the empty key, which no query asks for.
std::optional<std::string> UnreachableWhenEmpty(const loom::access::CXmlElement& group,
                                                const char16_t* attribute, const CString& key);

}  // namespace kasys::tool
