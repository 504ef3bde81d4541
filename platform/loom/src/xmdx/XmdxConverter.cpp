/*
 * Turns an XML tree into a binary document and a binary document back into XML text. Compile walks
 * the tree with its own stack and feeds a CXmdxWriter, converting names to GBK and values to
 * UTF-16 on the way. Dump walks the binary document twice, first with a visitor that looks for
 * elements XML cannot carry, then with one that writes the text. Both walks share one set of
 * judged names, and ForEachDumpFault runs the first walk alone to report the faults to its caller.
 */
#include "loom/access/XmdxConverter.h"

#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "StoredText.h"
#include "XmlDocumentImpl.h"
#include "XmlWriteCheck.h"
#include "loom/Exception.h"
#include "loom/access/XmdxElementView.h"
#include "loom/access/XmdxElmReader.h"
#include "loom/access/XmdxWriter.h"
#include "loom/access/XmlDocument.h"
#include "xmdx/GbkCodec.h"
#include "xmdx/NameHash.h"
#include "xmdx/XmdxDumpNames.h"
#include "xmdx/XmdxDumpTag.h"
#include "xmdx/XmdxDumpWalk.h"
#include "xmdx/XmdxImage.h"

namespace loom::access {

namespace {

// An element begun in the writer and not yet ended: its children, and the index of the next one to
// visit.
struct CompileFrame {
    CXmlElements* children;
    unsigned next;
};

// Turns the stored name back into readable text for the message and gives the line of the element
// in the XML source; an attribute's name is reported with its element's line.
[[noreturn]] void Unencodable(const char* what, std::string_view stored,
                              const CXmlElement& element) {
    const std::string message = std::string(what) + " \"" + StoredText::Decode(stored).ToUtf8() +
                                "\" (line " + std::to_string(element.GetSourceLine()) +
                                ") cannot be written in code page 936 (GBK)";
    throw loom::Exception(CString::FromUtf8(message).GetString(), nullptr);
}

// The names of the XML document in code page 936, each distinct name
// converted once, looked up in the document's own form without a copy.
class CompileNames {
public:
    const std::string& Gbk(const char* what, std::string_view stored, const CXmlElement& element) {
        auto found = names_.find(stored);
        // A name that GBK cannot hold is kept as nothing. The check below covers both a fresh
        // entry and one found again.
        if (found == names_.end())
            found = names_.emplace(stored, codec_.Encode(StoredText::Decode(stored))).first;
        if (!found->second)
            Unencodable(what, stored, element);
        return *found->second;
    }

private:
    CGbkCodec codec_;
    std::unordered_map<std::string, std::optional<std::string>, NameHash, std::equal_to<>> names_;
};

// Counts only the entries that are not null, since Compile passes over the null ones: three
// entries with one null give 2. The writer is told this number before the children come, so both
// must skip the same entries.
std::uint32_t CountChildren(CXmlElements& children) {
    std::uint32_t count = 0;
    for (unsigned i = 0; i < children.GetCount(); ++i)
        count += children.GetAt(i) != nullptr;
    return count;
}

// Writes the element and its attributes, read once each in the document's
// own form; `value` is room for the values' code units.
CompileFrame WriteElement(CXmdxWriter& writer, CompileNames& names, CXmlElement& element,
                          std::u16string& value) {
    CXmlElements* children = element.GetChildElements(1);
    const pugi::xml_node node = CXmlDocumentImpl::NodeOf(element);
    writer.BeginElement(names.Gbk("element name", node.name(), element), CountChildren(*children));
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        const std::string_view stored = attribute.value();
        // The stored size serves as the upper limit for the decoded units, and the second resize
        // cuts the string to the number DecodeTo returns. Reusing one string saves an allocation
        // for each value.
        value.resize(stored.size());
        value.resize(StoredText::DecodeTo(stored, value.data()));
        writer.AddAttribute(names.Gbk("attribute name", attribute.name(), element), value);
    }
    return {children, 0};
}

// Finds the elements that the dump cannot write as XML which compiles back
// to the same document: a name that is no XML name or does not read back
// through code page 936, or a value that XML 1.0 cannot hold.
class DumpFaultFinder {
public:
    DumpFaultFinder(XmdxDumpNames& names, const std::function<void(const CXmdxDumpFault&)>& visit)
        : names_(names), visit_(visit) {}

    // Reports at most one fault for an element, the first one found: its own name is judged before
    // its attributes, and those in their order.
    void Open(const CXmdxElementView& element, std::size_t /*depth*/, int line) {
        if (std::optional<std::string> reason = FaultOf(element))
            visit_({element.Offset(), line, std::move(*reason)});
    }
    void Close(const CXmdxElementView&, std::size_t, int) {}

private:
    std::optional<std::string> FaultOf(const CXmdxElementView& element) {
        if (const auto& fault = names_.Of(element.Name()).fault)
            return "the element name " + *fault;
        std::optional<std::string> found;
        // The callback cannot end the iteration, so once a fault is found the remaining attributes
        // are passed over unchecked.
        element.ForEachRawAttr([&](const CXmdxElementView::RawAttr& attr) {
            if (!found)
                found = AttributeFault(attr);
        });
        return found;
    }

