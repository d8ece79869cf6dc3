// The bytes of one fuzz input, taken apart as a harness needs them. It follows the conventions of libFuzzer's
// FuzzedDataProvider (numbers from the back of the input, texts from the front, a backslash followed by anything but
// a backslash ends a text), so the committed seeds read the same, but it is the kit's own: the replay programs are
// built by GCC, where that header does not exist.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::size_t RemainingBytes() const { return m_size; }

    // A number from `low` to `high` made of as few bytes from the back as the range needs (`low` once none are left).
    template <typename T>
    T IntegralInRange(T low, T high) {
        const uint64_t range = uint64_t(high) - uint64_t(low);
        uint64_t value = 0;
        for (unsigned shift = 0; shift < 64 && (range >> shift) > 0 && m_size > 0; shift += 8)
            value = (value << 8) | m_data[--m_size];
        if (range != UINT64_MAX) value %= range + 1;
        return T(uint64_t(low) + value);
    }
    uint8_t Byte() { return IntegralInRange<uint8_t>(0, 255); }

    // Up to `maxLength` bytes from the front; "\\" stands for one backslash, a backslash before any other byte ends
    // the text (both bytes are used up).
    std::string RandomLengthText(std::size_t maxLength) {
        std::string text;
        while (text.size() < maxLength && m_size > 0) {
            char c = Take();
            if (c == '\\' && m_size > 0 && (c = Take()) != '\\') break;
            text += c;
        }
        return text;
    }
    std::string RemainingText() {
        std::string text(reinterpret_cast<const char*>(m_data), m_size);
        m_data += m_size;
        m_size = 0;
        return text;
    }

private:
    char Take() {
        --m_size;
        return static_cast<char>(*m_data++);
    }

    const uint8_t* m_data;
    std::size_t m_size;
};

}  // namespace fuzz
