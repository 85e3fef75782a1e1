#pragma once
// Checks shared by the strict JSON loaders (math forms, clips, controllers, sounds). Each throws
// std::runtime_error with a message fit for "<file>: <message>".
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <string_view>

namespace eng::json_check {

[[noreturn]] void Fail(const std::string& what);
// Fails on the first key of the object `j` that is not among `keys`.
void OnlyKeys(const nlohmann::json& j, std::initializer_list<std::string_view> keys, std::string_view what);
// A short text of a value for a message: scalars as they are, a structure by its size (dumping a
// deeply nested one would recurse as deep).
std::string Preview(const nlohmann::json& j);
// A finite number; `what` names it in the message.
float FiniteNumber(const nlohmann::json& j, std::string_view what);
// The string under `key`, which must be there: "<what> needs a "<key>" name" otherwise.
std::string NameField(const nlohmann::json& j, const char* key, std::string_view what);

}  // namespace eng::json_check
