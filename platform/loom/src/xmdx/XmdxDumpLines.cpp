#include "loom/access/XmdxDumpLines.h"

#include <algorithm>
#include <utility>

#include "loom/Exception.h"
#include "loom/access/XmdxElementView.h"
#include "loom/access/XmdxElmReader.h"
#include "loom/access/XmdxFileDataReadStream.h"
#include "loom/commkit/RegularFile.h"
#include "xmdx/XmdxDumpWalk.h"

namespace loom::access {

CXmdxDumpLines::CXmdxDumpLines(std::vector<std::uint64_t> records) : records_(std::move(records)) {
    std::sort(records_.begin(), records_.end());
    records_.erase(std::unique(records_.begin(), records_.end()), records_.end());
    positions_.resize(records_.size());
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
    if (!file.IsOpen())
        return CXmdxDumpLines(std::move(records));
    try {
        CFileDataReadStream stream(file.GetHandle());
        CXmdxDocumentReader document(&stream);
        return CXmdxDumpLines(document, std::move(records));
    } catch (const loom::Exception&) {
        return CXmdxDumpLines(std::move(records));
    }
}

void CXmdxDumpLines::Walk(CXmdxDocumentReader& document) {
    if (records_.empty())
        return;
    const CXmdxElmReader root(document);
    struct Visitor {
        CXmdxDumpLines& lines;
        void Open(const CXmdxElementView& element, std::size_t depth, int line) {
            const auto found =
                std::lower_bound(lines.records_.begin(), lines.records_.end(), element.Offset());
            if (found != lines.records_.end() && *found == element.Offset())
                lines.positions_[static_cast<std::size_t>(found - lines.records_.begin())] = {
                    line, static_cast<int>(XmdxDumpWalk::IndentOf(depth)) + 1};
        }
        void Close(const CXmdxElementView&, std::size_t, int) {}
    } visitor{*this};
    XmdxDumpWalk::Walk(*root.Get()->GetView(), visitor);
}

CXmdxDumpLines::Position CXmdxDumpLines::Of(std::uint64_t record) const {
    const auto found = std::lower_bound(records_.begin(), records_.end(), record);
    if (found == records_.end() || *found != record)
        return Position();
    return positions_[static_cast<std::size_t>(found - records_.begin())];
}

}  // namespace loom::access
