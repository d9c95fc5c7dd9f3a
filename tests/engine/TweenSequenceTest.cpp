/*
 * Builds sequences of tweens and callbacks, steps the engine by hand-picked frame lengths and
 * checks positions, callback order and whether the sequence is still active. The fixture supplies
 * an engine, one transform and a list of event names that callbacks append to, so order is tested
 * by comparing that list. Many tests feed a single frame far longer than the sequence, because
 * that frame must be cut at part borders and give the same result as many short ones. The handles
 * are kept where a test has to inspect or kill the sequence later; elsewhere the manager plays it
 * without one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

constexpr float kEps = 1e-4f;

// Gives each test a fresh engine with a transform at the origin. MoveX and MoveY force a linear
// ease, so expected positions are plain fractions of the distance.
class TweenSequenceTest : public ::testing::Test {
protected:
    // Raises the limit on one frame's time, so that frames of 50 or 100 s reach the tweens whole.
    TweenSequenceTest() { engine.GetTime().MaximumDeltaTime = 1000; }
    // A quarter second is exact in binary, so four default frames add up to exactly 1 s and checks
    // may sit right on a part's border.
    void Frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i)
            engine.Frame(dt);
    }
    Tween MoveX(Transform& t, float to, float d) { return tweens.LocalMoveX(t, to, d).SetEase(Ease::Linear); }
    Tween MoveY(Transform& t, float to, float d, Ease e = Ease::Linear) {
        return tweens.LocalMoveY(t, to, d).SetEase(e);
    }

    // The engine must stay declared first: members initialise in this order and the references
    // below are taken from it.
    Engine engine;
    Scene& scene = engine.GetScene();
    TweenManager& tweens = engine.GetTweens();
    Transform& tr = scene.CreateObject("T").GetTransform();
    std::vector<std::string> events;
};

// A room dropping onto its place: a chain of bounces, each starting where the last one ended.
Sequence Bounce(TweenManager& tweens, Transform& room, float y, std::vector<float>& ends) {
    Sequence s = tweens.CreateSequence();
    const float targets[] = {y, y + 1, y, y + 0.5f, y};
    const float durations[] = {0.2f, 0.15f, 0.15f, 0.1f, 0.1f};
    for (int i = 0; i < 5; ++i) {
        // Even segments fall and speed up (InSine); odd ones rise and slow towards their top
        // (OutSine).
        s.Append(
            tweens.LocalMoveY(room, targets[i], durations[i]).SetEase(i % 2 ? Ease::OutSine : Ease::InSine));
        // Appended right behind its segment, so it reads the height before the next segment has
        // moved the room.
        s.AppendCallback([&room, &ends] { ends.push_back(room.GetLocalPosition().y); });
    }
    return s;
}

TEST_F(TweenSequenceTest, AHugeFramePlaysEverySegmentInOrder) {
    // At 1/60 s the 0.7 s chain needs about 42 frames, within the limit of 60 below; at 100 s one
    // frame has to play it all.
    for (float dt : {1.0f / 60, 100.0f}) {
        SCOPED_TRACE(dt);
        // The second round starts from the same place as the first, not from where the room came
        // to rest.
        tr.SetLocalPosition({2, 5, 0});
        std::vector<float> ends;
        Bounce(tweens, tr, -3, ends);
        for (int i = 0; i < 60 && ends.size() < 5; ++i)
            engine.Frame(dt);
        // Each callback saw its own segment's end: the segments started from one another.
        ASSERT_EQ(ends.size(), 5u);
        const float want[] = {-3, -2, -3, -2.5f, -3};
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(ends[static_cast<size_t>(i)], want[i], kEps) << i;
        EXPECT_NEAR(tr.GetLocalPosition().x, 2, kEps);  // x never touched
    }
}

TEST_F(TweenSequenceTest, AppendJoinInsertAndIntervalsPlaceParts) {
    double calledAt = -1;
    // Append puts x at 0 to 1 s, Join starts y together with it at 0 to 0.5 s, and Insert places z
    // at 0.25 to 0.75 s without moving the end. The interval then stretches the end to 1.5 s,
    // where the callback lands.
    Sequence s = tweens.CreateSequence()
                     .Append(MoveX(tr, 1, 1))
                     .Join(MoveY(tr, 2, 0.5f))
                     .Insert(0.25f, tweens.LocalMoveZ(tr, 3, 0.5f).SetEase(Ease::Linear))
                     .AppendInterval(0.5f)
                     .AppendCallback([&] { calledAt = engine.GetTime().GameTime; });
    EXPECT_FLOAT_EQ(s.GetDuration(), 1.5f);
    Frames(2);
    EXPECT_NEAR(tr.GetLocalPosition().x, 0.5f, kEps);
    EXPECT_NEAR(tr.GetLocalPosition().y, 2, kEps);
    // At 0.5 s the z part has run 0.25 of its 0.5 s, so it is half way to 3.
    EXPECT_NEAR(tr.GetLocalPosition().z, 1.5f, kEps);
    Frames(2);
    EXPECT_NEAR(tr.GetLocalPosition().x, 1, kEps);
    EXPECT_NEAR(tr.GetLocalPosition().z, 3, kEps);
    // One second has passed and the interval is still running, so the callback has not replaced
    // the initial -1.
    EXPECT_LT(calledAt, 0);
    Frames(2);
    // Two more frames reach 1.5 s exactly; the game clock started at zero with this engine.
    EXPECT_NEAR(calledAt, 1.5, 1e-6);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, CallbacksInterleaveWithPartsByTime) {
    float xAtHalf = -1;
    Sequence s = tweens.CreateSequence();
    // A callback at time 0 waits for the first frame instead of running while the sequence is
    // built, and then runs even if that frame is tiny.
    s.InsertCallback(0, [&] { events.push_back("start"); })
        .Append(MoveX(tr, 1, 1).OnComplete([&] { events.push_back("move done"); }))
        .InsertCallback(0.5f,
                        [&] {
                            events.push_back("half");
                            xAtHalf = tr.GetLocalPosition().x;
                        })
        .AppendCallback([&] { events.push_back("end"); })
        .OnComplete([&] { events.push_back("complete"); });
    engine.Frame(0.01f);
    EXPECT_EQ(events, (std::vector<std::string>{"start"}));
    engine.Frame(50);
    // "move done" and "end" both fall at 1 s: the part's own completion comes first, then the
    // callback appended after it, and the sequence's completion last.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "half", "move done", "end", "complete"}));
    EXPECT_NEAR(xAtHalf, 0.5f, kEps);  // the huge frame was cut at the callback
}

TEST_F(TweenSequenceTest, LoopsRestartOrRewindTheWholeTimeline) {
    struct Case {
        const char* Name;
        Tween::LoopType Type;
        // The fifth frame comes after the end and checks that nothing moves any more.
        std::vector<float> X;  // after each 0.5 s frame; the sequence is 1 s long, 2 loops
        std::vector<std::string> Events;
    };
    // A frame that ends exactly on the border of a pass shows that pass's end, so restart gives 1
    // at 1 s, not 0. Yoyo then runs from 1 back to 0. In both cases "step" is logged once per
    // pass, the last one included.
    const Case cases[] = {
        {"restart",
         Tween::LoopType::Restart,
         {0.5f, 1, 0.5f, 1, 1},
         {"mid", "step", "mid", "step", "complete"}},
        // A backward pass rewinds without callbacks.
        {"yoyo", Tween::LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0}, {"mid", "step", "step", "complete"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A separate engine per case keeps the clock and the running tweens of one loop type out
        // of the other.
        Engine e;
        e.GetTime().MaximumDeltaTime = 1000;
        TweenManager& tw = e.GetTweens();
        Transform& t = e.GetScene().CreateObject("T").GetTransform();
        std::vector<std::string> log;
        tw.CreateSequence()
            .Append(tw.LocalMoveX(t, 1, 1).SetEase(Ease::Linear))
            .InsertCallback(0.25f, [&] { log.push_back("mid"); })
            .SetLoops(2, c.Type)
            .OnStepComplete([&] { log.push_back("step"); })
            .OnComplete([&] { log.push_back("complete"); });
        std::vector<float> xs;
        for (size_t i = 0; i < c.X.size(); ++i) {
            e.Frame(0.5f);
            xs.push_back(t.GetLocalPosition().x);
        }
        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i], c.X[i], kEps) << "frame " << i;
        EXPECT_EQ(log, c.Events);
    }
}

TEST_F(TweenSequenceTest, KillingANestedTargetActsOnTheWholeSequence) {
    Transform& other = scene.CreateObject("Other").GetTransform();
    // Used twice below: 1 s on `tr`, then 1 s on `other`, with a callback after each part.
    auto build = [&] {
        return tweens.CreateSequence()
            .Append(MoveX(tr, 1, 1))
            .AppendCallback([&] { events.push_back("first done"); })
            .Append(MoveX(other, 2, 1))
            .AppendCallback([&] { events.push_back("second done"); })
            .OnComplete([&] { events.push_back("complete"); });
    };
    Sequence s = build();
    Frames(2);
    EXPECT_TRUE(tweens.IsTweening(other));
    // The count is of whole sequences, so one is reported although it holds two tweens and two
    // callbacks.
    EXPECT_EQ(tweens.Kill(other), 1);  // not started yet, but it belongs to the sequence
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(tweens.IsTweening(tr));
    // Two more seconds would have finished the remaining 1.5 s; x staying at 0.5 shows that a
    // plain kill neither plays on nor jumps to the end.
    Frames(8);
    EXPECT_NEAR(tr.GetLocalPosition().x, 0.5f, kEps);
    EXPECT_TRUE(events.empty());

    // Completing by target plays out everything left, in order.
    tr.SetLocalPosition({0, 0, 0});
    s = build();
    Frames(2);
    // The target's own part is half done at this point, yet the second part and the callbacks
    // behind it are played out too.
    EXPECT_EQ(tweens.Kill(tr, true), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"first done", "second done", "complete"}));
    EXPECT_NEAR(tr.GetLocalPosition().x, 1, kEps);
    EXPECT_NEAR(other.GetLocalPosition().x, 2, kEps);
}

TEST_F(TweenSequenceTest, ADestroyedPartTargetEndsTheSequenceSilently) {
    SceneObject& doomed = scene.CreateObject("Doomed");
    Sequence s = tweens.CreateSequence()
                     .Append(MoveX(tr, 1, 0.5f))
                     .AppendCallback([&] { events.push_back("first done"); })
                     .Append(MoveX(doomed.GetTransform(), 1, 0.5f))
                     .AppendCallback([&] { events.push_back("second done"); })
                     .OnComplete([&] { events.push_back("complete"); });
    // At 0.25 s the first part is half done and the doomed one has not started.
    Frames(1);
    scene.DestroyImmediate(doomed);
    Frames(8);
    // The first part still finishes after the target is gone. The sequence ends once it comes to
    // the dead part, running neither the callback behind it nor OnComplete.
    EXPECT_EQ(events, (std::vector<std::string>{"first done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, KillFromInsideACallbackStopsTheRestOfAHugeFrame) {
    // The handle is stored before the chain is built because a callback below captures it to kill
    // its own sequence.
    Sequence s = tweens.CreateSequence();
    s.AppendCallback([&] { events.push_back("a"); })
        .Append(MoveX(tr, 1, 1))
        .AppendCallback([&] {
            events.push_back("b");
            s.Kill();
        })
        .Append(MoveX(tr, 5, 1))
        .AppendCallback([&] { events.push_back("c"); })
        .OnComplete([&] { events.push_back("complete"); });
    // The frame has time for all the parts, so the list stopping at "b" and x staying at 1 show
    // that the kill takes effect in the middle of the frame.
    engine.Frame(100);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b"}));
    EXPECT_NEAR(tr.GetLocalPosition().x, 1, kEps);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, NestedSequencesReplayWithTheirParentsLoops) {
    Sequence inner =
        tweens.CreateSequence().Append(MoveX(tr, 1, 0.5f)).AppendCallback([&] { events.push_back("inner"); });
    // The inner sequence takes 0.5 s and the way back another 0.5 s, so one pass lasts 1 s and
    // ends with x at 0. Each of the three loops must run the inner callback again.
    tweens.CreateSequence().Append(inner).Append(MoveX(tr, 0, 0.5f)).SetLoops(3).OnComplete([&] {
        events.push_back("done");
    });
    Frames(1);
    EXPECT_NEAR(tr.GetLocalPosition().x, 0.5f, kEps);
    engine.Frame(100);
    EXPECT_EQ(events, (std::vector<std::string>{"inner", "inner", "inner", "done"}));
    EXPECT_NEAR(tr.GetLocalPosition().x, 0, kEps);
}

TEST_F(TweenSequenceTest, DelayedCallsCountGameOrRealTime) {
    engine.SetTimeScale(0);
    tweens.DelayedCall(0.5f, [&] { events.push_back("game"); });
    // The last argument makes the call count real time, which a time scale of 0 does not stop.
    tweens.DelayedCall(
        0.5f, [&] { events.push_back("real"); }, true);
    Frames(4);
    EXPECT_EQ(events, (std::vector<std::string>{"real"}));
    engine.SetTimeScale(1);
    // The frozen second did not count for the game call: it needs its full 0.5 s from here, and
    // this is half of it.
    Frames(1);
    EXPECT_EQ(events.size(), 1u);
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"real", "game"}));
}

TEST_F(TweenSequenceTest, BuildingMistakesAreLoggedAndIgnored) {
    LogCapture log;
    Sequence s = tweens.CreateSequence().Append(MoveX(tr, 1, 1));
    Tween played = MoveY(tr, 1, 1);
    Frames(1);
    s.Append(MoveX(tr, 9, 1));  // the sequence plays already
    Sequence fresh = tweens.CreateSequence();
    fresh.Append(played);                                    // the tween plays already
    fresh.Append(tweens.LocalMoveZ(tr, 1, 1).SetLoops(-1));  // an endless part plays once
    Sequence third = tweens.CreateSequence();
    Tween shared = MoveX(tr, 2, 1);
    fresh.Append(shared);
    third.Append(shared);  // it belongs to `fresh`
    // One error each for appending to a playing sequence, appending a playing tween, appending an
    // endless tween and appending a tween that another sequence holds.
    EXPECT_EQ(log.Errors().size(), 4u);
    EXPECT_FLOAT_EQ(s.GetDuration(), 1);
    // The endless part counts as a single 1 s pass and `shared` adds 1 s; the rejected `played`
    // adds nothing.
    EXPECT_FLOAT_EQ(fresh.GetDuration(), 2);
    EXPECT_FLOAT_EQ(third.GetDuration(), 0);
}

}  // namespace
