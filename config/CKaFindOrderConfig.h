#pragma once

#include <atl/CString.h>

#include "common/CQkList.h"
#include "config/OwnedTable.h"
#include "service/IFindOrderConfig.h"

class IProjectInfo;
namespace loom::access {
class CXmlElement;
}

// Resource search order: for a resource type text and the caller's project,
// the ordered list of names in which resources are searched. Read from the
// file that the path table gives for "资源检索顺序配置".
class CKaFindOrderConfig : public IFindOrderConfig {
public:
    CKaFindOrderConfig() = default;
    CKaFindOrderConfig(const CKaFindOrderConfig&) = delete;
    CKaFindOrderConfig& operator=(const CKaFindOrderConfig&) = delete;
    ~CKaFindOrderConfig() override = default;

    void Load() override;
    // `list` receives a borrowed pointer, valid for the life of this object,
    // or keeps the caller's value when no list applies.
    void GetFindOrder(CString resourceType, IProjectOwner* owner,
                      TvLoomEx::data::CQkList<CString>*& list) override;

private:
    using OrderList = TvLoomEx::data::CQkList<CString>;
    // Selector text (specialty, project type, or "project.specialty") -> list.
    using NameTable = kasys::config::OwnedTable<OrderList>;

    void LoadFile(const CString& path);
    // The non-empty "Name" of every child of `selector`, in document order.
    static void AppendEntryNames(loom::access::CXmlElement& selector, OrderList& list);
    // The name-table key that applies to `resourceType` for this project; the
    // empty text (which no table holds) for types without a selector.
    static CString SelectorFor(const CString& resourceType, IProjectInfo& project);

    // Resource type text -> name table.
    kasys::config::OwnedTable<NameTable> types_;
};
