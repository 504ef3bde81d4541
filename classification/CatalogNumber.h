#pragma once

#include <loom/access/XmdxElementView.h>

namespace kasys::classification {

// The number of a stored attribute value, bit for bit what
// CKaToolkit::StringToDouble gives for the same text. The common short forms
// (at most 40 code units; at most 19 significant digits making at most 2^53;
// a decimal exponent within ±22) are converted directly, since both factors of the one rounding
// step are exact; every other text goes through the toolkit.
double CatalogNumber(const loom::access::CXmdxElementView::RawAttr& value);

}  // namespace kasys::classification
