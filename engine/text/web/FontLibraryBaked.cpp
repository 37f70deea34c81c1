// The font library of the browser build, which has no FreeType: the glyphs the native build baked
// (engine/text/BakedGlyphs), drawn into the same runtime atlas the desktop's rasteriser fills.
// Metrics come from FreeType at exactly the desktop's base sizes, so text lays out the same.
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/text/BakedGlyphs.h"
#include "engine/text/FontLibrary.h"

#ifndef IRONLANE_GENERATED_DIR
#define IRONLANE_GENERATED_DIR "generated"
#endif

namespace engine {
namespace {

constexpr const char* kBakedMetrics = IRONLANE_GENERATED_DIR "/fonts/glyphs.json";

}  // namespace

// The desktop keeps FreeType's library here; the browser keeps the baked glyphs.
struct FontLibrary::FreeTypeState {
    BakedGlyphs baked;
    std::vector<uint8_t> scratch;
};

FontLibrary::FontLibrary() : ft_(std::make_unique<FreeTypeState>()) {}
FontLibrary::~FontLibrary() = default;

std::string FontLibrary::LoadSystemFont() {
    return LoadFile(kBakedMetrics, 0);
}

// `path` is a baked metrics file; its atlas is the PNG of the same name beside it.
std::string FontLibrary::LoadFile(const std::string& path, int faceIndex) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return error_ = "cannot open the baked glyphs " + path;
    std::ostringstream text;
    text << in.rdbuf();
    BakedGlyphs baked;
    if (std::string e = BakedGlyphs::FromJson(text.str(), baked); !e.empty()) return error_ = path + ": " + e;
    if (!std::equal(baked.sizes.begin(), baked.sizes.end(), FontSizeLadder::kSizes.begin(),
                    FontSizeLadder::kSizes.end()))
        return error_ = path + ": baked at other sizes than this build draws at";
    std::string atlasPath = path;
    atlasPath.replace(atlasPath.size() - std::string_view(".json").size(), std::string::npos, ".png");
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(atlasPath.c_str(), &w, &h, &channels, 4);
    if (!pixels) return error_ = "cannot read the glyph atlas " + atlasPath;
    std::string e = baked.SetAtlas(w, h, std::vector<uint8_t>(pixels, pixels + size_t(w) * size_t(h) * 4));
    stbi_image_free(pixels);
    if (!e.empty()) return error_ = atlasPath + ": " + e;
    ft_->baked = std::move(baked);
    face_ = &ft_->baked;
    path_ = path;
    faceIndex_ = faceIndex;
    glyphs_.clear();
    metrics_.clear();
    atlas_.Reset();
    error_.clear();
    return {};
}

FontMetrics FontLibrary::Metrics(int baseSize) {
    if (!face_) return {};
    const int index = ft_->baked.SizeIndex(baseSize);
    return index < 0 ? FontMetrics{} : ft_->baked.metrics[size_t(index)];
}

bool FontLibrary::HasGlyph(uint32_t codepoint) const {
    return face_ && ft_->baked.Has(codepoint);
}

const GlyphInfo& FontLibrary::Glyph(uint32_t codepoint, int baseSize) {
    static const GlyphInfo kNone;
    if (!face_) return kNone;
    uint64_t key = (uint64_t(baseSize) << 32) | codepoint;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    return glyphs_.emplace(key, Rasterise(codepoint, baseSize)).first->second;
}

GlyphInfo FontLibrary::Rasterise(uint32_t codepoint, int baseSize) {
    const BakedGlyphs& baked = ft_->baked;
    const int index = baked.SizeIndex(baseSize);
    const BakedGlyphs::Glyph* glyph = baked.Find(codepoint);
    if (index < 0 || !glyph) return {};
    GlyphInfo g = glyph->sizes[size_t(index)];
    g.page = -1;
    if (g.width == 0 || g.height == 0) return g;
    baked.Render(*glyph, index, ft_->scratch);
    if (!atlas_.Allocate(g.width, g.height, g.page, g.atlasX, g.atlasY)) {
        // Every page is full: start over, as the desktop does.
        glyphs_.clear();
        atlas_.Reset();
        if (!atlas_.Allocate(g.width, g.height, g.page, g.atlasX, g.atlasY)) {
            g.page = -1;
            return g;
        }
    }
    atlas_.Blit(g.page, g.atlasX, g.atlasY, g.width, g.height, ft_->scratch.data(), g.width);
    return g;
}

}  // namespace engine
