#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>  // the cached templates hold their documents
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/JsonFormat.h"
#include "engine/assets/TemplatePrototype.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class ComponentRegistry;
class GameObject;
class Scene;
class Transform;

// Resource paths ("Prefab/CannonBall", "UI/ico_skill_3", "AUMixer/sfx") mapped to files below the
// resource roots: the source tree's assets/resources, then the build's generated/resources
// (sprites and sounds made at build time). The kind of a resource picks the file extensions
// searched (a Template is a .json file, a Sprite a .png, an AudioClip a .wav or .ogg).
//
// A resource path is relative, uses '/' and has plain segments: "..", ".", empty segments,
// absolute paths, backslashes and NUL bytes are refused, and so is a file that a symbolic link
// takes outside its root.
class Resources {
public:
    // The resources the game loads from (the app points it at --assets).
    static Resources& global();

    Resources();  // the build's roots and the global component registry
    explicit Resources(std::vector<std::filesystem::path> roots, const ComponentRegistry* registry = nullptr);

    // assets/resources of the source tree, then generated/resources of the build.
    static std::vector<std::filesystem::path> DefaultRoots();
    // DIR/resources, then generated/resources of the build (for --assets DIR).
    static std::vector<std::filesystem::path> RootsFor(const std::filesystem::path& assetsDir);
    // The source tree's assets folder (IRONLANE_ASSETS_DIR).
    static std::filesystem::path DefaultAssetsDir();

    // Changing the roots forgets the cached templates.
    void SetRoots(std::vector<std::filesystem::path> roots);
    const std::vector<std::filesystem::path>& roots() const { return roots_; }
    void SetRegistry(const ComponentRegistry* registry) { registry_ = registry; }
    const ComponentRegistry& registry() const;

    // Adds or replaces a resource kind with the file extensions that stand for it (".png").
    void RegisterKind(std::string kind, std::vector<std::string> extensions);
    // A kind nobody registered searches every known extension.
    std::vector<std::string> ExtensionsOf(std::string_view kind) const;

    // Throws AssetError for a path of the wrong form (see above).
    static void CheckPath(std::string_view path);
    // The file behind a resource path; throws AssetError (bad form, not found, escapes its root).
    std::filesystem::path Resolve(std::string_view path, std::string_view kind) const;
    // The same without throwing: nullopt for a bad or missing path.
    std::optional<std::filesystem::path> Find(std::string_view path, std::string_view kind) const;
    bool Exists(std::string_view path, std::string_view kind) const { return Find(path, kind).has_value(); }
    // The same for a resource the game counts on: a bad or missing one is logged as an error
    // saying why (not found, a folder in its place, leads outside the assets folder). A resource
    // found once is taken as there from then on (enemies ask for their effect's template each
    // time one is made), until the roots or kinds change.
    bool ExistsOrLog(std::string_view path, std::string_view kind) const;

    // A template's JSON, read and parsed on first use and cached. Throws AssetError.
    const Json& Template(std::string_view path);
    // The name of the template's file in messages.
    std::string TemplateFile(std::string_view path);
    // How many template files have been parsed (the cache keeps it low).
    size_t templateParses() const { return templateParses_; }
    // How many instances have been built from a template's record instead of its JSON.
    size_t recordedInstances() const { return recordedInstances_; }
    void ClearCache() {
        templates_.clear();
        ++cacheGeneration_;
    }

    // Builds an instance of a template below `parent` (Awake and OnEnable run inside the call for an
    // active template). The instance carries the template's name; its pose is the template's local
    // pose, or the given world pose. The first instance is read from the template's JSON, which
    // records the template as it reads; every later one is built from that record in memory, the
    // same objects with the same values. Throws AssetError.
    GameObject* InstantiateOrThrow(std::string_view path, Scene& scene, Transform* parent = nullptr);
    GameObject* InstantiateOrThrow(std::string_view path, Scene& scene, Transform* parent, Vector3 position,
                                   Quaternion rotation);

    // The game's form: through global(); a failure is logged and gives nullptr.
    static GameObject* Instantiate(std::string_view path, Scene& scene, Transform* parent = nullptr);
    static GameObject* Instantiate(std::string_view path, Scene& scene, Transform* parent, Vector3 position,
                                   Quaternion rotation);

private:
    // json's destructor may allocate while it takes nested values apart, which the check counts as a
    // throw; nothing else here can.
    // NOLINTNEXTLINE(bugprone-exception-escape)
    struct CachedTemplate {
        Json json;
        std::string file;
        // The template as its first instance read it: later instances are built from it.
        std::unique_ptr<TemplatePrototype> prototype;
    };
    CachedTemplate& Cached(std::string_view path);
    GameObject* Build(std::string_view path, Scene& scene, Transform* parent, const Vector3* position,
                      const Quaternion* rotation);

    std::vector<std::filesystem::path> roots_;
    const ComponentRegistry* registry_ = nullptr;
    std::map<std::string, std::vector<std::string>, std::less<>> kinds_;
    std::map<std::string, CachedTemplate, std::less<>> templates_;
    // The resources ExistsOrLog has found, by kind.
    mutable std::map<std::string, std::set<std::string, std::less<>>, std::less<>> found_;
    size_t templateParses_ = 0;
    size_t recordedInstances_ = 0;
    uint64_t cacheGeneration_ = 0;  // counts the times the cache was emptied
};

}  // namespace engine
