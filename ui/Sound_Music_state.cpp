/*
 * Ties two toggles to stored settings and to mixer levels. Awake finds the toggles, and Start
 * connects the handlers before it applies the stored positions, so that a change made by restoring
 * reaches them as a player's switch does. Each handler writes the setting first and then sets the
 * mixer.
 */
#include "ui/Sound_Music_state.h"

#include "engine/audio/AudioMixer.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Toggle.h"
#include "game/GameTools.h"

namespace ironlane {

namespace {
constexpr const char* kSfxKey = "sfx_mute";
constexpr const char* kMusicKey = "bgm_mute";
// Differs from both stored values, so a setting never written is not mistaken for off; a default
// of 0 would mute a fresh install.
constexpr int kAbsent = -1;
constexpr int kStoredOff = 0;
constexpr int kStoredOn = 1;

// A missing child or component gives nullptr, which Start and OnDestroy test, so one absent switch
// leaves the other working.
engine::Toggle* FindToggle(engine::Transform* self, std::string_view path) {
    engine::Transform* t = self ? self->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<engine::Toggle>() : nullptr;
}

void SetLevel(engine::AudioMixer* mixer, const char* parameter, float db) {
    // Without a mixer only the level is skipped; the handler has already stored the choice.
    if (mixer) mixer->SetFloat(parameter, db);
}
}  // namespace

void Sound_Music_state::Awake() {
    tog_sfx = FindToggle(transform(), "togs/tog_sfx");
    tog_music = FindToggle(transform(), "togs/tog_music");
}

void Sound_Music_state::Start() {
    if (tog_sfx) tog_sfx->onValueChanged.Add(this, &Sound_Music_state::OnSfxChanged);
    if (tog_music) tog_music->onValueChanged.Add(this, &Sound_Music_state::OnMusicChanged);

    // Only a stored "off" changes anything: with no value (a fresh install) the switches keep the
    // scene's positions, the mixers their own levels, and nothing is written.
    auto& store = engine::SettingsStore::global();
    if (tog_sfx && store.GetInt(kSfxKey, kAbsent) == kStoredOff) tog_sfx->SetIsOn(false);
    if (tog_music && store.GetInt(kMusicKey, kAbsent) == kStoredOff) tog_music->SetIsOn(false);
}

void Sound_Music_state::OnDestroy() {
    if (tog_sfx) tog_sfx->onValueChanged.Remove(this, &Sound_Music_state::OnSfxChanged);
    if (tog_music) tog_music->onValueChanged.Remove(this, &Sound_Music_state::OnMusicChanged);
}

void Sound_Music_state::OnSfxChanged(bool on) {
    engine::SettingsStore::global().SetInt(kSfxKey, on ? kStoredOn : kStoredOff);
    // Off stores 0 and sets -80 dB, an amplitude factor of 0.0001; on stores 1 and sets 4 dB,
    // about 1.58.
    SetLevel(GameTools::Init()->mixer_sfx, "sfx", on ? kSfxOnDb : kOffDb);
}

void Sound_Music_state::OnMusicChanged(bool on) {
    engine::SettingsStore::global().SetInt(kMusicKey, on ? kStoredOn : kStoredOff);
    SetLevel(GameTools::Init()->mixer_music, "bgm", on ? kMusicOnDb : kOffDb);
}

void Sound_Music_state::Reflect(engine::FieldVisitor& v) {
    v.Ref("tog_sfx", tog_sfx);
    v.Ref("tog_music", tog_music);
}

}  // namespace ironlane
