#pragma once

#include "loom/Export.h"
#include "loom/access/XmdxElmReader.h"

namespace loom::access {

// Walks the child elements of a parent in document order:
//     CXmdxElmFind find(parent);
//     while (find.FindNext()) use(find->GetTextAttr(...));
// The parent must outlive the walk. The current child may be detached
// (find->Detach()); the walk goes on with the next one.
class LOOM_API CXmdxElmFind {
public:
    explicit CXmdxElmFind(CXmdxElmReader& parent);
    CXmdxElmFind(const CXmdxElmFind&) = delete;
    CXmdxElmFind& operator=(const CXmdxElmFind&) = delete;

    // Moves to the next child; false after the last one (the current child is
    // then empty).
    bool FindNext();
    CXmdxElmReader* operator->() { return &current_; }
    CXmdxElmReader& operator*() { return current_; }

private:
    CXmdxElmReader& parent_;
    int next_ = 0;
    CXmdxElmReader current_{static_cast<IXmdxElementReader*>(nullptr)};
};

}  // namespace loom::access
