#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/app/BotProfile.h"
#include "engine/app/BotView.h"
#include "engine/assets/JsonFormat.h"
#include "engine/core/Random.h"

namespace engine {

class InputSink;
class Scene;

// The autoplay player: before each frame it looks at the screen (BotEyes) and answers with the
// pointer events a person's finger would make there, through the same input path a script or the
// window uses. One finger: it holds the steering pad most of the time, lets go of it to tap the
// machine guns or the repair button or to drag an aim from the stick, and taps its way through
// the menus, the skill cards and the tutorial. Its own random generator, seeded from the run's
// seed, keeps a headless game the same for the same seed.
class AutoPlayer {
public:
    // Something worth noting for the play log: {"event": ..., ...}.
    using Note = std::function<void(Json)>;

    AutoPlayer(BotProfile profile, const std::string& level, uint64_t seed, Note note = {});

    // Looks at the scene as the last frame left it and sends the next frame's pointer events.
    void Tick(Scene& scene, InputSink& input);

    const std::string& levelName() const { return levelName_; }

private:
    enum class Gesture { None, Steer, Aim, Tap };
    struct Finger {
        Gesture gesture = Gesture::None;
        bool down = false;
        Vector2 pressedAt, at;
        double releaseAt = 0.0;  // real time (aim, tap)
        int framesDown = 0;
        const GameObject* target = nullptr;
        Vector2 scatter;      // the aim's error, fixed for one aim
        bool upNext = false;  // lift the finger in the next frame
    };

    void Menus(const BotView& v, InputSink& input);
    void Play(const BotView& v, InputSink& input);
    void Tutorial(const BotView& v, InputSink& input);
    void ContinueGesture(const BotView& v, InputSink& input);

    void Press(InputSink& input, Gesture g, Vector2 at);
    void MoveTo(InputSink& input, Vector2 at);
    void Lift(InputSink& input);
    void Tap(InputSink& input, Vector2 at);

    // The sideways place to drive to, weighing what lies ahead.
    float ChooseLane(const BotView& v) const;
    // What the next shell should go to, or null.
    const BotView::Seen* ChooseTarget(const BotView& v) const;
    bool UnderFire(const BotView& v) const;
    bool EnemyAhead(const BotView& v) const;
    // The finger's x on the pad that turns the player towards lane x.
    float PadX(const BotView& v, float laneX) const;
    Vector2 StickPoint(const BotView& v, Vector2 finger) const;
    void NoteScreen(const BotView& v);

    BotProfile profile_;
    BotProfile::Level level_;
    std::string levelName_;
    Random random_;
    Note note_;
    BotEyes eyes_;
    Finger finger_;

    BotView::Screen lastScreen_ = BotView::Screen::Unknown;
    double menuAt_ = 0.0;       // real time at which the shown menu button is pressed
    double nextThought_ = 0.0;  // real time of the next decision while playing
    float laneX_ = 0.0f;
    bool repairing_ = false;
    double repairTapAt_ = 0.0;     // real time of the next repair tap
    double gunsTappedAt_ = -10.0;  // game time
    bool gunsOn_ = false;
    float lastHeat_ = 0.0f;
    double heatRoseAt_ = -10.0;  // game time the heat gauge last went up
    int lastLives_ = -1;
    bool offerNoted_ = false;
};

}  // namespace engine
