#pragma once
#include "engine/assets/JsonFormat.h"
#include "engine/assets/JsonWriteVisitor.h"

namespace engine {

class GameObject;

// Writes a live subtree in the template form that TemplateLoader reads back (name, tag, layer,
// active, local transform, rect, components with their Reflect fields, children).
class ObjectWriter {
public:
    struct Options {
        bool exactRotations = false;  // [x, y, z, w] quaternions instead of Euler degrees
        // How a reference is written; by default a path from the subtree's root ("." for the root,
        // "turret/muzzle" below it) for objects inside it, "/Canvas/UI" for objects outside.
        JsonWriteVisitor::RefNamer refNamer;
    };

    static Json Write(GameObject* root, const Options& options);
    static Json Write(GameObject* root) { return Write(root, Options{}); }
    // The default reference naming for a subtree rooted at `root`.
    static JsonWriteVisitor::RefNamer RelativeNamer(GameObject* root);

private:
    static Json WriteNode(GameObject* go, const Options& options);
};

}  // namespace engine
