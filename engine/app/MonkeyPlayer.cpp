#include "engine/app/MonkeyPlayer.h"

#include <cstdio>

#include "engine/app/InputSink.h"
#include "engine/input/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiClick.h"

namespace engine {
namespace {

// Drag strides in pixels per move: a trembling finger, a swipe, a fling across the screen.
constexpr float kStrides[] = {4.0f, 30.0f, 150.0f};
// Mixes a fixed word into the run's seed so the monkey's draws are not the game's.
constexpr uint64_t kSeedSalt = 0x6d6f6e6b65790000ull;

bool SelfOrBelow(const GameObject* hit, const GameObject* button) {
    for (const Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == button) return true;
    return false;
}

bool OnScreen(Vector2 p) {
    return p.x >= 0.0f && p.y >= 0.0f && p.x <= static_cast<float>(Screen::width()) &&
           p.y <= static_cast<float>(Screen::height());
}

// Why a shown button cannot be tapped, for the watchdog's report; empty if it can.
std::string Blocked(Scene& scene, Selectable& s) {
    GameObject* go = s.gameObject();
    if (!s.isActiveAndEnabled()) return "switched off";
    if (!s.IsInteractable()) return "not interactable";
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    if (!rt) return "no rectangle";
    const Vector2 centre = rt->worldCenter();
    if (!OnScreen(centre)) return "off the screen";
    UiRaycastHit hit = scene.Service<EventSystem>().Raycast(centre);
    if (!SelfOrBelow(hit.gameObject, go))
        return hit ? "covered by " + hit.gameObject->path() : "takes no hits at its centre";
    return {};
}

template <class Fn>
void ForEachShownButton(Scene& scene, Fn fn) {
    for (GameObject* go : scene.allObjects()) {
        if (!go->activeInHierarchy() || go->isQueuedForDestroy() || !UiShown(go)) continue;
        for (const auto& c : go->components()) {
            auto* s = dynamic_cast<Selectable*>(c.get());
            if (s && dynamic_cast<IPointerClickHandler*>(s)) fn(*s);
        }
    }
}

}  // namespace

MonkeyPlayer::MonkeyPlayer(uint64_t seed, int64_t events, GameRunning gameRunning)
    : random_(seed ^ kSeedSalt), events_(events), gameRunning_(std::move(gameRunning)) {}

std::vector<Selectable*> MonkeyPlayer::ReachableButtons(Scene& scene) {
    std::vector<Selectable*> out;
    ForEachShownButton(scene, [&](Selectable& s) {
        if (Blocked(scene, s).empty()) out.push_back(&s);
    });
    return out;
}

void MonkeyPlayer::Relaunched() {
    ++launches_;
    held_ = false;
    movesLeft_ = 0;
    wait_ = 0;
    wasGaming_ = false;
    nextWatch_ = 0.0;
    wayOutSeen_ = 0.0;
}

int MonkeyPlayer::Frames(int most) {
    return random_.RangeInclusive(0, most);
}

Vector2 MonkeyPlayer::AnyPoint() {
    return {static_cast<float>(random_.RangeInclusive(0, Screen::width())),
            static_cast<float>(random_.RangeInclusive(0, Screen::height()))};
}

Vector2 MonkeyPlayer::Near(Vector2 p) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    Vector2 q{p.x + random_.Range(-stride_, stride_), p.y + random_.Range(-stride_, stride_)};
    q.x = q.x < 0.0f ? 0.0f : q.x > w ? w : q.x;
    q.y = q.y < 0.0f ? 0.0f : q.y > h ? h : q.y;
    return q;
}

void MonkeyPlayer::Down(InputSink& input, Vector2 p) {
    input.PointerDown(p);
    at_ = p;
    held_ = true;
    ++sent_;
}

void MonkeyPlayer::Move(InputSink& input, Vector2 p) {
    input.PointerMove(p);
    ++sent_;
}

