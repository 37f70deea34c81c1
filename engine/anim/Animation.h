#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatedPropertyRegistry.h"
#include "engine/anim/AnimationClip.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class ClipLibrary;

// Plays named clips on its object and the objects below it, one clip at a time, on scaled game time
// (stepped by the scene's AnimationRunner after tweens, in FramePhase::AfterTasks). When enabled with
// `playAutomatically` it plays the default clip from the start; switching it off stops it.
//
// Events: when the play head crosses an event's time, every AnimationEventReceiver on this object
// runs its methods of that name, once per pass of the clip (a looping clip fires again each pass).
//
// Clips are assets shared through the scene's ClipLibrary: an event added to a clip reaches every
// Animation that plays it. Play, stop and the play head are this component's own.
//
// As data: "clip" (the default clip's name; empty = the first clip), "playAutomatically",
// "clip_assets" (clip resources such as "Anim/en_atk_rocket", shared by every template naming
// them) and "clips_json", a string holding the JSON array of clips written inline (see
// AnimationClip for one clip's form), shared by the instances of one template. Loaders that read a
// structured array can hand it to LoadClipsJson instead (clips of this component alone).
class Animation : public Behaviour {
    ENGINE_COMPONENT(Animation)
public:
    using ClipPtr = std::shared_ptr<AnimationClip>;

    std::string clip;
    bool playAutomatically = true;
    // Clip resources played by this component besides its own clips.
    std::vector<std::string> clip_assets;

    // Adds a clip of this component alone, replacing one of the same name.
    AnimationClip& AddClip(AnimationClip clip);
    // Its own clips first, then those of clip_assets; nullptr if none has the name.
    AnimationClip* GetClip(std::string_view name);
    int clipCount() const { return static_cast<int>(clips_.size() + assetClips_.size()); }

    // Plays the clip from its start; a clip that is already playing goes on where it is. Any other
    // clip stops. False if there is no such clip.
    bool Play(std::string_view name);
    // The default clip.
    bool Play();
    // Stops (and rewinds) whatever plays; the pose stays as last shown.
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const { return playing_ != nullptr; }
    // Seconds into the current pass of the playing clip.
    float time() const;

    // Adds an event to a clip at run time; false if there is no such clip. The clip is shared: the
    // event fires on every Animation that plays it.
    bool AddEvent(std::string_view clipName, float time, std::string methodName);

    // Replaces its own clips with those of a JSON array, made for this component alone; false with
    // `error` (a JSON path and a reason, such as "/0/curves/1/keys: expected time, value pairs") and
    // no change on bad data.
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
    bool FireEvents(const ClipPtr& c, double from, double to, bool includeFrom);
    void Fire(const std::string& function);
    ClipPtr Find(std::string_view name) const;
    ClipPtr DefaultClip() const;
    ClipLibrary* Library() const;
    void ReadInlineClips(const std::string& text, const std::string& source);
    void ResolveAssets();

    std::vector<ClipPtr> clips_;       // its own clips (written back as clips_json)
    std::vector<ClipPtr> assetClips_;  // those of clip_assets
    std::vector<Bound> bound_;
    ClipPtr playing_;
    double head_ = 0.0;   // seconds since the clip started, across passes
    bool fresh_ = false;  // no step since Play: events at the very start still fire
    uint64_t playSerial_ = 0;
    bool registered_ = false;
    std::string firing_;  // the event being fired (its clip may change while it runs)
};

}  // namespace engine
