#include "engine/scene/GameObject.h"

#include "engine/scene/Scene.h"

namespace engine {
namespace {
uint64_t g_layerVersion = 0;
}  // namespace

uint64_t GameObject::layerVersion() {
    return g_layerVersion;
}

void GameObject::SetLayer(int l) {
    if (l == layer_) return;
    layer_ = l;
    ++g_layerVersion;
}

GameObject::GameObject(Scene* scene, std::string name)
    : Object(ObjectKind::GameObject), scene_(scene), name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    t->kindIndex();
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go in reverse order of addition; the transform last.
    while (!components_.empty()) components_.pop_back();
}

void GameObject::ParentChanged(Transform* t) {
    GameObject* go = t->gameObject_;
    // A transform on its way out of ReplaceTransform is no longer its object's: the new one counts.
    if (go && go->transform_ == t) go->RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_->parent();
    PropagateActive(!parent || parent->gameObject()->activeInHierarchy_);
}

void GameObject::PropagateActive(bool parentActive) {
    bool now = activeSelf_ && parentActive;
    // Unchanged here means unchanged below: each child's state follows from this one and its own.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (Transform* c : transform_->children()) c->gameObject()->PropagateActive(now);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    OnHierarchyActiveMaybeChanged(was);
}

void GameObject::OnHierarchyActiveMaybeChanged(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive || !scene_ || scene_->constructing()) return;
    if (now)
        scene_->ActivateTree(this);
    else
        scene_->DeactivateTree(this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->kindIndex();  // learnt now, while the component is whole
    components_.push_back(std::move(c));
    ++componentsVersion_;
    SetupAdded(raw);
    return raw;
}

void GameObject::SetupAdded(Component* c) {
    Behaviour* b = ComponentCast<Behaviour>(c);
    if (!b || !scene_) return;
    scene_->RegisterBehaviour(b);
    if (!scene_->constructing() && activeInHierarchy()) {
        b->awoken_ = true;
        b->Awake();
        if (b->enabled_ && !b->enableCalled_ && activeInHierarchy()) scene_->EnableBehaviour(b);
    }
}

void GameObject::ReplaceTransformWith(std::unique_ptr<Transform> t) {
    Transform* old = transform_;
    t->gameObject_ = this;
    t->kindIndex();
    t->localPosition_ = old->localPosition_;
    t->localRotation_ = old->localRotation_;
    t->localScale_ = old->localScale_;
    Transform* parent = old->parent_;
    int index = old->GetSiblingIndex();
    old->Detach();
    t->AttachTo(parent, index);
    t->children_ = std::move(old->children_);
    for (Transform* c : t->children_) c->parent_ = t.get();
    transform_ = t.get();
    RefreshActiveInHierarchy();
    components_[0] = std::move(t);
    ++componentsVersion_;
    transform_->MarkDirty();
    // The children changed parent without being set themselves; the walk above may have left an
    // already marked child alone, so each hears of its new parent here (a second call is harmless).
    for (Transform* c : transform_->children_) c->OnTransformChanged();
}

}  // namespace engine
