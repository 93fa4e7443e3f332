// Game code that throws is logged once, with the object it came from, and the frame goes on: every
// other behaviour, listener, routine and tween still runs, and the frame's end still comes.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/BindableEvent.h"
#include "engine/core/Instantiate.h"
#include "engine/core/TypeOf.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/routine/Routine.h"
#include "engine/time/World.h"
#include "engine/tween/Tweens.h"
#include "support/CallLog.h"

namespace {

using test_support::CallLog;
using test_support::RecordingBehaviour;

// Records its hooks like RecordingBehaviour and throws from the one named in `throwIn`.
class ThrowingBehaviour final : public engine::Behaviour {
public:
    CallLog* log = nullptr;
    std::string throwIn;

    void OnCreate() override { Hook("create"); }
    void OnEnable() override { Hook("enable"); }
    void OnDisable() override { Hook("disable"); }
    void OnStart() override { Hook("start"); }
    void OnPhysicsStep() override { Hook("physics"); }
    void OnUpdate() override { Hook("update"); }
    void OnLateUpdate() override { Hook("late"); }
    void OnDestroy() override { Hook("destroy"); }

    void Explode() { throw std::runtime_error("bound listener broke"); }

private:
    // Logs before it throws, so a hook that fails still shows in the log as called. The message
    // carries the hook's name, which lets a case look for the exact exception it provoked.
    void Hook(const std::string& what) {
        if (log) log->Add("thrower", what);
        if (what == throwIn) throw std::runtime_error("thrower failed in " + what);
    }
};

}  // namespace

ENGINE_REGISTER_TYPE(ThrowingBehaviour);

namespace {

// Its log line proves that the frame got as far as its end-of-frame stage. The log is held by
// reference across the suspension, so it must outlive the routine.
engine::Routine MarkEndOfFrame(CallLog& log) {
    co_await engine::EndOfFrame{};
    log.Add("routine", "end-of-frame");
}

class ExceptionPolicy : public test_support::RecordingWorld {
protected:

    // Made inactive and woken up after its fields are set, so that even its creation hooks throw
    // where the case says.
    ThrowingBehaviour& Thrower(const std::string& throwIn) {
        engine::SceneObject& object = world.scene().CreateObject("thrower");
        object.SetActive(false);
        auto& behaviour = object.AddComponent<ThrowingBehaviour>();
        behaviour.log = &log;
        behaviour.throwIn = throwIn;
        // Creation and enabling run inside this call. An exception from either has to be caught
        // there, or the helper would never return its behaviour.
        object.SetActive(true);
        return behaviour;
    }

