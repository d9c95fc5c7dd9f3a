#pragma once
// Stand-ins for the few C++20 library pieces the browser toolchain's libc++ 13 lacks, where the
// language itself has them: the <coroutine> names (its <experimental/coroutine> has the same
// machinery), and float to_chars / double from_chars. Elsewhere this is just the standard
// headers. Code that needs either includes this instead of <coroutine> or <charconv>; the
// browser build also includes it first in every file (web/CMakeLists.txt).
#include <charconv>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
// clang 14 finds the traits through these names and warns that the experimental ones go away in
// LLVM 15, whose libc++ has <coroutine> and takes the branch above.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {
// The shortest decimal that reads back as `value`: the correctly rounded one of the fewest
// digits (at most 9 for a float).
inline to_chars_result to_chars(char* first, char* last, float value) {
    char buffer[32];
    int length = 0;
    for (int digits = 1; digits <= 9; ++digits) {
        length = std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    if (length <= 0 || length > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buffer, static_cast<size_t>(length));
    return {first + length, errc{}};
}

// General format, as the standard's default; the text need not end at `last`.
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    // strtod also takes leading spaces, a plus sign and names (inf, nan), refused here, and
    // hexadecimal, of which from_chars reads only the leading 0.
    std::string text(first, last);
    const size_t digit = !text.empty() && text[0] == '-' ? 1 : 0;
    if (digit >= text.size() || !(text[digit] == '.' || (text[digit] >= '0' && text[digit] <= '9')))
        return {first, errc::invalid_argument};
    if (text.compare(digit, 2, "0x") == 0 || text.compare(digit, 2, "0X") == 0) text.resize(digit + 1);
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc{}};
}

}  // namespace std
#endif
