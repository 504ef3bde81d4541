#pragma once

#include <atl/CString.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "tools/kasysconfig/ClassificationPlace.h"

namespace loom::access {
class CXmdxDocumentReader;
class CXmdxElementView;
class CXmdxElmReader;
}  // namespace loom::access

namespace kasys::tool {

// What the classification cannot use in its document, found by reading it as
// the classification does: the "Catalog" subtree item by item in pre-order,
// then the children of "Category".
class ClassificationReading {
public:
    enum class Kind {
        kRepeatedClassifyId,  // value: the ID; earlier: its first item
        kNotANumber,          // value: the attribute's
        kRepeatedCode,        // value: the code; earlier: the entry it replaces
        kUnknownClassifyId,   // value: the ID
        kIgnoredRepeat,       // value: the element's name; earlier: the one read
        kIgnoredElement,      // a child of the root of another name; no value
    };
    // Kept small, as a file may hold a finding in every element: the value
    // lies in the document, which must outlive the finding.
    struct Finding {
        Kind kind;
        ClassificationPlace at;
        std::string_view value;  // as stored (UTF-16LE), or the name (8-bit)
        std::optional<ClassificationPlace> earlier;
    };

    // Throws loom::Exception where the classification's reading throws.
    explicit ClassificationReading(loom::access::CXmdxDocumentReader& document);

    // By the elements they concern: root children, items in pre-order,
    // category entries.
    const std::vector<Finding>& Findings() const { return findings_; }

    // The finding's value as text.
    static CString TextOf(const Finding& finding);

private:
    // Values are kept as stored (XmdxElements.h), as the document outlives
    // the reading. Repeats and look-ups work on tables sorted by the hash of
    // a value, then the value: equal values lie side by side, and only values
    // of equal hash are compared.
    struct StoredKey {
        std::uint32_t hash;
        std::string_view value;
    };
    struct Item {
        StoredKey classifyId;
        std::uint32_t number;
    };
    struct Entry {
        StoredKey code;
        StoredKey classifyId;
        std::uint32_t position;
    };

    static StoredKey KeyOf(const loom::access::CXmdxElementView& element, const char* attribute);
    void ReadCatalog(const loom::access::CXmdxElementView& catalog);
    void ReadNumber(const loom::access::CXmdxElementView& item, const char* attribute,
                    std::uint32_t number);
    void FindRepeatedClassifyIds();
    void ReadCategory(const loom::access::CXmdxElementView& category);
    void FindRepeatedCodes(std::vector<Entry> entries);
    void FindUnknownClassifyIds(std::vector<Entry> entries);
    void FindIgnoredRootChildren(loom::access::CXmdxElmReader& root);

    std::vector<Finding> findings_;
    // The items below "Catalog"; after the catalog, sorted by ID and number.
    std::vector<Item> items_;
};

}  // namespace kasys::tool
