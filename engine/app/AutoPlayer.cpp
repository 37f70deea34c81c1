/*
 * Plays the game with one simulated finger, seeing it as a BotView and acting through pointer
 * events on an InputSink. Each Tick looks at the scene, notes screen changes, updates its belief
 * about the guns, and lets one branch act: an unfinished gesture first, then a tutorial step, then
 * play or menus by screen. These branches share the finger's state, so one that needs another
 * gesture lifts the current one and starts its own in a later tick. Time stamps hold decisions
 * back to the pace of the chosen level.
 */
#include "engine/app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/app/InputSink.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

using Screen = BotView::Screen;

// A release this close to its press is a tap for both controls; steering must stay clear of it.
constexpr float kTapSlop = 10.0f;
// Three times the tap slop, so the first slide from the press point to the target is clearly no
// tap.
constexpr float kSteerPressOffset = 30.0f;
// Half the length along the track of what the player drives, for "will it meet this".
constexpr float kPlayerHalfLength = 2.2f;
// The heading at full deflection, as a player learns it by driving.
constexpr float kFullTurnDegrees = 40.0f;
// Full deflection is reached at an error of 1 / 0.45, about 2.2 units.
constexpr float kSteerGain = 0.45f;    // deflection per unit of sideways error
constexpr float kReachShell = 110.0f;  // farther than this a shell is wasted
constexpr float kGunsReach = 100.0f;

const char* ScreenName(Screen s) {
    switch (s) {
        case Screen::Title:
            return "title";
        case Screen::Cards:
            return "cards";
        case Screen::Playing:
            return "playing";
        case Screen::Paused:
            return "paused";
        case Screen::ExtraLife:
            return "extraLife";
        case Screen::GameOver:
            return "gameOver";
        case Screen::Video:
            return "video";
        case Screen::Unknown:
            break;
    }
    return "unknown";
}

// Clamps the point to the rectangle shrunk by `inset`. The inner max keeps the upper bound from
// falling below the lower one, which std::clamp does not allow: a width of 40 with an inset of 30
// pins x to xMin + 30.
Vector2 Inset(const Rect& r, Vector2 p, float inset) {
    return {std::clamp(p.x, r.xMin() + inset, std::max(r.xMin() + inset, r.xMax() - inset)),
            std::clamp(p.y, r.yMin() + inset, std::max(r.yMin() + inset, r.yMax() - inset))};
}

}  // namespace

// The profile is moved into the member first, so level_ and eyes_ read profile_ and need it
// declared before them. A level name other than "novice" is recorded as "good".
AutoPlayer::AutoPlayer(BotProfile profile, const std::string& level, uint64_t seed, Note note)
    : profile_(std::move(profile)),
      level_(profile_.level(level)),
      levelName_(level == "novice" ? "novice" : "good"),
      random_(seed ^ 0x9e3779b97f4a7c15ull),
      note_(std::move(note)),
      eyes_(profile_) {}

void AutoPlayer::Tick(Scene& scene, InputSink& input) {
    BotView v = eyes_.Look(scene);
    NoteScreen(v);

    // Keep track of whether the machine guns are running from their heat gauge.
    if (v.timeScale > 0.0f) {
        // A rise beyond the rounding margin shows that the guns fire. After a tap at 10.0 with a
        // flat gauge they count as stopped once game time passes 10.5.
        if (v.heat > lastHeat_ + 1e-5f) {
            heatRoseAt_ = v.gameTime;
            gunsOn_ = true;
        } else if (gunsOn_ && v.gameTime - heatRoseAt_ > 0.5 && v.gameTime - gunsTappedAt_ > 0.5) {
            gunsOn_ = false;  // overheated, or held by a repair or a loss
        }
        lastHeat_ = v.heat;
    }

    // A tap or an aim owns the finger until it is lifted, so a tap goes down in one tick and up in
    // the next. `upNext` marks a steering hold whose lift still has to be finished.
    if (finger_.gesture == Gesture::Aim || finger_.gesture == Gesture::Tap || finger_.upNext) {
        ContinueGesture(v, input);
        return;
    }
    // The "cards" step is left to Menus, which picks a card as usual.
    if (v.tutorial && v.tutorialAction != "cards" && v.screen == Screen::Playing) {
        Tutorial(v, input);
        return;
    }
    switch (v.screen) {
        case Screen::Playing:
            Play(v, input);
            return;
        case Screen::Video:
        case Screen::Unknown:
            if (finger_.down) Lift(input);
            return;
        default:
            if (finger_.down) {
                Lift(input);
                return;
            }
            Menus(v, input);
    }
}

