/*
 * Reports what a file of keyed groups would lose, by walking it with config::ForEachKeyedGroup and
 * two callbacks. Open runs for a group and picks the KeyHistory its rows are compared in; Row then
 * judges a row against that history. The layout decides whether a repeated group shares the
 * earlier history or starts a new one, so one GroupTables must serve the whole walk of a parent.
 */
#include "tools/kasysconfig/KeyedGroupCheck.h"

#include "config/OwnedTable.h"
#include "tools/kasysconfig/CheckMessages.h"
#include "tools/kasysconfig/KeyHistory.h"

namespace kasys::tool {
namespace {

// Tells where the rows of each group go, as the loader does: into the table of
// an earlier group of the same key (merge) or into a new one (replace).
class GroupTables {
public:
    GroupTables(CheckedXmlFile& file, const KeyedGroupLayout& layout)
        : file_(file), layout_(layout) {}

    KeyHistory* Open(const CString& key, const loom::access::CXmlElement& group) {
        // Returning before Record keeps an unreachable group out of groups_, so no later group is
        // reported as replacing it.
        if (layout_.unreachableGroup) {
            if (const std::optional<std::string> why =
                    layout_.unreachableGroup(group, layout_.groupKey, key)) {
                file_.Warn(group, *why);
                return nullptr;
            }
        }
        const std::optional<KeyHistory::Entry> earlier = groups_.Record(key, group);
        if (layout_.repeated == config::RepeatedGroup::kMerge)
            return &rows_.FindOrAdd(key);
        if (earlier)
            file_.Warn(group, ReplacedGroupMessage(key, earlier->line));
        // A fresh history keeps rows of the replaced group out of the comparison: x=1 in the first
        // group and x=2 in its repeat give the group warning alone.
        return &rows_.Replace(key);
    }

    void Row(KeyHistory& rows, const loom::access::CXmlElement& row) {
        if (!layout_.rowKey)
            return;
        const CString key = config::Attr(row, layout_.rowKey);
        // An unmatched row gets this one warning and is not recorded, so it never counts as an
        // earlier value.
        if (layout_.unmatchedRow) {
            if (const std::optional<std::string> why =
                    layout_.unmatchedRow(row, layout_.rowKey, key)) {
                file_.Warn(row, *why);
                return;
            }
        }
        rows.RecordValue(file_, row, key, config::Attr(row, layout_.rowValue));
    }

private:
    CheckedXmlFile& file_;
    // Held by reference, so the layout must outlive this object.
    const KeyedGroupLayout& layout_;
    KeyHistory groups_;
    config::OwnedTable<KeyHistory> rows_;
};

}  // namespace

void CheckKeyedGroups(CheckedXmlFile& file, loom::access::CXmlElement* parent,
                      const KeyedGroupLayout& layout) {
    GroupTables tables(file, layout);
    config::ForEachKeyedGroup(
        parent, layout.groupKey,
        [&](const CString& key, loom::access::CXmlElement& group) {
            return tables.Open(key, group);
        },
        [&](KeyHistory& rows, loom::access::CXmlElement& row) { tables.Row(rows, row); },
        layout.rowFlag);
}

std::optional<std::string> UnreachableWhenEmpty(const loom::access::CXmlElement& group,
                                                const char16_t* attribute, const CString& key) {
    if (!key.IsEmpty())
        return std::nullopt;
    return GroupIgnoredMessage(group, attribute);
}

}  // namespace kasys::tool
