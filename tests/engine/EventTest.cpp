// The rules of engine::Event: who runs during a Raise that changes the list, what ends a
// subscription, and what survives whom. Re-entrancy rules are one table row each: every row
// connects handlers A, B, C (in that order) that log their name, with the row's twist, and
// states what the first and second Raise run.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

// Handlers capture the board's address, so it must stay where it was built while they are
// connected. Destruction runs in reverse order, so the owner and the connections go before the
// event.
struct Board {
    Event<> OnPingEvent;
    std::vector<std::string> Log;
    // A handler connected without an owner lives only as long as its Connection, so the rows store
    // the result here instead of dropping it.
    Connection A, B, C, Late;
    std::unique_ptr<Object> Owner = std::make_unique<Object>();

    // A handler that logs `name`, then runs `extra`.
    Event<>::Handler Logger(const std::string& name, std::function<void()> extra = {}) {
        // The name and the extra step are captured by value because the handler outlives this
        // call. Logging comes first, so a nested Raise or a disconnect made by the extra step
        // appears after the handler's own name. Calling an empty std::function would throw, hence
        // the check.
        return [this, name, extra] {
            Log.push_back(name);
            if (extra) extra();
        };
    }
    // Clearing the log makes each result cover one outer Raise. Nested raises go straight to the
    // event, so they add to the log instead of wiping it.
    std::vector<std::string> Raise() {
        Log.clear();
        OnPingEvent.Raise();
        return Log;
    }
};

struct ReentrancyCase {
    const char* Name;
    std::function<void(Board&)> Connect;  // connects A, B, C with the row's twist
    std::vector<std::string> First;
    std::vector<std::string> Second;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const ReentrancyCase& c, std::ostream* os) {
    *os << c.Name;
}

void Plain(Board& b) {
    b.A = b.OnPingEvent.Connect(b.Logger("A"));
    b.B = b.OnPingEvent.Connect(b.Logger("B"));
    b.C = b.OnPingEvent.Connect(b.Logger("C"));
}

