// Feeds arbitrary bytes to the XMDX reader: every element is visited through
// the dump, and the named look-ups of the classification loader are tried.
// Anything but a loom::Exception, a crash, a hang or an out-of-bounds read
// counts as a failure.

#include <loom/Exception.h>
#include <loom/access/XmdxConverter.h>
#include <loom/access/XmdxDocumentReader.h>
#include <loom/access/XmdxElmFind.h>
#include <loom/access/XmdxElmReader.h>
#include <loom/access/XmdxMemoryReadStream.h>

#include <cstddef>
#include <cstdint>

namespace {

void LookUpNames(loom::access::CXmdxDocumentReader& document) {
    loom::access::CXmdxElmReader root(document);
    loom::access::CXmdxElmReader catalog = root.FindChildElement("Catalog");
    catalog.GetTextAttr("\xB7\xD6\xC0\xE0ID", u"");  // 分类ID
    loom::access::CXmdxElmFind children(catalog);
    while (children.FindNext()) children->GetTextAttr("\xC3\xFB\xB3\xC6", u"");  // 名称
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        loom::access::CXmdxMemoryReadStream stream(data, size);
        loom::access::CXmdxDocumentReader document(&stream);
        LookUpNames(document);
        loom::access::CXmdxConverter::Dump(document);
    } catch (const loom::Exception&) {
    }
    return 0;
}
