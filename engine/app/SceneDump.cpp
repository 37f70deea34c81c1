/*
 * Builds the snapshot by walking the scene from its roots, letting each component list its fields
 * into a JSON visitor, and then adding class state, settings, mixer levels and log. Objects land
 * in one flat array and their paths carry the hierarchy. PathOf serves both component fields and
 * class state, so references look the same in either place.
 */
#include "engine/app/SceneDump.h"

#include <map>

#include "engine/app/StateRegistry.h"
#include "engine/assets/JsonWriteVisitor.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"

namespace engine {
namespace {

Json PathOf(GameObject* go) {
    return go->path();
}

// Adds the parent before recursing, so a parent's entry precedes those of its children.
void WriteTree(GameObject* go, Json& out) {
    out.push_back(SceneDump::WriteObject(go));
    for (Transform* c : go->transform()->children()) WriteTree(c->gameObject(), out);
}

}  // namespace

Json SceneDump::WriteObject(GameObject* go) {
    Transform* t = go->transform();
    Json o = Json::object();
    o["path"] = go->path();
    o["active"] = go->activeSelf();
    o["position"] = JsonWriteVisitor::Vec(t->position());
    o["rotation"] = JsonWriteVisitor::Euler(t->rotation());
    o["scale"] = JsonWriteVisitor::Vec(t->lossyScale());
    Json comps = Json::object();
    std::map<std::string, int> seen;
    for (const auto& c : go->components()) {
        // A plain Transform is covered by the pose written above. A transform of another kind
        // stays in, because its fields are not.
        if (c.get() == t && std::string_view(t->kindName()) == "Transform") continue;
        std::string key = c->kindName();
        // Counts the kinds met on this object: the first keeps the bare name and the third becomes
        // "Kind#3". Without the suffix, a later component would overwrite the earlier block under
        // the same key.
        int n = ++seen[key];
        if (n > 1) {
            key += '#';
            key += std::to_string(n);
        }
        Json fields = Json::object();
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) fields["enabled"] = b->enabled();
        // The visitor fills `fields` during Reflect, so the object may be moved into `comps` only
        // afterwards.
        JsonWriteVisitor w(fields, PathOf);
        w.ShowRuntimeState(true);
        c->Reflect(w);
        comps[key] = std::move(fields);
    }
    o["components"] = std::move(comps);
    return o;
}

Json SceneDump::LogLines() {
    Json lines = Json::array();
    for (const LogLine& l : Log::entries())
        lines.push_back(std::string(Log::LevelName(l.level)) + " " + l.message);
    return lines;
}

Json SceneDump::Write(const Scene& scene, std::optional<uint64_t> seed) {
    const Time& time = scene.time();
    Json d = Json::object();
    d["frame"] = time.frameCount();
    d["time"] = time.unscaledTime();
    d["gameTime"] = time.time();
    d["timeScale"] = JsonFormat::Number(time.timeScale());
    // The key is present even without a seed, as null, which keeps "no seed" distinct from a seed
    // of 0.
    d["seed"] = seed ? Json(*seed) : Json(nullptr);
    Json objects = Json::array();
    for (GameObject* root : scene.roots()) WriteTree(root, objects);
    d["objects"] = std::move(objects);
    d["state"] = StateRegistry::global().Write(PathOf);
    Json settings = Json::object();
    for (const auto& [k, v] : SettingsStore::global().values()) settings[k] = v;
    d["settings"] = std::move(settings);
    // The mixers' exposed levels in dB, by mixer name: what the sound switches set.
    Json mixers = Json::object();
    for (const auto& m : AudioSystem::instance().mixers())
        mixers[m->name()] = JsonFormat::Number(m->valueDb());
    d["mixers"] = std::move(mixers);
    d["log"] = LogLines();
    return d;
}

}  // namespace engine
