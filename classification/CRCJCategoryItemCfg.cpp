#include "classification/CRCJCategoryItemCfg.h"

#include <loom/access/XmdxElmReader.h>

#include "classification/GbkNames.h"

void CRCJCategoryItemCfg::Load(loom::access::IXmdxElementReader* element) {
    const loom::access::CXmdxElmReader reader(element);
    const CString none;
    code_ = reader.GetTextAttr(kasys::classification::kCodeAttr, none);
    classifyId_ = reader.GetTextAttr(kasys::classification::kClassifyIdAttr, none);
}
