#include "classification/CRCJCategoryItemCfg.h"

#include <loom/access/XmdxElmReader.h>

#include "classification/CategoryTexts.h"
#include "loading/GbkNames.h"

void CRCJCategoryItemCfg::Load(loom::access::IXmdxElementReader* element) {
    const loom::access::CXmdxElmReader reader(element);
    const CString none;
    const CString code = reader.GetTextAttr(kasys::loading::kCodeAttr, none);
    const CString classifyId = reader.GetTextAttr(kasys::loading::kClassifyIdAttr, none);
    Set(texts_->Store(code.view()), texts_->Store(classifyId.view()));
}
