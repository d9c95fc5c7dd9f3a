#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/SlotTable.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/TaskWaits.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

class Looper : public Component {
public:
    Task Loop() {
        for (;;)
            co_await NextFrame();
    }
};

Looper& LooperOf(Engine& e) {
    if (SceneObject* o = e.GetScene().FindByPath("Looper")) return *o->GetComponent<Looper>();
    return e.GetScene().CreateObject("Looper").AddComponent<Looper>();
}

// One live thing of some kind, seen only through its weak handle. IsLive and End go through the
// engine given, which need not be the one that made it.
struct Probe {
    uint32_t Slot = 0;
    std::function<bool(Engine&)> IsLive;
    std::function<void(Engine&)> End;
};

struct HandleKind {
    const char* Name;
    std::function<Probe(Engine&)> Make;
};

const HandleKind kKinds[] = {
    {"object",
     [](Engine& e) {
         Ref<SceneObject> ref(e.GetScene().CreateObject("O"));
         return Probe{ref.GetId().Slot, [ref](Engine&) { return static_cast<bool>(ref); },
                      [ref](Engine& in) {
                          if (ref) in.GetScene().DestroyImmediate(*ref);
                      }};
     }},
    {"frame task",
     [](Engine& e) {
         Looper& looper = LooperOf(e);
         const TaskHandle h = looper.StartTask(looper.Loop());
         return Probe{h.GetHandle().Slot, [h](Engine& in) { return in.GetTasks().IsRunning(h); },
                      [h](Engine& in) { LooperOf(in).StopTask(h); }};
     }},
    {"tween",
     [](Engine& e) {
         Tween t = e.GetTweens().LocalMoveX(e.GetScene().CreateObject("T").GetTransform(), 1, 10);
         return Probe{t.GetHandle().Slot, [t](Engine&) { return t.IsActive(); },
                      [t](Engine&) mutable {
                          t.SetEase(Ease::Linear).OnComplete([] {});
                          t.Kill(true);
                      }};
     }},
};

}  // namespace

TEST(HandleTest, AStaleHandleOfEachKindFindsNothingOnceItsSlotIsReused) {
    for (const HandleKind& kind : kKinds) {
        SCOPED_TRACE(kind.Name);
        Engine e;
        LooperOf(e);
        Probe old = kind.Make(e);
        ASSERT_TRUE(old.IsLive(e));
        old.End(e);
        e.Frame(0.1f);  // ended tasks and tweens give their slots back at the end of their phase
        Probe now = kind.Make(e);
        ASSERT_EQ(now.Slot, old.Slot);
        EXPECT_FALSE(old.IsLive(e));
        old.End(e);  // ending through the stale handle leaves the slot's new occupant alone
        EXPECT_TRUE(now.IsLive(e));
        e.Frame(0.1f);
        EXPECT_TRUE(now.IsLive(e));
    }
}

TEST(HandleTest, AHandleThatOutlivesItsEngineIsDeadAndHarmless) {
    for (const HandleKind& kind : kKinds) {
        SCOPED_TRACE(kind.Name);
        auto first = std::make_unique<Engine>();
        LooperOf(*first);
        Probe old = kind.Make(*first);
        first.reset();
        // A second engine, likely in the same memory, whose tables fill the same slots.
        Engine second;
        LooperOf(second);
        Probe now = kind.Make(second);
        ASSERT_EQ(now.Slot, old.Slot);
        EXPECT_FALSE(old.IsLive(second));
        old.End(second);
        EXPECT_TRUE(now.IsLive(second));
    }
}

TEST(HandleTest, GenerationsNeverRepeatAcrossTablesOfAKindAndSkipZeroWhenTheyWrap) {
    struct WrapTag;  // its own counter, so the wrap leaves the engine's kinds alone
    using Table = SlotTable<int, WrapTag>;
    Table::SetNextGeneration(UINT32_MAX);
    Table a;
    const Handle<WrapTag> last = a.Insert(1);
    EXPECT_EQ(last.Generation, UINT32_MAX);
    ASSERT_TRUE(a.Erase(last));
    const Handle<WrapTag> first = a.Insert(2);
    EXPECT_EQ(first.Slot, last.Slot);
    EXPECT_EQ(first.Generation, 1u);
    EXPECT_FALSE(a.Contains(last));
    EXPECT_EQ(*a.Find(first), 2);
    EXPECT_EQ(a.Find(Handle<WrapTag>{}), nullptr);  // a default handle names no slot, not slot 0

    Table b;  // another table of the kind: the same slot, another generation
    const Handle<WrapTag> other = b.Insert(3);
    EXPECT_EQ(other.Slot, first.Slot);
    EXPECT_FALSE(b.Contains(first));
    EXPECT_FALSE(a.Contains(other));

    // A retired slot finds nothing but is not handed out again until released.
    ASSERT_TRUE(a.Retire(first));
    EXPECT_FALSE(a.Contains(first));
    EXPECT_EQ(a.Size(), 0u);
    EXPECT_NE(a.Insert(4).Slot, first.Slot);
    a.Release(first.Slot);
    EXPECT_EQ(a.Insert(5).Slot, first.Slot);
}
