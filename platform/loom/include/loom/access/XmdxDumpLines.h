#pragma once

#include <atl/CString.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "loom/Export.h"
#include "loom/access/XmdxDocumentReader.h"

namespace loom::access {

// Where elements of an XMDX document stand in the XML that `xmdx dump`
// prints for it (CXmdxConverter::Dump): the declaration on line 1, then one
// line for each element's start tag and one for the end tag of each element
// with children, in document order, indented by two blanks a level up to 32
// levels. An XMDX file has no lines of its own: these are the places that
// reports on its elements give.
class LOOM_API CXmdxDumpLines {
public:
    struct Position {
        int line = 0;    // 0 when not known
        int column = 0;  // of the start tag's "<"
    };

    // Walks the document once and keeps the positions of the element records
    // at the offsets `records` (in any order, repeats allowed). The walk
    // stops at a damaged record: the elements after it have no position.
    CXmdxDumpLines(CXmdxDocumentReader& document, std::vector<std::uint64_t> records);

    // The same for the document in the file at `path`; no position is known
    // when it cannot be opened as a regular file or read as a document.
    static CXmdxDumpLines OfFile(const CString& path, std::vector<std::uint64_t> records);

    // The dump position of the element record at offset `record`; line and
    // column 0 when it is not known.
    Position Of(std::uint64_t record) const;
    // The dump position of the name of the record's attribute `attribute`
    // (its index in the record): the start tag puts every attribute on its
    // line. That of the start tag when the record has no such attribute.
    Position Of(std::uint64_t record, std::uint32_t attribute) const;

private:
    explicit CXmdxDumpLines(std::vector<std::uint64_t> records);

    void Walk(CXmdxDocumentReader& document);
    // Index of `record` in records_, or records_.size().
    std::size_t IndexOf(std::uint64_t record) const;

    std::vector<std::uint64_t> records_;              // sorted, without repeats
    std::vector<Position> positions_;                 // of records_[i]
    std::vector<std::vector<int>> attributeColumns_;  // of records_[i]
};

}  // namespace loom::access
