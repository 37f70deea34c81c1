#include "engine/platform/WindowHost.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/SdlAudioDevice.h"
#include "engine/platform/StartupTimes.h"
#include "engine/render/RenderSync.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/CanvasDrawListBuilder.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultWidth = 540;  // half the 1080 × 2340 reference, portrait
constexpr int kDefaultHeight = 1170;
constexpr double kFrameSeconds = 1.0 / 60.0;
// A frame longer than this (a stall, a dragged window) counts as this much game time.
constexpr double kLongestFrame = 0.1;

bool HaveDisplay() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(var); v && *v) return true;
    return false;
}

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", AppIdentity::name().c_str(), message.c_str());
    return code;
}

// Texture names are resource paths ("UI/title_CN") or, for tools and tests, plain files.
std::string ResolveTexture(std::string_view name) {
    if (auto file = Resources::global().Find(name, "Sprite")) return file->string();
    return std::string(name);
}

}  // namespace

WindowHost::WindowHost() = default;

WindowHost::~WindowHost() {
    Close();
}

void WindowHost::Close() {
    StopAudio();
    FinishGl();
    renderer_.reset();
    window_.Close();
}

GlesRenderer* WindowHost::renderer() {
    FinishGl();
    return renderer_.get();
}

std::string WindowHost::OpenSurface(const WindowOptions& o, bool warmInBackground) {
    FinishGl();
    renderer_.reset();
    glError_.clear();
    std::string error = window_.Open(o);
    if (!error.empty()) return error;
    renderer_ = std::make_unique<GlesRenderer>();
    renderer_->SetTextureResolver(ResolveTexture);
    // The helper thread touches nothing of the game, only the renderer (with its glyph atlas, which
    // nothing else uses) and GL. The warm-up scenes name no texture, so no resource path is
    // resolved there while the scene loads here. The font is loaded here first: fontconfig stays
    // the main thread's.
    glPending_ = true;
    auto mark = StartupTimes::Clock::now();
    TextRenderer::Default();
    StartupTimes::NoteSince("fonts", mark);
    if (warmInBackground && window_.ReleaseContext()) {
        warmedThere_ = false;
        const bool started = glThread_.Start("gl warm-up", [this] {
            // Not current there: FinishGl builds the renderer on the main thread instead.
            if (!window_.MakeContextCurrent()) return;
            warm_ = GlWarmUp::Run(*renderer_);
            window_.ReleaseContext();
            warmedThere_ = true;
        });
        // No thread: the work ran here, and the context must come back to this thread.
        if (!started) window_.MakeContextCurrent();
        return {};
    }
    warmedThere_ = false;
    FinishGl();
    error = glError_;
    if (!error.empty()) window_.Close();
    return error;
}

void WindowHost::FinishGl() {
    if (!glPending_) return;
    glPending_ = false;
    auto mark = StartupTimes::Clock::now();
    if (glThread_.joinable()) {
        glThread_.Join();
        window_.MakeContextCurrent();
        StartupTimes::NoteSince("gl_wait", mark);
    }
    if (!warmedThere_ && renderer_) warm_ = GlWarmUp::Run(*renderer_);
    StartupTimes::Note("shaders", warm_.buildMs);
    StartupTimes::Note("warmup", warm_.warmMs);
    if (!warm_.error.empty()) {
        glError_ = warm_.error;
        renderer_.reset();
    } else if (renderer_) {
        Log::Info(std::string("gl: programs built in ") + std::to_string(std::lround(warm_.buildMs)) + " ms" +
                  (warm_.parallelCompile ? " on the driver's threads" : "") + ", warmed in " +
                  std::to_string(std::lround(warm_.warmMs)) + " ms");
    }
    warm_ = {};
}

void WindowHost::StartAudio() {
    if (audioThread_.joinable() || pendingAudio_ || audio_) return;
    pendingAudio_ = std::make_unique<SdlAudioDevice>();
    audioReady_ = false;
    audioThread_.Start("sound device", [this] {
        auto mark = StartupTimes::Clock::now();
        pendingAudio_->Prepare();
        StartupTimes::NoteSince("audio", mark);
        audioReady_ = true;
    });
}

void WindowHost::AttachAudio() {
    if (!pendingAudio_ || !audioReady_) return;
    audioThread_.Join();
    // With no sound card the device falls back to silence and has logged one line.
    AudioSystem::instance().SetBackend(std::move(pendingAudio_));
    audio_ = true;
}

