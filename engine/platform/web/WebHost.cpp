#include "engine/platform/web/WebHost.h"

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>

#include "engine/app/AppError.h"
#include "engine/app/InputScript.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/WindowHost.h"
#include "engine/platform/web/WebAudioDevice.h"
#include "engine/render/RenderSync.h"
#include "engine/scene/GameObject.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/CanvasDrawListBuilder.h"

extern "C" void ironlane_page_event(const char* name, const char* detail);

namespace engine {
namespace {

// A frame longer than this (a stalled tab, a slow phone) counts as this much game time.
constexpr double kLongestFrame = 0.1;

// Texture names are resource paths ("UI/title_CN") or plain files.
std::string ResolveTexture(std::string_view name) {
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
    run_.reset();
    renderer_.reset();
    canvas_.Close();
}

int WebHost::Fail(int code, const std::string& message) {
    std::fprintf(stderr, "ironlane: %s\n", message.c_str());
    PageEvent("error", message);
    return code;
}

int WebHost::Start(GameOptions options, GameRun::RegisterComponents registerGame) {
    // A replay keeps the screen the script was recorded on: the drawing buffer takes exactly that
    // size (the page scales it to fit), so the game sees the same screen as a desktop replay.
    viewport_.SetAspect(GameViewport::kReferenceWidth, GameViewport::kReferenceHeight, false);
    int fixedW = options.screenWidth.value_or(0), fixedH = options.screenHeight.value_or(0);
    try {
        if (!options.inputFile.empty()) {
            fixedStep_ = true;
            InputScript header = InputScript::LoadHeader(options.inputFile);
            if (!fixedW && header.screenWidth) {
                fixedW = *header.screenWidth;
                fixedH = *header.screenHeight;
            }
        }
    } catch (const AppError& e) {
        return Fail(2, e.what());
    }
    if (fixedW > 0) viewport_.SetAspect(fixedW, fixedH, true);
    if (std::string error = canvas_.Open(fixedW, fixedH); !error.empty()) return Fail(2, error);
    renderer_ = std::make_unique<GlesRenderer>();
    renderer_->SetTextureResolver(ResolveTexture);
    if (std::string error = renderer_->Init(); !error.empty()) return Fail(2, error);
    viewport_.SetWindow(canvas_.drawableWidth(), canvas_.drawableHeight());
    options.screenWidth = viewport_.rect().width;
    options.screenHeight = viewport_.rect().height;
    // To the page's console, not the game's log: a replay's dump stays the desktop's.
    std::printf("canvas: %s, %d x %d\n", canvas_.glRenderer().c_str(), canvas_.drawableWidth(),
                canvas_.drawableHeight());

    if (options.settingsFile.empty()) {
        settings_.Restore();
        options.settingsFile = kSettingsFile;
    }
    try {
        run_ = std::make_unique<GameRun>(options, std::move(registerGame));
        run_->LoadScene();
    } catch (const AppError& e) {
        return Fail(2, e.what());
    } catch (const AssetError& e) {
        return Fail(2, e.what());
    } catch (const std::exception& e) {
        return Fail(1, e.what());
    }
    settings_.Persist();
    FitViewport();
    run_->scene().Service<RenderSync>().SetCanvasSource(&CanvasDrawListBuilder::instance());
    if (!fixedStep_) {
        auto device = std::make_unique<WebAudioDevice>();
        audio_ = device.get();
        AudioSystem::instance().SetBackend(std::move(device));
    }
    hidden_ = canvas_.hidden();
    canvas_.SetVisibilityListener([this](bool hidden) { OnVisibility(hidden); });
    lastMs_ = emscripten_get_now();
    // 0 frames per second: the browser's own animation frames, at the display's rate.
    emscripten_set_main_loop_arg(&WebHost::FrameThunk, this, 0, 0);
    return 0;
}

void WebHost::FrameThunk(void* self) {
    static_cast<WebHost*>(self)->Frame();
}

void WebHost::FitViewport() {
    viewport_.SetWindow(canvas_.drawableWidth(), canvas_.drawableHeight());
    Screen::SetSize(viewport_.rect().width, viewport_.rect().height);
}

void WebHost::OnVisibility(bool hidden) {
    hidden_ = hidden;
    if (audio_) audio_->SetPaused(hidden);
    if (hidden && !ended_ && !run_->scriptPlaying()) {
        GameObject* pause = run_->scene().FindPath(WindowHost::kPauseButtonPath);
        pausePending_ = pause && pause->activeInHierarchy();
    }
}

void WebHost::HandleEvents() {
    using T = PlatformEvent::Type;
    // A replay is the script's alone: a stray touch must not join it.
    const bool livePointer = !run_->scriptPlaying();
    for (const PlatformEvent& e : canvas_.PollEvents()) {
        switch (e.type) {
            case T::PointerDown:
                if (!livePointer) break;
                if (auto p = viewport_.PointerDown(e.position)) run_->input().PointerDown(*p);
                break;
            case T::PointerMove:
                if (!livePointer) break;
                if (auto p = viewport_.PointerMove(e.position)) run_->input().PointerMove(*p);
                break;
            case T::PointerUp:
                if (!livePointer) break;
                if (auto p = viewport_.PointerUp(e.position)) run_->input().PointerUp(*p);
                break;
            case T::Resized:
                FitViewport();
                break;
            case T::KeyDown:
                if (e.key == PlatformKey::Escape || e.key == PlatformKey::Back) {
                    // As on the desktop: the pause button while it is shown, resume on the pause screen.
                    GameObject* pause = run_->scene().FindPath(WindowHost::kPauseButtonPath);
                    GameObject* resume = run_->scene().FindPath(WindowHost::kResumeButtonPath);
                    if (pause && pause->activeInHierarchy())
                        run_->input().Click(WindowHost::kPauseButtonPath);
                    else if (resume && resume->activeInHierarchy())
                        run_->input().Click(WindowHost::kResumeButtonPath);
                }
                break;
            default:
                break;
        }
    }
}

void WebHost::Draw() {
    RenderSync& sync = run_->scene().Service<RenderSync>();
    // Black bars round the picture; the renderer clears and draws only inside it.
    glViewport(0, 0, canvas_.drawableWidth(), canvas_.drawableHeight());
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer_->SetViewportOrigin(viewport_.rect().x, viewport_.rect().y);
    renderer_->Render(sync.world());
}

void WebHost::End(const std::string& event, const std::string& detail) {
    ended_ = true;
    emscripten_cancel_main_loop();
    if (audio_) AudioSystem::instance().SetBackend(nullptr);
    audio_ = nullptr;
    PageEvent(event, detail);
}

void WebHost::Frame() {
    if (ended_) return;
    const double nowMs = emscripten_get_now();
    if (hidden_) {
        lastMs_ = nowMs;
        return;
    }
    try {
        if (pausePending_) {
            // Back from hiding: the game waits on its pause screen, as the player would have left it.
            pausePending_ = false;
            GameObject* pause = run_->scene().FindPath(WindowHost::kPauseButtonPath);
            if (pause && pause->activeInHierarchy()) run_->input().Click(WindowHost::kPauseButtonPath);
        }
        HandleEvents();
        double dt = run_->options().frameTime;
        if (!fixedStep_) dt = std::clamp((nowMs - lastMs_) / 1000.0, 0.0, kLongestFrame);
        lastMs_ = nowMs;
        if (frameHook_)
            frameHook_(*run_, dt);
        else
            run_->Step(dt);
        if (fixedStep_ && fastReplay_)
            while (!run_->finished() && emscripten_get_now() - nowMs < kFastReplayBudgetMs) run_->Step(dt);
        Draw();
        if (!drawn_) {
            drawn_ = true;
            PageEvent("first-frame", std::to_string(run_->frame()));
        }
        if (!screenshotPath_.empty()) {
            const std::string path = screenshotPath_;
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
        settings_.Persist();
        if (run_->finished()) {
            run_->Finish();
            settings_.Persist();
            End("finished", run_->options().dumpFile);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ironlane: %s\n", e.what());
        End("error", e.what());
    }
}

}  // namespace engine
