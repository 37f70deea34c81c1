/*
 * Runs a game inside a browser page, one Frame call per animation frame. Open has to succeed
 * before Start, because the frames draw with the canvas and renderer it sets up. A frame hands
 * input to the game, steps it, draws the scene's render world, then reports to the page and
 * persists the settings. The visibility listener sets flags that the next Frame reads. End stops
 * the loop and the sound, whether the game finished or a frame threw.
 */
#include "engine/platform/web/WebHost.h"

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/web/WebAudioDevice.h"
#include "engine/platform/web/WebSettingsStorage.h"
#include "engine/render/RenderSync.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasDrawListBuilder.h"

extern "C" void ironlane_page_event(const char* name, const char* detail);

namespace engine {
namespace {

// A frame longer than this (a stalled tab, a slow phone) counts as this much game time.
constexpr double kLongestFrame = 0.1;

// Texture names are resource paths ("UI/title_CN") or plain files.
std::string ResolveTexture(std::string_view name) {
    // A name that is not found as a Sprite goes through unchanged, to be used as a file path.
    if (auto file = Resources::global().Find(name, "Sprite")) return file->string();
    return std::string(name);
}

void PageEvent(const std::string& name, const std::string& detail) {
    ironlane_page_event(name.c_str(), detail.c_str());
}

}  // namespace

WebHost::WebHost() = default;

WebHost::~WebHost() {
    if (audio_) AudioSystem::instance().SetBackend(nullptr);
    // Goes before the canvas closes, so the renderer is destroyed while the canvas is still open.
    renderer_.reset();
    canvas_.Close();
}

int WebHost::Fail(int code, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", AppIdentity::name().c_str(), message.c_str());
    PageEvent("error", message);
    return code;
}

int WebHost::Open(const HostSettings& settings) {
    viewport_.SetAspect(GameViewport::kReferenceWidth, GameViewport::kReferenceHeight, false);
    // Zero stands for "not given".
    int fixedW = settings.width.value_or(0), fixedH = settings.height.value_or(0);
    // Settings of 1280 x 720 win over a script's 960 x 640. With neither, both values stay 0 and
    // the reference aspect set above remains.
    if (!fixedW && settings.scriptWidth && settings.scriptHeight) {
        fixedW = *settings.scriptWidth;
        fixedH = *settings.scriptHeight;
    }
    if (fixedW > 0 && fixedH > 0) viewport_.SetAspect(fixedW, fixedH, true);
    if (std::string error = canvas_.Open(fixedW, fixedH); !error.empty()) return Fail(2, error);
    renderer_ = std::make_unique<GlesRenderer>();
    renderer_->SetTextureResolver(ResolveTexture);
    if (std::string error = renderer_->Init(); !error.empty()) {
        // Undone in reverse order, so a failed Open leaves neither a renderer nor an open canvas
        // behind.
        renderer_.reset();
        canvas_.Close();
        return Fail(2, error);
    }
    FitViewport();
    // To the page's console, not the game's log: a replay's dump stays the desktop's.
    std::printf("canvas: %s, %d x %d\n", canvas_.glRenderer().c_str(), canvas_.drawableWidth(),
                canvas_.drawableHeight());
    return 0;
}

// Returns at once: the loop is only registered here, with this host's address as its argument. The
// host must stay alive until End has cancelled the loop.
void WebHost::Start(HostedGame& game, bool replay, Actions actions) {
    game_ = &game;
    actions_ = std::move(actions);
    fixedStep_ = replay;
    // Measured again, as the canvas may have changed size since Open.
    FitViewport();
    game.scene().Service<RenderSync>().SetCanvasSource(&CanvasDrawListBuilder::instance());
    if (!fixedStep_) {
        auto device = std::make_unique<WebAudioDevice>();
        // Taken before ownership moves to the audio system. In a replay it stays null, which is
        // why each use of audio_ tests it first.
        audio_ = device.get();
        AudioSystem::instance().SetBackend(std::move(device));
    }
    hidden_ = canvas_.hidden();
    canvas_.SetVisibilityListener([this](bool hidden) { OnVisibility(hidden); });
    // Both clocks start here, so the first frame's time is measured from Start and not from zero.
    lastMs_ = emscripten_get_now();
    frameStartMs_ = lastMs_;
    // 0 frames per second: the browser's own animation frames, at the display's rate.
    emscripten_set_main_loop_arg(&WebHost::FrameThunk, this, 0, 0);
}

// Emscripten takes a plain function pointer, so the host travels as the void* argument.
void WebHost::FrameThunk(void* self) {
    static_cast<WebHost*>(self)->Frame();
}

void WebHost::FitViewport() {
    viewport_.SetWindow(canvas_.drawableWidth(), canvas_.drawableHeight());
    // The game's screen is the picture without the bars, not the whole drawing buffer.
    Screen::SetSize(viewport_.rect().width, viewport_.rect().height);
}

void WebHost::OnVisibility(bool hidden) {
    hidden_ = hidden;
    // A hidden page gets no animation frames: the sound must stop here and now.
    if (audio_) audio_->SetPaused(hidden);
    // Set on hiding rather than on showing, so a page hidden and shown again between two frames
    // still gets its return action.
    if (hidden) returning_ = true;
}

void WebHost::HandleEvents() {
    using T = PlatformEvent::Type;
    // A replay is the script's alone: a stray touch must not join it.
    const bool livePointer = !game_->scriptPlaying();
    for (const PlatformEvent& e : canvas_.PollEvents()) {
        switch (e.type) {
            case T::PointerDown:
                if (!livePointer) break;
                // When the viewport gives no point for the position, the game does not hear of the
                // event.
                if (auto p = viewport_.PointerDown(e.position)) game_->PointerDown(*p);
                break;
            case T::PointerMove:
                if (!livePointer) break;
                if (auto p = viewport_.PointerMove(e.position)) game_->PointerMove(*p);
                break;
            case T::PointerUp:
                if (!livePointer) break;
                if (auto p = viewport_.PointerUp(e.position)) game_->PointerUp(*p);
                break;
            case T::Resized:
                // Events are handled before the step, so the game already steps with the new size
                // in this frame.
                FitViewport();
                break;
            case T::KeyDown:
                // Keys are not held back while a script plays, unlike the pointer.
                if (e.key == PlatformKey::Escape || e.key == PlatformKey::Back) game_->BackKey();
                if (e.key == PlatformKey::F3) overlay_.Toggle();
                break;
            default:
                break;
        }
    }
}

void WebHost::Draw() {
    RenderSync& sync = game_->scene().Service<RenderSync>();
    // Black bars round the picture; the renderer clears and draws only inside it.
    glViewport(0, 0, canvas_.drawableWidth(), canvas_.drawableHeight());
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // After the frame's sync (which starts the list afresh), on top of the game's interface.
    if (overlay_.visible())
        overlay_.Draw(sync.world().canvas(), viewport_.rect().width, viewport_.rect().height);
    // Set for every draw, because a resize moves the picture within the canvas.
    renderer_->SetViewportOrigin(viewport_.rect().x, viewport_.rect().y);
    renderer_->Render(sync.world());
}

void WebHost::End(const std::string& event, const std::string& detail) {
    ended_ = true;
    emscripten_cancel_main_loop();
    if (audio_) AudioSystem::instance().SetBackend(nullptr);
    // The backend was just removed, so a later visibility change or the destructor must not reach
    // the device through this pointer.
    audio_ = nullptr;
    PageEvent(event, detail);
}

void WebHost::Frame() {
    if (ended_) return;
    const double nowMs = emscripten_get_now();
    // The clock keeps moving while hidden, so the time away is not counted as game time.
    if (hidden_) {
        lastMs_ = nowMs;
        return;
    }
    // An exception from the game or an action ends the run here, and the page gets its message as
    // "error".
    try {
        if (returning_) {
            returning_ = false;
            if (actions_.onReturn && !game_->scriptPlaying()) actions_.onReturn();
        }
        HandleEvents();
        double dt = game_->fixedFrameTime();
        // A gap of 16 ms gives 0.016 s, and one of 400 ms is cut to 0.1 s. A replay keeps the
        // fixed time however late the frame comes.
        if (!fixedStep_) dt = std::clamp((nowMs - lastMs_) / 1000.0, 0.0, kLongestFrame);
        lastMs_ = nowMs;
        const double stepStart = emscripten_get_now();
        if (actions_.step)
            actions_.step(dt);
        else
            game_->Step(dt);
        // The budget counts from the start of the frame, events and first step included: if those
        // took 10 ms, about 15 ms are left. The time is checked before each step, so the last one
        // may run past it.
        if (fixedStep_ && fastReplay_)
            while (!game_->finished() && emscripten_get_now() - nowMs < kFastReplayBudgetMs) game_->Step(dt);
        const double drawStart = emscripten_get_now();
        Draw();
        // The browser shows the frame after this returns: render is the GL submit alone here, and
        // the frame time is the time between animation frames.
        const double drawEnd = emscripten_get_now();
        // The first value is in seconds, the others in milliseconds. The frame time is not
        // clamped: a 400 ms gap shows as 400 here although the game stepped 100.
        overlay_.AddFrame(drawEnd / 1000.0, nowMs - frameStartMs_, drawStart - stepStart,
                          drawEnd - drawStart);
        frameStartMs_ = nowMs;
        if (!drawn_) {
            drawn_ = true;
            PageEvent("first-frame", "");
        }
        // Taken in the same callback as the draw, since a WebGL drawing buffer may be cleared once
        // the browser has shown it.
        if (!screenshotPath_.empty()) {
            const std::string path = screenshotPath_;
            // Cleared before the save, so a failed one is logged once and not tried again each
            // frame.
            screenshotPath_.clear();
            std::error_code ec;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
            const std::string error =
                engine::Screenshot::Save(path, canvas_.drawableWidth(), canvas_.drawableHeight());
            if (error.empty())
                PageEvent("screenshot", path);
            else
                Log::Error("screenshot: " + error);
        }
        if (settings_) settings_->Persist();
        if (game_->finished()) {
            const std::string detail = actions_.finish ? actions_.finish() : std::string();
            // The finish action may have changed the settings file, and no later frame would store
            // it.
            if (settings_) settings_->Persist();
            End("finished", detail);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", AppIdentity::name().c_str(), e.what());
        End("error", e.what());
    }
}

}  // namespace engine
