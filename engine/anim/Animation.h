#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatedPropertyRegistry.h"
#include "engine/anim/AnimationClip.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// Plays named clips on its object and the objects below it, one clip at a time, on scaled game time
// (stepped by the scene's AnimationRunner after tweens, in FramePhase::AfterTasks). When enabled with
// `playAutomatically` it plays the default clip from the start; switching it off stops it.
//
// Events: when the play head crosses an event's time, every AnimationEventReceiver on this object
// runs its methods of that name, once per pass of the clip (a looping clip fires again each pass).
//
// As data: "clip" (the default clip's name; empty = the first clip), "playAutomatically", and
// "clips_json", a string holding the JSON array of clips (see AnimationClip for one clip's form).
// Loaders that read a structured array can hand it to LoadClipsJson instead.
class Animation : public Behaviour {
    ENGINE_COMPONENT(Animation)
public:
    std::string clip;
    bool playAutomatically = true;

    // Adds a clip, replacing one of the same name.
    AnimationClip& AddClip(AnimationClip clip);
    AnimationClip* GetClip(std::string_view name);
    const std::vector<AnimationClip>& clips() const { return clips_; }
    int clipCount() const { return static_cast<int>(clips_.size()); }

    // Plays the clip from its start; a clip that is already playing goes on where it is. Any other
    // clip stops. False if there is no such clip.
    bool Play(std::string_view name);
    // The default clip.
    bool Play();
    // Stops (and rewinds) whatever plays; the pose stays as last shown.
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const { return playing_ >= 0; }
    // Seconds into the current pass of the playing clip.
    float time() const;

    // Adds an event to a clip at run time; false if there is no such clip.
    bool AddEvent(std::string_view clipName, float time, std::string methodName);

    // Replaces the clips with those of a JSON array; false with `error` (a JSON path and a reason, such
    // as "/0/curves/1/keys: expected time, value pairs") and no change on bad data.
    bool LoadClipsJson(const nlohmann::json& clips, std::string& error);
    nlohmann::json ClipsJson() const;

    void Reflect(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Advances the playing clip by dt seconds, shows the pose and fires the events crossed.
    void Step(float dt);

private:
    struct Bound {
        Handle<Component> component;
        const AnimatedPropertyRegistry::Property* property = nullptr;
        size_t curve = 0;
    };
    void Register();
    void BindCurves();
    void Sample(float clipTime);
    // False if the animation was stopped, switched or torn down by a handler.
    bool FireEvents(double from, double to, bool includeFrom);
    void Fire(const std::string& function);
    const AnimationClip* DefaultClip() const;

    std::vector<AnimationClip> clips_;
    std::vector<Bound> bound_;
    int playing_ = -1;
    double head_ = 0.0;   // seconds since the clip started, across passes
    bool fresh_ = false;  // no step since Play: events at the very start still fire
    uint64_t playSerial_ = 0;
    bool registered_ = false;
    std::string firing_;  // the event being fired (its clip may change while it runs)
};

}  // namespace engine
