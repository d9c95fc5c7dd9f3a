// Our kill / complete / callback rules, one row each. Every row plays a tween of a plain float
// owned by a scene object and records its callbacks (and markers the row adds) in order.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

// Eng comes first because the references after it are taken from it. The callbacks capture this,
// so a Fixture must stay where it was built, and rows take it by reference.
struct Fixture {
    Engine Eng;
    TweenManager& Tweens = Eng.GetTweens();
    SceneObject& Target = Eng.GetScene().CreateObject("Target");
    float Value = 0;
    std::vector<std::string> Events;
    Tween Main;

    Fixture() { Eng.GetTime().MaximumDeltaTime = 1000; }  // let rows make truly huge frames
    // Linear, 0 -> to; callbacks log "<label> step" and "<label> complete".
    Tween Make(const std::string& label, float to, float duration) {
        // The callbacks set here are defaults: a later OnStepComplete or OnComplete on the same
        // tween replaces the earlier one, which is why rows that set their own do not log twice.
        return Tweens
            .To(
                Target.GetId(), [this] { return Value; }, [this](float v) { Value = v; }, to, duration)
            .SetEase(Ease::Linear)
            .OnStepComplete([this, label] { Events.push_back(label + " step"); })
            .OnComplete([this, label] { Events.push_back(label + " complete"); });
    }
    void Frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i)
            Eng.Frame(dt);
    }
    void Mark(const std::string& m) { Events.push_back(m); }
};

// Play acts, and the other fields are checked afterwards. ActiveAfter is about Main alone, so
// other tweens a row makes report through Events.
struct Row {
    const char* Name;
    std::function<void(Fixture&)> Play;
    std::vector<std::string> Events;
    float Value;
    bool ActiveAfter;
};

using E = std::vector<std::string>;

