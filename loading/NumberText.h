#pragma once

#include <atl/CString.h>

#include <string>

namespace kasys::loading {

// Whether CKaToolkit::StringToDouble reads all of `text`: white space, then
// [sign] digits [. digits] [(e|E) [sign] digits] with at least one mantissa
// digit, then nothing but white space. The empty text is not a number.
bool IsWholeNumber(const CString& text);

// Whether `read`, the number that a loader read from `text`, loses what the
// text says: the conversion reads the text in part or not at all, or the
// number is beyond the range of a double (read as an infinity). The empty
// text, read as 0 as an absent attribute is, loses nothing.
bool LosesWhatIsWritten(const CString& text, double read);

// `number` as the program's answers and reports show it: a whole number below
// 2^53 in magnitude (which a double holds exactly) as an integer, "1000000"
// and not "1e+06"; any other finite number in the shortest form that reads
// back to it; "infinity", "-infinity" and "NaN" for the others.
std::string NumberText(double number);

}  // namespace kasys::loading
