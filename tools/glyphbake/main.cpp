// ironlane_glyphbake OUT_DIR ASSETS_DIR SOURCE_DIR...: bakes every glyph the game can show into
// OUT_DIR/glyphs.json (metrics) and OUT_DIR/glyphs.png (the atlas) for the browser build, which
// has no FreeType. The texts: both languages of the game's text table, every string in the scene
// and templates, every character of the sources (texts held in code), and printable ASCII.
#include <stb_image_write.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "game/Const.h"
#include "tools/glyphbake/GlyphBaker.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void AddJsonStrings(const nlohmann::json& j, tools::GlyphBaker& baker) {
    if (j.is_string()) baker.AddText(j.get_ref<const std::string&>());
    if (j.is_structured())
        for (const auto& item : j) AddJsonStrings(item, baker);
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "ironlane_glyphbake: %s\n", message.c_str());
    return 1;
}

int Bake(int argc, char** argv) {
    if (argc < 3) return Fail("usage: ironlane_glyphbake OUT_DIR ASSETS_DIR [SOURCE_DIR...]");
    const fs::path outDir = argv[1];
    tools::GlyphBaker baker;
    baker.AddAscii();
    for (const auto& [key, texts] : ironlane::Const::lans())
        for (const auto& [lang, text] : texts) baker.AddText(text);
    for (const auto& entry : fs::recursive_directory_iterator(argv[2])) {
        if (entry.path().extension() != ".json") continue;
        const nlohmann::json j = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
        if (j.is_discarded()) return Fail(entry.path().string() + ": not JSON");
        AddJsonStrings(j, baker);
    }
    for (int i = 3; i < argc; ++i)
        for (const auto& entry : fs::recursive_directory_iterator(argv[i]))
            if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h")
                baker.AddText(ReadFile(entry.path()));

    engine::FontLibrary fonts;
    if (std::string error = fonts.LoadSystemFont(); !error.empty()) return Fail(error);
    engine::BakedGlyphs baked;
    if (std::string error = baker.Bake(fonts, tools::GlyphBaker::DefaultBitmapSizes(), baked); !error.empty())
        return Fail(error);

    std::error_code ec;
    fs::create_directories(outDir, ec);
    const fs::path png = outDir / "glyphs.png";
    if (!stbi_write_png(png.string().c_str(), baked.atlasWidth, baked.atlasHeight, 1, baked.atlas.data(),
                        baked.atlasWidth))
        return Fail("cannot write " + png.string());
    // The metrics last: the build takes them for the sign that the atlas is complete.
    const fs::path metrics = outDir / "glyphs.json";
    std::ofstream out(metrics, std::ios::binary | std::ios::trunc);
    out << baked.ToJson();
    if (!out.flush()) return Fail("cannot write " + metrics.string());
    std::printf("baked %zu glyphs from %s into a %d x %d atlas\n", baked.glyphs.size(), baked.font.c_str(),
                baked.atlasWidth, baked.atlasHeight);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Bake(argc, argv);
    } catch (const std::exception& e) {
        // A folder that cannot be read, say: the build stops with the reason.
        return Fail(e.what());
    }
}
