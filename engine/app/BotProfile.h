#pragma once
#include <string>
#include <vector>

#include "engine/assets/JsonFormat.h"
#include "engine/core/Vector2.h"

namespace engine {

// What the autoplay bot knows about one game's screen, read from data (assets/autoplay.json) so
// that the engine holds no words of a particular game: the buttons that lead on, the touch
// controls, the HUD it reads, the tutorial's steps, the things it meets on the track, the skill
// pictures in the order it likes them, and the two levels of skill.
struct BotProfile {
    // One kind of thing the bot recognises in the world by its object's name (a prefix).
    struct Thing {
        std::string name;
        std::string kind;        // for the bot's log: "rocket", "barrier" ...
        bool target = false;     // an enemy: the main gun aims at the nearest one
        float radius = 1.0f;     // how wide it is, world units
        float aimHeight = 1.0f;  // the point aimed at, above its position
        bool fires = false;      // shoots at the player (a repair waits while one is near)
        bool blocks = false;     // stands on the lane: drive round it
        bool flies = false;      // a shot: dodge it
        bool seek = false;       // drive into it
    };
    struct TutorialStep {
        std::string frame;   // the highlighted child of the overlay
        std::string action;  // "cards", "steer", "tap" or "aim"
    };
    struct Skill {
        std::string icon;
        std::string name;
    };
    // How a player of one level plays.
    struct Level {
        float reaction = 0.2f;                  // seconds from seeing to acting
        Vector2 menuDelay{0.5f, 1.0f};          // seconds before pressing a menu button
        float aimError = 0.0f;                  // screen pixels of scatter around the aimed point
        float aimHold = 0.05f;                  // real seconds the aim is held before the release
        bool dodge = true;                      // steers round what stands on the lane
        bool dodgeShots = true;                 // and out of the way of shots it sees coming
        float lookAhead = 2.5f;                 // seconds ahead it thinks about
        float repairBelow = 0.5f;               // health share under which it repairs
        bool machineGuns = true;                // taps the machine guns on and off
        bool watchForLife = true;               // watches the video for one more life
        std::string skillChoice = "preferred";  // "preferred" or "random"
    };

    std::string start, again, resume, watchForLife, giveUp, cardHolder, backFromCards;
    std::string panel, pad, stick, repair, reloadGauge, heatGauge;
    float aimAboveFinger = 240.0f;  // reference pixels the aimed point sits above the finger
    float referenceHeight = 2340.0f;
    Vector2 tapAt{0.5f, 0.6f};  // where on the stick a tap goes, as a share of its rectangle
    std::string healthBar, score, lives;
    float healthBarFull = 1.0f;
    std::string tutorialOverlay;
    std::vector<TutorialStep> tutorialSteps;
    std::string player;  // the object the player drives
    std::vector<std::string> containers;
    float laneHalfWidth = 5.0f;
    float playerHalfWidth = 1.3f;
    std::vector<Thing> things;
    std::vector<Skill> skills;  // most wanted first
    Level good, novice;

    // Reads a profile; AppError naming the file and the key on a missing or mistyped entry.
    static BotProfile Load(const std::string& path);
    static BotProfile FromJson(const Json& doc, const std::string& displayName);

    const Level& level(const std::string& name) const { return name == "novice" ? novice : good; }
    // The kind of thing an object of this name is, or null.
    const Thing* Recognise(const std::string& objectName) const;
    // The place of an icon in the preference order (skills.size() if not listed).
    size_t Preference(const std::string& icon) const;
    // The skill name of an icon, or the icon itself.
    std::string SkillName(const std::string& icon) const;
};

}  // namespace engine
