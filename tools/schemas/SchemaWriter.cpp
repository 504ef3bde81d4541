/*
 * Walks the element tree of a file's shape and writes it as an XSD document. Output goes through
 * out_: Text() points it first at its own string for the root element, then at types_, where each
 * element of the tree becomes a named complex type and the value forms in use become simple types.
 * Elements refer to types by name, so a type may be used before it is written. types_ and uniques_
 * only grow, so one writer serves one Text() call.
 */
#include "tools/schemas/SchemaWriter.h"

#include <atl/CString.h>
#include <dezevuzuzid/EnumTexts.h>
#include <dezevuzuzid/Enums.h>

#include <set>
#include <vector>

#include "loading/FileShapes.h"
#include "tools/cli/UriText.h"

namespace kasys::schemas {
namespace {

using loading::AttributeShape;
using loading::ElementShape;
using loading::Naming;
using loading::RepeatedKey;
using loading::ValueForm;

std::string Utf8(const char16_t* text) {
    return CString(text).ToUtf8();
}

// A text as attribute value or element content.
std::string Escaped(const std::string& text) {
    std::string escaped;
    // One pass over the input, so the & of an inserted entity is not escaped again. Bytes of
    // multi-byte UTF-8 characters never equal these ASCII ones and pass unchanged.
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::vector<std::string> FormTexts(ValueForm form) {
    switch (form) {
        case ValueForm::kResourceType:
        case ValueForm::kResourceTypeList:
            return KnownEnumTexts(EResourceTypeToText);
        case ValueForm::kSpecialty: {
            std::vector<std::string> texts = KnownEnumTexts(ESpecTypeToText);
            texts.insert(texts.begin(), "");  // a project without specialty
            return texts;
        }
        case ValueForm::kCalculationModule:
            return KnownEnumTexts(EAttTypeToText);
        case ValueForm::kText:
        case ValueForm::kNumber:
            break;
    }
    return {};
}

// WriteAttribute refers to a type by this name and WriteSimpleTypes declares it under the same
// one, which keeps the two in step.
const char* TypeOf(ValueForm form) {
    switch (form) {
        case ValueForm::kText:
            return "xs:string";
        case ValueForm::kNumber:
            return "number";
        case ValueForm::kResourceType:
            return "resourceType";
        case ValueForm::kResourceTypeList:
            return "resourceTypeList";
        case ValueForm::kSpecialty:
            return "specialty";
        case ValueForm::kCalculationModule:
            return "calculationModule";
    }
    return "xs:string";
}

// What CKaToolkit::StringToDouble reads whole (loading/NumberText): white
// space, [sign] digits [. digits] [(e|E) [sign] digits], white space; or the
// empty text, which reads as 0 too.
constexpr const char* kNumberPattern =
    "([ \\t\\n\\r]*[+\\-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+\\-]?[0-9]+)?[ \\t\\n\\r]*)?";

std::string Alternatives(const std::vector<std::string>& texts) {
    std::string pattern;
    for (const std::string& text : texts)
        pattern += (pattern.empty() ? "" : "|") + text;
    return "(" + pattern + ")";
}

// Every form used by the attributes of `shape` and below.
void CollectForms(const ElementShape& shape, std::set<ValueForm>& forms) {
    for (const AttributeShape& attribute : shape.attributes)
        forms.insert(attribute.form);
    for (const ElementShape& child : shape.children)
        CollectForms(child, forms);
}

// A file name as a relative URI reference: bytes other than ASCII letters,
// digits and "-._~" percent-encoded (catalog readers refuse other IRIs).
std::string UriOf(const std::string& name) {
    return cli::PercentEncoded(name, "");
}

std::vector<std::string> NamesOf(const ElementShape& shape) {
    std::vector<std::string> names{Utf8(shape.name)};
    for (const char16_t* other : shape.otherNames)
        names.push_back(Utf8(other));
    return names;
}

}  // namespace

SchemaWriter::SchemaWriter(const loading::FileShape& file) : file_(file) {}

std::string SchemaWriter::Text() {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n";
    // WriteChildElement takes an element for a global one while out_ points here, so the root must
    // be written before the switch to types_. That switch also keeps out_ from pointing at this
    // local string after the return.
    out_ = &text;
    Documentation("  ", file_.root->meaning);
    WriteChildElement(*file_.root, Utf8(file_.root->name), "root", false);
    out_ = &types_;
    WriteElementType(*file_.root, "root");
    WriteSimpleTypes();
    return text + types_ + "</xs:schema>\n";
}

void SchemaWriter::Documentation(const std::string& indent, const char* meaning) {
    *out_ += indent + "<xs:annotation><xs:documentation>" + Escaped(meaning) +
             "</xs:documentation></xs:annotation>\n";
}

void SchemaWriter::WriteChildElement(const ElementShape& child, const std::string& name,
                                     const std::string& typeName, bool once) {
    // XSD forbids minOccurs and maxOccurs on a global element, so `once` has no effect on the
    // root.
    const bool global = out_ != &types_;
    const std::string indent = global ? "  " : "      ";
    *out_ += indent + "<xs:element name=\"" + Escaped(name) + "\" type=\"" + typeName + "\"" +
             (global ? ""
              : once ? " minOccurs=\"0\""
                     : " minOccurs=\"0\" maxOccurs=\"unbounded\"") +
             ">\n";
    // XSD wants the annotation ahead of the identity constraints.
    Documentation(indent + "  ", child.meaning);
    for (const ElementShape& grandchild : child.children)
        WriteUnique(grandchild);
    *out_ += indent + "</xs:element>\n";
}

// Written inside the parent's element, so a key must be unique among the children of one parent,
// not in the whole file. All names of the child share one selector, such as a|b, so a repeated key
// is found across them. The running number keeps the constraint names distinct, as XSD requires
// within a schema.
void SchemaWriter::WriteUnique(const ElementShape& child) {
    if (child.repeated != RepeatedKey::kReplace || !child.key)
        return;
    std::string selector;
    for (const std::string& name : NamesOf(child))
        selector += (selector.empty() ? "" : "|") + Escaped(name);
    *out_ += "        <xs:unique name=\"unique" + std::to_string(++uniques_) + "\">\n" +
             "          <xs:selector xpath=\"" + selector + "\"/>\n" +
             "          <xs:field xpath=\"@" + Escaped(Utf8(child.key->name)) + "\"/>\n" +
             "        </xs:unique>\n";
}

void SchemaWriter::WriteElementType(const ElementShape& shape, const std::string& typeName) {
    *out_ += "  <xs:complexType name=\"" + typeName + "\">\n";
    WriteChildren(shape, typeName);
    for (const AttributeShape& attribute : shape.attributes)
        WriteAttribute(attribute);
    *out_ += "  </xs:complexType>\n";
    // Named types cannot nest, so those of the children follow the closed one. The second child of
    // root gets the type root.2 and its first child root.2.1; WriteChildren builds the same names
    // and must number alike.
    for (std::size_t index = 0; index < shape.children.size(); ++index)
        WriteElementType(shape.children[index], typeName + "." + std::to_string(index + 1));
}

void SchemaWriter::WriteChildren(const ElementShape& shape, const std::string& typeName) {
    // The content is the element itself again, under the type being defined. The reference by name
    // ends the walk here, where following the nesting would not end.
    if (shape.nests) {
        *out_ += "    <xs:sequence>\n";
        WriteChildElement(shape, Utf8(shape.name), typeName, false);
        *out_ += "    </xs:sequence>\n";
        return;
    }
    if (shape.children.empty())
        return;
    // The first child's naming decides for all of them. Sections may come in any order but at most
    // once each, which is what xs:all allows in XSD 1.0; otherwise the repeated choice lets
    // children mix in any order and number.
    const bool sections = shape.children.front().naming == Naming::kFirstNamed;
    *out_ +=
        sections ? "    <xs:all>\n" : "    <xs:choice minOccurs=\"0\" maxOccurs=\"unbounded\">\n";
    for (std::size_t index = 0; index < shape.children.size(); ++index) {
        const ElementShape& child = shape.children[index];
        for (const std::string& name : NamesOf(child))
            WriteChildElement(child, name, typeName + "." + std::to_string(index + 1), sections);
    }
    *out_ += sections ? "    </xs:all>\n" : "    </xs:choice>\n";
}

void SchemaWriter::WriteAttribute(const AttributeShape& attribute) {
    *out_ += "    <xs:attribute name=\"" + Escaped(Utf8(attribute.name)) + "\" type=\"" +
             TypeOf(attribute.form) + "\">\n";
    Documentation("      ", attribute.meaning);
    *out_ += "    </xs:attribute>\n";
}

void SchemaWriter::WriteSimpleTypes() {
    // A set, because declaring the same type twice is an error in XSD.
    std::set<ValueForm> forms;
    CollectForms(*file_.root, forms);
    for (const ValueForm form : forms) {
        if (form == ValueForm::kText)
            continue;
        *out_ += std::string("  <xs:simpleType name=\"") + TypeOf(form) + "\">\n" +
                 "    <xs:restriction base=\"xs:string\">\n";
        if (form == ValueForm::kNumber) {
            *out_ += std::string("      <xs:pattern value=\"") + kNumberPattern + "\"/>\n";
        } else if (form == ValueForm::kResourceTypeList) {
            // For the texts A and B, `one` is (A|B) and the pattern ((A|B)(;(A|B))*)?, which takes
            // the empty text, A and A;B but not A; alone. XSD matches a pattern against the entire
            // value, so it needs no anchors.
            const std::string one = Alternatives(FormTexts(form));
            *out_ +=
                "      <xs:pattern value=\"(" + Escaped(one) + "(;" + Escaped(one) + ")*)?\"/>\n";
        } else {
            for (const std::string& text : FormTexts(form))
                *out_ += "      <xs:enumeration value=\"" + Escaped(text) + "\"/>\n";
        }
        *out_ += "    </xs:restriction>\n  </xs:simpleType>\n";
    }
}

std::string CatalogText() {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">\n";
    for (const loading::FileShape& file : loading::shapes::kFiles) {
        const std::string uri = UriOf(file.schemaName);
        // Catalog readers look a name up either as a URI or as a system identifier, so each schema
        // gets both entries. The relative target is resolved against the catalog's own location.
        text += "  <uri name=\"" + uri + "\" uri=\"" + uri + "\"/>\n";
        text += "  <system systemId=\"" + uri + "\" uri=\"" + uri + "\"/>\n";
    }
    return text + "</catalog>\n";
}

}  // namespace kasys::schemas
