/*
 * Runs one clip at a time by moving a play head, writing curve values to components and calling
 * event receivers. Play finds the clip and binds its curves once; each Step then moves the head,
 * samples the pose, fires the events passed and stops a clip that has ended. Handlers run in the
 * middle of a step and may stop or switch the clip, so Step holds its own reference to the clip
 * and playSerial_ reveals the change. Clips come from two lists, the component's own and those of
 * its assets, and the own ones win.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimationRunner.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
// The longest step that fires the events of each pass it crosses (a guard against a tiny clip).
constexpr int kMaxPassesPerStep = 1000;
}  // namespace

AnimationClip& Animation::AddClip(AnimationClip c) {
    auto made = std::make_shared<AnimationClip>(std::move(c));
    for (ClipPtr& own : clips_) {
        if (own->name == made->name) {
            // Without this the old clip, kept alive by playing_, would play on after its
            // replacement.
            if (playing_ == own) Stop();
            own = std::move(made);
            return *own;
        }
    }
    clips_.push_back(std::move(made));
    return *clips_.back();
}

Animation::ClipPtr Animation::Find(std::string_view name) const {
    for (const ClipPtr& c : clips_)
        if (c->name == name) return c;
    for (const ClipPtr& c : assetClips_)
        if (c->name == name) return c;
    return nullptr;
}

AnimationClip* Animation::GetClip(std::string_view name) {
    return Find(name).get();
}

// A default name that matches nothing gives null; the first clip is used only when no name is set.
Animation::ClipPtr Animation::DefaultClip() const {
    if (clip.empty()) {
        if (!clips_.empty()) return clips_.front();
        return assetClips_.empty() ? nullptr : assetClips_.front();
    }
    return Find(clip);
}

ClipLibrary* Animation::Library() const {
    Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
    return scene ? &scene->Service<ClipLibrary>() : nullptr;
}

// Does nothing until the object is in a scene, which is why Play calls it again. The flag keeps
// the runner from getting this component twice.
void Animation::Register() {
    if (registered_ || !gameObject() || !gameObject()->scene()) return;
    registered_ = true;
    gameObject()->scene()->Service<AnimationRunner>().Add(this);
}

bool Animation::Play(std::string_view name) {
    ClipPtr c = Find(name);
    if (!c) return false;
    Register();
    // Compares the clip itself, not its name, so repeated calls neither rewind it nor fire its
    // opening events again.
    if (c == playing_) return true;
    playing_ = std::move(c);
    head_ = 0.0;
    fresh_ = true;
    // Counts starts and stops. If a handler stops a clip and plays it again, playing_ looks
    // unchanged, but the serial differs.
    ++playSerial_;
    BindCurves();
    return true;
}

bool Animation::Play() {
    ClipPtr c = DefaultClip();
    return c && Play(c->name);
}

void Animation::Stop() {
    if (!playing_) return;
    playing_.reset();
    head_ = 0.0;
    ++playSerial_;
    bound_.clear();
}

void Animation::Stop(std::string_view name) {
    if (IsPlaying(name)) Stop();
}

bool Animation::IsPlaying(std::string_view name) const {
    return playing_ && playing_->name == name;
}

float Animation::time() const {
    if (!playing_) return 0.0f;
    // head_ runs on across passes: at 2.5 in a looping clip of length 1 this gives 0.5.
    if (playing_->wrapMode == WrapMode::Loop && playing_->length > 0.0f)
        return static_cast<float>(std::fmod(head_, playing_->length));
    return static_cast<float>(head_);
}

bool Animation::AddEvent(std::string_view clipName, float t, std::string methodName) {
    AnimationClip* c = GetClip(clipName);
    if (!c) return false;
    c->AddEvent(t, std::move(methodName));
    return true;
}

// Resolves each curve's path and property once per start, so that a step needs no lookups.
// Children or components added while the clip plays are not picked up until it is started again.
void Animation::BindCurves() {
    bound_.clear();
    const AnimationClip& c = *playing_;
    const AnimatedPropertyRegistry& registry = AnimatedPropertyRegistry::global();
    for (size_t i = 0; i < c.curves.size(); ++i) {
        const AnimationBinding& b = c.curves[i];
        GameObject* target = gameObject();
        if (!b.path.empty()) {
            Transform* t = transform()->Find(b.path);
            target = t ? t->gameObject() : nullptr;
        }
        Component* component = nullptr;
        const AnimatedPropertyRegistry::Property* property = nullptr;
        if (!registry.Bind(target, b.component, b.property, component, property)) {
            Log::Warning("Animation on \"" + gameObject()->path() + "\", clip \"" + c.name +
                         "\": nothing at \"" + b.path + "\" has the property \"" + b.property + "\"");
            continue;
        }
        // The curve's index is stored because curves that found no target are skipped, so
        // positions in bound_ and in the clip can differ.
        bound_.push_back({Handle<Component>(component), property, i});
    }
}

void Animation::Sample(float clipTime) {
    const AnimationClip& c = *playing_;
    for (const Bound& b : bound_) {
        // The component may have been destroyed since binding; its curve is then passed over.
        Component* component = b.component.get();
        if (component && b.property->set)
            b.property->set(*component, c.curves[b.curve].curve.Evaluate(clipTime));
    }
}

// The pose is set before events fire, so handlers see the object as it stands at the new time. A
// clip of length 1 at 0.9, stepped by 0.2, ends at exactly 1.0 when it does not loop; when it
// loops, the head goes to 1.1 and the pose is taken at 0.1.
void Animation::Step(float dt) {
    if (!playing_) return;
    // Held for the step: a handler may replace or drop the clip.
    const ClipPtr c = playing_;
    const double length = c->length;
    // A looping clip of zero length counts as not looping, which keeps the divisions by length
    // valid; it ends on its first step.
    const bool loop = c->wrapMode == WrapMode::Loop && length > 0.0;
    const double from = head_;
    double to = head_ + dt;
    const bool ends = !loop && to >= length;
    if (ends) to = length;
    head_ = to;
    Sample(static_cast<float>(loop ? std::fmod(to, length) : to));
    const bool includeFrom = fresh_;
    fresh_ = false;
    // After a false result a handler may already have started another clip, which the Stop below
    // would end.
    if (!FireEvents(c, from, to, includeFrom)) return;
    if (ends) Stop();
}

// Fires the events after `from` and up to and including `to`, so that one lying on the border of
// two steps fires once. `from` itself counts only on the first step after Play. With a looping
// clip of length 1, a step from 0.9 to 2.1 covers passes 0 to 2: an event at 0 fires for 1.0 and
// 2.0, one at 0.5 for 1.5 only.
bool Animation::FireEvents(const ClipPtr& c, double from, double to, bool includeFrom) {
    const uint64_t serial = playSerial_;
    if (c->events().empty()) return true;
    const double length = c->length;
    const bool loop = c->wrapMode == WrapMode::Loop && length > 0.0;
    const long firstPass = loop ? static_cast<long>(std::floor(from / length)) : 0;
    const long lastPass =
        loop ? std::min(firstPass + kMaxPassesPerStep, static_cast<long>(std::floor(to / length))) : 0;
    for (long pass = firstPass; pass <= lastPass; ++pass) {
        const double base = static_cast<double>(pass) * length;
        // Goes by index and reads the size anew each time, because a handler may add events and so
        // move the list's storage. The breaks rely on the events being in ascending time order.
        for (size_t i = 0; i < c->events().size(); ++i) {
            const AnimationEvent& e = c->events()[i];
            if (!loop && e.time > length) break;
            const double at = base + e.time;
            if (at > to) break;
            if (at < from || (at == from && !includeFrom)) continue;
            // A copy: a handler may add events to the clip.
            const std::string function = e.function;
            Fire(function);
            // A handler may stop or switch the clip, add clips, or switch the object off.
            if (playSerial_ != serial || !playing_) return false;
        }
    }
    return true;
}

void Animation::Fire(const std::string& function) {
    firing_ = function;
    GameObject* go = gameObject();
    // The receivers of this moment (a handler may add or remove components); an object has one or
    // two, so they are listed on the stack and an event in play does not allocate.
    constexpr size_t kOnStack = 8;
    // Handles instead of plain pointers: one receiver's handler may destroy another that is still
    // waiting its turn.
    Handle<Component> onStack[kOnStack];
    std::vector<Handle<Component>> more;
    size_t n = 0;
    for (const auto& comp : go->components()) {
        if (!ComponentCast<AnimationEventReceiver>(comp.get())) continue;
        if (n < kOnStack)
            onStack[n] = Handle<Component>(comp.get());
        else
            more.emplace_back(comp.get());
        ++n;
    }
    for (size_t i = 0; i < n; ++i) {
        // Receivers past the eighth continue in the vector: index 8 is more[0].
        const Handle<Component>& h = i < kOnStack ? onStack[i] : more[i - kOnStack];
        if (auto* r = ComponentCast<AnimationEventReceiver>(h.get())) r->ReceiveAnimationEvent(firing_);
    }
}

bool Animation::LoadClipsJson(const nlohmann::json& json, std::string& error) {
    std::vector<ClipPtr> loaded;
    // Parsing goes into a local list, so clips_ and the playing clip stay as they are on failure.
    if (!ClipLibrary::Parse(json, loaded, error)) return false;
    Stop();
    clips_ = std::move(loaded);
    return true;
}

// Covers only the component's own clips; those from clip_assets are stored by their paths.
nlohmann::json Animation::ClipsJson() const {
    nlohmann::json out = nlohmann::json::array();
    for (const ClipPtr& c : clips_) out.push_back(c->ToJson());
    return out;
}

void Animation::ReadInlineClips(const std::string& text, const std::string& source) {
    // With exceptions switched off, bad text gives a discarded value, which is tested below.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    std::string error;
    if (parsed.is_discarded()) {
        error = ": not valid JSON";
    } else {
        std::vector<ClipPtr> loaded;
        ClipLibrary* library = Library();
        // With a source name the clips go through the library, which lets instances share them;
        // without a library or a source they are parsed for this component alone. If either way
        // fails, the current clips stay.
        const bool ok = library && !source.empty() ? library->Inline(source, text, parsed, loaded, error)
                                                   : ClipLibrary::Parse(parsed, loaded, error);
        if (ok) {
            Stop();
            clips_ = std::move(loaded);
            return;
        }
    }
    Log::Error("Animation on \"" + (gameObject() ? gameObject()->path() : std::string("?")) +
               "\": clips_json" + error);
}

void Animation::ResolveAssets() {
    // Only a clip from the old asset list is stopped; one of the component's own plays on.
    if (playing_ && std::find(assetClips_.begin(), assetClips_.end(), playing_) != assetClips_.end()) Stop();
    assetClips_.clear();
    ClipLibrary* library = Library();
    // A clip that fails to load is logged and left out, and the rest keep the order of
    // clip_assets, which matters when the first one serves as the default.
    for (const std::string& path : clip_assets) {
        std::string error = "no scene";
        ClipPtr c = library ? library->Resource(path, error) : nullptr;
        if (c)
            assetClips_.push_back(std::move(c));
        else
            Log::Error("Animation on \"" + (gameObject() ? gameObject()->path() : std::string("?")) +
                       "\": clip \"" + path + "\": " + error);
    }
}

void Animation::Reflect(FieldVisitor& v) {
    v.Field("clip", clip);
    v.Field("playAutomatically", playAutomatically);
    // The same call serves visitors that read and those that write. Comparing with the earlier
    // value shows whether new data came in, so merely saving neither reloads clips nor stops the
    // one playing.
    const std::vector<std::string> assetsBefore = clip_assets;
    v.Resources("clip_assets", clip_assets, "AnimationClip");
    if (clip_assets != assetsBefore) ResolveAssets();
    // The clips travel as JSON text through the one string field that every visitor knows.
    const std::string before = clips_.empty() ? std::string() : ClipsJson().dump();
    std::string text = before;
    v.Field("clips_json", text);
    if (text != before) ReadInlineClips(text, v.source());
}

void Animation::Awake() {
    Register();
}

void Animation::OnEnable() {
    if (playAutomatically) Play();
}

// Stop also raises playSerial_, so when an event handler switches the object off, FireEvents gives
// up the remaining events.
void Animation::OnDisable() {
    Stop();
}

}  // namespace engine