TEST(TweenSemanticsTest, KillCompleteAndCallbackRules) {
    const Row rows[] = {
        {"zero duration completes at the next advance, not when made",
         [](Fixture& f) {
             f.Main = f.Make("A", 5, 0);
             f.Mark("made");
             f.Frames(1);
         },
         E{"made", "A step", "A complete"}, 5, false},
        {"zero duration completes even while paused",
         [](Fixture& f) {
             f.Eng.SetTimeScale(0);
             f.Main = f.Make("A", 5, 0);
             f.Frames(1);
         },
         E{"A step", "A complete"}, 5, false},
        {"a game-time delay waits out a pause, then zero duration completes",
         [](Fixture& f) {
             f.Eng.SetTimeScale(0);
             f.Main = f.Make("A", 5, 0).SetDelay(0.2f);
             // The five paused frames add nothing to the 0.2 s delay; one running frame of 0.25 s
             // passes it.
             f.Frames(5);
             f.Mark("resumed");
             f.Eng.SetTimeScale(1);
             f.Frames(1);
         },
         E{"resumed", "A step", "A complete"}, 5, false},
        {"zero duration loops all play at once",
         [](Fixture& f) {
             // Two yoyo passes go to 5 and back, so the value ends at 0.
             f.Main = f.Make("A", 5, 0).SetLoops(2, Tween::LoopType::Yoyo);
             f.Frames(1);
         },
         E{"A step", "A step", "A complete"}, 0, false},
        {"a huge frame plays every pass in order",
         [](Fixture& f) {
             f.Main = f.Make("A", 5, 0.1f).SetLoops(3);
             f.Frames(1, 100);
         },
         E{"A step", "A step", "A step", "A complete"}, 5, false},
        {"a huge frame on an endless loop plays a bounded number of passes",
         [](Fixture& f) {
             int steps = 0;
             f.Main = f.Make("A", 5, 0.25f).SetLoops(-1).OnStepComplete([&steps] { ++steps; });
             f.Frames(1, 1000);  // 4,000 passes
             f.Mark(steps > 1 && steps < 100 ? "bounded" : "unbounded");
         },
         E{"bounded"}, 5, true},
        {"an endless loop never completes by itself",
         [](Fixture& f) {
             // Passing nullptr removes the logging step callback, so the event list stays empty
             // even though passes end.
             f.Main = f.Make("A", 5, 0.1f).SetLoops(-1, Tween::LoopType::Yoyo).OnStepComplete(nullptr);
             f.Frames(100, 0.1f);  // 100 passes: back at the start
         },
         E{}, 0, true},
        {"completing an endless loop ends its current pass and completes",
         [](Fixture& f) {
             f.Main = f.Make("A", 5, 1).SetLoops(-1);
             f.Frames(6);  // 1.5 s: the first pass is over, the second half done
             f.Mark("kill");
             // The return value counts the tweens ended. The second "A step" belongs to the pass
             // cut short here.
             EXPECT_EQ(f.Tweens.Kill(f.Target, true), 1);
         },
         E{"A step", "kill", "A step", "A complete"}, 5, false},
        {"kill leaves the value where it is and runs nothing",
         [](Fixture& f) {
             f.Main = f.Make("A", 5, 1);
             // 0.5 s of 1 s gives 2.5; the four frames after the kill would reach 5 if the tween
             // still played.
             f.Frames(2);
             EXPECT_EQ(f.Tweens.Kill(f.Target), 1);
             f.Frames(4);
         },
         E{}, 2.5f, false},
        {"kill with complete jumps to the end and runs the callbacks",
         [](Fixture& f) {
             f.Main = f.Make("A", 5, 1).SetLoops(2);
             f.Frames(2);
             // Half of the first of two passes is done. Both passes report their step inside this
             // call, before "after" is logged.
             f.Main.Complete();
             f.Mark("after");
             f.Frames(4);
         },
         E{"A step", "A step", "A complete", "after"}, 5, false},
        {"completing during the delay starts it and jumps to the end",
         [](Fixture& f) {
             f.Value = 1;
             f.Main = f.Make("A", 5, 1).SetDelay(10);
             f.Frames(1);
             f.Main.Complete();
         },
         E{"A step", "A complete"}, 5, false},
        {"kill from inside its own step callback",
         [](Fixture& f) {
             f.Main = f.Make("A", 5, 0.5f).SetLoops(3).OnStepComplete([&f] {
                 f.Mark("A step");
                 f.Tweens.Kill(f.Target);
             });
             // This frame is long enough for all three passes, so only the kill in the first
             // callback keeps the others from running.
             f.Frames(1, 10);
         },
         E{"A step"}, 5, false},
        {"complete from inside its own step callback plays out the rest once",
         [](Fixture& f) {
             // The first pass ends in the second frame. Complete then runs the other two, whose
             // callbacks call Complete again; those nested calls must add no further steps.
             f.Main = f.Make("A", 5, 0.5f).SetLoops(3).OnStepComplete([&f] {
                 f.Mark("A step");
                 f.Main.Complete();
             });
             f.Frames(2);
         },
         E{"A step", "A step", "A step", "A complete"}, 5, false},
        {"kill from inside a callback stops a later tween before it steps",
         [](Fixture& f) {
             // A is made first and ends in the first frame. Its callback kills B, which has the
             // same target, before B has written, so the value stays 5.
             f.Main = f.Make("A", 5, 0.25f).OnComplete([&f] {
                 f.Mark("A complete");
                 f.Tweens.Kill(f.Target);
             });
             Tween b = f.Make("B", 9, 1);
             f.Frames(3);
             f.Mark(b.IsActive() ? "B alive" : "B killed");
         },
         E{"A step", "A complete", "B killed"}, 5, false},
        {"a tween made inside a callback takes its first step next frame",
         [](Fixture& f) {
             // C starts from the 5 that A left, and half of its 0.5 s gives 5 + (9 - 5) / 2 = 7.
             f.Main = f.Make("A", 5, 0.25f).OnComplete([&f] { f.Make("C", 9, 0.5f); });
             f.Frames(1);
             f.Mark("frame");
             f.Frames(1);
         },
         E{"A step", "frame"}, 7, false},
        {"a destroyed target ends the tween silently",
         [](Fixture& f) {
             f.Main = f.Make("A", 5, 1);
             f.Frames(2);
             // Destroy takes effect only after the third step, so the value reaches 0.75 * 5 =
             // 3.75.
             f.Eng.GetScene().Destroy(f.Target);  // at the end of the next frame
             f.Frames(4);
         },
         E{}, 3.75f, false},
        {"a target destroyed during the delay: it never starts",
         [](Fixture& f) {
             f.Main = f.Make("A", 5, 1).SetDelay(0.5f);
             f.Eng.GetScene().DestroyImmediate(f.Target);
             f.Frames(6);
         },
         E{}, 0, false},
        {"completing by a destroyed target runs nothing",
         [](Fixture& f) {
             f.Main = f.Make("A", 5, 1);
             f.Frames(1);
             // The id is taken while the object exists, because Target refers to nothing once it
             // is destroyed. Neither call below may run a callback.
             const ObjectId id = f.Target.GetId();
             f.Eng.GetScene().DestroyImmediate(f.Target);
             f.Tweens.Kill(id, true);
             f.Main.Complete();
         },
         E{}, 1.25f, false},
        {"a game-time tween holds while paused",
         [](Fixture& f) {
             f.Eng.SetTimeScale(0);
             f.Main = f.Make("A", 5, 1);
             f.Frames(8);
         },
         E{}, 0, true},
        {"a real-time tween plays while paused",
         [](Fixture& f) {
             f.Eng.SetTimeScale(0);
             f.Main = f.Make("A", 5, 1).SetRealTime();
             f.Frames(2);
         },
         E{}, 2.5f, true},
        {"a stale handle is harmless",
         [](Fixture& f) {
             f.Main = f.Make("A", 5, 0.25f);
             f.Frames(1);
             f.Main.Complete();
             // The tween has already ended, so these calls change nothing and the new callback
             // never runs.
             f.Main.SetEase(Ease::OutBack).OnComplete([&f] { f.Mark("late"); });
             f.Main.Kill();
             f.Frames(2);
         },
         E{"A step", "A complete"}, 5, false},
        {"an exception in a callback is logged and play goes on",
         [](Fixture& f) {
             LogCapture log;
             // Both steps throw, yet the second pass and the completion callback from Make still
             // run.
             f.Main = f.Make("A", 5, 0.25f).SetLoops(2).OnStepComplete([] {
                 throw std::runtime_error("bad step");
             });
             f.Frames(2);
             if (log.Contains("bad step")) f.Mark("logged");
         },
         E{"A complete", "logged"}, 5, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // A fresh engine for each row, so no tween, time scale or event carries over.
        Fixture f;
        row.Play(f);
        EXPECT_EQ(f.Events, row.Events);
        EXPECT_NEAR(f.Value, row.Value, 1e-4);
        EXPECT_EQ(f.Main.IsActive(), row.ActiveAfter);
    }
}

}  // namespace