// --- the finger ------------------------------------------------------------------------------------

void AutoPlayer::Press(InputSink& input, Gesture g, Vector2 at) {
    // Wipes target, scatter and release time from the last gesture, so an aim must fill them in
    // after this call.
    finger_ = Finger{};
    finger_.gesture = g;
    finger_.down = true;
    finger_.pressedAt = finger_.at = at;
    input.PointerDown(at);
}

void AutoPlayer::MoveTo(InputSink& input, Vector2 at) {
    if (!finger_.down) return;
    // Counted even when the move is too small to send, because ContinueGesture times the release
    // by it.
    ++finger_.framesDown;
    if ((at - finger_.at).magnitude() < 0.5f) return;
    finger_.at = at;
    input.PointerMove(at);
}

void AutoPlayer::Lift(InputSink& input) {
    if (!finger_.down) {
        finger_ = Finger{};
        return;
    }
    // A steering hold let go where it was pressed would be read as a tap: step aside first.
    if (finger_.gesture == Gesture::Steer && !finger_.upNext &&
        (finger_.at - finger_.pressedAt).magnitude() < kTapSlop * 1.5f) {
        // Steps on in the direction the finger already leans: pressed at x 200 and now at 205, it
        // moves to 225. That is 25 from the press and beyond the slop; the next tick sends the
        // release there.
        const float side = finger_.pressedAt.x < finger_.at.x ? 1.0f : -1.0f;
        finger_.upNext = true;
        finger_.at = finger_.pressedAt + Vector2(side * kTapSlop * 2.5f, 0.0f);
        input.PointerMove(finger_.at);
        return;
    }
    input.PointerUp(finger_.at);
    finger_ = Finger{};
}

void AutoPlayer::Tap(InputSink& input, Vector2 at) {
    Press(input, Gesture::Tap, at);
}

void AutoPlayer::ContinueGesture(const BotView& v, InputSink& input) {
    if (finger_.upNext || finger_.gesture == Gesture::Tap) {
        Lift(input);
        return;
    }
    // An aim: follow the target on screen until the hold is over, then let go to fire.
    const BotView::Seen* target = nullptr;
    // The target is found again by id in each tick's fresh view. If it has gone, the finger stays
    // where it is until the release.
    for (const BotView::Seen& s : v.seen)
        if (s.id == finger_.target) target = &s;
    Vector2 finger = finger_.at;
    // The aim point lies `aimAbove` over the finger: a target at y 500 with 120 above puts the
    // finger at 380.
    if (target) finger = target->screen + finger_.scatter - Vector2(0.0f, v.aimAbove);
    // Without this nudge a finger that starts on its target would send no move, as MoveTo drops
    // those under half a unit.
    if (finger_.framesDown == 0 && (finger - finger_.pressedAt).magnitude() < 2.0f) finger.y += 4.0f;
    // Two counted frames are needed even when the hold time has already run out, so a slow frame
    // cannot cut the aim to a bare press and release.
    if (finger_.framesDown >= 2 && v.realTime >= finger_.releaseAt) {
        Lift(input);
        return;
    }
    finger.x = std::clamp(finger.x, 1.0f, v.screenSize.x - 1.0f);
    finger.y = std::clamp(finger.y, 1.0f, v.screenSize.y - 1.0f);
    MoveTo(input, finger);
}

// --- menus -----------------------------------------------------------------------------------------

void AutoPlayer::Menus(const BotView& v, InputSink& input) {
    // NoteScreen sets this time when the screen changes, which gives the pause before the first
    // tap.
    if (v.realTime < menuAt_) return;
    menuAt_ = v.realTime + 1.0 + level_.menuDelay.y;  // if the screen stays, try again later
    switch (v.screen) {
        case Screen::Title:
        case Screen::GameOver:
        case Screen::Paused:
            if (v.button.width > 0.0f) Tap(input, v.button.center());
            return;
        case Screen::ExtraLife: {
            // offerNoted_ is cleared at the game over or title screen, so the video is tried once
            // until then.
            const bool watch = level_.watchForLife && v.button.width > 0.0f && !offerNoted_;
            if (note_) note_(Json{{"event", "extraLifeChoice"}, {"watch", watch}});
            // One try at the video: if none comes the offer is given up at the next look.
            offerNoted_ = true;
            Tap(input, watch ? v.button.center() : v.giveUp.center());
            return;
        }
        case Screen::Cards: {
            size_t pick = 0;
            if (level_.skillChoice == "random") {
                pick = static_cast<size_t>(random_.RangeInclusive(0, static_cast<int>(v.cards.size()) - 1));
            } else {
                // The lowest Preference value wins, and on a tie the earlier card stays.
                for (size_t i = 1; i < v.cards.size(); ++i)
                    if (profile_.Preference(v.cards[i].icon) < profile_.Preference(v.cards[pick].icon))
                        pick = i;
            }
            if (note_)
                note_(Json{{"event", "take"},
                           {"icon", v.cards[pick].icon},
                           {"skill", profile_.SkillName(v.cards[pick].icon)}});
            Tap(input, v.cards[pick].rect.center());
            return;
        }
        default:
            return;
    }
}

