#include "engine/platform/WindowHost.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <chrono>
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
#include "engine/render/RenderSync.h"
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
    if (audio_) AudioSystem::instance().SetBackend(nullptr);
    audio_ = false;
    renderer_.reset();
    window_.Close();
}

std::string WindowHost::OpenSurface(const WindowOptions& o) {
    std::string error = window_.Open(o);
    if (!error.empty()) return error;
    renderer_ = std::make_unique<GlesRenderer>();
    renderer_->SetTextureResolver(ResolveTexture);
    error = renderer_->Init();
    if (!error.empty()) {
        renderer_.reset();
        window_.Close();
    }
    return error;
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
    std::string error = OpenSurface(o);
    if (!error.empty() && screenshot && !o.offscreen) {
        o.offscreen = true;
        error = OpenSurface(o);
    }
    if (!error.empty()) {
        if (!screenshot)
            return Fail(2, error +
                               " (run with --headless for no window, or with --screenshot FILE to "
                               "render frames without a display)");
        return Fail(2, error);
    }
    FitViewport();
    Log::Info("window: " + window_.driver() + ", " + window_.glRenderer() + ", " +
              std::to_string(window_.drawableWidth()) + " x " + std::to_string(window_.drawableHeight()));
    return 0;
}

void WindowHost::FitViewport() {
    viewport_.SetWindow(window_.drawableWidth(), window_.drawableHeight());
    Screen::SetSize(viewport_.rect().width, viewport_.rect().height);
}

void WindowHost::Draw(HostedGame& game) {
    if (!renderer_) return;
    RenderSync& sync = game.scene().Service<RenderSync>();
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
    if (!fixedStep_) {
        // With no sound card the device falls back to silence and logs one line.
        AudioSystem::instance().SetBackend(std::make_unique<SdlAudioDevice>());
        audio_ = true;
    }

    Clock::time_point last = Clock::now();
    Clock::time_point deadline = last;
    const auto frame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
    while (!game.finished()) {
        const EventRequests asked = HandleEvents(game);
        if (asked.close) break;
        double dt = game.fixedFrameTime();
        if (!fixedStep_) {
            Clock::time_point now = Clock::now();
            dt = std::min(std::chrono::duration<double>(now - last).count(), kLongestFrame);
            last = now;
        }
        game.Step(dt);
        Draw(game);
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
        window_.SwapBuffers();
    }
    if (audio_) AudioSystem::instance().SetBackend(nullptr);
    audio_ = false;
    return 0;
}

PixelImage WindowHost::Capture(HostedGame& game) {
    if (!window_.isOpen()) return {};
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
        error = OpenSurface(o);
        if (!error.empty()) return false;
        // A headless run's screen fills its surface.
        viewport_.SetAspect(o.width, o.height, true);
        viewport_.SetWindow(window_.drawableWidth(), window_.drawableHeight());
    }
    PixelImage image = Capture(game);
    error = image.empty() ? "nothing was drawn" : PixelImage::SavePng(path, image);
    return error.empty();
}

}  // namespace engine
