#include "ui/SFXCtrl.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/pool/Pools.h"
#include "engine/scene/GameObject.h"

namespace ironlane {

void SFXCtrl::Awake() {
    source_ = gameObject()->GetComponent<engine::AudioSource>();
    if (source_) source_->SetPitch(engine::Random::global().Range(0.8f, 1.3f));
}

void SFXCtrl::Update() {
    if (!source_ || source_->isPlaying()) return;
    if (engine::SpawnPool* au = engine::Pools::Get("au"); au && au->IsSpawned(gameObject()))
        au->Despawn(gameObject());
}

}  // namespace ironlane
