/*
 * Reads the time off a web server by asking for a page and keeping only its Date header. Fetch
 * borrows function pointers from a libcurl loaded at run time, wraps one transfer in an EasyHandle
 * and runs it to the end on the calling thread. During that run OnHeader leaves the header text in
 * a Response on Fetch's stack and DiscardBody drops the page. Fetch then hands the text to
 * ParseHttpDate, which touches no network and can be called alone. The loaded library is the one
 * piece of state shared between calls.
 */
#include "game/services/NetTime.h"

#include <array>
#include <cctype>
#include <type_traits>

#include "engine/core/Log.h"

#if ROOMHOP_HAS_CURL
#include <curl/curl.h>
#include <dlfcn.h>
#endif

namespace roomhop {
namespace {

// Sunday comes first so that an index here equals the weekday's C encoding, which ParseHttpDate
// compares it with.
constexpr std::array<std::string_view, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// Indexes start at 0, so the parser adds 1 to get a calendar month: "Jun" is index 5 and month 6.
constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Exactly `count` decimal digits at `at`.
std::optional<int> Digits(std::string_view text, size_t at, size_t count) {
    // There is no bounds check here: the caller must know that the text reaches `at + count`, as
    // ParseHttpDate does after its length test. With at most four digits asked for, the value
    // cannot overflow.
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        // Signs and blanks are refused too, so a day written " 4" instead of "04" fails.
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

template <size_t N>
std::optional<int> NameIndex(const std::array<std::string_view, N>& names, std::string_view name) {
    // A linear search; the index of the matching name is the result, so the order of the table
    // carries the meaning.
    for (size_t i = 0; i < N; ++i)
        if (EqualsIgnoreCase(names[i], name)) return static_cast<int>(i);
    return std::nullopt;
}

#if ROOMHOP_HAS_CURL
// Filled by OnHeader while the transfer runs; an empty Date afterwards means that the last set of
// headers had none.
struct Response {
    std::optional<std::string> Date;
};

// libcurl calls this with one complete header line at a time. The data is not null-terminated,
// hence the view with an explicit length.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    const size_t length = size * count;
    auto& response = *static_cast<Response*>(user);
    std::string_view line(data, length);
    // A new status line (after a 100 Continue, say) starts a new set of headers.
    if (line.starts_with("HTTP/")) response.Date.reset();
    // The first colon ends the name; later ones belong to the time. "Date: Tue, 04 Jun 2024
    // 09:05:07 GMT" splits into "Date" and the rest, whose leading blank is trimmed below.
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos && EqualsIgnoreCase(line.substr(0, colon), "date")) {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
            value.remove_suffix(1);
        // Copied, because the buffer belongs to libcurl and is valid only during this call.
        response.Date = std::string(value);
    }
    // Any other count would tell libcurl that the callback failed and abort the transfer.
    return length;
}

// Without a write callback libcurl would print the body to standard output. Reporting the full
// size as handled keeps the transfer going.
size_t DiscardBody(char*, size_t size, size_t count, void*) {
    return size * count;
}

// The HTTP client is opened on the first fetch, not linked: it and its TLS libraries would
// otherwise load into every run (several megabytes) when most never ask for the time.
struct CurlLibrary {
    CURLcode (*GlobalInit)(long) = nullptr;
    CURL* (*EasyInit)() = nullptr;
    void (*EasyCleanup)(CURL*) = nullptr;
    CURLcode (*SetOpt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*Perform)(CURL*) = nullptr;
    const char* (*StrError)(CURLcode) = nullptr;
    bool Ready = false;

