// Resource paths as templates and scene files name them: any path either resolves to a file
// inside one of the resource folders or is refused with an AssetError; no path reaches the file
// kept outside them, whether by "..", an absolute path or a symbolic link.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/Resources.h"

namespace fs = std::filesystem;

namespace {

struct Tree {
    std::vector<fs::path> roots;
    std::vector<fs::path> realRoots;
};

void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "{}";
}

// Two resource folders with a few files, links inside and out, and a secret beside them.
const Tree& MakeTree() {
    static const Tree tree = [] {
        const fs::path& base = fuzzsupport::ScratchFolder();
        Tree t;
        t.roots = {base / "assets" / "resources", base / "generated" / "resources"};
        const fs::path& res = t.roots[0];
        Touch(res / "Prefab" / "CannonBall.json");
        Touch(res / "Prefab" / "VFX" / "Boom.json");
        Touch(res / "UI" / "ico.png");
        Touch(res / "Sound" / "mg1.wav");
        Touch(res / "Sound" / "music.ogg");
        Touch(res / "Odd name.json");
        Touch(t.roots[1] / "UI" / "btn.png");
        Touch(t.roots[1] / "Sound" / "cannon.wav");
        Touch(base / "secret.json");
        Touch(base / "outside" / "Prefab" / "Hidden.json");
        fs::create_directory_symlink("../../outside", res / "Out");
        fs::create_symlink("../../secret.json", res / "Secret.json");
        fs::create_symlink("../Prefab/CannonBall.json", res / "UI" / "Alias.json");
        fs::create_symlink("Loop.json", res / "Loop.json");
        fs::create_directory_symlink(res / "Prefab", t.roots[1] / "Prefab");
        for (const fs::path& r : t.roots) t.realRoots.push_back(fs::canonical(r));
        return t;
    }();
    return tree;
}

bool InsideARoot(const fs::path& file, const Tree& tree) {
    std::error_code ec;
    const fs::path real = fs::canonical(file, ec);
    if (ec) return false;
    for (const fs::path& root : tree.realRoots) {
        const std::string r = root.string() + "/";
        if (real.string().rfind(r, 0) == 0) return true;
    }
    return false;
}

const char* const kKinds[] = {"Template",   "Sprite",   "Texture", "AudioClip",
                              "AudioMixer", "Material", "Font",    ""};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Tree& tree = MakeTree();
    static engine::Resources resources(tree.roots);
    if (size == 0) return 0;
    const std::string kind = kKinds[data[0] % (sizeof kKinds / sizeof kKinds[0])];
    const std::string path(fuzzsupport::Text(data + 1, size - 1));

    bool formOk = true;
    try {
        engine::Resources::CheckPath(path);
    } catch (const engine::AssetError&) {
        formOk = false;
    }
    try {
        const fs::path file = resources.Resolve(path, kind);
        if (!formOk || !InsideARoot(file, tree)) {
            std::fprintf(stderr, "\"%s\" (%s) resolved to %s\n", path.c_str(), kind.c_str(), file.c_str());
            std::abort();
        }
        if (resources.Find(path, kind) != file) std::abort();
    } catch (const engine::AssetError&) {
        if (resources.Exists(path, kind)) std::abort();
    }
    return 0;
}
