/*
 * Gives access to an element's attribute text as stored bytes, which DecodeStored turns into a
 * CString when needed.
 */
#include "tools/kasysconfig/XmdxElements.h"

#include <cstdint>

namespace kasys::tool {

using loom::access::CXmdxElementView;

CXmdxElementView ViewOf(const loom::access::CXmdxElmReader& element) {
    const CXmdxElementView* view = element.Get() ? element.Get()->GetView() : nullptr;
    return view ? *view : CXmdxElementView();
}

std::string_view StoredAttr(const CXmdxElementView& element, const char* name) {
    CXmdxElementView::RawAttr raw;
    if (!element.FindAttr(name, raw))
        return {};
    // A unit takes two bytes, so 3 units give a view of 6. Nothing is copied: the view is valid
    // only while those bytes are.
    return {reinterpret_cast<const char*>(raw.value), std::size_t{2} * raw.units};
}

CString DecodeStored(std::string_view bytes) {
    CString text;
    CXmdxElementView::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                             static_cast<std::uint32_t>(bytes.size() / 2), text);
    return text;
}

}  // namespace kasys::tool
