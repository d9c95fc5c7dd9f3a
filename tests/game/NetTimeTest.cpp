/*
 * Checks reading the time from the Date header of an HTTP response, against a small server on the
 * loopback address, and the date parser by itself. The server listens before its constructor
 * returns, answers a single client on its own thread and is stopped by its destructor. Fetch
 * reports failure by throwing NetTimeError, whereas ParseHttpDate returns an empty optional. The
 * last test takes the same path through TimeManager.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/runtime/Engine.h"
#include "game/services/NetTime.h"
#include "game/services/ServiceComponents.h"
#include "game/services/TimeManager.h"
#include "tests/game/ProfileTestSupport.h"

using namespace roomhop;
using namespace std::chrono;

namespace {

// The same moment as "Tue, 04 Jun 2024 09:05:07 GMT" in the texts below, so the two change
// together. sys_days counts in UTC, so the machine's time zone has no effect.
const system_clock::time_point kDate = sys_days{2024y / 6 / 4} + 9h + 5min + 7s;

// Answers one request on 127.0.0.1 with a fixed response, or with nothing at all (until it ends).
class OneShotServer {
public:
    explicit OneShotServer(std::optional<std::string> response) : _response(std::move(response)) {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, which lets the system pick a free one; getsockname then reads back
        // which it was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (_socket < 0 || ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(_socket, 1) != 0 ||
            ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "no local server";
        _port = ntohs(address.sin_port);
        // Started last, once the socket listens and the port is known. The thread keeps this
        // pointer, so the object must stay where it is until the join.
        _thread = std::thread([this] { Serve(); });
    }
    ~OneShotServer() {
        // The flag ends the wait of a silent server, and shutdown wakes an accept that no client
        // has reached. Both must come before the join, or it could wait forever, and the socket is
        // closed only when the thread no longer uses it.
        _done = true;
        ::shutdown(_socket, SHUT_RDWR);
        _thread.join();
        ::close(_socket);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }

private:
    void Serve() {
        const int client = ::accept(_socket, nullptr, nullptr);
        // Reached when the server is destroyed without a client having come.
        if (client < 0) return;
        std::string request;
        char buffer[1024];
        // The request may arrive in pieces, and a blank line ends its headers. Closing with unread
        // input could reset the connection and lose the response.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<size_t>(n));
        }
        // MSG_NOSIGNAL turns a client that has already gone into a send error instead of a
        // SIGPIPE, which would end the test process.
        if (_response) {
            ::send(client, _response->data(), _response->size(), MSG_NOSIGNAL);
        } else {
            // The connection stays open meanwhile, since closing it would fail the fetch at once
            // and leave the time-out untested.
            while (!_done)  // silent until the test ends
                std::this_thread::sleep_for(10ms);
        }
        ::close(client);
    }

    std::optional<std::string> _response;
    int _socket = -1;
    uint16_t _port = 0;
    // Set by the test's thread and read by the server's.
    std::atomic<bool> _done{false};
    std::thread _thread;
};

// Each header passed in must bring its own line end. Content-Length is the size of the body "ok".
std::string Response(const std::string& headers) {
    return "HTTP/1.1 200 OK\r\n" + headers + "Content-Length: 2\r\nConnection: close\r\n\r\nok";
}

TEST(NetTime, ReadsTheDateHeaderOfTheResponse) {
    const struct {
        const char* Name;
        std::string Headers;
        bool Ok;
    } cases[] = {
        {"good header", "Date: Tue, 04 Jun 2024 09:05:07 GMT\r\n", true},
        {"lower-case name", "date: Tue, 04 Jun 2024 09:05:07 GMT\r\n", true},
        {"upper-case name", "DATE:Tue, 04 Jun 2024 09:05:07 GMT\r\n", true},
        {"missing header", "Server: test\r\n", false},
        {"another date form", "Date: 2024-06-04T09:05:07Z\r\n", false},
        {"a header that only starts with date", "Dated: Tue, 04 Jun 2024 09:05:07 GMT\r\n", false},
    };
    for (const auto& c : cases) {
        // A new server for each case, as one serves a single client. The bad cases are complete
        // 200 responses too, so only the header can make them fail.
        OneShotServer server(Response(c.Headers));
        if (c.Ok) {
            EXPECT_EQ(NetTime::Fetch(server.Url()), kDate) << c.Name;
        } else {
            EXPECT_THROW(NetTime::Fetch(server.Url()), NetTimeError) << c.Name;
        }
    }
}

TEST(NetTime, FailsOnASilentServerAfterItsTimeOut) {
    OneShotServer server(std::nullopt);
    EXPECT_THROW(NetTime::Fetch(server.Url(), 200ms), NetTimeError);
}

TEST(NetTime, RefusesAnEmptyAddressAndAnythingButTheWeb) {
    EXPECT_THROW(NetTime::Fetch(""), NetTimeError);
    roomhop::testing::TempDataFolder folder;
    // The file holds a good Date header, so the refusal must come from the scheme of the address.
    roomhop::testing::WriteFile(folder.Path() / "page", Response("Date: Tue, 04 Jun 2024 09:05:07 GMT\r\n"));
    EXPECT_THROW(NetTime::Fetch("file://" + (folder.Path() / "page").string()), NetTimeError);
}

TEST(NetTime, ParsesOnlyTheHttpDateForm) {
    // Most bad texts differ from the first in one place, so each tests one rule. The 1970 case
    // shows that a time of zero is a result and not a failure.
    const struct {
        const char* Text;
        std::optional<system_clock::time_point> Expected;
    } cases[] = {
        {"Tue, 04 Jun 2024 09:05:07 GMT", kDate},
        {"tue, 04 jun 2024 09:05:07 GMT", kDate},  // names are matched ignoring case
        {"Thu, 29 Feb 2024 23:59:59 GMT", sys_days{2024y / 2 / 29} + 23h + 59min + 59s},
        {"Thu, 01 Jan 1970 00:00:00 GMT", system_clock::time_point{}},
        {"Tue, 4 Jun 2024 09:05:07 GMT", std::nullopt},    // one-digit day
        {"Wed, 04 Jun 2024 09:05:07 GMT", std::nullopt},   // day name of another date
        {"Tue, 04 Jun 2024 09:05:07 UTC", std::nullopt},   // only GMT
        {"Tue, 04 Jun 2024 09:05:07 GMT ", std::nullopt},  // nothing after it
        {"Sat, 31 Jun 2024 09:05:07 GMT", std::nullopt},   // no such day
        {"Tue, 04 Jun 2024 24:00:00 GMT", std::nullopt},
        {"Tue, 04 Jun 2024 09:60:07 GMT", std::nullopt},
        {"Tue, 04 Jux 2024 09:05:07 GMT", std::nullopt},
        {"Tue, 04 Jun 20x4 09:05:07 GMT", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NetTime::ParseHttpDate(c.Text), c.Expected) << '"' << c.Text << '"';
}

TEST(NetTime, TheTimeManagerAsksTheServerOfItsSetting) {
    roomhop::testing::TempDataFolder data;
    engine::EngineSettings settings;
    settings.DataFolder = data.Path();
    engine::Engine engine(settings);
    RegisterServiceComponents(engine.GetRegistry());
    EXPECT_THROW(TimeManager::GetNetTime(), NetTimeError) << "not configured by default";
    OneShotServer server(Response("Date: Tue, 04 Jun 2024 09:05:07 GMT\r\n"));
    // The port is known only once the server runs, so the address is set here.
    TimeManager::Instance()->SetNetTimeAddress(server.Url());
    EXPECT_EQ(TimeManager::GetNetTime(), kDate);
}

}  // namespace
