// Library pieces of C++20 that the web build's libc++ (Emscripten 3.1.6) lacks, though its
// compiler has what they need: std::bit_cast, std::atomic<std::shared_ptr<T>>, and to_chars /
// from_chars for floating point. Included ahead of every C++ file of the web build. The browser
// build has no threads, which is what makes the atomic shared pointer below a plain one.
#pragma once
#ifdef __cplusplus
#include <version>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>
#include <type_traits>

namespace std {

#if !defined(__cpp_lib_bit_cast)
// Both types must have equal size and be trivially copyable, or this overload drops out of
// resolution.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept {
    // The compiler builtin, unlike a memcpy, also works in constant expressions, so the function
    // can stay constexpr.
    return __builtin_bit_cast(To, from);
}
#endif

#if !defined(__cpp_lib_atomic_shared_ptr)
// The general std::atomic needs a trivially copyable type, which shared_ptr is not, hence this
// specialisation. Memory orders are accepted so that callers compile as written, and then ignored.
template <class T>
struct atomic<shared_ptr<T>> {
    constexpr atomic() noexcept = default;
    atomic(shared_ptr<T> value) noexcept : m_value(std::move(value)) {}
    atomic(const atomic&) = delete;
    atomic& operator=(const atomic&) = delete;

    shared_ptr<T> load(memory_order = memory_order_seq_cst) const noexcept { return m_value; }
    void store(shared_ptr<T> value, memory_order = memory_order_seq_cst) noexcept { m_value = std::move(value); }
    // After the swap the parameter holds the old pointer, which is returned without touching its
    // reference count.
    shared_ptr<T> exchange(shared_ptr<T> value, memory_order = memory_order_seq_cst) noexcept {
        m_value.swap(value);
        return value;
    }
    bool compare_exchange_strong(shared_ptr<T>& expected, shared_ptr<T> desired, memory_order = memory_order_seq_cst,
                                 memory_order = memory_order_seq_cst) noexcept {
        // Equality compares the stored pointers, not who owns them. On a mismatch `expected`
        // receives the current pointer, so a retry loop can go round again without a separate
        // load.
        if (m_value == expected) {
            m_value = std::move(desired);
            return true;
        }
        expected = m_value;
        return false;
    }
    bool compare_exchange_weak(shared_ptr<T>& expected, shared_ptr<T> desired,
                               memory_order success = memory_order_seq_cst,
                               memory_order failure = memory_order_seq_cst) noexcept {
        return compare_exchange_strong(expected, std::move(desired), success, failure);
    }
    operator shared_ptr<T>() const noexcept { return m_value; }

private:
    shared_ptr<T> m_value;
};
#endif

namespace web_charconv {

// Shortest "%.*e" text that reads back as the same value.
template <class F>
int ShortestScientific(char* buffer, std::size_t size, F value) {
    // 9 and 17 significant digits are enough to round-trip any finite float and double. `digits`
    // counts only those after the point, so the loop stops at 8 or 16.
    constexpr int kMostDigits = sizeof(F) == sizeof(float) ? 9 : 17;
    int length = 0;
    for (int digits = 0; digits < kMostDigits; ++digits) {
        length = std::snprintf(buffer, size, "%.*e", digits, static_cast<double>(value));
        // 0.25 first prints as "2e-01", which reads back as 0.2, then as "2.5e-01", which matches
        // and ends the loop. A NaN never equals itself, so it runs through all the passes and
        // keeps the last text.
        if (static_cast<F>(std::strtod(buffer, nullptr)) == value) break;
    }
    return length;
}

// Copies without a terminator. If the text does not fit, or snprintf failed with a negative
// length, nothing is written and the result points at `last`.
template <class F>
to_chars_result Write(char* first, char* last, int length, const char* text) {
    if (length < 0 || length > last - first) return {last, errc::value_too_large};
    for (int i = 0; i < length; ++i) first[i] = text[i];
    return {first + length, errc{}};
}

// from_chars' rules over strtod: no leading space or '+', no hexadecimal.
template <class F>
from_chars_result Read(const char* first, const char* last, F& value) {
    // Steps over one minus sign so that the checks below also catch "-+5", "--5" and "-0x10",
    // which strtod by itself would read in part or whole.
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    if (first == last || *first == '+' || (digits != last && (*digits == ' ' || *digits == '+' || *digits == '-')) ||
        (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) ||
        std::isspace(static_cast<unsigned char>(*first))) {
        return {first, errc::invalid_argument};
    }
    // strtod stops at a terminator, which the caller's range need not have, so it gets a copy.
    const std::string text(first, last);
    char* end = nullptr;
    // A successful strtod leaves errno alone, so an old ERANGE would look like a failure of this
    // call.
    errno = 0;
    // strtof judges overflow by the range of float; going through strtod would let 1e300 pass as
    // in range.
    const F parsed = sizeof(F) == sizeof(float) ? static_cast<F>(std::strtof(text.c_str(), &end))
                                                : static_cast<F>(std::strtod(text.c_str(), &end));
    if (end == text.c_str()) return {first, errc::invalid_argument};
    // Carries the stop position back to the caller's text: for "1.5s" three characters are
    // consumed, giving first + 3.
    const char* stop = first + (end - text.c_str());
    // `value` is assigned only after this check, so a range error leaves it as it was.
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc{}};
}

}  // namespace web_charconv

// The shortest round trip for scientific; otherwise enough digits to round-trip, not the fewest.
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
    char text[64];
    const int length = format == chars_format::scientific
                           ? web_charconv::ShortestScientific(text, sizeof text, value)
                           : std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return web_charconv::Write<float>(first, last, length, text);
}
// `precision` fills the '*' of the pattern. With 1234.5 and 2 it gives "1.23e+03" for scientific,
// "1234.50" for fixed and "1.2e+03" otherwise, where it counts significant digits.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
    char text[400];
    const char* pattern = format == chars_format::scientific ? "%.*e" : format == chars_format::fixed ? "%.*f" : "%.*g";
    return web_charconv::Write<double>(first, last, std::snprintf(text, sizeof text, pattern, precision, value), text);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return web_charconv::Read(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return web_charconv::Read(first, last, value);
}

}  // namespace std
#endif
