#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace PXGameplay {

// Writes a whole number with a custom numeric format such as "#,##0" or "$0.00": '0' is a digit
// that is always written, '#' one written only when significant, a ',' between the digit
// placeholders groups the whole part by thousands, '.' starts the decimals, and text before and
// after the placeholders is copied. A negative number starts with '-'. Separators are always ','
// and '.', whatever the device's language. An empty format writes the plain number. Text between
// placeholders that is none of these fails with std::invalid_argument.
std::string FormatNumber(std::int64_t value, std::string_view format);

// The shortest text that reads back as the same float: plain from 1E-04 up to 9 whole digits,
// otherwise in exponent form ("1E+09", "1.5E-05"); "NaN", "Infinity" and "-Infinity" otherwise.
std::string FormatFloat(float value);

// `pattern` with every "{0}" replaced by `text`, as in "Level {0}" or "${0}".
std::string FillPlaceholder(std::string_view pattern, std::string_view text);

}  // namespace PXGameplay
