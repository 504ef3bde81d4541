#pragma once

// The attributes that no loader reads: a misspelt name reads as an absent
// attribute, so `check` names each attribute of a read element that its
// shape (FileShapes.h) does not declare. A name close to one the element
// reads is a warning ("did you mean"), any other a note: other programs may
// keep their own attributes in these files.

#include <atl/CString.h>
#include <loom/access/XmdxElementView.h>
#include <loom/access/XmlDocument.h>

#include <string>
#include <string_view>

#include "loading/FileShape.h"
#include "loading/Reporter.h"

namespace kasys::loading {

// Whether `written` may be a slip for `read`: the same name in another case,
// or one edit away (two when `read` has eight characters or more), an edit
// being one character put in, left out or changed, or two neighbours
// swapped. Characters are code points.
bool IsCloseName(std::u16string_view written, std::u16string_view read);

// The attribute that `shape` reads and that `written` is closest to, when it
// may be a slip for it (IsCloseName); null otherwise.
const AttributeShape* ClosestRead(const ElementShape& shape, std::u16string_view written);

// Where the attribute at `index` of `element` stands: at its name, or at the
// element's start tag where the document does not say (a changed document).
Subject AttributePlace(const loom::access::CXmlElement& element, int index);

// What an attribute `name` of an element of `shape` tells, when no loader
// reads it; the attribute is reported at `at`. Names the loaders never
// read but XML itself gives meaning to (xmlns, xml:, xsi:) are not reported,
// and neither are the declared ones.
void ReportUnreadAttribute(const Reporter& reporter, const Subject& at, const ElementShape& shape,
                           const CString& name);

// ReportUnreadAttribute for every attribute of every element below and with
// `root` that the loader reads as `shape` says, at the attribute's name.
// Only when the reporter wants content.
void ReportUnreadAttributes(const Reporter& reporter, loom::access::CXmlElement* root,
                            const ElementShape& shape);
// The same for an XMDX document from its root (the classification's), each
// attribute by its place in the record (XmdxPlace). Throws loom::Exception at
// a damaged record, or when the C library converts no GBK.
void ReportUnreadAttributes(const Reporter& reporter, const loom::access::CXmdxElementView& root,
                            const ElementShape& shape);

}  // namespace kasys::loading