void WindowHost::StopAudio() {
    audioThread_.Join();
    pendingAudio_.reset();
    if (audio_) AudioSystem::instance().SetBackend(nullptr);
    audio_ = false;
}

int WindowHost::Open(const HostSettings& settings, Mode mode) {
    const bool screenshot = mode == Mode::Capture;
    fixedStep_ = screenshot;
    // A replay keeps the screen the script was recorded on, scaled into the window.
    viewport_.SetAspect(GameViewport::kReferenceWidth, GameViewport::kReferenceHeight, false);
    if (settings.scriptWidth && settings.scriptHeight)
        viewport_.SetAspect(*settings.scriptWidth, *settings.scriptHeight, true);
    WindowOptions o;
    o.width = settings.width.value_or(kDefaultWidth);
    o.height = settings.height.value_or(kDefaultHeight);
    o.title = settings.title;
    o.vsync = !screenshot;
    o.offscreen = screenshot && !HaveDisplay();
    if (!screenshot && !HaveDisplay())
        return Fail(2,
                    "no display to open the window on (run with --headless for no window, or with "
                    "--screenshot FILE to render frames without a display)");
    std::string error = OpenSurface(o, true);
    if (!error.empty() && screenshot && !o.offscreen) {
        o.offscreen = true;
        error = OpenSurface(o, true);
    }
    if (!error.empty()) {
        if (!screenshot)
            return Fail(2, error +
                               " (run with --headless for no window, or with --screenshot FILE to "
                               "render frames without a display)");
        return Fail(2, error);
    }
    FitViewport();
    overlay_.SetVisible(settings.overlay);
    Log::Info("window: " + window_.driver() + ", " + window_.glRenderer() + ", " +
              std::to_string(window_.drawableWidth()) + " x " + std::to_string(window_.drawableHeight()));
    // The sound device takes a while to open (100 ms and more when there is no card): it opens
    // beside the scene loading and joins the game when it is ready.
    if (!screenshot) StartAudio();
    return 0;
}

void WindowHost::FitViewport() {
    viewport_.SetWindow(window_.drawableWidth(), window_.drawableHeight());
    Screen::SetSize(viewport_.rect().width, viewport_.rect().height);
}

void WindowHost::Draw(HostedGame& game) {
    FinishGl();
    if (!renderer_) return;
    RenderSync& sync = game.scene().Service<RenderSync>();
    // After the frame's sync (which starts the list afresh), on top of the game's interface.
    if (overlay_.visible())
        overlay_.Draw(sync.world().canvas(), viewport_.rect().width, viewport_.rect().height);
    // Black bars round the picture; the renderer clears and draws only inside it.
    glViewport(0, 0, window_.drawableWidth(), window_.drawableHeight());
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer_->SetViewportOrigin(viewport_.rect().x, viewport_.rect().y);
    renderer_->Render(sync.world());
}

void WindowHost::SaveNumberedShot() {
    namespace fs = std::filesystem;
    int n = 1;
    std::error_code ec;
    const std::string prefix = AppIdentity::name() + "-";
    while (fs::exists(prefix + std::to_string(n) + ".png", ec)) ++n;
    const std::string path = prefix + std::to_string(n) + ".png";
    std::string error = engine::Screenshot::Save(path, window_.drawableWidth(), window_.drawableHeight());
    if (error.empty())
        Log::Info("screenshot: " + path);
    else
        Log::Error("screenshot: " + error);
}

WindowHost::EventRequests WindowHost::HandleEvents(HostedGame& game) {
    using T = PlatformEvent::Type;
    EventRequests asked;
    // A replay is the script's alone: a stray click or drag over the window must not join it.
    // So is a game the bot plays (attract mode): it has the one finger the game knows.
    const bool livePointer = !game.scriptPlaying() && !game.autoplaying();
    for (const PlatformEvent& e : window_.PollEvents()) {
        switch (e.type) {
            case T::Quit:
                asked.close = true;
                break;
            case T::PointerDown:
                if (!livePointer) break;
                if (auto p = viewport_.PointerDown(e.position)) game.PointerDown(*p);
                break;
            case T::PointerMove:
                if (!livePointer) break;
                if (auto p = viewport_.PointerMove(e.position)) game.PointerMove(*p);
                break;
            case T::PointerUp:
                if (!livePointer) break;
                if (auto p = viewport_.PointerUp(e.position)) game.PointerUp(*p);
                break;
            case T::Resized:
                FitViewport();
                break;
            case T::KeyDown:
                if (e.key == PlatformKey::F12) asked.screenshot = true;
                if (e.key == PlatformKey::F3) overlay_.Toggle();
                if (e.key == PlatformKey::Escape || e.key == PlatformKey::Back) game.BackKey();
                break;
            case T::KeyUp:
                break;
        }
    }
    return asked;
}

