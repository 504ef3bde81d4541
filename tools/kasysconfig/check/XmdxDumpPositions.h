#pragma once

#include <atl/CString.h>

#include <array>
#include <cstddef>
#include <vector>

#include "loading/Diagnostics.h"

namespace loom::access {
class CXmdxDocumentReader;
}

namespace kasys::tool {

// Where elements of a classification document stand in the XML that
// `xmdx dump` prints for it (docs/xmdx-format.md): the declaration on line 1,
// then one line for each element's start tag and one for the end tag of each
// element with children, in document order, indented by two blanks per level
// up to 32 levels. An XMDX file has no lines of its own, so these are the
// positions that the checker reports.
class XmdxDumpPositions {
public:
    struct Position {
        int line = 0;    // 0 when not known
        int column = 0;  // of the start tag's "<"
    };

    // Walks the whole document once and keeps the positions of `wanted` (in
    // any order, repeats allowed). Parts of the document that the
    // classification never reads may be damaged: the walk stops there, and
    // the places after it have no position.
    XmdxDumpPositions(loom::access::CXmdxDocumentReader& document,
                      std::vector<loading::XmdxPlace> wanted);

    // The positions of `wanted` in the file at `path`; none are known when
    // it cannot be opened as a regular file or read as a document.
    static XmdxDumpPositions OfFile(const CString& path, std::vector<loading::XmdxPlace> wanted);

    // The dump position of `place`; line and column 0 when it is not known.
    Position Of(const loading::XmdxPlace& place) const;

private:
    explicit XmdxDumpPositions(std::vector<loading::XmdxPlace> wanted);

    void Walk(loom::access::CXmdxDocumentReader& document);
    // Keeps `position` when `place` is wanted. The walk meets the places of
    // each part in increasing order, so each part's cursor only moves on.
    void Record(const loading::XmdxPlace& place, Position position);

    std::vector<loading::XmdxPlace> wanted_;  // sorted, without repeats
    std::vector<Position> positions_;         // of wanted_[i]
    std::array<std::size_t, 3> cursors_{};    // the next wanted place of each part
};

}  // namespace kasys::tool