    // Looks for the whole "label:hook" line at any position, because these cases ask whether a
    // call happened and not in what order.
    bool Logged(const std::string& line) const {
        return std::find(log.lines.begin(), log.lines.end(), line) != log.lines.end();
    }
};

// The exception entries of a capture that name the object with `instanceId` as their context.
std::size_t ExceptionsAbout(const engine::CaptureLogSink& capture, int instanceId) {
    // Both the kind and the context id must match, so an exception logged for another object, or
    // without one, does not count. The cast is needed because count_if returns a signed number and
    // the cases compare with unsigned ones.
    return static_cast<std::size_t>(std::count_if(capture.Entries().begin(), capture.Entries().end(), [&](const auto& entry) {
        return entry.kind == engine::LogKind::Exception && entry.contextId == instanceId;
    }));
}
// For objects that still exist. A case that outlives its object keeps the id and calls the
// overload above.
std::size_t ExceptionsAbout(const engine::CaptureLogSink& capture, const engine::Object& object) {
    return ExceptionsAbout(capture, object.GetInstanceID());
}

// The parameter is a hook's name. It selects where the behaviour throws and also forms the log
// line and the message that are searched for.
class ThrowingFrameHook : public ExceptionPolicy, public ::testing::WithParamInterface<const char*> {};

TEST_P(ThrowingFrameHook, LeavesEveryOtherBehaviourRunningAndTheFrameComplete) {
    const std::string hook = GetParam();
    Make("before");
    ThrowingBehaviour& thrower = Thrower("");
    auto& after = Make("after");
    auto& doomed = Make("doomed");
    world.Step();  // everyone starts
    log.Clear();

    engine::ScopedLogCapture capture;
    // Started on a behaviour other than the thrower, so its end-of-frame line depends only on the
    // frame running through.
    after.StartRoutine(MarkEndOfFrame(log));
    engine::Destroy(doomed.sceneObject());
    // Set only after the first step, so the throw falls in the frame that the capture covers.
    thrower.throwIn = hook;
    // A step of 0.02 s is long enough for a physics step, so the "physics" case has its hook
    // called in this frame too.
    world.Step(0.02);

    for (const char* label : {"before", "after"}) {
        for (const char* what : {"physics", "update", "late"}) {
            EXPECT_TRUE(Logged(std::string(label) + ":" + what)) << label << " missed " << what;
        }
    }
    EXPECT_TRUE(Logged("routine:end-of-frame"));
    EXPECT_TRUE(Logged("doomed:destroy"));  // removal at the frame's end still happened
    if (hook != "start") {
        EXPECT_EQ(ExceptionsAbout(capture, thrower), 1u);
        EXPECT_TRUE(capture.Contains(engine::LogKind::Exception, "thrower failed in " + hook));
        // It keeps its place: the next frame calls it again.
        log.Clear();
        world.Step(0.02);
        EXPECT_TRUE(Logged("thrower:" + hook));
        // The call log was cleared but the capture was not, so the count runs over both frames:
        // one exception from each makes two.
        EXPECT_EQ(ExceptionsAbout(capture, thrower), 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(Hooks, ThrowingFrameHook, ::testing::Values("physics", "update", "late"));

TEST_F(ExceptionPolicy, AThrowingStartIsLoggedAndTheOthersStillStartAndRun) {
    engine::ScopedLogCapture capture;
    Make("before");
    // Made between the other two, so the case covers a behaviour that starts ahead of the failing
    // one and one that starts behind it.
    ThrowingBehaviour& thrower = Thrower("start");
    Make("after");
    world.Step(0.02);
    for (const char* line : {"before:start", "after:start", "before:update", "after:update", "after:late"}) {
        EXPECT_TRUE(Logged(line)) << line;
    }
    EXPECT_EQ(ExceptionsAbout(capture, thrower), 1u);
    EXPECT_TRUE(thrower.HasStarted());  // started once, even though it threw; it runs on from here
    EXPECT_TRUE(Logged("thrower:update"));
}

// Puts one object per hook through creation, deactivation, reactivation and removal, with a
// recording neighbour on the same object to show that the rest of its components are still served.
TEST_F(ExceptionPolicy, ThrowingLifecycleHooksLeaveTheObjectModelWhole) {
    struct Case {
        const char* hook;
        std::size_t throws;  // enable and disable each come twice below
    };
    engine::ScopedLogCapture capture;
    // The counts follow the calls below. Enable throws when the object is woken and again on
    // reactivation; disable throws on deactivation and again on removal. Create and destroy come
    // once in an object's life.
    for (const auto& [hook, throws] : {Case{"create", 1}, Case{"enable", 2}, Case{"disable", 2}, Case{"destroy", 1}}) {
        ThrowingBehaviour& thrower = Thrower(hook);
        // Read now because the step below removes the object, after which the reference must not
        // be used; the log entries can still be matched by number.
        const int throwerId = thrower.GetInstanceID();
        auto& neighbour = thrower.sceneObject().AddComponent<RecordingBehaviour>();
        neighbour.log = &log;
        // The hook's name in the label keeps the rounds apart: the log is not cleared between
        // them, so a shared label would let an earlier round's destroy line satisfy a later check.
        neighbour.label = std::string("neighbour-") + hook;
        thrower.sceneObject().SetActive(false);
        thrower.sceneObject().SetActive(true);
        engine::Destroy(thrower.sceneObject());
        world.Step();
        EXPECT_EQ(ExceptionsAbout(capture, throwerId), throws) << hook;
        EXPECT_TRUE(Logged(std::string("neighbour-") + hook + ":destroy")) << hook;
    }
    // Activation and removal still work for objects made afterwards.
    auto& later = Make("later");
    later.sceneObject().SetActive(false);
    later.sceneObject().SetActive(true);
    engine::Destroy(later.sceneObject());
    world.Step();
    EXPECT_TRUE(Logged("later:destroy"));
}

TEST_F(ExceptionPolicy, AThrowingListenerLeavesTheOtherListenersRunning) {
    engine::ScopedLogCapture capture;
    auto& owner = Make("owner");
    std::vector<std::string> heard;
    engine::Event<int> event;
    event.Add([&heard](int value) { heard.push_back("first" + std::to_string(value)); });
    // Placed between two working listeners, and given an owner so that the logged exception has an
    // object to name.
    event.Add(owner, [](int) { throw std::runtime_error("listener broke"); });
    event.Add([&heard](int value) { heard.push_back("last" + std::to_string(value)); });

    event.Raise(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"first1", "last1"}));
    EXPECT_EQ(ExceptionsAbout(capture, owner), 1u);

    // The event is whole afterwards: listeners added while it raised are kept, the list compacts.
    event.Add([&heard](int value) { heard.push_back("added" + std::to_string(value)); });
    event.Raise(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first1", "last1", "first2", "last2", "added2"}));
    // First, the throwing one, last and added: a listener that throws stays subscribed, which is
    // also why the owner's count rises to 2 on the second raise.
    EXPECT_EQ(event.ListenerCount(), 4u);
    EXPECT_EQ(ExceptionsAbout(capture, owner), 2u);
}

TEST_F(ExceptionPolicy, AThrowingBoundListenerLeavesTheOthersRunning) {
    engine::RegisterMethod<ThrowingBehaviour>("Explode", &ThrowingBehaviour::Explode);
    engine::ScopedLogCapture capture;
    ThrowingBehaviour& thrower = Thrower("");
    int codeCalls = 0;
    engine::BindableEvent<> event;
    event.Add([&codeCalls] { ++codeCalls; });
    event.BoundListeners().push_back({thrower, "Explode", {}});
    // The same entry twice, so the exception count shows whether the list went on: had the first
    // throw ended it, only one would be logged.
    event.BoundListeners().push_back({thrower, "Explode", {}});
    event.Invoke();
    EXPECT_EQ(codeCalls, 1);
    EXPECT_EQ(ExceptionsAbout(capture, thrower), 2u);  // once per listener: the second still ran
    EXPECT_TRUE(capture.Contains(engine::LogKind::Exception, "bound listener broke"));
}

// Waits a frame first, so the exception comes out of a resumption inside the world's step and not
// out of the call that starts the routine.
engine::Routine ThrowAfterAFrame() {
    co_await engine::NextFrame{};
    throw std::runtime_error("routine broke");
}

// Has no end of its own, so it still counts as running after any number of frames. The counter is
// held by reference and must outlive it.
engine::Routine CountFrames(int& frames) {
    for (;;) {
        co_await engine::NextFrame{};
        ++frames;
    }
}

TEST_F(ExceptionPolicy, AThrowingRoutineEndsAloneAndIsLoggedWithItsBehaviour) {
    auto& host = Make("host");
    auto& other = Make("other");
    world.Step();
    engine::ScopedLogCapture capture;
    int frames = 0;
    const engine::RoutineHandle broken = host.StartRoutine(ThrowAfterAFrame());
    // Runs on the same behaviour as the broken routine, so it would stop too if a failure ended
    // all of the host's routines.
    const engine::RoutineHandle counting = host.StartRoutine(CountFrames(frames));
    other.StartRoutine(MarkEndOfFrame(log));
    log.Clear();
    world.StepFrames(3);
    EXPECT_FALSE(world.Routines().IsRunning(broken));
    EXPECT_TRUE(world.Routines().IsRunning(counting));
    // One count for each of the three frames, including the one in which its neighbour threw.
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(ExceptionsAbout(capture, host), 1u);
    EXPECT_TRUE(Logged("routine:end-of-frame"));
    EXPECT_TRUE(Logged("host:late") && Logged("other:late"));
}

TEST_F(ExceptionPolicy, AThrowingTweenIsLoggedWithItsTargetAndTheOtherTweensRun) {
    auto& recorder = Make("watcher");
    engine::SceneObject& brokenTarget = world.scene().CreateObject("broken");
    engine::SceneObject& mover = world.scene().CreateObject("mover");
    world.Step();
    engine::ScopedLogCapture capture;
    float value = 0.0f;
    // Lasts 0.5 s, while the ten frames below cover about 0.17 s. Finding it inactive afterwards
    // therefore means that the throw ended it, not that its time ran out.
    const engine::Tween broken = engine::Tweens::To(
        brokenTarget, [&value] { return value; }, [](float) { throw std::runtime_error("setter broke"); }, 1.0f, 0.5f);
    int completions = 0;
    engine::Tweens::MoveTo(mover.transform(), {1, 0, 0}, 0.1f).OnComplete([&completions] { ++completions; });
    // The second failure comes from a completion callback, on a tween of 0.05 s that is over well
    // within the ten frames.
    engine::Tweens::MoveTo(brokenTarget.transform(), {0, 1, 0}, 0.05f).OnComplete([] {
        throw std::runtime_error("callback broke");
    });
    log.Clear();
    world.StepFrames(10);
    EXPECT_FALSE(broken.IsActive());
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(mover.transform().position().x, 1.0f);
    // One from the setter and one from the callback. A broken tween that was tried again each
    // frame would log more.
    EXPECT_EQ(capture.Count(engine::LogKind::Exception), 2u);
    EXPECT_TRUE(capture.Contains(engine::LogKind::Exception, "setter broke"));
    EXPECT_TRUE(capture.Contains(engine::LogKind::Exception, "callback broke"));
    EXPECT_TRUE(Logged(recorder.label + ":late"));
}

}  // namespace