// --- the tutorial's steps --------------------------------------------------------------------------

void AutoPlayer::Tutorial(const BotView& v, InputSink& input) {
    if (v.realTime < nextThought_) return;
    const Vector2 hole = v.hole.center();
    if (v.tutorialAction == "steer") {
        // Press, slide across and let go: the pad's step done, and no tap.
        if (!finger_.down) {
            // With the hole at x 300 the finger goes down at 270 and slides to 330, if the pad has
            // room. Three ticks of moving pass before the lift.
            Press(input, Gesture::Steer, Inset(v.pad, hole - Vector2(kSteerPressOffset, 0.0f), 5.0f));
        } else if (finger_.framesDown < 3) {
            MoveTo(input, Inset(v.pad, finger_.pressedAt + Vector2(2.0f * kSteerPressOffset, 0.0f), 5.0f));
        } else {
            Lift(input);
            nextThought_ = v.realTime + level_.reaction;
        }
        return;
    }
    if (finger_.down) {
        Lift(input);
        return;
    }
    // Shares its timer with Play, so a finished step also delays the next decision there.
    nextThought_ = v.realTime + std::max(0.3f, level_.reaction);
    if (v.tutorialAction == "tap") {
        Tap(input, hole);
    } else if (v.tutorialAction == "aim") {
        const BotView::Seen* target = ChooseTarget(v);
        Press(input, Gesture::Aim, hole);
        // Without a target the finger holds near the hole until the release.
        finger_.target = target ? target->id : nullptr;
        finger_.at = hole;
        finger_.releaseAt = v.realTime + level_.aimHold;
    }
}

// --- playing ---------------------------------------------------------------------------------------

void AutoPlayer::Play(const BotView& v, InputSink& input) {
    if (!v.playerSeen) {
        if (finger_.down) Lift(input);
        return;
    }
    // Decisions wait for this gate, while the finger follows the last chosen lane every tick. A
    // reaction of 0.5 gives gaps of 0.35 to 0.65 seconds.
    const bool think = v.realTime >= nextThought_;
    if (think) {
        nextThought_ = v.realTime + level_.reaction * random_.Range(0.7f, 1.3f);
        laneX_ = ChooseLane(v);
    }

    // A repair is a run of taps that any other touch would break off: once begun it goes on while
    // the button can be used, unless a shot is about to land.
    if (repairing_ && (!v.repairUsable || v.health >= 0.99f || (level_.dodge && UnderFire(v)))) {
        repairing_ = false;
        if (note_) note_(Json{{"event", "repairEnd"}, {"health", v.health}});
    }
    // Starts below the level's threshold but runs on to 0.99 health, so a repair does not stop and
    // start around one value.
    if (!repairing_ && think && v.repairUsable && v.health < level_.repairBelow &&
        !(level_.dodge && UnderFire(v))) {
        repairing_ = true;
        if (note_) note_(Json{{"event", "repair"}, {"health", v.health}});
    }
    const bool steering = finger_.gesture == Gesture::Steer && finger_.down;
    if (repairing_) {
        // The steering hold has to be let go before the taps can begin, which may take two ticks.
        if (steering) {
            Lift(input);
        } else if (v.realTime >= repairTapAt_) {
            Tap(input, v.repair.center());
            // A reaction of 0.5 means a tap every 0.2 seconds; the floor is 0.05.
            repairTapAt_ = v.realTime + std::max(0.05f, level_.reaction * 0.4f);
        }
        return;
    }

    if (think && v.reload >= 0.999f) {
        if (const BotView::Seen* target = ChooseTarget(v)) {
            if (steering) {
                Lift(input);
                nextThought_ = v.realTime;  // aim in the next frame
                return;
            }
            // Drawn once per shot, so the error is a steady offset and not a tremble while the
            // finger follows the target.
            Vector2 scatter(random_.Range(-1.0f, 1.0f) * level_.aimError,
                            random_.Range(-1.0f, 1.0f) * level_.aimError);
            Vector2 finger = target->screen + scatter - Vector2(0.0f, v.aimAbove);
            // Only the press is kept inside the stick; later moves are limited by the screen edges
            // alone.
            Press(input, Gesture::Aim, StickPoint(v, finger));
            finger_.target = target->id;
            finger_.scatter = scatter;
            finger_.releaseAt = v.realTime + level_.aimHold;
            if (note_) note_(Json{{"event", "aim"}, {"at", target->thing->kind}});
            return;
        }
    }

    if (think && level_.machineGuns) {
        const bool want = EnemyAhead(v) && v.heat < 0.9f;
        // The wait of 0.6 is longer than the 0.5 Tick needs to notice guns that did not start. A
        // tap without effect is therefore corrected first and then repeated, not taken for a
        // switch off.
        if (want != gunsOn_ && v.gameTime - gunsTappedAt_ > 0.6) {
            if (steering) {
                Lift(input);
                nextThought_ = v.realTime;
                return;
            }
            Tap(input, {v.stick.x + v.stick.width * profile_.tapAt.x,
                        v.stick.y + v.stick.height * profile_.tapAt.y});
            // Assumes the tap worked; the heat gauge confirms or corrects it in Tick.
            gunsOn_ = want;
            gunsTappedAt_ = v.gameTime;
            if (note_) note_(Json{{"event", "guns"}, {"on", want}, {"heat", v.heat}});
            heatRoseAt_ = v.gameTime;
            return;
        }
    }

    // Otherwise the finger rests on the steering pad and turns towards the chosen lane.
    const float padX = PadX(v, laneX_);
    if (!steering) {
        // Presses on the centre side of the target: centre 200 and target 260 give a press at 230,
        // and the next tick slides the remaining 30.
        const float side = padX > v.pad.center().x ? -1.0f : 1.0f;
        Press(input, Gesture::Steer, Inset(v.pad, {padX + side * kSteerPressOffset, v.pad.center().y}, 5.0f));
        return;
    }
    MoveTo(input, {padX, finger_.at.y});
}

