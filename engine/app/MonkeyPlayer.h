#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/InputDriver.h"
#include "engine/core/Random.h"
#include "engine/core/Vector2.h"

namespace engine {

class GameObject;
class Selectable;

// A seeded random player for hours of abuse: presses, drags and releases anywhere on the screen,
// stray moves and releases with no press, the back key, and taps on the buttons a player could
// reach (shown, interactable and on top at their centre). A watchdog fails the run when the screen
// offers no way out: no button reachable while no game plays on (none runs, or it stands paused),
// for kNoWayOutSeconds of run time in a row. Run time is the unscaled clock, which runs on while
// the game is paused.
// The same seed and event count give the same events on every build.
class MonkeyPlayer : public InputDriver {
public:
    using GameRunning = std::function<bool()>;
    static constexpr double kNoWayOutSeconds = 30.0;
    // How often the watchdog looks at the screen (run seconds).
    static constexpr double kWatchEverySeconds = 0.5;

    MonkeyPlayer(uint64_t seed, int64_t events, GameRunning gameRunning);

    void BeforeFrame(Scene& scene, InputSink& input) override;
    void AfterFrame(Scene& scene) override;
    // Every event sent and the pointer lifted.
    bool finished() const override { return sent_ >= events_ && !held_; }
    bool failed() const override { return !fault_.empty(); }
    // What the watchdog saw when it failed the run (empty while all is well).
    const std::string& fault() const { return fault_; }

    // The game was started afresh after it quit: the new scene has no pointer held.
    void Relaunched();
    // What the phone's back key does in this launch (unset: the key goes to the input sink).
    void SetBackKey(std::function<void()> backKey) { backKey_ = std::move(backKey); }

    int64_t eventsSent() const { return sent_; }
    int64_t gamesStarted() const { return games_; }
    int64_t launches() const { return launches_; }

    // The buttons (and toggles) a player could tap now, in scene order.
    static std::vector<Selectable*> ReachableButtons(Scene& scene);

private:
    void Act(Scene& scene, InputSink& input);
    void Down(InputSink& input, Vector2 p);
    void Move(InputSink& input, Vector2 p);
    void Up(InputSink& input, Vector2 p);
    Vector2 AnyPoint();
    Vector2 Near(Vector2 p);
    int Frames(int most);

    Random random_;
    int64_t events_;
    GameRunning gameRunning_;
    std::function<void()> backKey_;
    int64_t sent_ = 0;
    int64_t games_ = 0;
    int64_t launches_ = 1;
    bool held_ = false;
    bool wasGaming_ = false;
    Vector2 at_;
    float stride_ = 0.0f;  // pixels per move of the current drag
    int movesLeft_ = 0;
    int wait_ = 0;  // frames before the next event
    double nextWatch_ = 0.0;
    double wayOutSeen_ = 0.0;  // run time the screen last offered a way out
    std::string fault_;
};

}  // namespace engine
