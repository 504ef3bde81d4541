#pragma once

// The shape of a configuration file: its elements by level, in their
// documented names, and for each the attributes its loader reads. Plain
// constant data (FileShapes.h declares every file): the loaders take their
// names from it, `check` reports the attributes it does not list, and the
// editor schemas are written from it.

#include <span>
#include <string_view>

namespace kasys::loading {

// What a loader makes of an attribute's text.
enum class ValueForm {
    kText,              // the text as written
    kNumber,            // a number, read as CKaToolkit::StringToDouble reads it
    kResourceType,      // an EResourceType text
    kResourceTypeList,  // EResourceType texts separated by ";"
    kSpecialty,         // an ESpecType text, or the empty text (no specialty)
    kCalculationModule  // an EAttType text
};

struct AttributeShape {
    const char16_t* name;
    const char* meaning;  // one line, for the people who write the file
    ValueForm form = ValueForm::kText;
    // False for an attribute that the documented files carry for their
    // readers and that no loader reads (a description, a version).
    bool read = true;
    // The name in code page 936, as an XMDX document stores it (the
    // classification's); empty for the XML files.
    std::string_view gbkName = {};
};

// How the loader finds an element among its parent's children.
enum class Naming {
    kAnyName,    // every child is one, whatever its name
    kFirstNamed  // the first child of this name; later ones are ignored
};

// What an element does whose key an earlier sibling already used.
enum class RepeatedKey {
    kNone,     // no key, or a repeat is kept beside the earlier one
    kMerge,    // its rows join those of the earlier one
    kReplace,  // it replaces the earlier one
};

struct ElementShape {
    const char16_t* name;  // the documented name
    Naming naming;
    const char* meaning;
    std::span<const AttributeShape> attributes = {};
    std::span<const ElementShape> children = {};
    const AttributeShape* key = nullptr;  // among `attributes`
    RepeatedKey repeated = RepeatedKey::kNone;
    // Its children, at any depth, have its own shape (and no others).
    bool nests = false;
    // Further documented names of the element (the loader reads any name).
    std::span<const char16_t* const> otherNames = {};
    // Its loader reports each of its other attributes itself, saying what it
    // does with them, so that no report says again that they are not read.
    bool othersReportedByLoader = false;
    // The name in code page 936 of an element found by its name in an XMDX
    // document (the classification's); empty otherwise.
    std::string_view gbkName = {};
};

// One configuration file: where the path table puts it, its schema's file
// name and its elements.
struct FileShape {
    const char16_t* pathKey;
    // Appended to the key's folder as the loader appends it; null when the
    // key's path is the file itself.
    const char16_t* fileName;
    const char* schemaName;  // the file's name in the sample, with ".xsd"
    const ElementShape* root;
};

}  // namespace kasys::loading