const std::vector<ReentrancyCase> kReentrancy = {
    {"InConnectionOrder", Plain, {"A", "B", "C"}, {"A", "B", "C"}},
    {"AHandlerDisconnectsItself",
     [](Board& b) {
         b.A = b.OnPingEvent.Connect(b.Logger("A"));
         // The board is captured by reference because b.B is assigned only after Connect returns;
         // the handler reads it later, when it holds the live connection.
         b.B = b.OnPingEvent.Connect(b.Logger("B", [&b] { b.B.Disconnect(); }));
         b.C = b.OnPingEvent.Connect(b.Logger("C"));
     },
     {"A", "B", "C"},
     {"A", "C"}},
    {"AHandlerDisconnectsALaterOneBeforeItsTurn",
     [](Board& b) {
         b.A = b.OnPingEvent.Connect(b.Logger("A", [&b] { b.C.Disconnect(); }));
         b.B = b.OnPingEvent.Connect(b.Logger("B"));
         b.C = b.OnPingEvent.Connect(b.Logger("C"));
     },
     {"A", "B"},
     {"A", "B"}},
    {"AHandlerDisconnectsAnEarlierOne",
     [](Board& b) {
         b.A = b.OnPingEvent.Connect(b.Logger("A"));
         b.B = b.OnPingEvent.Connect(b.Logger("B"));
         // A has already had its turn when C removes it, so the effect shows only in the second
         // Raise.
         b.C = b.OnPingEvent.Connect(b.Logger("C", [&b] { b.A.Disconnect(); }));
     },
     {"A", "B", "C"},
     {"B", "C"}},
    {"AHandlerConnectedDuringARaiseRunsFromTheNext",
     [](Board& b) {
         b.A = b.OnPingEvent.Connect(b.Logger("A", [&b] {
             // A runs in both raises. Without this check the second one would assign a new
             // connection, ending the old one, and Late would again have to wait for the next
             // Raise.
             if (!b.Late.IsConnected()) b.Late = b.OnPingEvent.Connect(b.Logger("Late"));
         }));
         b.B = b.OnPingEvent.Connect(b.Logger("B"));
     },
     {"A", "B"},
     {"A", "B", "Late"}},
    {"ReassigningAConnectionReplacesItsHandler",
     [](Board& b) {
         Plain(b);
         // Assigning ends the old subscription, and the new handler joins at the end of the list
         // rather than in B's old place, giving A, C, B2.
         b.B = b.OnPingEvent.Connect(b.Logger("B2"));
     },
     {"A", "C", "B2"},
     {"A", "C", "B2"}},
    {"ANestedRaiseRunsEveryoneAndTheOuterOneGoesOn",
     [](Board& b) {
         // The flag is shared through the heap because this lambda returns before any Raise, and
         // copies of the handler must see the same value. It stays true, so the second Raise
         // doesn't nest.
         auto nested = std::make_shared<bool>(false);
         b.A = b.OnPingEvent.Connect(b.Logger("A"));
         b.B = b.OnPingEvent.Connect(b.Logger("B", [&b, nested] {
             if (*nested) return;
             *nested = true;
             b.OnPingEvent.Raise();
         }));
         b.C = b.OnPingEvent.Connect(b.Logger("C", [&b] { b.A.Disconnect(); }));
     },
     // The nested Raise runs A, B (no deeper nesting), C which disconnects A; then the outer C.
     {"A", "B", "A", "B", "C", "C"},
     {"B", "C"}},
    {"AnOwnerDestroyedByAnEarlierHandlerIsNeverCalled",
     [](Board& b) {
         b.A = b.OnPingEvent.Connect(b.Logger("A", [&b] { b.Owner.reset(); }));
         // With an owner, the returned connection need not be kept: the owner's lifetime ends the
         // subscription. A destroys the owner first, so B is skipped even in the Raise under way.
         b.OnPingEvent.Connect(*b.Owner, b.Logger("B"));
         b.C = b.OnPingEvent.Connect(b.Logger("C"));
     },
     {"A", "C"},
     {"A", "C"}},
    {"AnOwnerDestroyedByALaterHandlerRanThisTimeOnly",
     [](Board& b) {
         b.OnPingEvent.Connect(*b.Owner, b.Logger("A"));
         b.B = b.OnPingEvent.Connect(b.Logger("B", [&b] { b.Owner.reset(); }));
     },
     {"A", "B"},
     {"B"}},
    {"DisconnectingAnOwnerDuringARaiseSkipsItsHandlers",
     [](Board& b) {
         // One call drops both B and C, while the owner itself stays alive.
         b.A = b.OnPingEvent.Connect(b.Logger("A", [&b] { b.OnPingEvent.Disconnect(*b.Owner); }));
         b.OnPingEvent.Connect(*b.Owner, b.Logger("B"));
         b.OnPingEvent.Connect(*b.Owner, b.Logger("C"));
     },
     {"A"},
     {"A"}},
};

class EventReentrancyTest : public ::testing::TestWithParam<ReentrancyCase> {};

TEST_P(EventReentrancyTest, RunsWhoWasThereMinusWhoLeftBeforeItsTurn) {
    Board b;
    GetParam().Connect(b);
    EXPECT_EQ(b.Raise(), GetParam().First);
    // The same board is raised again, so whatever the handlers changed the first time carries
    // over.
    EXPECT_EQ(b.Raise(), GetParam().Second);
    // In these rows every remaining subscription runs once in the second Raise, so the connection
    // count must equal that log's size. A larger count would mean ended entries stayed in the
    // list.
    EXPECT_EQ(b.OnPingEvent.GetConnectionCount(), GetParam().Second.size()) << "the leavers are swept";
}

