/*
 * Looks up both buttons by scene path on each press and clicks at most one, pause before resume;
 * with neither shown the press does nothing.
 */
#include "game/BackKey.h"

#include "engine/app/GameRun.h"
#include "engine/scene/GameObject.h"

namespace ironlane {

void BackKey::Press(engine::GameRun& run) {
    engine::GameObject* pause = run.scene().FindPath(kPauseButtonPath);
    engine::GameObject* resume = run.scene().FindPath(kResumeButtonPath);
    if (pause && pause->activeInHierarchy())
        run.input().Click(kPauseButtonPath);
    else if (resume && resume->activeInHierarchy())
        run.input().Click(kResumeButtonPath);
}

}  // namespace ironlane
