#include "classification/CRCJCategoryConfig.h"

#include <loom/access/XmdxElmFind.h>
#include <loom/access/XmdxElmReader.h>

#include <cstdint>
#include <memory>

void CRCJCategoryConfig::Load(loom::access::IXmdxElementReader* element) {
    Load(element, nullptr, nullptr);
}

void CRCJCategoryConfig::Load(loom::access::IXmdxElementReader* element,
                              ClassificationReports* reports, const CRCJCatalogConfig* catalog) {
    loom::access::CXmdxElmReader reader(element);
    loom::access::CXmdxElmFind children(reader);
    for (std::uint32_t position = 0; children.FindNext(); ++position) {
        auto item = std::make_unique<CRCJCategoryItemCfg>();
        item->Load(children->Detach());
        const CString code = item->GetCode();
        if (reports) {
            IRCJCategoryItemCfg* const earlier = items_.Find(code);
            const CString replaced = earlier ? earlier->GetClassifyID() : CString();
            reports->CategoryEntry(position, code, item->GetClassifyID(),
                                   earlier ? &replaced : nullptr, *catalog);
        }
        items_.Put(code, std::move(item));
    }
}

bool CRCJCategoryConfig::FindByCode(const CString& code, IRCJCategoryItemCfg** item) {
    IRCJCategoryItemCfg* found = items_.Find(code);
    if (!found)
        return false;
    *item = found;
    return true;
}
