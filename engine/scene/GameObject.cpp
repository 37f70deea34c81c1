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

GameObject::GameObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go in reverse order of addition; the transform last.
    while (!components_.empty()) components_.pop_back();
}

namespace {
// Moves on whenever any object is switched on or off or any transform changes parent: every cached
// answer of activeInHierarchy older than it is worked out again.
uint64_t g_hierarchyVersion = 1;
}  // namespace

void GameObject::HierarchyChanged() {
    ++g_hierarchyVersion;
}

bool GameObject::activeInHierarchy() const {
    if (activeVersion_ == g_hierarchyVersion) return activeCached_;
    bool active = true;
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) {
            active = false;
            break;
        }
    activeCached_ = active;
    activeVersion_ = g_hierarchyVersion;
    return active;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    HierarchyChanged();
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
    components_.push_back(std::move(c));
    SetupAdded(raw);
    return raw;
}

void GameObject::SetupAdded(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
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
    HierarchyChanged();
    components_[0] = std::move(t);
    transform_->MarkDirty();
}

}  // namespace engine
