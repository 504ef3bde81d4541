#pragma once

// XML documents of the base library, over pugixml.
//
// Handles (CXmlElement*, CXmlElements*) are owned by their document and stay
// valid until the document is destroyed or loaded again.
//
// Every read of a document (child lists, look-ups, counts, names, attributes,
// texts, source positions) may run on any number of threads at once, and so
// may one SaveFile beside them. A change (LoadFile, LoadBuffer, Add,
// SetElementName, SetAttrValue) needs the document to itself, and so does a
// second SaveFile.

#include <atl/CString.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "loom/Export.h"

namespace loom::access {

// Format of LoadFile/SaveFile. 0 (DOC_FORMAT_AUTO): on reading, the encoding is
// detected from the byte-order mark and the XML declaration; on writing, UTF-8.
enum DocFormatEnum { DOC_FORMAT_AUTO = 0 };

class CXmlElement;
class CXmlElements;
class CXmlDocumentImpl;
struct CXmlAttrIndex;

// Which step of a load failed.
enum class CXmlLoadFailure {
    kNone,         // the load succeeded
    kFile,         // the file could not be read
    kEncoding,     // the encoding is not one the library reads, or contradicts the mark
    kInvalidText,  // bytes that are not valid in the file's encoding
    kSyntax,       // text that is not well-formed XML
};

// What the last LoadFile saw: for diagnostics; callers of the interface only
// see LoadFile's result.
struct LOOM_API CXmlLoadResult {
    bool ok = false;
    CString description;     // the parser's reason, or the file error; empty when ok
    std::size_t offset = 0;  // byte offset in the file where reading stopped
    int line = 0;            // 1-based line of that offset (0 when unknown)
    int column = 0;          // 1-based column of that offset (0 when unknown)
    CXmlLoadFailure failure = CXmlLoadFailure::kNone;
    // With kSyntax: the text is well-formed but holds no element at all (it is
    // empty, or holds nothing but white space, the XML declaration, comments,
    // processing instructions or a document type declaration).
    bool noElement = false;
};

// Which step of a save failed.
enum class CXmlSaveFailure {
    kNone,     // the save succeeded, or there was none yet
    kContent,  // the document holds what well-formed XML 1.0 cannot hold
    kFile,     // the file could not be written
};

// What the last SaveFile did: for diagnostics beside SaveFile's result.
struct LOOM_API CXmlSaveResult {
    bool ok = false;
    CString path;         // the file written or not: a link's final target, else the path
    CString description;  // why the save failed; empty when ok
    CXmlSaveFailure failure = CXmlSaveFailure::kNone;
};

// Why `text` cannot be written as an XML 1.0 attribute value or text ("holds
// U+0001, which XML 1.0 does not allow": a control character other than tab,
// line feed and carriage return, a lone surrogate, U+FFFE or U+FFFF); nothing
// when it can. SaveFile refuses a document that holds such a text.
LOOM_API std::optional<std::string> XmlTextFault(const CString& text);
// `text` with U+FFFD in place of each character that XML 1.0 does not allow
// (those XmlTextFault names), so that it can be written; nothing when it can
// be written as it is.
LOOM_API std::optional<std::u16string> XmlWritableText(std::u16string_view text);
// True when the UTF-8 text `utf8` holds no character that XmlWritableText
// replaces, found by a scan of its bytes; false when it may hold one (a byte
// below U+0020, or the first byte of U+D000 to U+DFFF or U+F000 to U+FFFF),
// for XmlWritableText to decide on the decoded text.
LOOM_API bool XmlWritableAsIs(std::string_view utf8);

// A place where the loaded text is not well-formed XML 1.0 although the parser
// read on (see CXmlDocument::FindWellFormednessFaults).
struct LOOM_API CXmlFault {
    int line;             // 1-based, counted as in CXmlLoadResult
    int column;           // 1-based, in characters
    std::string message;  // UTF-8
};

// The child list of an element (CXmlContainer<CXmlElements, CXmlElement>).
template <class TList, class TElement>
class CXmlContainer {
public:
    // Number of elements in the list.
    unsigned GetCount() const { return static_cast<const TList*>(this)->Count(); }
    // The element at `index`, or null when index >= GetCount().
    TElement* GetAt(unsigned index) const { return static_cast<const TList*>(this)->At(index); }
    // Appends a new, empty child element and returns it.
    TElement* Add() { return static_cast<TList*>(this)->Append(); }
};

class LOOM_API CXmlElements : public CXmlContainer<CXmlElements, CXmlElement> {
public:
    CXmlElements(const CXmlElements&) = delete;
    CXmlElements& operator=(const CXmlElements&) = delete;

private:
    friend class CXmlContainer<CXmlElements, CXmlElement>;
    friend class CXmlDocumentImpl;
    // A list of `owner`'s children; with a null owner, the document's stand-in
    // for the lists not yet built.
    CXmlElements(CXmlDocumentImpl* document, CXmlElement* owner)
        : document_(document), owner_(owner) {}
    unsigned Count() const;
    CXmlElement* At(unsigned index) const;
    CXmlElement* Append();

