/*
 * Turns a live subtree into a JSON tree, depth first. Each object writes its own values, then its
 * components through Reflect, then its children by recursion. One options value travels down the
 * whole walk, so references at any depth are named by the same function.
 */
#include "engine/assets/ObjectWriter.h"

#include "engine/physics/Layers.h"
#include "engine/scene/GameObject.h"

namespace engine {

// The function keeps the bare root pointer, so the root must outlive it. An inside object's path
// is built upwards from its own name: for a muzzle below a turret, "muzzle" becomes
// "turret/muzzle", and the root's name is left out.
JsonWriteVisitor::RefNamer ObjectWriter::RelativeNamer(GameObject* root) {
    return [root](GameObject* go) -> Json {
        if (go == root) return ".";
        if (go->transform()->IsChildOf(root->transform())) {
            std::string p = go->name();
            for (Transform* t = go->transform()->parent(); t && t != root->transform(); t = t->parent())
                p = t->name() + "/" + p;
            return p;
        }
        std::string absolute = "/";
        absolute += go->path();
        return absolute;
    };
}

Json ObjectWriter::Write(GameObject* root, const Options& options) {
    Options o = options;
    // Settled once, before the recursion; choosing it in WriteNode would make each child the "."
    // of its own references.
    if (!o.refNamer) o.refNamer = RelativeNamer(root);
    return WriteNode(root, o);
}

Json ObjectWriter::WriteNode(GameObject* go, const Options& o) {
    Json node = Json::object();
    node["name"] = go->name();
    node["tag"] = go->tag();
    std::string_view layerName = Layers::LayerToName(go->layer());
    if (layerName.empty())
        node["layer"] = go->layer();
    else
        node["layer"] = std::string(layerName);
    node["active"] = go->activeSelf();

    Transform* t = go->transform();
    Json tr = Json::object();
    tr["position"] = JsonWriteVisitor::Vec(t->localPosition());
    tr["rotation"] = o.exactRotations ? JsonWriteVisitor::Exact(t->localRotation())
                                      : JsonWriteVisitor::Euler(t->localRotation());
    tr["scale"] = JsonWriteVisitor::Vec(t->localScale());
    node["transform"] = std::move(tr);
    // A transform of a derived kind has further fields, which its own Reflect supplies.
    if (std::string_view(t->kindName()) != "Transform") {
        Json rect = Json::object();
        JsonWriteVisitor w(rect, o.refNamer, o.exactRotations);
        t->Reflect(w);
        node["rect"] = std::move(rect);
    }

    Json comps = Json::array();
    for (const auto& c : go->components()) {
        // The transform is among the components too, and is already written above.
        if (c.get() == t) continue;
        Json cj = Json::object();
        cj["kind"] = c->kindName();
        // Only a disabled behaviour gets the key, so its absence means enabled.
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) cj["enabled"] = false;
        JsonWriteVisitor w(cj, o.refNamer, o.exactRotations);
        c->Reflect(w);
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) node["components"] = std::move(comps);

    if (t->childCount() > 0) {
        Json children = Json::array();
        for (Transform* child : t->children()) children.push_back(WriteNode(child->gameObject(), o));
        node["children"] = std::move(children);
    }
    return node;
}

}  // namespace engine