float AutoPlayer::PadX(const BotView& v, float laneX) const {
    // Worked out anew from the current position each tick, so the finger drifts back to the centre
    // as the lane is reached. One unit to the right on a pad 200 wide is 0.45 * 100 = 45 from the
    // centre.
    const float turn = std::clamp((laneX - v.player.x) * kSteerGain, -1.0f, 1.0f);
    return v.pad.center().x + turn * v.pad.width * 0.5f;
}

Vector2 AutoPlayer::StickPoint(const BotView& v, Vector2 finger) const {
    return Inset(v.stick, finger, 30.0f);
}

float AutoPlayer::ChooseLane(const BotView& v) const {
    const float edge = profile_.laneHalfWidth;
    const BotView::Seen* station = nullptr;
    for (const BotView::Seen& s : v.seen)
        if (s.thing->seek && s.position.z > v.player.z && (!station || s.position.z < station->position.z))
            station = &s;
    // Whatever the level, an upgrade station in view is driven into.
    if (!level_.dodge) return station ? std::clamp(station->position.x, -edge, edge) : v.player.x;

    // At least 1, so a standing player still gets a sideways speed to compare lanes with.
    const float speed = std::max(v.playerVelocity.z, 1.0f);
    // Sideways share of the speed at full turn, cut by a fifth as a margin: a speed of 20 gives
    // about 10.3.
    const float sideSpeed = speed * std::sin(kFullTurnDegrees * 3.14159265f / 180.0f) * 0.8f;
    const float step = 0.05f;
    float best = v.player.x, bestCost = 1e30f;
    // Tries a lane every half unit; the small tolerance keeps rounding from dropping the last one.
    for (float lane = -edge; lane <= edge + 1e-3f; lane += 0.5f) {
        // Small wishes: stay near the middle (an edge leaves one way out), and do not wander.
        float cost = 0.02f * std::abs(lane - v.player.x) + 0.08f * std::max(0.0f, std::abs(lane) - 2.5f);
        // Costs more than any single threat, which adds 2 at most, so one obstacle does not keep
        // the player from a station but two close ones can.
        if (station && std::abs(lane - station->position.x) > station->thing->radius * 0.6f) cost += 3.0f;
        for (const BotView::Seen& s : v.seen) {
            if (s.thing->seek || !(s.thing->blocks || s.thing->flies || s.thing->target)) continue;
            if (s.thing->flies && !level_.dodgeShots) continue;
            // Plays the next seconds forward, with the player sliding to the lane at sideSpeed and
            // the thing keeping its velocity. Only the first overlap counts, and sooner is dearer:
            // an obstacle costs 2 at once and 1 after a second, a shot half of that.
            for (float t = 0.0f; t <= level_.lookAhead; t += step) {
                const float dx = lane - v.player.x;
                const float x = v.player.x + std::clamp(dx, -sideSpeed * t, sideSpeed * t);
                const float z = v.player.z + speed * t;
                const Vector3 p = s.position + s.velocity * t;
                if (std::abs(p.z - z) < kPlayerHalfLength + s.thing->radius &&
                    std::abs(p.x - x) < profile_.playerHalfWidth + s.thing->radius) {
                    cost += (s.thing->flies ? 1.0f : 2.0f) / (1.0f + t);
                    break;
                }
            }
        }
        if (cost < bestCost) {
            bestCost = cost;
            best = lane;
        }
    }
    return best;
}

