#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

// Kind name → factory, for everything a data file can put in a "components" list. Each module
// registers its kinds in an explicit function (RegisterEngineComponents, the game's
// RegisterGameComponents): registration objects with static constructors would be dropped by the
// linker from static libraries.
class ComponentRegistry {
public:
    // Adds a component of the kind to the object and returns it.
    using Factory = std::function<Component*(GameObject&)>;
    // Swaps the object's plain transform for a rectangle and returns it.
    using TransformFactory = std::function<Transform*(GameObject&)>;

    // The registry the app fills at start-up and Resources::global() loads with.
    static ComponentRegistry& global();

    // Registers T under T::kKindName (ENGINE_COMPONENT). Registering a kind again replaces it.
    template <class T>
    void Register() {
        Register(T::kKindName, [](GameObject& go) -> Component* { return go.AddComponent<T>(); });
    }
    void Register(std::string kind, Factory factory);
    bool Has(std::string_view kind) const;
    // Adds a component of the kind; nullptr for an unknown kind.
    Component* Create(std::string_view kind, GameObject& go) const;
    // Every registered kind, sorted.
    std::vector<std::string> kinds() const;

    // The UI module's rectangle: objects with a "rect" block, objects holding one of `rootKinds`
    // (the canvas) and everything below those get it. Without a factory, "rect" blocks are skipped.
    void SetRectTransformFactory(TransformFactory factory, std::vector<std::string> rootKinds = {"Canvas"});
    const TransformFactory& rectTransformFactory() const { return rectFactory_; }
    bool IsRectRootKind(std::string_view kind) const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
    TransformFactory rectFactory_;
    std::vector<std::string> rectRootKinds_;
};

}  // namespace engine
