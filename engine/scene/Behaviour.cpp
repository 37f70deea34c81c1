/*
 * Ties a behaviour to its scene, which holds its tasks and is told when it is switched on or off.
 * The scene is looked up through the game object on each call; without one, task calls do nothing
 * and StartTask returns 0.
 */
#include "engine/scene/Behaviour.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Behaviour::~Behaviour() {
    if (Scene* s = scene()) s->tasks().StopAll(this);
}

Scene* Behaviour::scene() const {
    return gameObject() ? gameObject()->scene() : nullptr;
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Scene* s = scene();
    // The flag is already stored, so a change made before Awake is kept without telling the scene;
    // a non-null scene also means gameObject() is non-null.
    if (!s || s->constructing() || !gameObject()->activeInHierarchy() || !awoken_) return;
    if (enabled)
        s->EnableBehaviour(this);
    else
        s->DisableBehaviour(this);
}

TaskId Behaviour::StartTask(Task task) {
    Scene* s = scene();
    // Like the platform: a task cannot start on an object that is switched off.
    if (!s || !gameObject()->activeInHierarchy()) return 0;
    return s->tasks().Start(this, std::move(task));
}

void Behaviour::StopTask(TaskId id) {
    if (Scene* s = scene()) s->tasks().Stop(id);
}

void Behaviour::StopAllTasks() {
    if (Scene* s = scene()) s->tasks().StopAll(this);
}

bool Behaviour::IsTaskRunning(TaskId id) const {
    Scene* s = scene();
    return s && s->tasks().IsRunning(id);
}

}  // namespace engine