// Returns a pointer into `v`, good only as long as that view, which is why the finger remembers
// the target's id instead.
const BotView::Seen* AutoPlayer::ChooseTarget(const BotView& v) const {
    const BotView::Seen* best = nullptr;
    float bestScore = -1e30f;
    for (const BotView::Seen& s : v.seen) {
        if (!s.thing->target) continue;
        const float dz = s.position.z - v.player.z;
        // Targets nearer than 4 or beyond shell range are passed over.
        if (dz < 4.0f || dz > kReachShell) continue;
        // The finger must fit on the screen below the point it aims at.
        if (s.screen.y - v.aimAbove < 1.0f || s.screen.x < 0.0f || s.screen.x > v.screenSize.x) continue;
        const float score = -dz;  // the nearest
        if (score > bestScore) {
            bestScore = score;
            best = &s;
        }
    }
    return best;
}

bool AutoPlayer::UnderFire(const BotView& v) const {
    for (const BotView::Seen& s : v.seen) {
        // Positive is ahead of the player. Shots count until 3 units behind and only when flying
        // back along the track; guns count only in front.
        const float dz = s.position.z - v.player.z;
        // A shot on its way in, or a gun close enough to hit before seven taps are done.
        if (s.thing->flies && dz > -3.0f && dz < 30.0f && s.velocity.z < 0.0f) return true;
        if (s.thing->fires && dz > 0.0f && dz < 30.0f) return true;
    }
    return false;
}

bool AutoPlayer::EnemyAhead(const BotView& v) const {
    for (const BotView::Seen& s : v.seen) {
        if (!s.thing->target) continue;
        const float dz = s.position.z - v.player.z;
        // Looks 12 units to either side, wider than a single lane, as the player may still be
        // turning.
        if (dz > 0.0f && dz < kGunsReach && std::abs(s.position.x - v.player.x) < 12.0f) return true;
    }
    return false;
}

// --- notes for the play log ------------------------------------------------------------------------

void AutoPlayer::NoteScreen(const BotView& v) {
    // Skipped without touching lastScreen_, so a moment of Unknown within one screen does not
    // count as a change.
    if (v.screen == Screen::Unknown) return;
    if (v.screen != lastScreen_) {
        // Drawn even when no notes are kept, so logging does not alter the random sequence.
        menuAt_ = v.realTime + random_.Range(level_.menuDelay.x, level_.menuDelay.y);
        if (note_) {
            Json n{{"event", "screen"}, {"screen", ScreenName(v.screen)}};
            if (v.screen == Screen::Cards) {
                Json icons = Json::array(), names = Json::array();
                for (const BotView::Card& c : v.cards) {
                    icons.push_back(c.icon);
                    names.push_back(profile_.SkillName(c.icon));
                }
                n["offer"] = icons;
                n["skills"] = names;
                n["beforeGame"] = v.cardsBeforeGame;
            }
            if (v.screen == Screen::GameOver) n["score"] = v.score;
            note_(std::move(n));
        }
        if (v.screen == Screen::Playing && lastScreen_ == Screen::Cards) repairing_ = false;
        if (v.screen == Screen::GameOver || v.screen == Screen::Title) offerNoted_ = false;
        lastScreen_ = v.screen;
    }
    if (v.screen == Screen::Playing) {
        // A negative count means no lives have been seen yet. A rise, as at a new game, only
        // updates the stored value.
        if (lastLives_ >= 0 && v.lives < lastLives_ && note_)
            note_(Json{{"event", "lifeLost"}, {"lives", v.lives}});
        lastLives_ = v.lives;
    }
}

}  // namespace engine
