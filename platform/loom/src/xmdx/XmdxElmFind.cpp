/*
 * Steps through a parent element's children by index, opening one per FindNext call and clearing
 * the current element once the index reaches the child count.
 */
#include "loom/access/XmdxElmFind.h"

namespace loom::access {

CXmdxElmFind::CXmdxElmFind(CXmdxElmReader& parent) : parent_(parent) {}

bool CXmdxElmFind::FindNext() {
    IXmdxElementReader* parent = parent_.Get();
    if (!parent || next_ >= parent->GetChildCount()) {
        current_ = CXmdxElmReader(static_cast<IXmdxElementReader*>(nullptr));
        return false;
    }
    current_ = CXmdxElmReader(parent->OpenChild(next_++));
    return true;
}

}  // namespace loom::access
