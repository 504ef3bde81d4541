#include "tools/kasysconfig/XmdxElements.h"

namespace kasys::tool {

using loom::access::CXmdxElementView;

CXmdxElementView ViewOf(const loom::access::CXmdxElmReader& element) {
    const CXmdxElementView* view = element.Get() ? element.Get()->GetView() : nullptr;
    return view ? *view : CXmdxElementView();
}

CString TextAttr(const CXmdxElementView& element, const char* name) {
    CXmdxElementView::RawAttr raw;
    CString text;
    if (element.FindAttr(name, raw))
        CXmdxElementView::Decode(raw.value, raw.units, text);
    return text;
}

}  // namespace kasys::tool
