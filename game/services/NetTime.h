#pragma once
// The date from a web server: one blocking HTTP GET, the response's Date header (name compared
// without regard to case) read in the HTTP date form "ddd, dd MMM yyyy HH:mm:ss 'GMT'" (English
// names, UTC). No fallback and no cache: every failure raises NetTimeError.
// The browser build has no HTTP client of its own here: there every call fails with a log line.
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace roomhop {

class NetTimeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class NetTime {
public:
    NetTime() = delete;

    static constexpr std::chrono::milliseconds DefaultTimeout{5000};

    // `address` is an http or https URL; empty means not configured (an error).
    static std::chrono::system_clock::time_point Fetch(const std::string& address,
                                                       std::chrono::milliseconds timeout = DefaultTimeout);
    // The instant of an HTTP date such as "Tue, 04 Jun 2024 09:05:07 GMT"; nothing for any other
    // form (a day name that does not match the date included).
    static std::optional<std::chrono::system_clock::time_point> ParseHttpDate(std::string_view text);
};

}  // namespace roomhop
