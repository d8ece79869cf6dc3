#pragma once
// CGrowArray<T>: a bounds-safe growable array. Capacity is 0 before the first allocation, else a power of
// two; an access that cannot yield a real element yields the fallback element instead, and every failed
// allocation or refused access is counted in Errors().
//
// Elements are moved as bytes, so T must be trivially copyable. Storage added by growth reads as zero bytes.

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "util/Allocator.h"

template <typename T>
class CGrowArray {
    static_assert(std::is_trivially_copyable_v<T>, "CGrowArray moves its elements as bytes");

public:
    // The largest count the doubling search can reach.
    static constexpr std::uint32_t kMaxCount = std::uint32_t{1} << 31;

    // initialCapacity 1 allocates storage for one element (the usual start); 0 allocates nothing.
    explicit CGrowArray(std::uint32_t initialCapacity = 1, bool growable = true) : m_growable(growable ? 1 : 0) {
        if (initialCapacity > 0) {
            SetCount(initialCapacity);
            m_count = 0;
        }
    }
    CGrowArray(const CGrowArray&) = delete;
    CGrowArray& operator=(const CGrowArray&) = delete;
    virtual ~CGrowArray() { FreeBytes(m_data); }

    // Sets the number of elements in use; storage is replaced by the smallest power of two not below n
    // whenever that differs from the capacity (so shrinking reallocates too). 0, or -1 with Errors()+1.
    int SetCount(std::uint32_t n) {
        if (n > m_count && n <= m_capacity) {
            m_count = n;
            return 0;
        }
        if (n > kMaxCount) {
            ++m_errors;
            return -1;
        }
        std::uint32_t capacity = 1;
        while (capacity < n) capacity *= 2;
        if (capacity == m_capacity) {
            m_count = n;
            return 0;
        }
        T* data = static_cast<T*>(AllocBytes(std::size_t{capacity} * sizeof(T)));
        if (data == nullptr) {
            ++m_errors;
            return -1;
        }
        std::uint32_t kept = m_count < n ? m_count : n;
        if (m_data != nullptr && kept > 0) std::memcpy(static_cast<void*>(data), m_data, std::size_t{kept} * sizeof(T));
        FreeBytes(m_data);
        m_data = data;
        m_count = n;
        m_capacity = capacity;
        return 0;
    }

    // Element i; an index at or past Count() grows the array when it is growable. A refused access (not
    // growable, or growth failed) yields the fallback element, reset to zero, and is counted.
    T& At(std::uint32_t i) {
        if (i < m_count) return m_data[i];
        if (!m_growable) return Refuse(1);
        if (i >= kMaxCount) {
            ++m_errors;  // counted as the failed growth it would be
            return Refuse(1);
        }
        if (SetCount(i + 1) < 0) return Refuse(1);
        return m_data[i];
    }

    // Count 0 with storage for exactly one element; the old elements are not copied.
    void Reset() {
        if (m_capacity == 1) {
            m_count = 0;
            return;
        }
        T* data = static_cast<T*>(AllocBytes(sizeof(T)));
        if (data == nullptr) {
            ++m_errors;
            return;
        }
        FreeBytes(m_data);
        m_data = data;
        m_count = 0;
        m_capacity = 1;
    }

    std::uint32_t Count() const { return m_count; }
    std::uint32_t Capacity() const { return m_capacity; }
    std::int32_t Errors() const { return m_errors; }
    bool Growable() const { return m_growable != 0; }
    void SetGrowable(bool growable) { m_growable = growable ? 1 : 0; }
    // The elements in use, for block copies; nullptr before the first allocation.
    T* Data() { return m_data; }
    const T* Data() const { return m_data; }

private:
    T& Refuse(int counted) {
        m_errors += counted;
        m_fallback = T{};
        return m_fallback;
    }

    T* m_data = nullptr;
    T m_fallback{};
    std::int32_t m_growable = 1;
    std::uint32_t m_count = 0;
    std::uint32_t m_capacity = 0;
    std::int32_t m_errors = 0;
};