    CXmlDocumentImpl* document_;
    CXmlElement* owner_;
    // The owner's element children as loaded, in document order, side by
    // side; then those added since, in a run the document keeps (none until
    // the first Add, so that a list is plain data the document frees at once).
    CXmlElement* loaded_ = nullptr;
    unsigned loadedCount_ = 0;
    std::vector<CXmlElement*>* added_ = nullptr;
};

class LOOM_API CXmlElement {
public:
    CXmlElement(const CXmlElement&) = delete;
    CXmlElement& operator=(const CXmlElement&) = delete;

    // The element children in document order (see docs for the flag); never
    // null, empty for an element without element children.
    CXmlElements* GetChildElements(int flag);
    // The first child element named `name`, or null.
    CXmlElement* GetChildElementAt(const char16_t* name, int flag);
    // Number of element children.
    int GetChildElementCount() const;

    CString GetElementName() const;
    void SetElementName(const char16_t* name);

    // The attribute's text, or `defaultValue` (null: empty) when it is absent.
    CString GetAttrValue(const char16_t* name, const char16_t* defaultValue) const;
    // Sets the attribute, adding it after the present ones when it is new.
    void SetAttrValue(const char16_t* name, const char16_t* value);
    // Attributes in document order.
    int GetAttrCount() const;
    CString GetAttrName(int index) const;
    CString GetAttrValueAt(int index) const;

    // Text content of the element (its first text or CDATA child), or empty.
    CString GetText() const;

    // 1-based line and column of the element's start tag in the loaded file,
    // 0 for elements that were added after loading.
    int GetSourceLine() const;
    int GetSourceColumn() const;
    struct SourcePosition {
        int line;
        int column;
    };
    // Both, found at once.
    SourcePosition GetSourcePosition() const;
    // 1-based line and column of the name of the attribute at `index` (in
    // document order) in the loaded file, for an attribute as loaded; 0 for
    // an index that holds none and for elements added after loading.
    int GetAttrSourceLine(int index) const;
    int GetAttrSourceColumn(int index) const;

private:
    friend class CXmlDocumentImpl;
    friend class CXmlElements;
    CXmlElement(void* node, CXmlElements* unbuilt) : node_(node), children_(unbuilt) {}

    void* node_;  // pugi::xml_node_struct*
    // The child list, built by the first GetChildElements or GetChildElementAt
    // and published once complete, so that readers on other threads see all
    // of it; until then the document's stand-in list (which leads to the
    // document).
    std::atomic<CXmlElements*> children_;
    // The attributes side by side, for an element with more than a few: made
    // by the first count or look-up by index that goes past the first few,
    // and published once complete, like the child list.
    mutable std::atomic<CXmlAttrIndex*> attributes_ = nullptr;
};

class LOOM_API CXmlDocument {
public:
    CXmlDocument();
    ~CXmlDocument();
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;

    // Reads and parses the file; non-zero on success. On failure the document is
    // as a new one: its root is an element named "root" without attributes or
    // children, and GetLoadResult() says what went wrong.
    int LoadFile(const char16_t* path, DocFormatEnum format);
    // Parses text held in memory, as LoadFile does a file's bytes.
    int LoadBuffer(const void* data, std::size_t size);
    // Writes the whole document as UTF-8 with an XML declaration, through a
    // temporary file in the same folder renamed over `path` (over the final
    // target when `path` is a symbolic link); non-zero on success. Nothing is
    // written when the document holds what well-formed XML 1.0 cannot hold, when
    // the target is not a regular file or is read-only, or when the folder is
    // read-only. A failed save leaves any existing file as it was, and
    // GetSaveResult() says why it failed.
    int SaveFile(const char16_t* path, DocFormatEnum format);

    // The root element, owned by the document; never null. On a new or failed
    // document it is an empty element named "root" to which children can be added.
    CXmlElement* GetElementRoot();

    const CXmlLoadResult& GetLoadResult() const;
    const CXmlSaveResult& GetSaveResult() const;

    // What makes the text of the last load not well-formed XML 1.0 although the
    // parser read it: a further root element, text outside the root, a repeated
    // attribute, a bare "&" or a "<" in an attribute value, a bare "&" in text,
    // an entity other than the five predefined ones (which is never expanded,
    // even where the DOCTYPE declares it), a character or character reference
    // that XML 1.0 does not allow. One fault per occurrence, in document order.
    // The loaded text is read and decoded again for it, so nothing is spent
    // unless it is asked for; empty when the last load failed, or its file has
    // changed since.
    std::vector<CXmlFault> FindWellFormednessFaults() const;

private:
    std::unique_ptr<CXmlDocumentImpl> impl_;
};

}  // namespace loom::access
