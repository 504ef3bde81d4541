/*
 * Converts between XML element trees and the binary format: Compile feeds a tree to CXmdxWriter,
 * and Dump prints a binary document as indented UTF-8 XML. Both walk depth first with a stack of
 * their own, so nesting depth does not use up the call stack. Names pass through a CGbkCodec in
 * both directions, while attribute values are handled as text. An element stays on the stack until
 * its last child is done, and only then is its end written.
 */
#include "loom/access/XmdxConverter.h"

#include <memory>
#include <string_view>
#include <vector>

#include "loom/Exception.h"
#include "loom/access/XmdxElmFind.h"
#include "loom/access/XmdxElmReader.h"
#include "loom/access/XmdxWriter.h"
#include "loom/access/XmlDocument.h"
#include "xmdx/GbkCodec.h"

namespace loom::access {

namespace {

// Indentation of the dump stops growing at this depth, so that a deep
// document gives output proportional to its size.
constexpr std::size_t kMaxIndentDepth = 32;

struct CompileFrame {
    CXmlElements* children;
    unsigned next;
};

[[noreturn]] void Unencodable(const char* what, const CString& name, const CXmlElement& element) {
    const std::string message = std::string(what) + " \"" + name.ToUtf8() + "\" (line " +
                                std::to_string(element.GetSourceLine()) +
                                ") cannot be written in code page 936 (GBK)";
    throw loom::Exception(CString::FromUtf8(message).GetString(), nullptr);
}

// The result refers to an entry in the codec's cache. It stays valid while the codec lives,
// because later insertions do not move the entries of an unordered_map.
const std::string& EncodeName(CGbkCodec& codec, const char* what, const CString& name,
                              const CXmlElement& element) {
    const std::optional<std::string>& gbk = codec.Encode(name);
    if (!gbk)
        Unencodable(what, name, element);
    return *gbk;
}

// The list can hold null entries, which Compile skips. The count given to BeginElement has to
// leave them out too, or it would not match the children that follow.
std::uint32_t CountChildren(CXmlElements& children) {
    std::uint32_t count = 0;
    for (unsigned i = 0; i < children.GetCount(); ++i)
        count += children.GetAt(i) != nullptr;
    return count;
}

// Begins the element and adds its attributes but does not end it: Compile calls EndElement once
// the returned frame has run through its children.
CompileFrame WriteElement(CXmdxWriter& writer, CGbkCodec& codec, CXmlElement& element) {
    CXmlElements* children = element.GetChildElements(1);
    writer.BeginElement(EncodeName(codec, "element name", element.GetElementName(), element),
                        CountChildren(*children));
    for (int i = 0; i < element.GetAttrCount(); ++i) {
        writer.AddAttribute(EncodeName(codec, "attribute name", element.GetAttrName(i), element),
                            element.GetAttrValueAt(i).view());
    }
    return {children, 0};
}

void AppendEscaped(std::string& out, const std::string& text) {
    // Going byte by byte is correct for UTF-8, since the bytes of a multi-byte character are all
    // 0x80 or above and match none of the cases.
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\t':
                // Written literally, a tab or line break in an attribute value would be read back
                // as a space by an XML parser; a character reference survives.
                out += "&#9;";
                break;
            case '\n':
                out += "&#10;";
                break;
            case '\r':
                out += "&#13;";
                break;
            default:
                out += c;
        }
    }
}

// One open element of the dump: its reader and the walk over its children.
struct DumpFrame {
    explicit DumpFrame(IXmdxElementReader* element) : reader(element), children(reader) {}
    // Must stay declared before `children`, which is initialised from it.
    CXmdxElmReader reader;
    CXmdxElmFind children;
};

class DumpWriter {
public:
    explicit DumpWriter(std::string& out) : out_(out) {}

    void Open(const CXmdxElmReader& element, std::size_t depth) {
        Indent(depth);
        out_ += '<';
        out_ += codec_.DecodeToUtf8(element.GetElementName());
        element.Get()->ForEachAttr([this](std::string_view name, const CString& value) {
            out_ += ' ';
            out_ += codec_.DecodeToUtf8(name);
            out_ += "=\"";
            AppendEscaped(out_, value.ToUtf8());
            out_ += '"';
        });
        // A childless element is complete here. Dump does not push it, so Close is not called for
        // it.
        out_ += element.GetChildCount() == 0 ? "/>\n" : ">\n";
    }

    void Close(const CXmdxElmReader& element, std::size_t depth) {
        Indent(depth);
        out_ += "</";
        out_ += codec_.DecodeToUtf8(element.GetElementName());
        out_ += ">\n";
    }

private:
    void Indent(std::size_t depth) { out_.append(2 * std::min(depth, kMaxIndentDepth), ' '); }

    std::string& out_;
    CGbkCodec codec_;
};

// Dump takes such a root as the sign of an empty document and returns the XML declaration alone.
bool IsEmptyElement(const IXmdxElementReader& element) {
    return element.GetName().empty() && element.GetAttrCount() == 0 && element.GetChildCount() == 0;
}

}  // namespace

std::vector<std::uint8_t> CXmdxConverter::Compile(CXmlElement& root, std::uint16_t version) {
    CGbkCodec codec;
    CXmdxWriter writer(version);
    std::vector<CompileFrame> open{WriteElement(writer, codec, root)};
    while (!open.empty()) {
        CompileFrame& top = open.back();
        if (top.next == top.children->GetCount()) {
            writer.EndElement();
            open.pop_back();
            continue;
        }
        // `next` advances before the push, which may reallocate the stack and invalidate `top`.
        if (CXmlElement* child = top.children->GetAt(top.next++)) {
            open.push_back(WriteElement(writer, codec, *child));
        }
    }
    return writer.Finish();
}

std::string CXmdxConverter::Dump(CXmdxDocumentReader& document) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    auto root = std::make_unique<DumpFrame>(document.CreateRootReader());
    if (IsEmptyElement(*root->reader.Get()))
        return out;
    DumpWriter writer(out);
    // Frames are held by pointer, so a growing stack does not move a reader or its walk.
    std::vector<std::unique_ptr<DumpFrame>> open;
    writer.Open(root->reader, 0);
    if (root->reader.GetChildCount() > 0)
        open.push_back(std::move(root));
    while (!open.empty()) {
        DumpFrame& top = *open.back();
        if (!top.children.FindNext()) {
            writer.Close(top.reader, open.size() - 1);
            open.pop_back();
            continue;
        }
        auto child = std::make_unique<DumpFrame>(top.children->Detach());
        // The stack size before the push is the child's depth: with only the root open, its
        // children are at depth 1. Close uses one less, as its element is still on the stack.
        writer.Open(child->reader, open.size());
        if (child->reader.GetChildCount() > 0)
            open.push_back(std::move(child));
    }
    return out;
}

}  // namespace loom::access
