#pragma once

#include <atl/CSimpleArray.h>
#include <atl/CString.h>
#include <dezevuzuzid/Enums.h>

#include <utility>

#include "config/SortRuleTexts.h"
#include "loading/LoadContext.h"
#include "loading/OwnedTable.h"
#include "loading/TextArena.h"
#include "service/ISortConfig.h"

namespace loom::access {
class CXmlElement;
}

// Sort configuration: the order in which resource types are presented, and
// sort rules by keyword with ordered texts for resource types 2, 6 and 7. Read
// from the file that the path table gives for "排序配置".
class CSortConfig : public ISortConfig {
public:
    // Finds its files through `context`; nothing is loaded before Load.
    explicit CSortConfig(kasys::loading::LoadContext context) : context_(std::move(context)) {}
    CSortConfig(const CSortConfig&) = delete;
    CSortConfig& operator=(const CSortConfig&) = delete;
    ~CSortConfig() override = default;

    void Load() override;
    // Makes `order` an exact copy of the resource order.
    void GetResourceOrder(CSimpleArray<EResourceType>& order) override;
    SortOrderItem* GetSortOrderItem(const CString& keyword) override;

private:
    void ReadResourceOrder(loom::access::CXmlElement* resourceOrder,
                           const kasys::loading::Reporter& reporter);
    void ReadRules(loom::access::CXmlElement* sortOrder, const kasys::loading::Reporter& reporter);

    CSimpleArray<EResourceType> resourceOrder_;
    kasys::loading::TextArena texts_;
    // Keyword -> rule; a later rule with the same keyword replaces the earlier.
    // A rule's item is made when it is first asked for.
    kasys::loading::OwnedTable<kasys::config::SortRuleTexts> items_;

    kasys::loading::LoadContext context_;
};
