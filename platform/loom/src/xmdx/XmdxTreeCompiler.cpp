#include "xmdx/XmdxTreeCompiler.h"

#include <cstring>
#include <string_view>

#include "StoredText.h"
#include "XmlDocumentImpl.h"
#include "loom/Exception.h"
#include "loom/access/XmdxWriter.h"
#include "xmdx/XmdxCompactForm.h"
#include "xmdx/XmlElementWalk.h"

namespace loom::access {

using Form = XmdxCompactForm;

// The walk of version 2: numbers the names in the order first met, spools
// the attributes and measures each record, complete when its element closes.
class CXmdxTreeCompiler::Encode {
public:
    explicit Encode(CXmdxTreeCompiler& compiler) : compiler_(compiler) {}

    void Open(pugi::xml_node element) {
        const std::uint32_t parent = open_.empty() ? CXmdxCompileNames::kNone : open_.back().name;
        const std::uint32_t name = compiler_.ElementName(element, parent);
        const std::uint32_t number = compiler_.names_[name].number;
        std::uint8_t* record = compiler_.spool_.Reserve(sizeof(Record));
        compiler_.spool_.Commit(sizeof(Record));
        ++compiler_.records_;
        std::uint64_t attrBytes = 0;
        std::uint32_t count = 0;
        for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
             attribute = attribute.next_attribute(), ++count) {
            attrBytes += SpoolAttribute(element, attribute, name, count);
        }
        if (!open_.empty())
            ++open_.back().record.childCount;
        const std::uint32_t bytes = Form::Checked(attrBytes);
        open_.push_back({record,
                         name,
                         {0, number, count, 0, bytes},
                         Form::VarintSize(number) + Form::VarintSize(count) + bytes});
    }

    void Close() {
        Level closed = open_.back();
        open_.pop_back();
        Record& record = closed.record;
        record.size = Form::Checked(closed.size + Form::VarintSize(record.childCount));
        std::memcpy(closed.at, &record, sizeof record);
        if (open_.empty())
            compiler_.rootSize_ = record.size;
        else
            open_.back().size += Form::VarintSize(record.size) + record.size;
    }

private:
    struct Level {
        std::uint8_t* at;    // its record in the spool
        std::uint32_t name;  // the id in names_
        Record record;
        std::uint64_t size;  // so far
    };

    // Spools the attribute; returns its bytes.
    std::size_t SpoolAttribute(pugi::xml_node element, pugi::xml_attribute attribute,
                               std::uint32_t elementName, std::uint32_t index) {
        const std::uint32_t name = compiler_.AttributeName(element, attribute, elementName, index);
        const std::uint32_t number = compiler_.names_[name].number;
        const char* stored = attribute.value();
        const CompactValue value = compiler_.CompactValueOf(stored);
        const std::size_t size =
            Form::VarintSize(number) + Form::VarintSize(value.form) + value.bytes;
        std::uint8_t* out = compiler_.spool_.Reserve(size);
        out = Form::PutVarint(Form::PutVarint(out, number), value.form);
        if (value.ascii)
            std::memcpy(out, stored, value.length);
        else
            PutUnits(out, value.narrow);
        compiler_.spool_.Commit(size);
        return size;
    }

    void PutUnits(std::uint8_t* out, bool narrow) const {
        for (const char16_t unit : compiler_.units_) {
            *out++ = static_cast<std::uint8_t>(unit);
            if (!narrow)
                *out++ = static_cast<std::uint8_t>(unit >> 8);
        }
    }

    CXmdxTreeCompiler& compiler_;
    std::vector<Level> open_;
};

// Version 1, through the writer, which lays out the whole document in memory.
class CXmdxTreeCompiler::Fixed {
public:
    explicit Fixed(CXmdxTreeCompiler& compiler)
        : compiler_(compiler), writer_(CXmdxWriter::kVersion1) {}

    void Open(pugi::xml_node element) {
        const std::uint32_t parent = open_.empty() ? CXmdxCompileNames::kNone : open_.back();
        const std::uint32_t name = compiler_.ElementName(element, parent);
        writer_.BeginElement(*compiler_.names_[name].gbk, CountChildren(element));
        std::size_t index = 0;
        for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
             attribute = attribute.next_attribute(), ++index) {
            const std::uint32_t attrName = compiler_.AttributeName(element, attribute, name, index);
            const char* value = attribute.value();
            compiler_.Decode(value, std::strlen(value));
            writer_.AddAttribute(*compiler_.names_[attrName].gbk, compiler_.units_);
        }
        open_.push_back(name);
    }

    void Close() {
        writer_.EndElement();
        open_.pop_back();
    }

    std::vector<std::uint8_t> Finish() { return writer_.Finish(); }

