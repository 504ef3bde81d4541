#include "classification/CRCJCategoryConfig.h"

#include <loom/access/XmdxElmFind.h>
#include <loom/access/XmdxElmReader.h>

#include <memory>

void CRCJCategoryConfig::Load(loom::access::IXmdxElementReader* element) {
    loom::access::CXmdxElmReader reader(element);
    loom::access::CXmdxElmFind children(reader);
    while (children.FindNext()) {
        auto item = std::make_unique<CRCJCategoryItemCfg>();
        item->Load(children->Detach());
        const CString code = item->GetCode();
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