    static const CurlLibrary& Get() {
        // Opened once, even if several threads arrive together. A failed opening is kept as well,
        // so later calls see Ready false and do not try again.
        static const CurlLibrary library = Open();
        return library;
    }

private:
    static CurlLibrary Open() {
        CurlLibrary c;
        void* handle = nullptr;
        // The first name that loads wins. The handle is not closed after success, since the
        // function pointers point into the library for the rest of the run.
        for (const char* name : {"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"})
            if ((handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
        if (!handle) return c;
        const auto load = [handle](auto& slot, const char* symbol) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(::dlsym(handle, symbol));
            return slot != nullptr;
        };
        // The order matters: the chain stops at the first missing symbol, so the global
        // initialisation is called only once every pointer is set, and Ready is true only if it
        // succeeded.
        c.Ready = load(c.GlobalInit, "curl_global_init") && load(c.EasyInit, "curl_easy_init") &&
                  load(c.EasyCleanup, "curl_easy_cleanup") && load(c.SetOpt, "curl_easy_setopt") &&
                  load(c.Perform, "curl_easy_perform") && load(c.StrError, "curl_easy_strerror") &&
                  c.GlobalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        return c;
    }
};

// Ties the transfer handle to a scope, so the exceptions Fetch throws still release it. Handle may
// be null and has to be tested before use.
struct EasyHandle {
    explicit EasyHandle(const CurlLibrary& c) : Curl(c), Handle(c.EasyInit()) {}
    ~EasyHandle() {
        if (Handle) Curl.EasyCleanup(Handle);
    }
    const CurlLibrary& Curl;
    CURL* Handle;
};
#endif

}  // namespace

std::optional<std::chrono::system_clock::time_point> NetTime::ParseHttpDate(std::string_view t) {
    // "ddd, dd MMM yyyy HH:mm:ss 'GMT'": 29 characters, every separator in its place.
    if (t.size() != 29 || t[3] != ',' || t[4] != ' ' || t[7] != ' ' || t[11] != ' ' || t[16] != ' ' ||
        t[19] != ':' || t[22] != ':' || t[25] != ' ' || t.substr(26) != "GMT")
        return std::nullopt;
    const auto weekday = NameIndex(kDays, t.substr(0, 3));
    const auto day = Digits(t, 5, 2);
    const auto month = NameIndex(kMonths, t.substr(8, 3));
    const auto year = Digits(t, 12, 4);
    const auto hour = Digits(t, 17, 2);
    const auto minute = Digits(t, 20, 2);
    const auto second = Digits(t, 23, 2);
    if (!weekday || !day || !month || !year || !hour || !minute || !second) return std::nullopt;
    // A leap second, written as 60, is refused here.
    if (*hour > 23 || *minute > 59 || *second > 59) return std::nullopt;

    using namespace std::chrono;
    const year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month + 1)},
                              std::chrono::day{static_cast<unsigned>(*day)}};
    // Catches days the month does not have, such as 31 Jun or day 00, before the conversion to a
    // day count.
    if (!date.ok()) return std::nullopt;
    const sys_days days{date};
    // 4 June 2024 was a Tuesday, encoding 2, which matches index 2 of "Tue"; the same date with
    // "Mon" gives 1 and is rejected.
    if (std::chrono::weekday{days}.c_encoding() != static_cast<unsigned>(*weekday)) return std::nullopt;
    return system_clock::time_point{days} + hours{*hour} + minutes{*minute} + seconds{*second};
}

std::chrono::system_clock::time_point NetTime::Fetch(const std::string& address,
                                                     std::chrono::milliseconds timeout) {
    if (address.empty()) throw NetTimeError("network time: no server address is configured");
#if ROOMHOP_HAS_CURL
    const CurlLibrary& curl = CurlLibrary::Get();
    if (!curl.Ready) throw NetTimeError("network time: the HTTP client did not start");
    EasyHandle easy(curl);
    if (!easy.Handle) throw NetTimeError("network time: the HTTP client did not start");
    Response response;
    CURL* h = easy.Handle;
    curl.SetOpt(h, CURLOPT_URL, address.c_str());
    // Only web addresses: a setting must not reach files or other protocols.
    curl.SetOpt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.SetOpt(h, CURLOPT_HTTPGET, 1L);
    // Keeps libcurl from using signals for its timeouts, as those would affect the whole process.
    curl.SetOpt(h, CURLOPT_NOSIGNAL, 1L);
    // The option call is variadic, so the argument must really be a long. The limit covers the
    // whole transfer, connecting included.
    curl.SetOpt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl.SetOpt(h, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl.SetOpt(h, CURLOPT_HEADERDATA, &response);
    curl.SetOpt(h, CURLOPT_WRITEFUNCTION, &DiscardBody);
    // Success here means that the exchange worked, not that the page exists: a 404 or a redirect,
    // which is not followed, still supplies its Date.
    const CURLcode code = curl.Perform(h);
    if (code != CURLE_OK) throw NetTimeError(std::string("network time: ") + curl.StrError(code));
    if (!response.Date) throw NetTimeError("network time: the response has no Date header");
    const auto parsed = ParseHttpDate(*response.Date);
    if (!parsed) throw NetTimeError("network time: the Date header is not an HTTP date: " + *response.Date);
    return *parsed;
#else
    (void)timeout;
    engine::Log::Error("network time is not available in this build");
    throw NetTimeError("network time is not available in this build");
#endif
}

}  // namespace roomhop
