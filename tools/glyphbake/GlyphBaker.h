#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/BakedGlyphs.h"
#include "engine/text/FontLibrary.h"

namespace tools {

// Bakes the glyphs of a set of texts with the desktop's font library (FreeType): metrics at every
// base size the library uses, bitmaps at a few sizes packed into one atlas.
class GlyphBaker {
public:
    // Bitmap sizes: base sizes of the ladder, about a factor of two apart, so a glyph is never
    // sampled down by more than that, nor up (but above the largest).
    static const std::vector<int>& DefaultBitmapSizes();
    // Every base size the font library rasterises at, ascending.
    static std::vector<int> BaseSizes();

    // Adds the code points of a UTF-8 text (no control characters).
    void AddText(std::string_view text);
    // Printable ASCII: the digits, Latin letters and signs any number or name may need.
    void AddAscii();
    const std::set<uint32_t>& codepoints() const { return codepoints_; }

    // Rasterises every code point (and the missing glyph as code point 0). Code points the face
    // lacks are left out, so they draw as the missing glyph, as on the desktop. An error message
    // if the atlas cannot hold them.
    std::string Bake(engine::FontLibrary& fonts, const std::vector<int>& bitmapSizes,
                     engine::BakedGlyphs& out);

    static constexpr int kAtlasWidth = 2048;

private:
    std::set<uint32_t> codepoints_;
};

}  // namespace tools
