#pragma once

namespace engine {
class GameRun;
}

namespace ironlane {

// Escape, or the phone's back key, in a window: it pauses the way the player would, by the
// pause button and only while that is shown; on the pause screen it resumes the same way. The
// press goes through the run's input, so a recording replays it as the click it was.
class BackKey {
public:
    static constexpr const char* kPauseButtonPath = "Canvas/Game/PlayerCtrl/btn_pause";
    static constexpr const char* kResumeButtonPath = "Canvas/UI/PauseBtns/btn_resume";

    static void Press(engine::GameRun& run);
};

}  // namespace ironlane
