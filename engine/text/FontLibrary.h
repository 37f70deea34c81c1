#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/text/FontSizeLadder.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {

// A glyph rasterised at one base size: metrics in pixels at that size and its place in the atlas.
struct GlyphInfo {
    float advance = 0.0f;
    int left = 0;  // bitmap offset from the pen, x to the right
    int top = 0;   // bitmap top above the baseline
    int width = 0;
    int height = 0;
    int page = -1;  // atlas page, -1 for glyphs with no pixels (space)
    int atlasX = 0;
    int atlasY = 0;
};

// Vertical metrics of the face at one base size, in pixels.
struct FontMetrics {
    float ascender = 0.0f;
    float descender = 0.0f;  // negative: below the baseline
    float lineHeight = 0.0f;
};

// The game's typeface (a CJK face found through fontconfig, or a given file) and its glyph
// cache. Glyphs are rasterised on demand at a ladder of base sizes; text of any size is drawn
// from the nearest base size at or above it, scaled down.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Asks fontconfig for a face that covers simplified Chinese; empty string on success.
    std::string LoadSystemFont();
    std::string LoadFile(const std::string& path, int faceIndex);

    bool loaded() const { return face_ != nullptr; }
    const std::string& error() const { return error_; }
    const std::string& fontPath() const { return path_; }
    int faceIndex() const { return faceIndex_; }

    // The base size glyphs for text of this pixel size come from.
    static int BaseSizeFor(float pixelSize) { return FontSizeLadder::BaseSizeFor(pixelSize); }
    // Rasterises into the atlas on first use. Unknown code points give the face's missing glyph.
    const GlyphInfo& Glyph(uint32_t codepoint, int baseSize);
    FontMetrics Metrics(int baseSize);
    bool HasGlyph(uint32_t codepoint) const;

    GlyphAtlas& atlas() { return atlas_; }

private:
    struct FreeTypeState;
    bool ActivateSize(int baseSize);
    GlyphInfo Rasterise(uint32_t codepoint, int baseSize);

    std::unique_ptr<FreeTypeState> ft_;
    void* face_ = nullptr;  // FT_Face, kept opaque so users need no FreeType headers
    std::string path_;
    int faceIndex_ = 0;
    std::string error_;
    GlyphAtlas atlas_;
    std::unordered_map<uint64_t, GlyphInfo> glyphs_;
    std::unordered_map<int, FontMetrics> metrics_;
};

}  // namespace engine