    std::optional<std::string> AttributeFault(const CXmdxElementView::RawAttr& attr) {
        const XmdxDumpNames::Name& name = names_.Of(attr.name);
        if (name.fault)
            return "the attribute name " + *name.fault;
        units_.resize(attr.units);
        CXmdxElementView::CopyUnits(attr, units_.data());
        if (std::optional<std::string> fault = XmlWriteCheck::TextFault(units_))
            return "attribute \"" + name.utf8 + "\" " + *fault;
        return std::nullopt;
    }

    XmdxDumpNames& names_;
    // Only a reference is kept, so the function must outlive the finder.
    const std::function<void(const CXmdxDumpFault&)>& visit_;
    std::u16string units_;
};

// Writes the dump of a document that holds no fault, in pieces of about
// kPiece bytes.
class DumpWriter {
public:
    static constexpr std::size_t kPiece = 1 << 20;

    DumpWriter(XmdxDumpNames& names, std::ostream& out) : names_(names), out_(out) {
        text_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    }

    void Open(const CXmdxElementView& element, std::size_t depth, int /*line*/) {
        AppendDumpStartTag(text_, names_, element, depth);
        text_ += '\n';
        FlushFull();
    }

    void Close(const CXmdxElementView& element, std::size_t depth, int /*line*/) {
        text_.append(XmdxDumpWalk::IndentOf(depth), ' ');
        text_ += "</";
        text_ += names_.Of(element.Name()).utf8;
        text_ += ">\n";
        FlushFull();
    }

    void Flush() {
        out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
        text_.clear();
    }

private:
    // Checked after a whole tag is appended, so a piece can run over kPiece by part of a tag, and
    // what remains below kPiece needs a last Flush after the walk.
    void FlushFull() {
        if (text_.size() >= kPiece)
            Flush();
    }

    XmdxDumpNames& names_;
    std::ostream& out_;
    std::string text_;
};

// The root of the document, read in place.
CXmdxElementView RootOf(const CXmdxElmReader& root) {
    return *root.Get()->GetView();
}

}  // namespace

std::vector<std::uint8_t> CXmdxConverter::Compile(CXmlElement& root, std::uint16_t version) {
    CompileNames names;
    std::u16string value;
    CXmdxWriter writer(version);
    // The stack replaces recursion, so deep nesting costs heap memory and not call stack.
    std::vector<CompileFrame> open{WriteElement(writer, names, root, value)};
    while (!open.empty()) {
        CompileFrame& top = open.back();
        // All children are done. For a root with one childless child, the child ends first, then
        // the root, and the empty stack ends the loop.
        if (top.next == top.children->GetCount()) {
            writer.EndElement();
            open.pop_back();
            continue;
        }
        // `next` moves on before the push, because push_back may move the frames and leave `top`
        // dangling. A null entry is skipped this way too.
        if (CXmlElement* child = top.children->GetAt(top.next++)) {
            open.push_back(WriteElement(writer, names, *child, value));
        }
    }
    return writer.Finish();
}

void CXmdxConverter::ForEachDumpFault(const CXmdxElementView& root,
                                      const std::function<void(const CXmdxDumpFault&)>& visit) {
    // One set of names serves the whole walk, so a name that many elements share is judged once.
    XmdxDumpNames names;
    DumpFaultFinder finder(names, visit);
    XmdxDumpWalk::Walk(root, finder);
}

void CXmdxConverter::Dump(CXmdxDocumentReader& document, std::ostream& out) {
    const CXmdxElmReader rootReader(document);
    const CXmdxElementView root = RootOf(rootReader);
    XmdxDumpNames names;
    // A named std::function and not a bare lambda: the finder keeps a reference, and a temporary
    // made for its constructor would be gone before the walk.
    const std::function<void(const CXmdxDumpFault&)> refuse = [](const CXmdxDumpFault& fault) {
        CXmdxImage::Fail(
            "the element on line " + std::to_string(fault.line) +
                " of the dump cannot be written as XML that compiles back to it: " + fault.reason,
            fault.record);
    };
    DumpFaultFinder finder(names, refuse);
    // The whole document is checked before anything goes to `out`, so a refused document leaves
    // the stream untouched.
    XmdxDumpWalk::Walk(root, finder);
    DumpWriter writer(names, out);
    XmdxDumpWalk::Walk(root, writer);
    writer.Flush();
}

std::string CXmdxConverter::Dump(CXmdxDocumentReader& document) {
    std::ostringstream out;
    Dump(document, out);
    // Calling str() on an rvalue lets C++20 move the text out of the stream instead of copying it.
    return std::move(out).str();
}

}  // namespace loom::access
