#include "config/CUnitConfig.h"

#include "loading/ConfigFileNames.h"
#include "loading/ConfigXmlFile.h"
#include "loading/FileShapes.h"
#include "loading/XmlWalk.h"

namespace {

using namespace kasys::loading;

constexpr const char16_t* kDefaultGroup = u"默认";

// The group that a query for `group` reads: the empty text asks for the default.
CString GroupOf(const CString& group) {
    return group.IsEmpty() ? CString(kDefaultGroup) : group;
}

// A group stored under a key that GroupOf never gives.
std::vector<std::string> UnreachableGroupKey(const loom::access::CXmlElement& group,
                                             const char16_t* attribute, const CString& key,
                                             bool explain) {
    return UnlessAsked(group, attribute, GroupOf(key) == key, explain);
}

}  // namespace

void CUnitConfig::Load() {
    const std::optional<CString> path = context_.paths.File(kBasicConfigKey, kUnitFileName);
    if (!path)
        return;
    loom::access::CXmlDocument document;
    loom::access::CXmlElement* const root =
        LoadConfigXml(document, *path, context_.MakeReporter(), shapes::kUnitRoot);
    // Groups of the same name are merged; the units are a plain list.
    const loom::access::CXmlAttrName unitName(shapes::kUnitName.name);
    ReadKeyedGroups(
        root,
        {shapes::kUnitGroupName.name, RepeatedGroup::kMerge, EmptyGroupKey::kKeep,
         UnreachableGroupKey},
        groups_, texts_, context_.MakeReporter(),
        [&](TextList& units, const loom::access::CXmlElementView& unit, const GroupRows& rows) {
            const std::u16string_view name = texts_.StoreAttr(unit, unitName);
            units.Add(name);
            if (rows.reporter.WantsEntries())
                rows.reporter.Entry(EntryStep::kPart, rows.Group(), name, &unit.Element());
        });
}

bool CUnitConfig::GetUnitList(CSimpleArray<CString>& units, CString group) {
    const TextList* const stored = groups_.Find(GroupOf(group).view());
    if (!stored)
        return false;
    stored->CopyTo(units);
    return true;
}
