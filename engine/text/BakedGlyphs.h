#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/text/FontLibrary.h"

namespace engine {

// Glyphs rasterised ahead of time, for a build with no font rasteriser (the browser): every code
// point the game can show, with FreeType's own metrics at each of the font library's base sizes
// (so text lays out exactly as on the desktop) and bitmaps at a few sizes in one greyscale atlas.
// A glyph at any base size is drawn from the bitmap of the nearest size at or above it, sampled
// down into the box FreeType gave at that size. The baker writes it as a metrics file (JSON) and
// the atlas as a PNG; the browser's font library reads both.
class BakedGlyphs {
public:
    struct Bitmap {
        int x = 0, y = 0;  // in the atlas, rows from the top
        int width = 0, height = 0;
        int left = 0, top = 0;  // offset from the pen, and the top above the baseline
    };
    struct Glyph {
        uint32_t codepoint = 0;
        std::vector<GlyphInfo> sizes;  // per base size: advance and box; no atlas place
        std::vector<Bitmap> bitmaps;   // per bitmap size
    };

    // Base sizes that have metrics, ascending; bitmap sizes, ascending.
    std::vector<int> sizes;
    std::vector<int> bitmapSizes;
    std::vector<FontMetrics> metrics;  // per base size
    // Code point 0 holds the face's missing-glyph box, drawn for anything not baked.
    std::map<uint32_t, Glyph> glyphs;
    std::string font;  // the face it was baked from, for the curious
    int atlasWidth = 0, atlasHeight = 0;
    std::vector<uint8_t> atlas;  // one byte a texel, rows from the top

    // The metrics file; the atlas is written apart (AtlasImage).
    std::string ToJson() const;
    // Reads a metrics file; an error message (and `out` left empty) if it is damaged or does not
    // fit together. The atlas is set apart (SetAtlas) and checked against the bitmaps there.
    static std::string FromJson(const std::string& text, BakedGlyphs& out);
    // Takes the atlas from a decoded RGBA picture (its red channel); an error if a bitmap lies
    // outside it.
    std::string SetAtlas(int width, int height, const std::vector<uint8_t>& rgba);

    int SizeIndex(int baseSize) const;  // -1 if no metrics at that size
    // The glyph, or the missing glyph (nullptr only when not even that was baked).
    const Glyph* Find(uint32_t codepoint) const;
    bool Has(uint32_t codepoint) const { return codepoint != 0 && glyphs.count(codepoint) != 0; }

    // Coverage of `glyph` at base size index `sizeIndex`: width × height bytes of the size's box,
    // rows from the top, sampled from the nearest bitmap at or above that size (the largest when
    // none is).
    void Render(const Glyph& glyph, int sizeIndex, std::vector<uint8_t>& out) const;
};

}  // namespace engine
