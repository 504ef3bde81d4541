/*
 * Finds the line and column at which chosen records, and their attributes, would stand in the XML
 * dump, without writing the dump. The constructors sort the wanted record offsets and set up two
 * lists that run parallel to them; Walk fills these in as it visits the document, and the Of
 * methods look positions up by binary search. A record that the walk did not reach keeps a default
 * position.
 */
#include "loom/access/XmdxDumpLines.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "loom/Exception.h"
#include "loom/access/XmdxElementView.h"
#include "loom/access/XmdxElmReader.h"
#include "loom/access/XmdxFileDataReadStream.h"
#include "loom/commkit/RegularFile.h"
#include "xmdx/XmdxDumpNames.h"
#include "xmdx/XmdxDumpTag.h"
#include "xmdx/XmdxDumpWalk.h"

namespace loom::access {
namespace {

// The columns of the names of the element's attributes in its start tag at
// `depth`.
std::vector<int> AttributeColumns(XmdxDumpNames& names, const CXmdxElementView& element,
                                  std::size_t depth) {
    std::string tag;
    std::vector<std::size_t> nameStarts;
    AppendDumpStartTag(tag, names, element, depth, &nameStarts);
    // Columns count characters; the tag starts its line.
    std::vector<int> columns;
    columns.reserve(nameStarts.size());
    int column = 1;
    std::size_t at = 0;
    for (const std::size_t start : nameStarts) {
        // Counts each byte that does not continue a UTF-8 character. In a tag that begins "<配 a=",
        // the name a starts at byte offset 5, but three characters precede it, so its column is 4.
        // `at` carries over between names, so the starts must ascend.
        for (; at < start; ++at)
            column += (static_cast<unsigned char>(tag[at]) & 0xC0) != 0x80;
        columns.push_back(column);
    }
    return columns;
}

}  // namespace

CXmdxDumpLines::CXmdxDumpLines(std::vector<std::uint64_t> records) : records_(std::move(records)) {
    // Sorted for the binary search, and without repeats so that each record has one slot: 40, 16,
    // 40 becomes 16, 40, with indexes 0 and 1.
    std::sort(records_.begin(), records_.end());
    records_.erase(std::unique(records_.begin(), records_.end()), records_.end());
    positions_.resize(records_.size());
    attributeColumns_.resize(records_.size());
}

CXmdxDumpLines::CXmdxDumpLines(CXmdxDocumentReader& document, std::vector<std::uint64_t> records)
    : CXmdxDumpLines(std::move(records)) {
    try {
        Walk(document);
    } catch (const loom::Exception&) {
        // A damaged record: the elements after it have no position.
    }
}

CXmdxDumpLines CXmdxDumpLines::OfFile(const CString& path, std::vector<std::uint64_t> records) {
    const loom::commkit::CRegularFile file(path);
    // A file that does not open yields an object in which no record has a position, not an
    // exception.
    if (!file.IsOpen())
        return CXmdxDumpLines(std::move(records));
    try {
        CFileDataReadStream stream(file.GetHandle());
        CXmdxDocumentReader document(&stream);
        return CXmdxDumpLines(document, std::move(records));
    } catch (const loom::Exception&) {
        // `records` is still whole here: a loom::Exception can only come from opening the stream
        // or the document, since the constructor called after the move catches those of its walk.
        return CXmdxDumpLines(std::move(records));
    }
}

void CXmdxDumpLines::Walk(CXmdxDocumentReader& document) {
    if (records_.empty())
        return;
    const CXmdxElmReader root(document);
    struct Visitor {
        CXmdxDumpLines& lines;
        std::optional<XmdxDumpNames> names;  // made for the first element with attributes
        void Open(const CXmdxElementView& element, std::size_t depth, int line) {
            const std::size_t index = lines.IndexOf(element.Offset());
            if (index == lines.records_.size())
                return;
            // Stored before the attributes are looked at, so that if their names throw, the
            // element still has its position. With an indent of 4 the column is 5.
            lines.positions_[index] = {line, static_cast<int>(XmdxDumpWalk::IndentOf(depth)) + 1};
            if (element.AttrCount() == 0)
                return;
            if (!names)
                names.emplace();
            lines.attributeColumns_[index] = AttributeColumns(*names, element, depth);
        }
        void Close(const CXmdxElementView&, std::size_t, int) {}
    } visitor{*this, std::nullopt};
    XmdxDumpWalk::Walk(*root.Get()->GetView(), visitor);
}

// Returns the index shared by the parallel lists, or records_.size() when the record was not asked
// for.
std::size_t CXmdxDumpLines::IndexOf(std::uint64_t record) const {
    const auto found = std::lower_bound(records_.begin(), records_.end(), record);
    if (found == records_.end() || *found != record)
        return records_.size();
    return static_cast<std::size_t>(found - records_.begin());
}

CXmdxDumpLines::Position CXmdxDumpLines::Of(std::uint64_t record) const {
    const std::size_t index = IndexOf(record);
    return index == records_.size() ? Position() : positions_[index];
}

CXmdxDumpLines::Position CXmdxDumpLines::Of(std::uint64_t record, std::uint32_t attribute) const {
    const std::size_t index = IndexOf(record);
    if (index == records_.size())
        return Position();
    const std::vector<int>& columns = attributeColumns_[index];
    // Falls back to the element's own position when the attribute, counted from 0, has no column,
    // as for an element whose columns were not worked out.
    if (attribute >= columns.size())
        return positions_[index];
    return {positions_[index].line, columns[attribute]};
}

}  // namespace loom::access
