#include "classification/CRCJCategoryItemCfg.h"

#include <loom/access/XmdxElmReader.h>

#include "loading/GbkNames.h"

void CRCJCategoryItemCfg::Load(loom::access::IXmdxElementReader* element) {
    const loom::access::CXmdxElmReader reader(element);
    const CString none;
    code_ = reader.GetTextAttr(kasys::loading::kCodeAttr, none);
    classifyId_ = reader.GetTextAttr(kasys::loading::kClassifyIdAttr, none);
}
