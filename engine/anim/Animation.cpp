#include "engine/anim/Animation.h"

#include <cmath>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimationRunner.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
// The longest step that fires the events of each pass it crosses (a guard against a tiny clip).
constexpr int kMaxPassesPerStep = 1000;
}  // namespace

AnimationClip& Animation::AddClip(AnimationClip c) {
    for (size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].name == c.name) {
            if (static_cast<int>(i) == playing_) Stop();
            clips_[i] = std::move(c);
            return clips_[i];
        }
    }
    clips_.push_back(std::move(c));
    return clips_.back();
}

AnimationClip* Animation::GetClip(std::string_view name) {
    for (AnimationClip& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

const AnimationClip* Animation::DefaultClip() const {
    if (clips_.empty()) return nullptr;
    if (clip.empty()) return &clips_.front();
    for (const AnimationClip& c : clips_)
        if (c.name == clip) return &c;
    return nullptr;
}

void Animation::Register() {
    if (registered_ || !gameObject() || !gameObject()->scene()) return;
    registered_ = true;
    gameObject()->scene()->Service<AnimationRunner>().Add(this);
}

bool Animation::Play(std::string_view name) {
    int index = -1;
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) index = static_cast<int>(i);
    if (index < 0) return false;
    Register();
    if (index == playing_) return true;
    playing_ = index;
    head_ = 0.0;
    fresh_ = true;
    ++playSerial_;
    BindCurves();
    return true;
}

bool Animation::Play() {
    const AnimationClip* c = DefaultClip();
    return c && Play(c->name);
}

void Animation::Stop() {
    if (playing_ < 0) return;
    playing_ = -1;
    head_ = 0.0;
    ++playSerial_;
    bound_.clear();
}

void Animation::Stop(std::string_view name) {
    if (IsPlaying(name)) Stop();
}

bool Animation::IsPlaying(std::string_view name) const {
    return playing_ >= 0 && clips_[static_cast<size_t>(playing_)].name == name;
}

float Animation::time() const {
    if (playing_ < 0) return 0.0f;
    const AnimationClip& c = clips_[static_cast<size_t>(playing_)];
    if (c.wrapMode == WrapMode::Loop && c.length > 0.0f)
        return static_cast<float>(std::fmod(head_, c.length));
    return static_cast<float>(head_);
}

bool Animation::AddEvent(std::string_view clipName, float t, std::string methodName) {
    AnimationClip* c = GetClip(clipName);
    if (!c) return false;
    c->AddEvent(t, std::move(methodName));
    return true;
}

void Animation::BindCurves() {
    bound_.clear();
    const AnimationClip& c = clips_[static_cast<size_t>(playing_)];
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
        bound_.push_back({Handle<Component>(component), property, i});
    }
}

void Animation::Sample(float clipTime) {
    const AnimationClip& c = clips_[static_cast<size_t>(playing_)];
    for (const Bound& b : bound_) {
        Component* component = b.component.get();
        if (component && b.property->set)
            b.property->set(*component, c.curves[b.curve].curve.Evaluate(clipTime));
    }
}

void Animation::Step(float dt) {
    if (playing_ < 0) return;
    const AnimationClip& c = clips_[static_cast<size_t>(playing_)];
    const double length = c.length;
    const bool loop = c.wrapMode == WrapMode::Loop && length > 0.0;
    const double from = head_;
    double to = head_ + dt;
    const bool ends = !loop && to >= length;
    if (ends) to = length;
    head_ = to;
    Sample(static_cast<float>(loop ? std::fmod(to, length) : to));
    const bool includeFrom = fresh_;
    fresh_ = false;
    if (!FireEvents(from, to, includeFrom)) return;
    if (ends) Stop();
}

bool Animation::FireEvents(double from, double to, bool includeFrom) {
    const uint64_t serial = playSerial_;
    const size_t clipIndex = static_cast<size_t>(playing_);
    const AnimationClip* c = &clips_[clipIndex];
    if (c->events().empty()) return true;
    const double length = c->length;
    const bool loop = c->wrapMode == WrapMode::Loop && length > 0.0;
    const long firstPass = loop ? static_cast<long>(std::floor(from / length)) : 0;
    const long lastPass =
        loop ? std::min(firstPass + kMaxPassesPerStep, static_cast<long>(std::floor(to / length))) : 0;
    for (long pass = firstPass; pass <= lastPass; ++pass) {
        const double base = static_cast<double>(pass) * length;
        for (size_t i = 0; i < c->events().size(); ++i) {
            const AnimationEvent& e = c->events()[i];
            if (!loop && e.time > length) break;
            const double at = base + e.time;
            if (at > to) break;
            if (at < from || (at == from && !includeFrom)) continue;
            Fire(e.function);
            // A handler may stop or switch the clip, add clips, or switch the object off.
            if (playSerial_ != serial || playing_ < 0) return false;
            c = &clips_[clipIndex];
        }
    }
    return true;
}

void Animation::Fire(const std::string& function) {
    firing_ = function;
    GameObject* go = gameObject();
    std::vector<Handle<Component>> receivers;
    for (const auto& comp : go->components())
        if (dynamic_cast<AnimationEventReceiver*>(comp.get())) receivers.emplace_back(comp.get());
    for (const Handle<Component>& h : receivers)
        if (auto* r = dynamic_cast<AnimationEventReceiver*>(h.get())) r->ReceiveAnimationEvent(firing_);
}

bool Animation::LoadClipsJson(const nlohmann::json& json, std::string& error) {
    if (!json.is_array()) {
        error = ": expected an array of clips";
        return false;
    }
    std::vector<AnimationClip> loaded;
    for (size_t i = 0; i < json.size(); ++i) {
        AnimationClip c;
        std::string why;
        if (!AnimationClip::FromJson(json[i], c, why)) {
            error = "/" + std::to_string(i) + why;
            return false;
        }
        loaded.push_back(std::move(c));
    }
    Stop();
    clips_ = std::move(loaded);
    return true;
}

nlohmann::json Animation::ClipsJson() const {
    nlohmann::json out = nlohmann::json::array();
    for (const AnimationClip& c : clips_) out.push_back(c.ToJson());
    return out;
}

void Animation::Reflect(FieldVisitor& v) {
    v.Field("clip", clip);
    v.Field("playAutomatically", playAutomatically);
    // The clips travel as JSON text through the one string field that every visitor knows.
    const std::string before = clips_.empty() ? std::string() : ClipsJson().dump();
    std::string text = before;
    v.Field("clips_json", text);
    if (text == before) return;
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    std::string error;
    if (parsed.is_discarded())
        error = ": not valid JSON";
    else if (LoadClipsJson(parsed, error))
        return;
    Log::Error("Animation on \"" + (gameObject() ? gameObject()->path() : std::string("?")) +
               "\": clips_json" + error);
}

void Animation::Awake() {
    Register();
}

void Animation::OnEnable() {
    if (playAutomatically) Play();
}

void Animation::OnDisable() {
    Stop();
}

}  // namespace engine
