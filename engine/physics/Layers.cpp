/*
 * Keeps one program-wide array of layer names that look-ups scan and Register changes; the
 * LayerMask statics forward here, so both classes answer alike.
 */
#include "engine/physics/Layers.h"

namespace engine {

std::string* Layers::table() {
    static std::string names[kCount] = {
        "Default", "", "Ignore Raycast", "", "", "UI",
    };
    return names;
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this check an empty name would match slot 1.
    if (name.empty()) return -1;
    const std::string* names = table();
    for (int i = 0; i < kCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    // The view points into the table's own string, so naming this layer again can leave it
    // dangling.
    return table()[layer];
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    // An unknown name gives -1, which FromLayer turns into no bits; "Default" and "UI" give 1 | 32
    // = 33.
    for (std::string_view n : names) mask = mask | LayerMask::FromLayer(NameToLayer(n));
    return mask;
}

bool Layers::Register(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) return false;
    table()[layer] = std::move(name);
    ++revision_;
    return true;
}

int LayerMask::NameToLayer(std::string_view name) {
    return Layers::NameToLayer(name);
}
std::string_view LayerMask::LayerToName(int layer) {
    return Layers::LayerToName(layer);
}
LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    return Layers::GetMask(names);
}

}  // namespace engine
