/*
 * Condenses the live scene into one BotView: which screen is up, where its buttons and controls
 * lie, what the HUD says and which known things the camera shows. Look does this in one pass,
 * finding UI objects by the profile's paths and world objects by their names. Follow supplies
 * velocities from positions remembered between looks, so the same BotEyes has to be kept from
 * frame to frame. Missing UI objects leave empty or default values instead of raising an error.
 */
#include "engine/app/BotView.h"

#include <cmath>

#include "engine/ads/LocalAdProvider.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiClick.h"

namespace engine {
namespace {

// A pooled object that jumps further than this between two looks was taken out and put back.
constexpr float kTeleport = 25.0f;

// Gives null both for an object that does not exist and for one that is hidden, so callers need a
// single test.
GameObject* Shown(Scene& scene, const std::string& path) {
    GameObject* go = scene.FindPath(path);
    return UiShown(go) ? go : nullptr;
}

// A null object, or one whose transform is not a RectTransform, gives a default Rect.
Rect ScreenRect(const GameObject* go) {
    auto* rt = go ? dynamic_cast<const RectTransform*>(go->transform()) : nullptr;
    return rt ? rt->worldRect() : Rect{};
}

float SliderValue(Scene& scene, const std::string& path) {
    GameObject* go = scene.FindPath(path);
    const Slider* s = go ? go->GetComponent<Slider>() : nullptr;
    return s ? s->value() : 0.0f;
}

// Brings an angle into -180 to 180, so a slight left turn reads as a small negative number: 350
// becomes -10 and -190 becomes 170.
float SignedAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a < -180.0f) a += 360.0f;
    return a;
}

}  // namespace

// Estimates velocity from the last remembered position, keyed by the object's address. The first
// sight of an object gives zero. From rest, an object moving at a steady 10 units a second reads 7
// at the next look, then 9.1, then 9.73.
Vector3 BotEyes::Follow(const GameObject* id, Vector3 position, double time) {
    auto [it, fresh] = tracks_.try_emplace(id, Track{position, time, Vector3()});
    Track& t = it->second;
    if (!fresh && time > t.time) {
        Vector3 step = position - t.position;
        if (step.magnitude() > kTeleport) {
            // The jump is no real movement, so the old speed is dropped and measuring starts again
            // from the new place.
            t.velocity = Vector3();
        } else {
            Vector3 v = step / static_cast<float>(time - t.time);
            // A little smoothing: a single jerky frame should not throw the plan.
            t.velocity = t.velocity * 0.3f + v * 0.7f;
        }
        t.position = position;
        t.time = time;
    } else if (!fresh && time == t.time) {
        // No game time has passed, as in a pause or on a second call within one look. Dividing by
        // the time step is impossible, so the velocity stays and only the position is refreshed.
        t.position = position;
    }
    return t.velocity;
}

