/*
 * Runs coroutine tasks on a scene driven frame by frame and checks when each kind of wait resumes
 * and what ends a task early. A task body appends to its worker's log as it goes, so the log shows
 * both how far it got and in which order tasks ran. StartTask runs the body to its first wait, and
 * later parts run only inside RunFrame. Entries reading "never" stand behind waits that must not
 * resume.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class Worker : public Behaviour {
    ENGINE_COMPONENT(Worker)
public:
    std::vector<std::string> log;
    std::vector<double> wakeTimes;
    // Filled in by the test from StartTask's result. StopSelf may read it because it waits a frame
    // first, and by then the assignment is done.
    TaskId self = 0;

    Task WaitThenMark(float seconds) {
        log.push_back("begin");
        co_await WaitSeconds{seconds};
        wakeTimes.push_back(gameObject()->scene()->time().time());
        log.push_back("woke");
    }
    Task RealWait(float seconds) {
        co_await WaitRealSeconds{seconds};
        log.push_back("real");
    }
    Task Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            log.push_back("frame" + std::to_string(gameObject()->scene()->time().frameCount()));
        }
    }
    Task Fixed() {
        co_await NextFixedStep{};
        log.push_back(gameObject()->scene()->time().inFixedStep() ? "fixed-in-step" : "fixed");
    }
    Task SwitchOwnerOff() {
        co_await NextFrame{};
        log.push_back("off");
        gameObject()->SetActive(false);
        log.push_back("still running to the next wait");
        co_await NextFrame{};
        log.push_back("never");
    }
    Task StopSelf() {
        co_await NextFrame{};
        // Stopping does not cut the body off in the middle: it runs on to its next wait and ends
        // there.
        StopTask(self);
        log.push_back("after stop");
        co_await NextFrame{};
        log.push_back("never");
    }
    Task StartsAnother() {
        co_await NextFrame{};
        StartTask(Frames(1));
        log.push_back("started another");
    }
    // Starts a task for its owner when its frame goes (a local's destructor), e.g. when stopped.
    struct StartsOnEnd {
        Worker* w;
        // Runs while the coroutine frame is being destroyed, so StartTask is entered in the middle
        // of a stop.
        ~StartsOnEnd() { w->StartTask(w->Frames(1)); }
    };
    Task StartsAnotherWhenItEnds() {
        StartsOnEnd guard{this};
        co_await NextFrame{};
        co_await NextFrame{};
        log.push_back("never");
    }
    Task DestroysOwner() {
        co_await NextFrame{};
        gameObject()->scene()->Destroy(gameObject());
        co_await NextFrame{};
        log.push_back("never");
    }
};

class TaskTest : public ::testing::Test {
protected:
    Scene scene;
    // Holds on to the scene, so it must be declared after it.
    FrameLoop loop{scene};
    Worker* w = scene.CreateGameObject("w")->AddComponent<Worker>();
    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) loop.RunFrame(dt);
    }
};

}  // namespace

TEST_F(TaskTest, StartRunsTheBodyAtOnceUpToItsFirstWait) {
    w->StartTask(w->WaitThenMark(1.0f));
    EXPECT_EQ(w->log, std::vector<std::string>{"begin"});
}

TEST_F(TaskTest, SecondsWaitScaledTimeAtScales1AndPoint2AndNeverAt0) {
    struct Case {
        float scale;
        int framesBefore;  // frames at 60 Hz that must pass without waking
    };
    // Half a second is 30 frames at 60 Hz, so 29 pass without waking. At scale 0.2 it takes 0.5 /
    // 0.2 = 2.5 real seconds, which is 150 frames, so 149 pass.
    for (Case c : {Case{1.0f, 29}, Case{0.2f, 149}}) {
        Scene s;
        FrameLoop l(s);
        auto* wk = s.CreateGameObject("w")->AddComponent<Worker>();
        s.time().SetTimeScale(c.scale);
        wk->StartTask(wk->WaitThenMark(0.5f));
        for (int i = 0; i < c.framesBefore; ++i) l.RunFrame(1.0 / 60);
        EXPECT_EQ(wk->log.size(), 1u) << c.scale;
        l.RunFrame(1.0 / 60);
        EXPECT_EQ(wk->log.size(), 2u) << c.scale;
    }
    scene.time().SetTimeScale(0.0f);
    // Even a wait of zero seconds does not resume while the time scale is 0.
    w->StartTask(w->WaitThenMark(0.0f));
    w->StartTask(w->WaitThenMark(0.1f));
    Frames(300);
    EXPECT_EQ(w->log, (std::vector<std::string>{"begin", "begin"}));
}

TEST_F(TaskTest, RealSecondsIgnoreTheTimeScale) {
    scene.time().SetTimeScale(0.0f);
    w->StartTask(w->RealWait(0.5f));
    Frames(29);
    EXPECT_TRUE(w->log.empty());
    // The 30th frame completes the half second of real time, although scaled time has not moved.
    Frames(1);
    EXPECT_EQ(w->log, std::vector<std::string>{"real"});
}

TEST_F(TaskTest, NextFrameResumesInTheFollowingFramesAndFixedStepAfterAStep) {
    w->StartTask(w->Frames(2));
    w->StartTask(w->Fixed());
    scene.time().SetTimeScale(0.0f);
    Frames(1);  // no fixed steps while paused
    EXPECT_EQ(w->log, std::vector<std::string>{"frame1"});
    scene.time().SetTimeScale(1.0f);
    Frames(1, 0.02);
    // Within one frame, the fixed-step waiter resumes before the next-frame waiter, although it
    // was started later.
    EXPECT_EQ(w->log, (std::vector<std::string>{"frame1", "fixed-in-step", "frame2"}));
}

TEST_F(TaskTest, SwitchingTheOwnerOffFromInsideItsTaskEndsItSafely) {
    w->StartTask(w->SwitchOwnerOff());
    w->StartTask(w->Frames(5));
    Frames(3);
    // Both tasks end: the running one at its next wait, the parked one at once.
    EXPECT_EQ(scene.tasks().count(), 0u);
    EXPECT_EQ(w->log.back(), "still running to the next wait");
    // Switching the object on again must not revive the ended tasks, so frames are run afterwards
    // to give them the chance.
    w->gameObject()->SetActive(true);
    Frames(3);
    EXPECT_EQ(std::count(w->log.begin(), w->log.end(), std::string("never")), 0);
}

TEST_F(TaskTest, StoppingItselfAndStartingOthersFromInsideATask) {
    w->self = w->StartTask(w->StopSelf());
    Frames(1);
    EXPECT_EQ(w->log, std::vector<std::string>{"after stop"});
    EXPECT_FALSE(w->IsTaskRunning(w->self));
    w->StartTask(w->StartsAnother());
    Frames(1);
    EXPECT_EQ(w->log.back(), "started another");
    // A task started during a frame waits for the one after it: StopSelf used frame 1,
    // StartsAnother frame 2, so the new task logs in frame 3.
    Frames(1);
    EXPECT_EQ(w->log.back(), "frame3");
    EXPECT_EQ(scene.tasks().count(), 0u);
}

TEST_F(TaskTest, DestroyingTheOwnerEndsItsTasks) {
    w->StartTask(w->DestroysOwner());
    // More frames than the task has waits, so a resume after Destroy would show up here.
    Frames(3);
    EXPECT_EQ(scene.tasks().count(), 0u);
    EXPECT_EQ(scene.Find("w"), nullptr);
}

TEST_F(TaskTest, DisablingTheComponentKeepsItsTasks) {
    w->StartTask(w->Frames(3));
    // Only the component is disabled. Its game object stays active, and that is what tasks depend
    // on.
    w->SetEnabled(false);
    Frames(3);
    EXPECT_EQ(w->log.size(), 3u);
}

TEST_F(TaskTest, NoTaskStartsOnAnInactiveObject) {
    w->gameObject()->SetActive(false);
    // The id 0 means that no task was started.
    EXPECT_EQ(w->StartTask(w->Frames(1)), 0u);
    EXPECT_EQ(scene.tasks().count(), 0u);
}

// Stopping all of a behaviour's tasks ends those it has at that moment, oldest first, and no one
// else's; a task started while they end (by a local's destructor) is a new one and keeps running.
TEST_F(TaskTest, StopAllEndsTheOwnersTasksOfThatMomentOnly) {
    Worker* other = scene.CreateGameObject("other")->AddComponent<Worker>();
    w->StartTask(w->Frames(5));
    w->StartTask(w->StartsAnotherWhenItEnds());
    w->StartTask(w->Frames(5));
    other->StartTask(other->Frames(5));
    ASSERT_EQ(scene.tasks().count(), 4u);
    scene.tasks().StopAll(w);
    // Of the four tasks, the three of w end, and the guard's destructor adds one: 4 - 3 + 1 = 2.
    EXPECT_EQ(scene.tasks().count(), 2u);  // the other's, and the one started while stopping
    Frames(1);
    EXPECT_EQ(w->log.size(), 1u);
    EXPECT_EQ(other->log.size(), 1u);
    // The replacement task had a single frame to log and has finished, while the other worker's
    // task goes on.
    Frames(1);
    EXPECT_EQ(w->log.size(), 1u) << "the new task ran its one frame";
    EXPECT_EQ(other->log.size(), 2u);
}
