#include "loom/access/XmdxConverter.h"

#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "XmlWriteCheck.h"
#include "loom/access/XmdxElementView.h"
#include "loom/access/XmdxElmReader.h"
#include "loom/commkit/AtomicFileWriter.h"
#include "xmdx/XmdxDumpNames.h"
#include "xmdx/XmdxDumpTag.h"
#include "xmdx/XmdxDumpWalk.h"
#include "xmdx/XmdxImage.h"
#include "xmdx/XmdxTreeCompiler.h"

namespace loom::access {

namespace {

// Finds the elements that the dump cannot write as XML which compiles back
// to the same document: a name that is no XML name or does not read back
// through code page 936, or a value that XML 1.0 cannot hold.
class DumpFaultFinder {
public:
    DumpFaultFinder(XmdxDumpNames& names, const std::function<void(const CXmdxDumpFault&)>& visit)
        : names_(names), visit_(visit) {}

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
    std::vector<std::uint8_t> bytes;
    CXmdxTreeCompiler(root).Compile(version, [&bytes](const std::uint8_t* data, std::size_t size) {
        bytes.insert(bytes.end(), data, data + size);
    });
    return bytes;
}

void CXmdxConverter::Compile(CXmlElement& root, loom::commkit::CAtomicFileWriter& file,
                             std::uint16_t version) {
    CXmdxTreeCompiler(root).Compile(
        version, [&file](const std::uint8_t* data, std::size_t size) { file.Write(data, size); });
}

void CXmdxConverter::ForEachDumpFault(const CXmdxElementView& root,
                                      const std::function<void(const CXmdxDumpFault&)>& visit) {
    XmdxDumpNames names;
    DumpFaultFinder finder(names, visit);
    XmdxDumpWalk::Walk(root, finder);
}

void CXmdxConverter::Dump(CXmdxDocumentReader& document, std::ostream& out) {
    const CXmdxElmReader rootReader(document);
    const CXmdxElementView root = RootOf(rootReader);
    XmdxDumpNames names;
    const std::function<void(const CXmdxDumpFault&)> refuse = [](const CXmdxDumpFault& fault) {
        CXmdxImage::Fail(
            "the element on line " + std::to_string(fault.line) +
                " of the dump cannot be written as XML that compiles back to it: " + fault.reason,
            fault.record);
    };
    DumpFaultFinder finder(names, refuse);
    XmdxDumpWalk::Walk(root, finder);
    DumpWriter writer(names, out);
    XmdxDumpWalk::Walk(root, writer);
    writer.Flush();
}

std::string CXmdxConverter::Dump(CXmdxDocumentReader& document) {
    std::ostringstream out;
    Dump(document, out);
    return std::move(out).str();
}

}  // namespace loom::access