BotView BotEyes::Look(Scene& scene) {
    BotView v;
    v.realTime = scene.time().unscaledTime();
    v.gameTime = scene.time().time();
    v.timeScale = scene.time().timeScale();
    v.screenSize = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // Scales the profile's distance to the actual screen: 240 pixels at a reference height of 2340
    // become 120 on a screen 1170 high.
    v.aimAbove = profile_.aimAboveFinger * v.screenSize.y / profile_.referenceHeight;

    // Which screen is up, from the buttons that are shown.
    auto* local = dynamic_cast<LocalAdProvider*>(&RewardedVideoService::global());
    GameObject* go = nullptr;
    // The order of these tests is the priority when several are shown at once. With another ad
    // provider the cast gives null and the Video screen is not reported.
    if (local && local->isPlaying()) {
        v.screen = BotView::Screen::Video;
    } else if ((go = Shown(scene, profile_.giveUp))) {
        v.screen = BotView::Screen::ExtraLife;
        v.giveUp = ScreenRect(go);
        v.button = ScreenRect(Shown(scene, profile_.watchForLife));
    } else if ((go = Shown(scene, profile_.again))) {
        v.screen = BotView::Screen::GameOver;
        v.button = ScreenRect(go);
    } else if ((go = Shown(scene, profile_.resume))) {
        v.screen = BotView::Screen::Paused;
        v.button = ScreenRect(go);
    } else if ((go = Shown(scene, profile_.cardHolder))) {
        for (Transform* child : go->transform()->children()) {
            GameObject* card = child->gameObject();
            if (!UiShown(card) || !card->GetComponent<Selectable>()) continue;
            const Image* img = card->GetComponent<Image>();
            v.cards.push_back({ScreenRect(card), img ? img->sprite() : std::string()});
        }
        v.cardsBeforeGame = Shown(scene, profile_.backFromCards) != nullptr;
        // A holder without usable cards leaves the screen Unknown, so the title and playing tests
        // below still get their turn.
        if (!v.cards.empty()) v.screen = BotView::Screen::Cards;
    }
    // Tried last, so the control panel counts as Playing only when no dialog, card or start button
    // claimed the screen.
    if (v.screen == BotView::Screen::Unknown) {
        if ((go = Shown(scene, profile_.start))) {
            v.screen = BotView::Screen::Title;
            v.button = ScreenRect(go);
        } else if (Shown(scene, profile_.panel)) {
            v.screen = BotView::Screen::Playing;
        }
    }

    if (Shown(scene, profile_.tutorialOverlay)) {
        // The first shown frame in the profile's order wins. If the overlay is up but no listed
        // frame is, no tutorial step is reported.
        for (const BotProfile::TutorialStep& step : profile_.tutorialSteps) {
            GameObject* frame = scene.FindPath(profile_.tutorialOverlay + "/" + step.frame);
            if (!frame || !UiShown(frame)) continue;
            v.tutorial = true;
            v.hole = ScreenRect(frame);
            v.tutorialAction = step.action;
            break;
        }
    }

    // The controls and the HUD.
    v.pad = ScreenRect(scene.FindPath(profile_.pad));
    v.stick = ScreenRect(scene.FindPath(profile_.stick));
    if (GameObject* rep = scene.FindPath(profile_.repair)) {
        v.repair = ScreenRect(rep);
        const Selectable* s = rep->GetComponent<Selectable>();
        // The rectangle is filled in even for a hidden button, so this flag has to be checked
        // before tapping it.
        v.repairUsable = UiShown(rep) && s && s->interactable();
    }
    v.reload = SliderValue(scene, profile_.reloadGauge);
    v.heat = SliderValue(scene, profile_.heatGauge);
    // The bar may be full at a fill amount other than 1: with healthBarFull 0.8, a fill of 0.4
    // means half health.
    if (GameObject* bar = scene.FindPath(profile_.healthBar))
        if (const Image* img = bar->GetComponent<Image>())
            v.health = img->fillAmount() / profile_.healthBarFull;
    if (GameObject* lives = scene.FindPath(profile_.lives))
        for (Transform* child : lives->transform()->children())
            if (child->gameObject()->activeSelf()) ++v.lives;
    if (GameObject* score = scene.FindPath(profile_.score))
        if (const Text* t = score->GetComponent<Text>()) v.score = t->text();

    // The world through the main camera.
    const Camera* cam = Camera::main();
    GameObject* self = scene.FindPath(profile_.player);
    if (self && self->activeInHierarchy()) {
        v.playerSeen = true;
        v.player = self->transform()->position();
        v.playerHeading = SignedAngle(self->transform()->eulerAngles().y);
        v.playerVelocity = Follow(self, v.player, v.gameTime);
    }
    // Adds an object to the view if it is active, known to the profile and on camera. Without a
    // main camera nothing is added.
    auto consider = [&](GameObject* obj) {
        if (!obj->activeInHierarchy()) return;
        const BotProfile::Thing* thing = profile_.Recognise(obj->name());
        if (!thing || !cam) return;
        Vector3 pos = obj->transform()->position();
        Vector3 s = cam->WorldToScreenPoint(pos);
        // Only what the camera shows: in front of it and on the screen (a little outside counts,
        // as the eye catches what enters at the edge).
        const float margin = 0.1f * v.screenSize.x;
        // Depth is tested too, because a point behind the camera can still project to screen
        // coordinates. The margin is a tenth of the width on all sides, 108 pixels at 1080.
        if (s.z <= 0.0f || s.x < -margin || s.x > v.screenSize.x + margin || s.y < -margin ||
            s.y > v.screenSize.y + margin)
            return;
        BotView::Seen seen;
        seen.thing = thing;
        seen.id = obj;
        seen.position = pos;
        // Tracked only while in view, so after a short absence the speed is averaged over the gap.
        seen.velocity = Follow(obj, pos, v.gameTime);
        // The aimed point is projected on its own, since its height in pixels depends on the
        // distance.
        Vector3 aim = cam->WorldToScreenPoint(pos + Vector3(0.0f, thing->aimHeight, 0.0f));
        seen.screen = {aim.x, aim.y};
        v.seen.push_back(seen);
    };
    // A root named as a container stands for its direct children and is not considered itself; for
    // other roots only the root is looked at.
    for (GameObject* root : scene.roots()) {
        bool container = false;
        for (const std::string& c : profile_.containers) container = container || root->name() == c;
        if (!container) {
            consider(root);
            continue;
        }
        if (!root->activeInHierarchy()) continue;
        for (Transform* child : root->transform()->children()) consider(child->gameObject());
    }
    // Forget what has not been seen for a while, so the map does not grow with every pooled object.
    if (v.gameTime - lastTime_ > 5.0 || lastTime_ < 0.0) {
        for (auto it = tracks_.begin(); it != tracks_.end();)
            it = v.gameTime - it->second.time > 5.0 ? tracks_.erase(it) : std::next(it);
        lastTime_ = v.gameTime;
    }
    return v;
}

}  // namespace engine
