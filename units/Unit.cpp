/*
 * Start stamps the side tag on the object, and targeting then reads the object's tag rather than
 * calling GetSelfTag again. A trigger contact passes the tag filter first, then the other unit's
 * damage roll and hit points go out through OnHitOthersEvent; no hit points change here.
 */
#include "units/Unit.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NamedLayerMask.h"
#include "engine/scene/GameObject.h"
#include "game/Const.h"

namespace ironlane {

namespace {
const char* const kUnknownTag = "unknow";
}  // namespace

void Unit::Start() {
    // An empty result leaves the object's existing tag in place.
    if (GetSelfTag().empty()) {
        engine::Log::Error("请重写GetSelfTag()");
        return;
    }
    gameObject()->SetTag(GetSelfTag());
}

std::string Unit::GetSelfTag() {
    return std::string();
}

void Unit::OnHitOthers(float other_dmg, float other_hp, Unit* u) {
    (void)other_dmg;
    (void)other_hp;
    (void)u;
}

float Unit::GetDmg() const {
    // With dmg_base 10 and randcof 2 the roll lies between 8 and 12; a randcof above dmg_base can
    // make it negative.
    return dmg_base + engine::Random::global().Range(-randcof, randcof);
}

std::string Unit::GetTargetTag() const {
    const std::string& tag = gameObject()->tag();
    if (tag == Const::playerTag) return Const::enemyTag;
    if (tag == Const::enemyTag) return Const::playerTag;
    return kUnknownTag;
}

engine::LayerMask Unit::GetTargetMask() const {
    static const engine::NamedLayerMask playerMask(Const::playerTag);
    static const engine::NamedLayerMask enemyMask(Const::enemyTag);
    static const engine::NamedLayerMask unknownMask(kUnknownTag);
    const std::string& tag = gameObject()->tag();
    if (tag == Const::playerTag) return enemyMask.mask();
    if (tag == Const::enemyTag) return playerMask.mask();
    return unknownMask.mask();
}

bool Unit::GetHitDetection(const std::string& other_dmg) const {
    // GetTargetTag also returns this tag for a unit on neither side, so without the early exit two
    // such objects would match below.
    if (other_dmg == kUnknownTag) {
        engine::Log::Error("没填标签");
        return false;
    }
    return other_dmg == GetTargetTag();
}

void Unit::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* go = other->gameObject();
    if (!GetHitDetection(go->tag())) return;
    Unit* u = go->GetComponent<Unit>();
    // Testing for listeners first avoids a GetDmg call, which would advance the global random
    // generator for nothing.
    if (!u || OnHitOthersEvent.empty()) return;
    OnHitOthersEvent.Invoke(u->GetDmg(), u->now_hp, u);
}

void Unit::Reflect(engine::FieldVisitor& v) {
    v.Field("now_hp", now_hp);
    v.Field("max_hp", max_hp);
    v.Field("dmg_base", dmg_base);
    v.Field("unitName", unitName);
    v.Field("unitKillHint", unitKillHint);
    v.Field("randcof", randcof);
    v.Resource("desFx", desFx, "Template");
}

}  // namespace ironlane
