#pragma once
// Reading a client's JSON without trusting it: a field of the wrong type reads as absent, never as an exception.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

using Json = nlohmann::json;

inline const Json& Field(const Json& object, const char* key) {
    static const Json kNull;
    if (!object.is_object()) return kNull;
    auto found = object.find(key);
    return found == object.end() ? kNull : *found;
}

inline std::string TextField(const Json& object, const char* key, std::string otherwise = {}) {
    const Json& value = Field(object, key);
    return value.is_string() ? value.get<std::string>() : otherwise;
}

inline std::int64_t NumberField(const Json& object, const char* key, std::int64_t otherwise = 0) {
    const Json& value = Field(object, key);
    return value.is_number_integer() ? value.get<std::int64_t>() : otherwise;
}

inline bool FlagField(const Json& object, const char* key, bool otherwise = false) {
    const Json& value = Field(object, key);
    return value.is_boolean() ? value.get<bool>() : otherwise;
}

// Text that may carry any bytes (a program's output, a hostile command name) as valid JSON.
inline std::string DumpJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}
