/*
 * Finds a font face and rasterises its glyphs with FreeType on demand. LoadSystemFont resolves a
 * file through fontconfig and hands it to LoadFile, which swaps the face and empties the caches.
 * Glyph answers from its cache, and on a miss Rasterise activates the size, renders the glyph and
 * copies its pixels into the atlas. Cached sizes, metrics, glyphs and atlas places all belong to
 * the current face, so they are dropped together.
 */
#include "engine/text/FontLibrary.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

const char* kNoCjkFont =
    "no font covering simplified Chinese was found through fontconfig; install the Debian package "
    "fonts-noto-cjk";

}  // namespace

struct FontLibrary::FreeTypeState {
    FT_Library library = nullptr;
    std::unordered_map<int, FT_Size> sizes;
    ~FreeTypeState() {
        if (library) FT_Done_FreeType(library);  // also frees faces and sizes
    }
};

FontLibrary::FontLibrary() : ft_(std::make_unique<FreeTypeState>()) {}
// Defined here because the unique_ptr needs the complete FreeTypeState to delete it.
FontLibrary::~FontLibrary() = default;

std::string FontLibrary::LoadSystemFont() {
    if (!FcInit()) return error_ = "fontconfig could not be initialised";
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return error_ = kNoCjkFont;

    // fontconfig always answers with something; make sure the answer really covers Chinese.
    FcLangSet* langs = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    // Only FcLangEqual passes: a face for Chinese of another territory is refused.
    bool ok = FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
              FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) == FcLangEqual &&
              FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (ok && FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    // `file` points into `match`, so the path is copied before the pattern is destroyed.
    std::string path = ok ? reinterpret_cast<const char*>(file) : "";
    FcPatternDestroy(match);
    if (!ok) return error_ = kNoCjkFont;
    return LoadFile(path, index);
}

std::string FontLibrary::LoadFile(const std::string& path, int faceIndex) {
    if (!ft_->library && FT_Init_FreeType(&ft_->library) != 0)
        return error_ = "FreeType could not be initialised";
    FT_Face face = nullptr;
    // The new face is opened before the old one is released, so a failed load keeps the current
    // font usable.
    if (FT_New_Face(ft_->library, path.c_str(), faceIndex, &face) != 0)
        return error_ = "cannot open font " + path + " (face " + std::to_string(faceIndex) + ")";
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    face_ = face;
    path_ = path;
    faceIndex_ = faceIndex;
    // FT_Done_Face has freed the old face's sizes, so these pointers must not be used again.
    ft_->sizes.clear();
    glyphs_.clear();
    metrics_.clear();
    atlas_.Reset();
    error_.clear();
    return {};
}

bool FontLibrary::ActivateSize(int baseSize) {
    FT_Face face = static_cast<FT_Face>(face_);
    auto it = ft_->sizes.find(baseSize);
    // Each base size keeps its own FT_Size, so returning to one needs no new scaling. A new size
    // must be activated before FT_Set_Pixel_Sizes, which acts on the active one.
    if (it == ft_->sizes.end()) {
        FT_Size size = nullptr;
        if (FT_New_Size(face, &size) != 0) return false;
        FT_Activate_Size(size);
        if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(baseSize)) != 0) return false;
        ft_->sizes.emplace(baseSize, size);
        return true;
    }
    return FT_Activate_Size(it->second) == 0;
}

FontMetrics FontLibrary::Metrics(int baseSize) {
    if (!face_) return {};
    auto it = metrics_.find(baseSize);
    if (it != metrics_.end()) return it->second;
    FontMetrics m;
    if (ActivateSize(baseSize)) {
        // FreeType gives these in 1/64 pixel: 1184 becomes 18.5.
        const FT_Size_Metrics& sm = static_cast<FT_Face>(face_)->size->metrics;
        m.ascender = float(sm.ascender) / 64.0f;
        m.descender = float(sm.descender) / 64.0f;
        m.lineHeight = float(sm.height) / 64.0f;
    }
    // Failures are stored too, as zeros, and are not tried again until another font is loaded.
    metrics_.emplace(baseSize, m);
    return m;
}

bool FontLibrary::HasGlyph(uint32_t codepoint) const {
    return face_ && FT_Get_Char_Index(static_cast<FT_Face>(face_), codepoint) != 0;
}

// The reference points into the cache: it lasts until LoadFile, or until a later miss finds the
// atlas full and clears the glyphs.
const GlyphInfo& FontLibrary::Glyph(uint32_t codepoint, int baseSize) {
    static const GlyphInfo kNone;
    if (!face_) return kNone;
    // Size in the high half, code point in the low: size 16 with U+4E00 gives 0x1000004E00.
    uint64_t key = (uint64_t(baseSize) << 32) | codepoint;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    return glyphs_.emplace(key, Rasterise(codepoint, baseSize)).first->second;
}

GlyphInfo FontLibrary::Rasterise(uint32_t codepoint, int baseSize) {
    GlyphInfo g;
    FT_Face face = static_cast<FT_Face>(face_);
    if (!ActivateSize(baseSize)) return g;
    if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER) != 0) return g;
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.advance = float(slot->advance.x) / 64.0f;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = int(bm.width);
    g.height = int(bm.rows);
    // A space ends here: it keeps its advance, while page stays -1.
    if (g.width == 0 || g.height == 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) {
        g.width = g.height = 0;
        return g;
    }
    if (!atlas_.Allocate(g.width, g.height, g.page, g.atlasX, g.atlasY)) {
        // Every page is full: start over. Glyphs laid out earlier this frame are re-fetched by
        // the caller, which watches the atlas generation.
        glyphs_.clear();
        // The cached glyphs were cleared with the atlas because their places in it no longer hold.
        // If even the empty atlas has no room, the glyph keeps its metrics but gets no page.
        atlas_.Reset();
        if (!atlas_.Allocate(g.width, g.height, g.page, g.atlasX, g.atlasY)) {
            g.page = -1;
            return g;
        }
    }
    // The pitch goes along because FreeType's rows may be longer than the glyph is wide.
    atlas_.Blit(g.page, g.atlasX, g.atlasY, g.width, g.height, bm.buffer, bm.pitch);
    return g;
}

}  // namespace engine