int WindowHost::Run(HostedGame& game) {
    if (!window_.isOpen()) return Fail(2, "the window is not open");
    FitViewport();
    game.scene().Service<RenderSync>().SetCanvasSource(&CanvasDrawListBuilder::instance());
    FinishGl();
    if (!renderer_) return Fail(2, glError_.empty() ? "the renderer is not ready" : glError_);
    // A game started again in the same window opens the sound again.
    if (!fixedStep_) StartAudio();
    auto mark = StartupTimes::Clock::now();
    bool first = true;

    Clock::time_point last = Clock::now();
    Clock::time_point deadline = last;
    const auto frame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
    Clock::time_point frameStart = last;
    while (!game.finished()) {
        AttachAudio();
        const EventRequests asked = HandleEvents(game);
        if (asked.close) break;
        double dt = game.fixedFrameTime();
        if (!fixedStep_) {
            Clock::time_point now = Clock::now();
            dt = std::min(std::chrono::duration<double>(now - last).count(), kLongestFrame);
            last = now;
        }
        const Clock::time_point stepStart = Clock::now();
        game.Step(dt);
        const Clock::time_point drawStart = Clock::now();
        if (first) mark = StartupTimes::NoteSince("first_update", mark);
        Draw(game);
        if (first) mark = StartupTimes::NoteSince("first_draw", mark);
        const double drawMs = std::chrono::duration<double, std::milli>(Clock::now() - drawStart).count();
        if (asked.screenshot) SaveNumberedShot();
        if (!fixedStep_ && !window_.vsync()) {
            // No vsync (a virtual display): keep an even 60 Hz beat by sleeping to the next tick,
            // and start the beat again after a stall rather than rushing to catch up.
            deadline += frame;
            Clock::time_point now = Clock::now();
            if (deadline < now - frame)
                deadline = now;
            else
                std::this_thread::sleep_until(deadline);
        }
        const Clock::time_point swapStart = Clock::now();
        window_.SwapBuffers();
        const Clock::time_point frameEnd = Clock::now();
        if (first) {
            StartupTimes::NoteSince("present", mark);
            StartupTimes::FirstFramePresented();
            first = false;
            // The title is up: what play draws is compiled now rather than at the first shot.
            const Clock::time_point warmStart = Clock::now();
            if (renderer_) GlWarmUp::WarmPlay(*renderer_);
            StartupTimes::NoteSince("warmup_play", warmStart);
        }
        // The pacing sleep counts in the frame time but in neither share.
        const auto ms = [](Clock::duration d) {
            return std::chrono::duration<double, std::milli>(d).count();
        };
        overlay_.AddFrame(std::chrono::duration<double>(frameEnd.time_since_epoch()).count(),
                          ms(frameEnd - frameStart), ms(drawStart - stepStart),
                          drawMs + ms(frameEnd - swapStart));
        frameStart = frameEnd;
    }
    StopAudio();
    return 0;
}

PixelImage WindowHost::Capture(HostedGame& game) {
    FinishGl();
    if (!window_.isOpen() || !renderer_) return {};
    RenderSync& sync = game.scene().Service<RenderSync>();
    sync.SetCanvasSource(&CanvasDrawListBuilder::instance());
    sync.SetViewport(viewport_.rect().width, viewport_.rect().height);
    sync.Sync();
    Draw(game);
    sync.SetViewport(0, 0);
    return engine::Screenshot::Capture(window_.drawableWidth(), window_.drawableHeight());
}

bool WindowHost::Screenshot(HostedGame& game, const std::string& path, std::string& error) {
    if (!window_.isOpen()) {
        WindowOptions o;
        o.width = Screen::width();
        o.height = Screen::height();
        o.vsync = false;
        o.offscreen = true;
        error = OpenSurface(o, false);
        if (!error.empty()) return false;
        // A headless run's screen fills its surface.
        viewport_.SetAspect(o.width, o.height, true);
        viewport_.SetWindow(window_.drawableWidth(), window_.drawableHeight());
    }
    PixelImage image = Capture(game);
    error = image.empty() ? (glError_.empty() ? "nothing was drawn" : glError_)
                          : PixelImage::SavePng(path, image);
    return error.empty();
}

}  // namespace engine
