#pragma once
// UTF-8 checks for text that comes from outside (translations, saves): a damaged file must not
// reach code that assumes valid UTF-8 (the JSON writer, the text layout).
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// Offset of the first byte that does not start a well-formed UTF-8 sequence (overlong forms,
// surrogates and code points above U+10FFFF are not), or npos when the text is valid.
std::size_t FirstInvalidUtf8(std::string_view text);

// The text with every byte of a malformed sequence replaced by U+FFFD.
std::string ReplaceInvalidUtf8(std::string_view text);

}  // namespace eng
