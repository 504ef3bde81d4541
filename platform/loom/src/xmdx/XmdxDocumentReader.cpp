/*
 * Builds one shared, read-only image from the stream and creates a new root reader over it at each
 * call, or a default element when the image is empty.
 */
#include "loom/access/XmdxDocumentReader.h"

#include "xmdx/XmdxImage.h"
#include "xmdx/XmdxStoredElement.h"

namespace loom::access {

CXmdxDocumentReader::CXmdxDocumentReader(IRandomReadStream* stream)
    : image_(std::make_shared<const CXmdxImage>(*stream)) {}

CXmdxDocumentReader::~CXmdxDocumentReader() = default;

IXmdxElementReader* CXmdxDocumentReader::CreateRootReader() const {
    if (image_->IsEmpty())
        return new CXmdxStoredElement();
    return new CXmdxStoredElement(image_, image_->RootOffset(), CXmdxImage::kHeaderSize,
                                  image_->Size());
}

}  // namespace loom::access
