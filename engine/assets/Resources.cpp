/*
 * Maps resource paths to files and builds template instances from them. A lookup checks the path's
 * form, expands it to candidate file names by kind, and tries them root by root. Templates are
 * parsed once into a cache; the first successful build can leave a prototype there, which later
 * builds use in place of the JSON. The cache, its generation counter and the set of found
 * resources must be reset along with whatever they depend on, as SetRoots does.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <system_error>

#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

#ifndef IRONLANE_ASSETS_DIR
// Without a definition from the build, this is a relative path and so depends on the working
// directory.
#define IRONLANE_ASSETS_DIR "assets"
#endif
#ifndef IRONLANE_GENERATED_DIR
#define IRONLANE_GENERATED_DIR "generated"
#endif

// True if `inner` (canonical) lies inside `root` (canonical).
bool IsInside(const fs::path& inner, const fs::path& root) {
    // Compares whole path segments, not characters: "/a/res2/x" is not inside "/a/res", though the
    // text begins the same. A path equal to the root counts as inside.
    auto r = root.begin(), i = inner.begin();
    for (; r != root.end(); ++r, ++i) {
        if (i == inner.end() || *r != *i) return false;
    }
    return true;
}

std::string RootList(const std::vector<fs::path>& roots) {
    std::string out;
    for (size_t i = 0; i < roots.size(); ++i)
        out += (i ? ", " : "") + AssetError::DisplayName(roots[i].string());
    return out.empty() ? "(no resource folders)" : out;
}

}  // namespace

Resources& Resources::global() {
    // Built on the first call, with the default roots.
    static Resources resources;
    return resources;
}

Resources::Resources() : Resources(DefaultRoots()) {}

Resources::Resources(std::vector<fs::path> roots, const ComponentRegistry* registry)
    : roots_(std::move(roots)), registry_(registry) {
    kinds_["Template"] = {".json"};
    kinds_["Sprite"] = {".png"};
    kinds_["Texture"] = {".png"};
    kinds_["AudioClip"] = {".wav", ".ogg"};
    kinds_["AudioMixer"] = {".json"};
    kinds_["Material"] = {".json"};
    kinds_["AnimationClip"] = {".json"};
    kinds_["ParticlePreset"] = {".json"};
}

fs::path Resources::DefaultAssetsDir() {
    return fs::path(IRONLANE_ASSETS_DIR);
}

std::vector<fs::path> Resources::DefaultRoots() {
    return RootsFor(DefaultAssetsDir());
}

std::vector<fs::path> Resources::RootsFor(const fs::path& assetsDir) {
    // The order matters: Resolve takes the first root that has a match, so a source asset hides a
    // generated one of the same name.
    return {assetsDir / "resources", fs::path(IRONLANE_GENERATED_DIR) / "resources"};
}

void Resources::SetRoots(std::vector<fs::path> roots) {
    roots_ = std::move(roots);
    templates_.clear();
    // Lets a Build that is still running notice that the cache was emptied under it.
    ++cacheGeneration_;
    found_.clear();
}

const ComponentRegistry& Resources::registry() const {
    // Chosen on each call, so setting a null registry goes back to the global one.
    return registry_ ? *registry_ : ComponentRegistry::global();
}

void Resources::RegisterKind(std::string kind, std::vector<std::string> extensions) {
    kinds_[std::move(kind)] = std::move(extensions);
    // Files found under the old extensions may not match the new ones.
    found_.clear();
}

std::vector<std::string> Resources::ExtensionsOf(std::string_view kind) const {
    auto it = kinds_.find(kind);
    if (it != kinds_.end()) return it->second;
    // A kind nobody registered: any extension we know.
    std::vector<std::string> all;
    // Extensions shared by several kinds, such as ".json", are listed once.
    for (const auto& [k, exts] : kinds_)
        for (const auto& e : exts)
            if (std::find(all.begin(), all.end(), e) == all.end()) all.push_back(e);
    return all;
}

void Resources::CheckPath(std::string_view path) {
    auto refuse = [&](const char* why) {
        std::string shown;
        // A NUL is shown as the two characters \0 so that it cannot cut the message short.
        for (char c : path) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
        throw AssetError("resource path \"" + shown + "\" is refused: " + why);
    };
    if (path.empty()) refuse("it is empty");
    if (path.find('\0') != std::string_view::npos) refuse("it holds a NUL byte");
    if (path.find('\\') != std::string_view::npos) refuse("use '/' between folders, not '\\'");
    if (path.front() == '/') refuse("it must be relative to the resources folder");
    // Catches drive prefixes such as "C:", which do not start with a slash.
    if (path.size() >= 2 && path[1] == ':') refuse("it must be relative to the resources folder");
    size_t start = 0;
    // The bound includes path.size() so that a trailing slash is caught: for "UI/" the second
    // round starts at 3, the length, and finds an empty segment.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view seg =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (seg.empty()) refuse("it has an empty folder name");
        if (seg == "..") refuse("it tries to leave the assets folder");
        if (seg == ".") refuse("it has a '.' folder name");
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
}

std::optional<fs::path> Resources::Find(std::string_view path, std::string_view kind) const {
    try {
        return Resolve(path, kind);
    } catch (const AssetError&) {
        return std::nullopt;
    }
}

fs::path Resources::Resolve(std::string_view path, std::string_view kind) const {
    CheckPath(path);
    const std::vector<std::string> exts = ExtensionsOf(kind);
    std::vector<std::string> names;
    names.reserve(exts.size());
    // For the Sprite "UI/x" the name is "UI/x.png". For "UI/x.png" the loop below puts the exact
    // name first, ahead of "UI/x.png.png".
    for (const auto& e : exts) names.push_back(std::string(path) + e);
    // A path that already ends in one of the kind's extensions names its file exactly.
    for (const auto& e : exts)
        if (path.size() > e.size() && path.substr(path.size() - e.size()) == e)
            names.insert(names.begin(), std::string(path));
    fs::path folderInTheWay;
    // Roots are the outer loop, so any extension in an earlier root beats every extension in a
    // later one.
    for (const fs::path& root : roots_) {
        for (const std::string& name : names) {
            fs::path candidate = root / name;
            std::error_code ec;
            if (!fs::is_regular_file(candidate, ec)) {
                // Only remembered, since a later name or root may still hold a real file; it
                // serves to give a clearer error at the end.
                if (folderInTheWay.empty() && fs::is_directory(candidate, ec)) folderInTheWay = candidate;
                continue;
            }
            // Links are followed on both sides before comparing. The second call overwrites ec,
            // but if the first fails it leaves an empty path, which IsInside rejects.
            fs::path real = fs::canonical(candidate, ec);
            fs::path realRoot = fs::canonical(root, ec);
            if (ec || !IsInside(real, realRoot))
                throw AssetError("resource path \"" + std::string(path) + "\" is refused: its file " +
                                 AssetError::DisplayName(candidate.string()) +
                                 " leads outside the assets folder");
            // The path below the root as given is returned, not the canonical one.
            return candidate;
        }
    }
    if (!folderInTheWay.empty())
        throw AssetError("no " + std::string(kind) + " \"" + std::string(path) + "\": " +
                         AssetError::DisplayName(folderInTheWay.string()) + " is a folder, not a file");
    std::string tried;
    for (size_t i = 0; i < names.size(); ++i) tried += (i ? " or " : "") + names[i];
    throw AssetError("no " + std::string(kind) + " \"" + std::string(path) + "\" (looked for " + tried +
                     " in " + RootList(roots_) + ")");
}

bool Resources::ExistsOrLog(std::string_view path, std::string_view kind) const {
    // Only successes are remembered; a missing resource is searched for and logged again on each
    // call.
    auto known = found_.find(kind);
    if (known != found_.end() && known->second.find(path) != known->second.end()) return true;
    try {
        Resolve(path, kind);
        found_[std::string(kind)].emplace(path);
        return true;
    } catch (const AssetError& e) {
        Log::Error(e.what());
        return false;
    }
}

Resources::CachedTemplate& Resources::Cached(std::string_view path) {
    auto it = templates_.find(path);
    if (it != templates_.end()) return it->second;
    // Resolving and parsing come before the insertion, so a failure leaves no entry and the next
    // call tries again.
    fs::path file = Resolve(path, "Template");
    CachedTemplate entry;
    entry.file = AssetError::DisplayName(file.string());
    entry.json = JsonFormat::ParseFile(file.string());
    ++templateParses_;
    // Map entries stay in place when others are added, so the reference holds until the cache is
    // emptied.
    return templates_.emplace(std::string(path), std::move(entry)).first->second;
}

const Json& Resources::Template(std::string_view path) {
    return Cached(path).json;
}

std::string Resources::TemplateFile(std::string_view path) {
    return Cached(path).file;
}

GameObject* Resources::Build(std::string_view path, Scene& scene, Transform* parent, const Vector3* position,
                             const Quaternion* rotation) {
    CachedTemplate& t = Cached(path);
    if (t.prototype) {
        // Compared by address: a prototype is reused only with the very registry it was made with.
        if (&t.prototype->registry() == &registry()) {
            ++recordedInstances_;
            return t.prototype->Instantiate(scene, parent, position, rotation);
        }
        t.prototype.reset();  // made with other component kinds: read the file again
    }
    // The part after the last slash, "CannonBall" for "Prefab/CannonBall", or the whole path if it
    // has no slash.
    std::string stem =
        std::string(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
    TemplateLoader::Options options;
    options.defaultName = stem;
    auto record = std::make_unique<TemplatePrototype>(t.file, registry());
    options.record = record.get();
    // Taken before the build so that it can be compared afterwards.
    const uint64_t generation = cacheGeneration_;
    GameObject* go = TemplateLoader::Instantiate(t.json, t.file, scene, registry(), this, parent, position,
                                                 rotation, options);
    // Looked up again: the new instance's hooks ran, and may have made another instance (which kept
    // its record already) or emptied the cache (the record then is of a file no longer held).
    auto it = templates_.find(path);
    // Finding the entry is not enough: a hook may have emptied the cache and loaded the path
    // again, and this record would then belong to the earlier document. The generation shows that.
    if (record->sealed() && generation == cacheGeneration_ && it != templates_.end() && !it->second.prototype)
        it->second.prototype = std::move(record);
    return go;
}

GameObject* Resources::InstantiateOrThrow(std::string_view path, Scene& scene, Transform* parent) {
    // Null pose pointers mean that the template's own local pose is kept.
    return Build(path, scene, parent, nullptr, nullptr);
}

GameObject* Resources::InstantiateOrThrow(std::string_view path, Scene& scene, Transform* parent,
                                          Vector3 position, Quaternion rotation) {
    return Build(path, scene, parent, &position, &rotation);
}

GameObject* Resources::Instantiate(std::string_view path, Scene& scene, Transform* parent) {
    try {
        return global().InstantiateOrThrow(path, scene, parent);
    } catch (const AssetError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

GameObject* Resources::Instantiate(std::string_view path, Scene& scene, Transform* parent, Vector3 position,
                                   Quaternion rotation) {
    try {
        return global().InstantiateOrThrow(path, scene, parent, position, rotation);
    } catch (const AssetError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

}  // namespace engine
