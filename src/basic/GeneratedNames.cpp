/*
 * Builds generated names by joining a kind letter, a type tag and the BASIC name, and turns them
 * back into the written form for messages. The tags in TypeTag and the prefixes in WrittenName
 * must agree, or messages would show the generated name.
 */
#include "basic/GeneratedNames.h"

#include "basic/TypeCodes.h"

namespace {

// Any type other than float or string gets the integer tag.
const char* TypeTag(std::int32_t type) {
    if (type == TcFloat) return "FLO_";
    if (type == TcString) return "STR_";
    return "INT_";
}

}  // namespace

std::string VariableName(std::int32_t type, std::string_view name) {
    std::string result = "V";
    result += TypeTag(type);
    result += name;
    return result;
}

std::string ProcedureName(std::int32_t type, std::string_view name) {
    std::string result = "F";
    result += TypeTag(type);
    result += name;
    return result;
}

std::string StringConstantName(std::int32_t number) { return "CSTRING_" + std::to_string(number); }

std::string LabelName(std::string_view procedure, std::string_view name) {
    std::string result = "LABEL_";
    if (!procedure.empty()) {
        result += procedure;
        result += '_';
    }
    result += name;
    return result;
}

bool GeneratedNameFits(std::string_view generated) {
    return generated.size() <= kMaxGeneratedNameLength;
}

// Prefix and suffix are paired by position: VSTR_A matches entry 4, loses 5 characters and gains
// "$", giving A$.
std::string WrittenName(std::string_view generated) {
    constexpr std::string_view kPrefixes[] = {"VINT_", "FINT_", "VFLO_", "FFLO_", "VSTR_", "FSTR_"};
    constexpr std::string_view kSuffixes[] = {"", "", "!", "!", "$", "$"};
    for (std::size_t i = 0; i < std::size(kPrefixes); ++i) {
        // substr clamps the length, so a text shorter than the prefix simply does not match.
        if (generated.substr(0, kPrefixes[i].size()) == kPrefixes[i])
            return std::string(generated.substr(kPrefixes[i].size())) + std::string(kSuffixes[i]);
    }
    return std::string(generated);
}
