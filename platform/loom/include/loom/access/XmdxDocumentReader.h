#pragma once

#include <memory>

#include "loom/Export.h"
#include "loom/access/IRandomReadStream.h"
#include "loom/access/IXmdxElementReader.h"

namespace loom::access {

class CXmdxImage;

// An XMDX document (format: docs/xmdx-format.md). The constructor reads the
// whole stream once and checks the header; elements are checked when a reader
// for them is made. An empty stream is an empty document: its root has no
// name, no attributes and no children.
class LOOM_API CXmdxDocumentReader {
public:
    // Throws loom::Exception when the stream cannot be read or its header is
    // not that of a supported XMDX document. The stream is only used during
    // construction.
    explicit CXmdxDocumentReader(IRandomReadStream* stream);
    ~CXmdxDocumentReader();
    CXmdxDocumentReader(const CXmdxDocumentReader&) = delete;
    CXmdxDocumentReader& operator=(const CXmdxDocumentReader&) = delete;

    // A new reader for the root element; the caller owns it. Throws
    // loom::Exception when the root record is damaged.
    IXmdxElementReader* CreateRootReader() const;

private:
    std::shared_ptr<const CXmdxImage> image_;
};

}  // namespace loom::access
