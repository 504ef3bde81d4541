/*
 * Loads XML by decoding the source to text, parsing that text in place with pugixml and handing
 * out element handles over its nodes; saving checks the tree, then writes it through an atomic
 * file writer. Child lists and attribute indexes are built on first need under one mutex and
 * published with release stores, so that later reads need no lock. The parse changes the text, so
 * the source stays at hand to be decoded again for line numbers and well-formedness faults. A load
 * that fails records why and leaves a new document with a single root element.
 */
#include "XmlDocumentImpl.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "StoredName.h"
#include "WellFormednessScan.h"
#include "XmlWriteCheck.h"
#include "loom/commkit/AtomicFileWriter.h"
#include "loom/commkit/FileToolkit.h"

namespace loom::access {
namespace {

using loom::commkit::CAtomicFileWriter;

// A failed load also ends with a document holding just this element, so there is a root even then.
constexpr char kNewRootName[] = "root";
// Counts and look-ups by index walk this many attributes of an element; an
// element with more gets an index of its attributes.
constexpr int kWalkedAttributes = 8;
// Written by hand ahead of the tree; SaveFile passes format_no_declaration so that pugixml does
// not add a second one.
constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
constexpr char kIndent[] = "  ";
// Deeper documents are written without indentation, which would otherwise grow
// with the square of the depth.
constexpr int kIndentedDepth = 64;

// pugixml's output, passed on to the file being written.
class FileOutput : public pugi::xml_writer {
public:
    explicit FileOutput(CAtomicFileWriter& file) : file_(file) {}
    void write(const void* data, std::size_t size) override { file_.Write(data, size); }

private:
    // Held by reference: the writer must outlive this object.
    CAtomicFileWriter& file_;
};

// True when some node lies more than `limit` levels below `top` (a walk
// without recursion).
bool DeeperThan(pugi::xml_node top, int limit) {
    // The level of `node` below `top`: a child of `top` is at 1. With a limit of 64, the walk
    // stops at the first node found on level 65.
    int depth = 0;
    pugi::xml_node node = top.first_child();
    if (node)
        ++depth;
    while (node && depth <= limit) {
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        // Climbs from a finished branch to the nearest ancestor that has a next sibling, taking
        // one off the depth for each level. It stops at `top`, whose own siblings are not part of
        // the walk.
        while (node != top && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node == top)
            break;
        node = node.next_sibling();
    }
    return depth > limit;
}

// True when the text, which holds no element, holds no character data either:
// nothing but white space and markup that the document does not keep. Parsed
// as a fragment, text outside elements becomes nodes instead of being dropped.
bool HoldsOnlyMarkup(const XmlTextDecoder::Result& text) {
    pugi::xml_document fragment;
    const pugi::xml_parse_result parsed =
        fragment.load_buffer(text.text.data(), text.text.size(),
                             pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
    // By default pugixml drops comments, processing instructions, the DOCTYPE and text of white
    // space alone. So a lone comment leaves no node and gives true, while "abc" leaves a text node
    // and gives false.
    return parsed && !fragment.first_child();
}

}  // namespace

CXmlDocumentImpl::CXmlDocumentImpl() {
    MakeNew();
}

// Returns 1 on success and 0 on failure, with the details in the load result. The old document is
// gone either way, since it is cleared before the file is read.
int CXmlDocumentImpl::LoadFile(const CString& path) {
    Clear();
    std::string error;
    std::optional<FileSnapshot> snapshot = FileSnapshot::Read(path, error);
    if (!snapshot)
        return Fail(error, CXmlLoadFailure::kFile);
    // The bytes go to the parse, while the snapshot is kept so that DecodeSourceAgain can reread
    // them. They must be taken out before the snapshot itself is moved.
    ByteBuffer bytes = std::move(snapshot->bytes());
    file_ = std::move(snapshot);
    return Load(std::move(bytes));
}

int CXmlDocumentImpl::LoadBuffer(const void* data, std::size_t size) {
    Clear();
    // Kept for DecodeSourceAgain; the parse gets a buffer of its own, because it overwrites what
    // it reads.
    buffer_.emplace(data, size);
    return Load(ByteBuffer(data, size));
}

// The content is checked before a writer exists, so a tree that cannot be written fails without
// the target being opened.
int CXmlDocumentImpl::SaveFile(const CString& path) {
    if (const std::optional<std::string> fault = XmlWriteCheck::FirstFault(document_))
        return FailSave(path, CString::FromUtf8(*fault), CXmlSaveFailure::kContent);
    CAtomicFileWriter file(path);
    if (!file.IsOpen())
        return FailSave(file.GetTarget(), file.GetError(), CXmlSaveFailure::kFile);
    file.Write(kDeclaration.data(), kDeclaration.size());
    FileOutput output(file);
    // The document node is the top here, so the root element is on level 1 and text nodes count as
    // a level too.
    const unsigned layout =
        DeeperThan(document_, kIndentedDepth) ? pugi::format_raw : pugi::format_indent;
    document_.save(output, kIndent, layout | pugi::format_no_declaration, pugi::encoding_utf8);
    // The single writes are not checked on the way; the result of the commit decides whether the
    // save succeeded.
    if (!file.Commit())
        return FailSave(file.GetTarget(), file.GetError(), CXmlSaveFailure::kFile);
    saveResult_ = CXmlSaveResult{true, file.GetTarget(), CString(), CXmlSaveFailure::kNone};
    return 1;
}

// Returns 0 so that SaveFile can pass the failure straight on.
int CXmlDocumentImpl::FailSave(const CString& path, const CString& description,
                               CXmlSaveFailure failure) {
    saveResult_ = CXmlSaveResult{false, path, description, failure};
    return 0;
}

// A handle stores no document pointer; it is reached through the child list. This works before the
// list is built as well, because a new handle points at the document's shared `unbuilt_` list, so
// `children_` must not be null.
CXmlDocumentImpl& CXmlDocumentImpl::DocumentOf(const CXmlElement& element) {
    return *element.children_.load(std::memory_order_acquire)->document_;
}

// The usual path takes no lock: the acquire load pairs with the release store in BuildChildren, so
// a list seen as built is seen complete.
CXmlElements& CXmlDocumentImpl::ChildrenOf(CXmlElement& element) {
    CXmlElements* list = element.children_.load(std::memory_order_acquire);
    CXmlDocumentImpl& document = *list->document_;
    return document.IsBuilt(list) ? *list : document.BuildChildren(element);
}

CXmlElements& CXmlDocumentImpl::BuildChildren(CXmlElement& element) {
    const std::lock_guard lock(mutex_);
    if (CXmlElements* list = element.children_.load(std::memory_order_relaxed); IsBuilt(list))
        return *list;  // another thread built it meanwhile
    CXmlElements& list = *new (lists_.Allocate(1)) CXmlElements(this, &element);
    // The list is not published yet, so this walks the nodes. The count must match the loop below
    // exactly, as it fixes the size of the run.
    const auto count = static_cast<unsigned>(CountChildren(element));
    if (count > 0) {
        auto* run = static_cast<CXmlElement*>(handles_.Allocate(count));
        unsigned made = 0;
        for (pugi::xml_node child = NodeOf(element).first_child(); child;
             child = child.next_sibling()) {
            // Other nodes get no handle: for <a>x<b/><c/></a> the count is 2, and the run holds b
            // and c.
            if (child.type() == pugi::node_element)
                new (run + made++) CXmlElement(child.internal_object(), &unbuilt_);
        }
        list.loaded_ = run;
        list.loadedCount_ = count;
    }
    // Must come last: from here on other threads use the list without the lock.
    element.children_.store(&list, std::memory_order_release);
    return list;
}

// Encodes the name once, then compares bytes, so case matters. The first match in document order
// wins, and null means none. The child list is built if it was not yet.
CXmlElement* CXmlDocumentImpl::FindChild(CXmlElement& element, std::u16string_view name) {
    const StoredName stored(name);
    CXmlElements& children = ChildrenOf(element);
    const unsigned count = children.Count();
    for (unsigned index = 0; index < count; ++index) {
        CXmlElement* child = children.At(index);
        if (std::strcmp(NodeOf(*child).name(), stored.c_str()) == 0)
            return child;
    }
    return nullptr;
}

// Needs a list with an owner, as BuildChildren makes. It takes no lock, so no other thread may use
// the document meanwhile. Node and handle both go to the end, which keeps the list in document
// order.
CXmlElement* CXmlDocumentImpl::AppendChild(CXmlElements& list) {
    CXmlElement* child = NewHandle(NodeOf(*list.owner_).append_child(pugi::node_element));
    // The loaded run has a fixed size, so added children go into a vector of pointers. It is held
    // by unique_ptr, so `added_` stays valid when `addedRuns_` grows.
    if (!list.added_)
        list.added_ = addedRuns_.emplace_back(std::make_unique<std::vector<CXmlElement*>>()).get();
    list.added_->push_back(child);
    return child;
}

// Counts the nodes when the list is not built, rather than allocating handles just for a number.
int CXmlDocumentImpl::CountChildren(const CXmlElement& element) {
    const CXmlElements* list = element.children_.load(std::memory_order_acquire);
    if (list->document_->IsBuilt(list))
        return static_cast<int>(list->Count());
    int count = 0;
    for (pugi::xml_node child = NodeOf(element).first_child(); child;
         child = child.next_sibling()) {
        count += child.type() == pugi::node_element;
    }
    return count;
}

TextPositions::Position CXmlDocumentImpl::PositionOf(const CXmlElement& element) {
    return PositionOfNode(element, NodeOf(element));
}

TextPositions::Position CXmlDocumentImpl::PositionOfNode(const CXmlElement& element,
                                                         pugi::xml_node node) {
    // offset_debug() gives the offset of the element's name in the parsed text,
    // or -1 for elements that were added or renamed into new memory.
    const std::ptrdiff_t nameOffset = node.offset_debug();
    // The source is decoded again only when there is an offset to look up. In <a><b/></a> the name
    // b is at 4, so its "<" is at 3.
    const TextPositions* positions = nameOffset > 0 ? DocumentOf(element).Positions() : nullptr;
    if (!positions)
        return {};
    return positions->At(static_cast<std::size_t>(nameOffset - 1));  // the '<'
}

// Finds the place of a string that still lies in the parsed text. Strings from elsewhere, such as
// values set later, give an empty position, as does any string once the text is cleared.
TextPositions::Position CXmlDocumentImpl::PositionOf(const CXmlElement& element, const char* text) {
    CXmlDocumentImpl& document = DocumentOf(element);
    const auto begin = reinterpret_cast<std::uintptr_t>(document.text_.data());
    const auto place = reinterpret_cast<std::uintptr_t>(text);
    // The first test keeps the unsigned subtraction from wrapping round.
    if (place < begin || place - begin >= document.text_.size())
        return {};
    const TextPositions* positions = document.Positions();
    return positions ? positions->At(place - begin) : TextPositions::Position{};
}

// Up to 8 attributes are counted by walking. On meeting a ninth, the count comes from the index,
// so repeated calls on a large element stay cheap.
int CXmlDocumentImpl::CountAttributes(const CXmlElement& element) {
    int count = 0;
    for (pugi::xml_attribute attribute = NodeOf(element).first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        if (++count > kWalkedAttributes)
            return static_cast<int>(IndexedAttributes(element).attributes.size());
    }
    return count;
}

// Returns an empty attribute for an index that is negative or past the end. Index 8 is still
// reached by eight steps; index 9 meets the check at i == 8 and is looked up in the index.
pugi::xml_attribute CXmlDocumentImpl::AttributeAt(const CXmlElement& element, int index) {
    if (index < 0)
        return {};
    pugi::xml_attribute attribute = NodeOf(element).first_attribute();
    for (int i = 0; attribute && i < index; ++i) {
        if (i == kWalkedAttributes) {
            const std::vector<pugi::xml_attribute_struct*>& all =
                IndexedAttributes(element).attributes;
            return static_cast<std::size_t>(index) < all.size() ? pugi::xml_attribute(all[index])
                                                                : pugi::xml_attribute();
        }
        attribute = attribute.next_attribute();
    }
    return attribute;
}

pugi::xml_attribute CXmlDocumentImpl::AppendAttribute(const CXmlElement& element,
                                                      const char* name) {
    const pugi::xml_attribute attribute = NodeOf(element).append_attribute(name);
    // An index that exists must follow the change, or counts and look-ups would miss the new
    // attribute. If there is none, a later build will find it.
    if (CXmlAttrIndex* index = element.attributes_.load(std::memory_order_relaxed))
        index->attributes.push_back(attribute.internal_object());
    return attribute;
}

const CXmlAttrIndex& CXmlDocumentImpl::IndexedAttributes(const CXmlElement& element) {
    if (const CXmlAttrIndex* index = element.attributes_.load(std::memory_order_acquire))
        return *index;
    return DocumentOf(element).IndexAttributes(element);
}

const CXmlAttrIndex& CXmlDocumentImpl::IndexAttributes(const CXmlElement& element) {
    const std::lock_guard lock(mutex_);
    if (const CXmlAttrIndex* index = element.attributes_.load(std::memory_order_relaxed))
        return *index;  // another thread made it meanwhile
    // Held by unique_ptr, so the address published in the element survives growth of
    // `attrIndexes_`.
    CXmlAttrIndex& index = *attrIndexes_.emplace_back(std::make_unique<CXmlAttrIndex>());
    for (pugi::xml_attribute attribute = NodeOf(element).first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        index.attributes.push_back(attribute.internal_object());
    }
    element.attributes_.store(&index, std::memory_order_release);
    return index;
}

// Expects a cleared document with `file_` or `buffer_` already set, because a parse failure is
// located by decoding the source again.
int CXmlDocumentImpl::Load(ByteBuffer bytes) {
    XmlTextDecoder::Result decoded = XmlTextDecoder::Decode(std::move(bytes));
    if (!decoded.ok)
        return FailAt(decoded.description,
                      decoded.refused ? CXmlLoadFailure::kEncoding : CXmlLoadFailure::kInvalidText,
                      decoded, decoded.faultInText);
    // The document parses the text where it lies and keeps it while loaded.
    text_ = std::move(decoded.text);
    const pugi::xml_parse_result parsed = document_.load_buffer_inplace(
        text_.data(), text_.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        return FailParse(parsed);
    root_ = NewHandle(document_.document_element());
    result_ = CXmlLoadResult{true, CString(), 0, 0, 0, CXmlLoadFailure::kNone};
    return 1;
}

// Reports on the source as loaded, not on later edits. The list is also empty when the load failed
// or the source cannot be decoded again.
std::vector<CXmlFault> CXmlDocumentImpl::FindWellFormednessFaults() const {
    std::optional<XmlTextDecoder::Result> text = result_.ok ? DecodeSourceAgain() : std::nullopt;
    if (!text)
        return {};
    return WellFormednessScan::Faults(std::move(text->text));
}

int CXmlDocumentImpl::Fail(const std::string& description, CXmlLoadFailure failure) {
    result_ = CXmlLoadResult{false, CString::FromUtf8(description), 0, 0, 0, failure};
    MakeNew();
    return 0;
}

// `offsetInText` counts bytes of the decoded text. Line and column are taken from that text, while
// the recorded offset is converted back to the source bytes.
int CXmlDocumentImpl::FailAt(const std::string& description, CXmlLoadFailure failure,
                             const XmlTextDecoder::Result& text, std::size_t offsetInText) {
    const TextPositions::Position position =
        TextPositions(ByteBuffer(text.text.data(), text.text.size())).At(offsetInText);
    result_ = CXmlLoadResult{false,
                             CString::FromUtf8(description),
                             XmlTextDecoder::SourceOffset(text, offsetInText),
                             position.line,
                             position.column,
                             failure};
    MakeNew();
    return 0;
}

int CXmlDocumentImpl::FailParse(const pugi::xml_parse_result& parsed) {
    // The parse changed the text in place; positions are told from a fresh copy.
    const auto offset = static_cast<std::size_t>(parsed.offset);
    // Must precede Fail and FailAt: both call MakeNew, which clears the source that this reads.
    std::optional<XmlTextDecoder::Result> original = DecodeSourceAgain();
    if (!original) {
        const int failed = Fail(parsed.description(), CXmlLoadFailure::kSyntax);
        // Fail sets the offset to 0, so it is put in afterwards; line and column remain 0.
        result_.offset = offset;
        return failed;
    }
    const bool noElement =
        parsed.status == pugi::status_no_document_element && HoldsOnlyMarkup(*original);
    const int failed = FailAt(parsed.description(), CXmlLoadFailure::kSyntax, *original, offset);
    // Set after FailAt, which replaces the whole result.
    result_.noElement = noElement;
    return failed;
}

// Ends the life of all handles and lists given out. The tree goes before `text_`, into which its
// strings point. The load and save results are left alone, so a failure recorded before MakeNew
// survives it.
void CXmlDocumentImpl::Clear() {
    root_ = nullptr;
    lists_.Clear();
    addedRuns_.clear();
    attrIndexes_.clear();
    handles_.Clear();
    document_.reset();
    text_ = ByteBuffer();
    file_.reset();
    buffer_.reset();
    positionsTried_.store(false, std::memory_order_relaxed);
    positions_.reset();
}

void CXmlDocumentImpl::MakeNew() {
    Clear();
    root_ = NewHandle(document_.append_child(kNewRootName));
}

CXmlElement* CXmlDocumentImpl::NewHandle(pugi::xml_node node) {
    return new (handles_.Allocate(1)) CXmlElement(node.internal_object(), &unbuilt_);
}

// At most one source is set, since Clear drops both and each loader sets its own. A new document
// has neither and gives nullopt.
std::optional<XmlTextDecoder::Result> CXmlDocumentImpl::DecodeSourceAgain() const {
    std::optional<ByteBuffer> bytes;
    if (file_)
        bytes = file_->Reread();
    if (buffer_)
        bytes.emplace(buffer_->data(), buffer_->size());
    if (!bytes)
        return std::nullopt;
    XmlTextDecoder::Result decoded = XmlTextDecoder::Decode(std::move(*bytes));
    if (!decoded.ok)
        return std::nullopt;
    return decoded;
}

// Decodes the source on the first request only. Returns null when there is no source or it cannot
// be decoded.
const TextPositions* CXmlDocumentImpl::Positions() {
    if (!positionsTried_.load(std::memory_order_acquire)) {
        const std::lock_guard lock(mutex_);
        if (!positionsTried_.load(std::memory_order_relaxed)) {
            std::optional<XmlTextDecoder::Result> original = DecodeSourceAgain();
            if (original)
                positions_.emplace(std::move(original->text));
            // Set after a failure too, so the source is not read again on each call. The release
            // store makes `positions_` visible to threads that skip the lock.
            positionsTried_.store(true, std::memory_order_release);
        }
    }
    return positions_ ? &*positions_ : nullptr;
}

}  // namespace loom::access
