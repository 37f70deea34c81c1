/*
 * Gives a sound object a random pitch in Awake, then polls its source every frame and hands the
 * object back once nothing plays.
 */
#include "ui/SFXCtrl.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/pool/Pools.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"

namespace ironlane {

void SFXCtrl::Awake() {
    audio = gameObject()->GetComponent<engine::AudioSource>();
    if (audio) audio->SetPitch(engine::Random::global().Range(kMinPitch, kMaxPitch));
}

void SFXCtrl::Update() {
    if (!audio || audio->isPlaying()) return;
    // Only an object the pool counts as spawned is handed back.
    if (engine::SpawnPool* au = engine::Pools::Get("au"); au && au->IsSpawned(gameObject()))
        au->Despawn(gameObject());
}

void SFXCtrl::Reflect(engine::FieldVisitor& v) {
    v.Ref("audio", audio);
}

}  // namespace ironlane
