#pragma once

// Small XMDX documents for the reader tests, and a walk that touches every
// element and attribute of a document.

#include <loom/access/XmdxDocumentReader.h>
#include <loom/access/XmdxElmFind.h>
#include <loom/access/XmdxElmReader.h>
#include <loom/access/XmdxMemoryReadStream.h>
#include <loom/access/XmdxWriter.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/Transcoded.h"

#if defined(__SANITIZE_ADDRESS__)
#define KASYS_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KASYS_TEST_ASAN 1
#endif
#endif

namespace kasys::test {

// Depth of the deep-document cases: a million levels, fewer under
// AddressSanitizer, whose bookkeeping makes each level far dearer.
#ifdef KASYS_TEST_ASAN
inline constexpr int kDeepDocumentDepth = 100'000;
#else
inline constexpr int kDeepDocumentDepth = 1'000'000;
#endif

// The code page 936 bytes of a UTF-8 text; the text itself where it has none.
inline std::string Gbk(const std::string& utf8) {
    return EncodedOrSame(utf8, "GBK");
}

// <Root 版本="3"><Catalog 名称="钢材"><Item 名称="钢筋"/></Catalog><Category/><Catalog/></Root>
// with the names in GBK, in that major version of the format.
inline std::vector<std::uint8_t> SmallDocument(
    std::uint16_t version = loom::access::CXmdxWriter::kVersion2) {
    loom::access::CXmdxWriter writer(version);
    writer.BeginElement("Root", 3);
    writer.AddAttribute("\xB0\xE6\xB1\xBE", u"3");  // 版本
    writer.BeginElement("Catalog", 1);
    writer.AddAttribute("\xC3\xFB\xB3\xC6", u"钢材");  // 名称
    writer.BeginElement("Item", 0);
    writer.AddAttribute("\xC3\xFB\xB3\xC6", u"钢筋");
    writer.EndElement();
    writer.EndElement();
    writer.BeginElement("Category", 0);
    writer.EndElement();
    writer.BeginElement("Catalog", 0);
    writer.EndElement();
    writer.EndElement();
    return writer.Finish();
}

// A text of every element name and attribute in document order, e.g.
// "<Root a=1><B/></Root>"; throws what the reader throws.
inline std::string WalkAll(const std::vector<std::uint8_t>& bytes) {
    loom::access::CXmdxMemoryReadStream stream(bytes);
    loom::access::CXmdxDocumentReader document(&stream);
    struct Level {
        explicit Level(loom::access::IXmdxElementReader* element) : reader(element), find(reader) {}
        loom::access::CXmdxElmReader reader;
        loom::access::CXmdxElmFind find;
    };
    std::string text;
    auto open = [&text](const loom::access::CXmdxElmReader& element) {
        text += "<" + std::string(element.GetElementName());
        element.Get()->ForEachAttr([&text](std::string_view name, const CString& value) {
            text += " " + std::string(name) + "=" + value.ToUtf8();
        });
        text += ">";
    };
    std::vector<std::unique_ptr<Level>> levels;
    levels.push_back(std::make_unique<Level>(document.CreateRootReader()));
    open(levels.back()->reader);
    while (!levels.empty()) {
        Level& top = *levels.back();
        if (!top.find.FindNext()) {
            text += "</>";
            levels.pop_back();
            continue;
        }
        levels.push_back(std::make_unique<Level>(top.find->Detach()));
        open(levels.back()->reader);
    }
    return text;
}

}  // namespace kasys::test
