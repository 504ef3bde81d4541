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

// The first walk of version 2: numbers the names in the order first met and
// measures each record, complete when its element closes.
class CXmdxTreeCompiler::Measure {
public:
    explicit Measure(CXmdxTreeCompiler& compiler) : compiler_(compiler) {}

    void Open(pugi::xml_node element) {
        std::vector<Record>& records = compiler_.records_;
        const std::uint32_t parent =
            open_.empty() ? CXmdxCompileNames::kNone : records[open_.back().record].name;
        const std::uint32_t name = compiler_.ElementName(element, parent);
        std::uint64_t size = Form::VarintSize(compiler_.names_[name].number);
        std::uint32_t count = 0;
        for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
             attribute = attribute.next_attribute(), ++count) {
            const std::uint32_t attrName = compiler_.AttributeName(element, attribute, name, count);
            const CompactValue value = compiler_.CompactValueOf(attribute.value());
            size += Form::VarintSize(compiler_.names_[attrName].number) +
                    Form::VarintSize(value.form) + value.bytes;
        }
        size += Form::VarintSize(count);
        if (!open_.empty())
            ++records[open_.back().record].childCount;
        open_.push_back({static_cast<std::uint32_t>(records.size()), size});
        records.push_back({0, name, count, 0});
    }

    void Close() {
        const Level closed = open_.back();
        open_.pop_back();
        Record& record = compiler_.records_[closed.record];
        record.size = Form::Checked(closed.size + Form::VarintSize(record.childCount));
        if (!open_.empty())
            open_.back().size += Form::VarintSize(record.size) + record.size;
    }

private:
    struct Level {
        std::uint32_t record;
        std::uint64_t size;  // so far
    };

    CXmdxTreeCompiler& compiler_;
    std::vector<Level> open_;
};

// The second walk of version 2: each record after its size, in pieces.
class CXmdxTreeCompiler::Write {
public:
    Write(CXmdxTreeCompiler& compiler, const Sink& sink) : compiler_(compiler), sink_(sink) {
        piece_.reserve(kPiece + kPiece / 4);
    }

    void Open(pugi::xml_node element) {
        const Record& record = compiler_.records_[next_++];
        Form::AppendVarint(piece_, record.size);
        Form::AppendVarint(piece_, compiler_.names_[record.name].number);
        Form::AppendVarint(piece_, record.attrCount);
        Form::AppendVarint(piece_, record.childCount);
        std::size_t index = 0;
        for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
             attribute = attribute.next_attribute(), ++index) {
            const std::uint32_t name =
                compiler_.AttributeName(element, attribute, record.name, index);
            Form::AppendVarint(piece_, compiler_.names_[name].number);
            AppendValue(attribute.value());
        }
        if (piece_.size() >= kPiece)
            Flush();
    }

    void Close() {}

    void Flush() {
        sink_(piece_.data(), piece_.size());
        piece_.clear();
    }

private:
    void AppendValue(const char* stored) {
        const CompactValue value = compiler_.CompactValueOf(stored);
        Form::AppendVarint(piece_, value.form);
        if (value.ascii) {
            piece_.insert(piece_.end(), stored, stored + value.length);
            return;
        }
        for (const char16_t unit : compiler_.units_) {
            piece_.push_back(static_cast<std::uint8_t>(unit));
            if (!value.narrow)
                piece_.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
    }

    CXmdxTreeCompiler& compiler_;
    const Sink& sink_;
    std::vector<std::uint8_t> piece_;
    std::size_t next_ = 0;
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
    const pugi::xml_node root = CXmlDocumentImpl::NodeOf(root_);
    Measure measure(*this);
    XmlElementWalk::Walk(root, measure);
    std::uint32_t documentSize = 0;
    const std::vector<std::uint8_t> prologue =
        Form::Prologue(names_.Table(), records_[0].size, documentSize);
    sink(prologue.data(), prologue.size());
    Write write(*this, sink);
    XmlElementWalk::Walk(root, write);
    write.Flush();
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
