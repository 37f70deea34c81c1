#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/app/BotProfile.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class GameObject;
class Scene;

// One look at the screen, as a player takes it in: which screen is up and where its buttons are,
// the controls and HUD gauges, and the things on the track that the camera shows (their places,
// and how they moved since the last look). Built from the scene's UI rectangles, the main camera's
// projection and the objects' poses; it never asks the game itself anything.
struct BotView {
    enum class Screen { Unknown, Title, Cards, Playing, Paused, ExtraLife, GameOver, Video };

    struct Card {
        Rect rect;
        std::string icon;
    };
    // A thing on the track in view.
    struct Seen {
        const BotProfile::Thing* thing = nullptr;
        const GameObject* id = nullptr;  // to follow it from one look to the next
        Vector3 position;                // world
        Vector3 velocity;                // world units per second of game time, from the last looks
        Vector2 screen;                  // pixels, origin bottom left
    };

    Screen screen = Screen::Unknown;
    double realTime = 0.0, gameTime = 0.0;
    float timeScale = 1.0f;
    Vector2 screenSize;

    Rect button;  // the button that leads on from this screen (start, again, resume, the offer's)
    Rect giveUp;  // the extra-life offer's other button
    std::vector<Card> cards;
    bool cardsBeforeGame = false;  // the skill screen's back button is up: no game runs yet

    // The tutorial's dimmed overlay: the frame of the hole and what it asks for.
    bool tutorial = false;
    Rect hole;
    std::string tutorialAction;

    Rect pad, stick, repair;
    bool repairUsable = false;
    float reload = 0.0f;  // the cannon cursor's gauge: 1 when a shell is ready
    float heat = 0.0f;    // the machine-gun cursor's gauge
    float health = 1.0f;  // share of the health bar
    int lives = 0;
    std::string score;

    bool playerSeen = false;
    Vector3 player, playerVelocity;
    float playerHeading = 0.0f;  // degrees, positive to the right, from the track's direction
    std::vector<Seen> seen;

    // The pixels the aimed point sits above the finger on this screen.
    float aimAbove = 240.0f;
};

// Takes looks one after the other and remembers where each thing was, for its velocity.
class BotEyes {
public:
    explicit BotEyes(const BotProfile& profile) : profile_(profile) {}
    BotView Look(Scene& scene);

private:
    struct Track {
        Vector3 position;
        double time = 0.0;
        Vector3 velocity;
    };
    Vector3 Follow(const GameObject* id, Vector3 position, double time);

    const BotProfile& profile_;
    std::unordered_map<const GameObject*, Track> tracks_;
    double lastTime_ = -1.0;
};

}  // namespace engine
