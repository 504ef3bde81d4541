#pragma once

// The XML Schema (XSD 1.0) of a configuration file, written from its shape
// (loading/FileShapes.h): the documented element names, every attribute with
// its meaning as annotation, the enumerations and number forms the loaders
// read, and the keys whose repetition the loader replaces as xs:unique.

#include <string>

#include "loading/FileShape.h"

namespace kasys::schemas {

class SchemaWriter {
public:
    explicit SchemaWriter(const loading::FileShape& file);

    // The whole schema document (UTF-8).
    std::string Text();

private:
    void WriteElementType(const loading::ElementShape& shape, const std::string& typeName);
    void WriteChildren(const loading::ElementShape& shape, const std::string& typeName);
    void WriteChildElement(const loading::ElementShape& child, const std::string& name,
                           const std::string& typeName, bool once);
    void WriteUnique(const loading::ElementShape& child);
    void WriteAttribute(const loading::AttributeShape& attribute);
    void WriteSimpleTypes();
    void Documentation(const std::string& indent, const char* meaning);

    const loading::FileShape& file_;
    std::string types_;  // the named types, after the root element
    std::string* out_ = &types_;
    int uniques_ = 0;
};

// An OASIS XML catalog that maps each schema's file name, as a URI
// (percent-encoded UTF-8), to its file beside the catalog.
std::string CatalogText();

}  // namespace kasys::schemas
