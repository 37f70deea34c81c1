#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/RenderWorld.h"
#include "engine/scene/Scene.h"

namespace engine {

class Camera;
class CanvasDrawList;
class CanvasSource;
class Light;
class MeshRenderer;
class ParticleSystem;
class PostProcessVolume;
class SpriteRenderer;
class TrailRenderer;

// Mirrors the scene's render components into a RenderWorld once per frame (FramePhase::EndOfFrame,
// after deferred destruction): mesh and sprite poses, trail points, particle steps on game time,
// the main camera, the sun and the vignette. With a canvas source set (a window draws the
// canvas) it also has the source write the canvas draw lists: the overlay's, and each
// world-space canvas's with the pose that places it in the 3D view. Components enter while they are
// enabled on an active object and leave in OnDisable, so the world holds only what is shown.
class RenderSync : public SceneService {
public:
    // After the audio hand-over and anything else of the end of the frame.
    static constexpr int kEndOfFrameOrder = 100;

    explicit RenderSync(Scene& scene);

    RenderWorld& world() { return world_; }
    const RenderWorld& world() const { return world_; }

    // Runs the frame's mirroring now (the frame loop calls it; a screenshot may call it again).
    void Sync();
    // Who writes the canvases on each Sync (the UI's builder); nullptr, the default, leaves them
    // empty (headless: nobody draws them).
    // Someone who draws the canvas draws the rest too: a source turns the mirroring on.
    void SetCanvasSource(CanvasSource* source) {
        canvasSource_ = source;
        if (source) mirroring_ = true;
    }
    CanvasSource* canvasSource() const { return canvasSource_; }
    // Off, Sync only steps the effects (they run on game time, and an effect that has ended ends
    // its object): a run that nobody watches draws nothing, so poses, trails, the camera and the
    // canvas are not mirrored. On by default, and once a canvas source is set.
    void SetMirroring(bool on) { mirroring_ = on; }
    bool mirroring() const { return mirroring_; }
    // The render target's size in pixels; by default the engine's Screen size.
    void SetViewport(int width, int height);
    // Adds to the overlay's draw list after the UI, so it lies above everything (the app draws
    // its advertising provider's video card this way); called on each Sync with the canvas on.
    using OverlayHook = std::function<void(CanvasDrawList&)>;
    void SetOverlay(OverlayHook overlay) { overlay_ = std::move(overlay); }

    // Component bookkeeping (called from the components' enable and disable hooks).
    void Add(MeshRenderer* m);
    void Remove(MeshRenderer* m);
    void Add(TrailRenderer* t);
    void Remove(TrailRenderer* t);
    void Add(SpriteRenderer* s);
    void Remove(SpriteRenderer* s);
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Light* l);
    void Remove(Light* l);
    void Add(PostProcessVolume* v);
    void Remove(PostProcessVolume* v);

    const std::vector<Camera*>& cameras() const { return cameras_; }
    // The camera the picture is drawn from and the game projects through: the first enabled
    // camera on an object named "Main Camera", else the first enabled camera; nullptr if none.
    Camera* mainCamera() const;
    // The volume that applies (the first enabled one), or nullptr.
    PostProcessVolume* volume() const;
    size_t meshRendererCount() const { return meshes_.size(); }
    // CPU time of the last Sync in milliseconds (this thread).
    double lastSyncMs() const { return lastSyncMs_; }

private:
    template <class T>
    static void Erase(std::vector<T*>& list, T* item);
    void SyncCamera();
    void SyncEnvironment();

    Scene& scene_;
    bool mirroring_ = true;
    RenderWorld world_;
    std::vector<MeshRenderer*> meshes_;
    std::vector<TrailRenderer*> trails_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<PostProcessVolume*> volumes_;
    CanvasSource* canvasSource_ = nullptr;
    OverlayHook overlay_;
    int viewportW_ = 0, viewportH_ = 0;  // 0: the Screen's size
    int64_t lastParticleFrame_ = -1;
    double lastSyncMs_ = 0.0;
};

}  // namespace engine
