/*
 * Keeps the enabled render components in lists and copies their state into the render world at the
 * end of each frame. The lists hold plain pointers in the order of enabling and own nothing, so a
 * component has to be removed before it dies. Sync sets the clock, lets meshes, trails and sprites
 * write their poses, steps the particles, and then fills in camera, environment and canvases. For
 * lights and volumes the front of the list applies, so the order matters.
 */
#include "engine/render/RenderSync.h"

#include <algorithm>
#include <ctime>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasSource.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Transform.h"

namespace engine {

RenderSync::RenderSync(Scene& scene) : scene_(scene) {
    // The callback captures `this`, so the object must outlive the scene's calls to its systems.
    scene.AddSystem(FramePhase::EndOfFrame, kEndOfFrameOrder, [this] { Sync(); });
}

template <class T>
void RenderSync::Erase(std::vector<T*>& list, T* item) {
    // The later entries move up and keep their order; swapping in the last one could change which
    // camera, light or volume comes first. An item that is not listed is ignored.
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

void RenderSync::Add(MeshRenderer* m) {
    meshes_.push_back(m);
}
void RenderSync::Remove(MeshRenderer* m) {
    Erase(meshes_, m);
}
void RenderSync::Add(TrailRenderer* t) {
    trails_.push_back(t);
}
void RenderSync::Remove(TrailRenderer* t) {
    Erase(trails_, t);
}
void RenderSync::Add(SpriteRenderer* s) {
    sprites_.push_back(s);
}
void RenderSync::Remove(SpriteRenderer* s) {
    Erase(sprites_, s);
}
void RenderSync::Add(Camera* c) {
    cameras_.push_back(c);
}
void RenderSync::Remove(Camera* c) {
    Erase(cameras_, c);
}
void RenderSync::Add(Light* l) {
    lights_.push_back(l);
}
void RenderSync::Remove(Light* l) {
    Erase(lights_, l);
}
void RenderSync::Add(PostProcessVolume* v) {
    volumes_.push_back(v);
}
void RenderSync::Remove(PostProcessVolume* v) {
    Erase(volumes_, v);
}

Camera* RenderSync::mainCamera() const {
    for (Camera* c : cameras_)
        if (c->gameObject()->name() == "Main Camera") return c;
    return cameras_.empty() ? nullptr : cameras_.front();
}

PostProcessVolume* RenderSync::volume() const {
    return volumes_.empty() ? nullptr : volumes_.front();
}

void RenderSync::SetViewport(int width, int height) {
    viewportW_ = width;
    viewportH_ = height;
}

namespace {
// Counts only the time this thread runs, so waiting between two readings does not show up in
// lastSyncMs_.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}
}  // namespace

void RenderSync::Sync() {
    const double start = ThreadCpuMs();
    const float now = static_cast<float>(scene_.time().time());
    // Set before the trails sync, so that their points and the clock they fade by share one time.
    world_.SetTime(now);
    if (mirroring_) {
        for (MeshRenderer* m : meshes_) m->SyncPose(*this);
        for (TrailRenderer* t : trails_) t->SyncTrail(*this, now);
        for (SpriteRenderer* s : sprites_) s->SyncPose(*this);
    }
    // Effects run on game time, once per frame even if a screenshot syncs the frame again.
    const int64_t frame = scene_.time().frameCount();
    // A second Sync in frame 120 finds 120 stored and skips the step; the initial -1 lets frame 0
    // through.
    if (frame != lastParticleFrame_) {
        lastParticleFrame_ = frame;
        world_.StepParticles(static_cast<float>(scene_.time().deltaTime()));
    }
    // This return has to come after the particle step, which runs in both modes. Camera,
    // environment and canvases keep what the last mirrored Sync left.
    if (!mirroring_) {
        lastSyncMs_ = ThreadCpuMs() - start;
        return;
    }
    SyncCamera();
    SyncEnvironment();
    if (canvasSource_) {
        canvasSource_->BuildOverlay(scene_, world_.canvas());
        if (overlay_) overlay_(world_.canvas());
        canvasSource_->BuildWorldCanvases(scene_, world_.worldCanvases());
    } else {
        // Without a source, lists written by an earlier one would otherwise stay and be drawn
        // again.
        if (!world_.canvas().empty()) world_.canvas().Clear();
        world_.worldCanvases().clear();
    }
    lastSyncMs_ = ThreadCpuMs() - start;
}

void RenderSync::SyncCamera() {
    // Each side falls back on its own: a viewport of 0 × 800 takes the Screen's width and keeps
    // 800.
    const int w = viewportW_ > 0 ? viewportW_ : Screen::width();
    const int h = viewportH_ > 0 ? viewportH_ : Screen::height();
    if (const Camera* main = mainCamera()) {
        world_.camera() = main->renderCamera(w, h);
    } else {
        // With no camera enabled, the last pose and lens stay and only the target size follows.
        world_.camera().pixelWidth = w;
        world_.camera().pixelHeight = h;
    }
}

void RenderSync::SyncEnvironment() {
    RenderEnvironment& env = world_.environment();
    // With no light enabled the previous values stay. The shadow distance and the receiver band
    // are not taken from the component.
    if (!lights_.empty()) {
        const Light* sun = lights_.front();
        env.light.direction = sun->transform()->forward();
        env.light.color = sun->color;
        env.light.intensity = sun->intensity;
        env.light.shadows = sun->shadows;
        env.light.shadowStrength = sun->shadowStrength;
        env.ambient = sun->ambient;
    }
    const PostProcessVolume* v = volume();
    // Unlike the light, a missing volume resets the effect: intensity 0 draws nothing, so the old
    // colour and smoothness can stay.
    env.vignette.intensity = v ? v->vignetteIntensity() : 0.0f;
    if (v) {
        env.vignette.color = v->vignetteColor;
        env.vignette.smoothness = v->vignetteSmoothness;
    }
}

}  // namespace engine
