#pragma once

#include <atl/CString.h>
#include <dezevuzuzid/Enums.h>

#include <string>
#include <utility>
#include <vector>

#include "common/CQkList.h"
#include "loading/GroupReports.h"
#include "loading/LoadContext.h"
#include "loading/OwnedTable.h"
#include "loading/TextArena.h"
#include "service/IFindOrderConfig.h"

class IProjectInfo;
namespace loom::access {
class CXmlAttrName;
class CXmlElement;
class CXmlElementView;
}  // namespace loom::access

// Resource search order: for a resource type text and the caller's project,
// the ordered list of names in which resources are searched. Read from the
// file that the path table gives for "资源检索顺序配置".
class CKaFindOrderConfig : public IFindOrderConfig {
public:
    // Finds its files through `context`; nothing is loaded before Load.
    explicit CKaFindOrderConfig(kasys::loading::LoadContext context)
        : context_(std::move(context)) {}
    CKaFindOrderConfig(const CKaFindOrderConfig&) = delete;
    CKaFindOrderConfig& operator=(const CKaFindOrderConfig&) = delete;
    ~CKaFindOrderConfig() override = default;

    void Load() override;
    // `list` receives a borrowed pointer, valid for the life of this object,
    // or keeps the caller's value when no list applies.
    void GetFindOrder(CString resourceType, IProjectOwner* owner,
                      TvLoomEx::data::CQkList<CString>*& list) override;

    // The name-table key that applies to `resourceType` for this project; the
    // empty text (which no table holds) for types without a selector.
    static CString SelectorFor(const CString& resourceType, IProjectInfo& project);

private:
    using OrderList = TvLoomEx::data::CQkList<CString>;
    // Selector text (specialty, project type, or "project.specialty") -> list.
    using NameTable = kasys::loading::OwnedTable<OrderList>;

    // What the name-table key of a resource type is made of.
    enum class SelectorForm { kNone, kSpecialty, kProjectType, kProjectAndSpecialty };

    // The selectors of one resource type element into `names`.
    static void ReadSelectors(NameTable& names, kasys::loading::TextArena& texts,
                              const loom::access::CXmlElementView& type,
                              const kasys::loading::GroupRows& rows, EResourceType resourceType);
    // Appends the `name` attribute ("Name") of `entry`, when it is not empty, to the list.
    static void AppendEntryName(const loom::access::CXmlElementView& entry,
                                const loom::access::CXmlAttrName& name, OrderList& list,
                                const kasys::loading::GroupRows& rows);
    static SelectorForm SelectorFormOf(EResourceType type);
    // Why no project makes the selector `name` for a type of `form`; none
    // when one does.
    static std::vector<std::string> UnformedSelector(SelectorForm form, const CString& name,
                                                     bool explain);
    static std::vector<std::string> UnreachableType(const loom::access::CXmlElement& group,
                                                    const char16_t* attribute, const CString& type,
                                                    bool explain);

    kasys::loading::TextArena texts_;
    // Resource type text -> name table.
    kasys::loading::OwnedTable<NameTable> types_;

    kasys::loading::LoadContext context_;
};
