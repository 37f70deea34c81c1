#include "ui/Tutorial_state.h"

#include "engine/settings/SettingsStore.h"

namespace ironlane {

int Tutorial_state::tutorLv = 0;

void Tutorial_state::Init() {
    tutorLv = engine::SettingsStore::global().GetInt("tutor", 0);
}

void Tutorial_state::SetState(int, engine::Vector3) {}

void Tutorial_state::HideState(int) {}

}  // namespace ironlane
