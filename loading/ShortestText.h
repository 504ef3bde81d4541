#pragma once

#include <string>

namespace kasys::loading {

// The shortest text that reads back as `value`, exactly as std::to_chars
// writes it. The common prices and factors (whole numbers and numbers of one
// or two decimals, below 2^40 in size) are written directly: below 2^40 two
// doubles lie less than 0.01 apart, so only one number of at most two
// decimals reads back as the value, and its digits are those of the shortest
// text. Every other value goes through std::to_chars.
std::string ShortestText(double value);

}  // namespace kasys::loading
