#pragma once
// Standard Base64 (RFC 4648 alphabet, '=' padding).
#include <optional>
#include <string>
#include <string_view>

namespace eng {

std::string Base64Encode(std::string_view bytes);
// Nothing for text that is not canonical padded Base64 (wrong length, a character outside the
// alphabet, misplaced padding).
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace eng