void MonkeyPlayer::Up(InputSink& input, Vector2 p) {
    input.PointerUp(p);
    held_ = false;
    ++sent_;
}

void MonkeyPlayer::BeforeFrame(Scene& scene, InputSink& input) {
    if (failed()) return;
    if (wait_ > 0) {
        --wait_;
        return;
    }
    if (held_) {
        // The last event left is always the release.
        if (movesLeft_ > 0 && sent_ < events_ - 1) {
            at_ = Near(at_);
            Move(input, at_);
            --movesLeft_;
            // Now and then the finger rests (an aim held still, a long press).
            wait_ = random_.RangeInclusive(0, 9) == 0 ? Frames(60) : Frames(3);
        } else {
            Up(input, at_);
            // Now and then the game is left to play on its own for a while.
            wait_ = random_.RangeInclusive(0, 4) == 0 ? Frames(120) : Frames(20);
        }
        return;
    }
    if (sent_ < events_) Act(scene, input);
}

void MonkeyPlayer::Act(Scene& scene, InputSink& input) {
    const int roll = random_.RangeInclusive(0, 99);
    // With one event left only something that needs no release.
    const bool canPress = sent_ < events_ - 1;
    if (canPress && roll < 30) {
        std::vector<Selectable*> buttons = ReachableButtons(scene);
        if (!buttons.empty()) {
            Selectable* b =
                buttons[static_cast<size_t>(random_.RangeInclusive(0, static_cast<int>(buttons.size()) - 1))];
            const Rect r = static_cast<RectTransform*>(b->gameObject()->transform())->worldRect();
            // Anywhere near the middle, as a thumb lands.
            Vector2 p{r.center().x + random_.Range(-0.3f, 0.3f) * r.width,
                      r.center().y + random_.Range(-0.3f, 0.3f) * r.height};
            Down(input, OnScreen(p) ? p : r.center());
            movesLeft_ = 0;
            wait_ = Frames(4);
            return;
        }
    }
    if (canPress && roll < 85) {
        Down(input, AnyPoint());
        movesLeft_ = random_.RangeInclusive(0, 40);
        stride_ = kStrides[random_.RangeInclusive(0, 2)];
        wait_ = Frames(3);
    } else if (roll < 92) {
        Move(input, AnyPoint());  // a hover with nothing pressed
        wait_ = Frames(10);
    } else if (roll < 97) {
        Up(input, AnyPoint());  // a release with nothing pressed
        wait_ = Frames(10);
    } else {
        if (backKey_)  // the phone's back key
            backKey_();
        else
            input.Key(KeyCode::Escape);
        ++sent_;
        wait_ = Frames(30);
    }
}

void MonkeyPlayer::AfterFrame(Scene& scene) {
    const bool gaming = gameRunning_ && gameRunning_();
    if (gaming && !wasGaming_) ++games_;
    wasGaming_ = gaming;
    const double now = scene.time().unscaledTime();
    if (now < nextWatch_ || failed()) return;
    nextWatch_ = now + kWatchEverySeconds;
    // A paused game is no way out: only a button could bring it back.
    const bool playing = gaming && scene.time().timeScale() > 0.0f;
    if (playing || !ReachableButtons(scene).empty()) {
        wayOutSeen_ = now;
        return;
    }
    if (now - wayOutSeen_ < kNoWayOutSeconds) return;
    char when[160];
    std::snprintf(when, sizeof when, "from %.1f s to %.1f s (frame %lld, event %lld)", wayOutSeen_, now,
                  static_cast<long long>(scene.time().frameCount()), static_cast<long long>(sent_));
    fault_ =
        std::string("no way out: no button could be tapped and no game ran ") + when + "; shown buttons:";
    bool any = false;
    ForEachShownButton(scene, [&](Selectable& s) {
        fault_ += " " + s.gameObject()->path() + " (" + Blocked(scene, s) + ")";
        any = true;
    });
    if (!any) fault_ += " none";
}

}  // namespace engine