// The row names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Rules, EventReentrancyTest, ::testing::ValuesIn(kReentrancy),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(EventTest, AConnectionEndsWithItsScopeAndOutlivesItsEvent) {
    int calls = 0;
    auto event = std::make_unique<Event<int>>();
    {
        // The connection is bound to the inner block: the 1 is added while it lives, and the 10
        // raised after the block is not.
        const Connection scoped = event->Connect([&](int v) { calls += v; });
        EXPECT_TRUE(scoped.IsConnected());
        event->Raise(1);
    }
    event->Raise(10);
    EXPECT_EQ(calls, 1) << "the scope ended the subscription";
    EXPECT_FALSE(event->HasConnections());

    Connection kept = event->Connect([&](int v) { calls += v; });
    // Moving hands the subscription over and leaves the source unconnected. The handler runs once,
    // not twice: 1 + 100 = 101.
    Connection moved = std::move(kept);
    EXPECT_FALSE(kept.IsConnected());
    event->Raise(100);
    EXPECT_EQ(calls, 101) << "a moved connection still holds the handler";
    event.reset();
    EXPECT_FALSE(moved.IsConnected());
    moved.Disconnect();  // the event is gone: nothing to do, nothing to crash
    kept.Disconnect();
}

TEST(EventTest, AHandlerTiedToASceneObjectEndsWithIt) {
    Engine engine;
    Scene& scene = engine.GetScene();
    SceneObject& window = scene.CreateObject("Window");
    SceneObject& other = scene.CreateObject("Other");
    Event<> onClickEvent;
    std::vector<std::string> log;
    // The first handler closes the window, as a button's close handler does.
    const Connection close = onClickEvent.Connect([&] {
        log.push_back("close");
        // The second Raise finds no window, so the null check is needed. After the first, the
        // window reference is dangling.
        if (SceneObject* w = scene.FindByPath("Window")) scene.DestroyImmediate(*w);
    });
    // Connected after the closing handler, so the window is already gone when its turn comes and
    // it never logs. The sweep leaves two connections.
    onClickEvent.Connect(window, [&] { log.push_back("window"); });
    onClickEvent.Connect(other, [&] { log.push_back("other"); });

    onClickEvent.Raise();
    onClickEvent.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"close", "other", "close", "other"}));
    EXPECT_EQ(onClickEvent.GetConnectionCount(), 2u);
}

TEST(EventTest, AnEventDestroyedByItsOwnHandlerEndsTheRaise) {
    auto event = std::make_unique<Event<>>();
    std::vector<std::string> log;
    const Connection first = event->Connect([&] {
        log.push_back("first");
        // This destroys the event while its own Raise is still on the stack. The log entry is
        // written beforehand, and the second handler must not run, since the list it was in no
        // longer exists.
        event.reset();
    });
    const Connection second = event->Connect([&] { log.push_back("second"); });
    event->Raise();
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    EXPECT_FALSE(first.IsConnected());
}

TEST(EventTest, AHandlersExceptionReachesTheCallerAndLeavesTheEventWhole) {
    Event<int> event;
    std::vector<int> seen;
    const Connection a = event.Connect([&](int v) { seen.push_back(v); });
    Connection thrower = event.Connect([&](int v) {
        // Only the value 1 throws, so the same handlers can be raised again with 2. On the first
        // Raise the last handler is never reached and no -1 is logged.
        if (v == 1) throw std::runtime_error("broke");
    });
    const Connection c = event.Connect([&](int v) { seen.push_back(-v); });
    EXPECT_THROW(event.Raise(1), std::runtime_error);
    EXPECT_EQ(seen, std::vector<int>{1}) << "the handlers after it were not called";

    // The raise was counted out: a disconnect takes effect at once again.
    thrower.Disconnect();
    // The count drops right after the disconnect, without another Raise. An event that still
    // believed it was raising could hold the entry back.
    EXPECT_EQ(event.GetConnectionCount(), 2u);
    event.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, -2}));
}

}  // namespace