private:
    static std::uint32_t CountChildren(pugi::xml_node element) {
        std::uint32_t count = 0;
        for (pugi::xml_node child = XmlElementWalk::ElementFrom(element.first_child()); child;
             child = XmlElementWalk::ElementFrom(child.next_sibling())) {
            ++count;
        }
        return count;
    }

    CXmdxTreeCompiler& compiler_;
    CXmdxWriter writer_;
    std::vector<std::uint32_t> open_;  // the names of the open elements
};

CXmdxTreeCompiler::CXmdxTreeCompiler(const CXmlElement& root) : root_(root) {}

void CXmdxTreeCompiler::Compile(std::uint16_t version, const Sink& sink) {
    if (version == CXmdxWriter::kVersion2) {
        CompileCompact(sink);
        return;
    }
    const std::vector<std::uint8_t> bytes = CompileFixed();
    sink(bytes.data(), bytes.size());
}

void CXmdxTreeCompiler::CompileCompact(const Sink& sink) {
    Encode encode(*this);
    XmlElementWalk::Walk(CXmlDocumentImpl::NodeOf(root_), encode);
    std::uint32_t documentSize = 0;
    const std::vector<std::uint8_t> prologue =
        Form::Prologue(names_.Table(), rootSize_, documentSize);
    sink(prologue.data(), prologue.size());
    WriteRecords(sink);
}

void CXmdxTreeCompiler::WriteRecords(const Sink& sink) {
    std::vector<std::uint8_t> piece;
    piece.reserve(kPiece + kPiece / 4);
    for (std::size_t i = 0; i < records_; ++i) {
        Record record;
        spool_.Read(&record, sizeof record);
        Form::AppendVarint(piece, record.size);
        Form::AppendVarint(piece, record.name);
        Form::AppendVarint(piece, record.attrCount);
        Form::AppendVarint(piece, record.childCount);
        spool_.ReadTo(piece, record.attrBytes);
        if (piece.size() >= kPiece) {
            sink(piece.data(), piece.size());
            piece.clear();
        }
    }
    sink(piece.data(), piece.size());
}

std::vector<std::uint8_t> CXmdxTreeCompiler::CompileFixed() {
    Fixed fixed(*this);
    XmlElementWalk::Walk(CXmlDocumentImpl::NodeOf(root_), fixed);
    return fixed.Finish();
}

std::uint32_t CXmdxTreeCompiler::ElementName(pugi::xml_node element, std::uint32_t parent) {
    const std::uint32_t name = names_.OfElement(element.name(), parent);
    if (!names_[name].gbk)
        Unencodable("element name", name, element);
    return name;
}

std::uint32_t CXmdxTreeCompiler::AttributeName(pugi::xml_node element,
                                               pugi::xml_attribute attribute,
                                               std::uint32_t elementName, std::size_t index) {
    const std::uint32_t name = names_.OfAttribute(attribute.name(), elementName, index);
    if (!names_[name].gbk)
        Unencodable("attribute name", name, element);
    return name;
}

void CXmdxTreeCompiler::Unencodable(const char* what, std::uint32_t name,
                                    pugi::xml_node element) const {
    const std::string message =
        std::string(what) + " \"" + StoredText::Decode(names_[name].stored).ToUtf8() + "\" (line " +
        std::to_string(CXmlDocumentImpl::PositionOfNode(root_, element).line) +
        ") cannot be written in code page 936 (GBK)";
    throw loom::Exception(CString::FromUtf8(message).GetString(), nullptr);
}

CXmdxTreeCompiler::CompactValue CXmdxTreeCompiler::CompactValueOf(const char* value) {
    std::size_t length = 0;
    unsigned char bits = 0;
    for (; value[length] != '\0'; ++length)
        bits |= static_cast<unsigned char>(value[length]);
    if (bits < 0x80)
        return {length, true, true, Form::ValueForm(length, true), length};
    Decode(value, length);
    const bool narrow = Form::FitsOneByte(units_);
    return {length, false, narrow, Form::ValueForm(units_.size(), narrow),
            units_.size() * (narrow ? 1 : 2)};
}

void CXmdxTreeCompiler::Decode(const char* value, std::size_t length) {
    units_.resize(length);
    units_.resize(StoredText::DecodeTo({value, length}, units_.data()));
}

}  // namespace loom::access
