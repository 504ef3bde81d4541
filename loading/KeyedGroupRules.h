#pragma once

// The reading rules of a file of keyed groups of rows (XmlWalk.h
// ReadKeyedGroups), spelt out at each loader's call.

#include <atl/CString.h>

#include <functional>
#include <string>
#include <vector>

namespace loom::access {
class CXmlElement;
}

namespace kasys::loading {

// Why no query reaches the group whose `attribute` holds `key`, each reason
// reported on its own; none when one does. Unless `explain` (when nothing is
// reported) a reason may be left an empty text: only whether there is one
// counts.
using UnreachableGroup = std::function<std::vector<std::string>(
    const loom::access::CXmlElement& group, const char16_t* attribute, const CString& key,
    bool explain)>;

// What a group does whose key an earlier group already used.
enum class RepeatedGroup {
    kMerge,    // its rows go into the earlier group's table
    kReplace,  // it starts a new, empty table; the earlier one is discarded
};

// What a group does whose key is the empty text.
enum class EmptyGroupKey {
    kKeep,  // stored under the empty key like any other
    kSkip,  // ignored with its rows
};

// The reading rules of a file of keyed groups of rows.
struct KeyedGroupRules {
    const char16_t* keyAttribute;  // the attribute that keys a group
    RepeatedGroup repeated;
    EmptyGroupKey emptyKey;
    // Why no query reaches a group of this key; empty: every stored group is
    // reachable. Asked of every group: one that it gives a reason for is
    // reported (while reporting) and its rows are not read.
    UnreachableGroup unreachable;
    int rowFlag = 1;  // the flag of the rows' GetChildElements
};

}  // namespace kasys::loading
