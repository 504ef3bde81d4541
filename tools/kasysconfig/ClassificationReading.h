#pragma once

#include <atl/CString.h>

#include <optional>
#include <unordered_map>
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
        kRepeatedClassifyId,  // text: the ID; earlier: its first item
        kNotANumber,          // text: the attribute's value
        kRepeatedCode,        // text: the code; earlier: the entry it replaces
        kUnknownClassifyId,   // text: the ID
        kIgnoredRepeat,       // text: the element's name; earlier: the one read
    };
    struct Finding {
        Kind kind;
        ClassificationPlace at;
        CString text;
        std::optional<ClassificationPlace> earlier;
    };

    // Throws loom::Exception where the classification's reading throws.
    explicit ClassificationReading(loom::access::CXmdxDocumentReader& document);

    // In the order the classification meets them.
    const std::vector<Finding>& Findings() const { return findings_; }

private:
    void ReadCatalog(const loom::access::CXmdxElementView& catalog);
    void ReadItem(const loom::access::CXmdxElementView& item, std::uint32_t number);
    void ReadNumber(const loom::access::CXmdxElementView& item, const char* attribute,
                    std::uint32_t number);
    void ReadCategory(loom::access::CXmdxElmReader category);
    void FindIgnoredRepeats(loom::access::CXmdxElmReader& root);

    std::vector<Finding> findings_;
    // Classification ID of the catalog's items below "Catalog" -> its first item.
    std::unordered_map<std::u16string, std::uint32_t> firstItems_;
};

}  // namespace kasys::tool
