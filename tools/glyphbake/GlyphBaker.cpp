/*
 * Collects code points in a sorted set and bakes them into metrics and one shared atlas. Texts
 * have to be added before Bake, which reads the set without clearing it. Each glyph gets its
 * metrics at every base size, but pixels only at the requested bitmap sizes, copied out of the
 * font library's own atlas. Bake replaces whatever its output held and returns an empty string on
 * success.
 */
#include "tools/glyphbake/GlyphBaker.h"

#include <algorithm>
#include <cstring>

#include "engine/text/Utf8.h"

namespace tools {

const std::vector<int>& GlyphBaker::DefaultBitmapSizes() {
    static const std::vector<int> sizes = {24, 48, 96, 184};
    return sizes;
}

std::vector<int> GlyphBaker::BaseSizes() {
    std::vector<int> out;
    // The ladder ends where BaseSizeFor stops growing.
    for (int px = 1;; ++px) {
        // Relies on BaseSizeFor rounding up until its largest size. A repeated base that is still
        // at least px only means the same rung; one below px means the top is reached. With a
        // largest base of 184, px = 185 gives 184 again and ends the loop.
        const int base = engine::FontLibrary::BaseSizeFor(float(px));
        if (!out.empty() && base == out.back()) {
            if (base < px) break;
            continue;
        }
        out.push_back(base);
    }
    return out;
}

void GlyphBaker::AddText(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = engine::Utf8::Next(text, i);
        // Next moves i forward, so the loop has no step of its own. Line breaks and tabs in source
        // files are dropped here.
        if (cp >= 0x20 && cp != 0x7F && cp != engine::Utf8::kReplacement) codepoints_.insert(cp);
    }
}

void GlyphBaker::AddAscii() {
    for (uint32_t c = 0x20; c < 0x7F; ++c) codepoints_.insert(c);
}

std::string GlyphBaker::Bake(engine::FontLibrary& fonts, const std::vector<int>& bitmapSizes,
                             engine::BakedGlyphs& out) {
    out = engine::BakedGlyphs{};
    out.font = fonts.fontPath() + "#" + std::to_string(fonts.faceIndex());
    out.sizes = BaseSizes();
    out.bitmapSizes = bitmapSizes;
    for (int size : out.sizes) out.metrics.push_back(fonts.Metrics(size));

    // Code point 0 skips the HasGlyph test, so the missing glyph is there even for an empty set.
    // AddText drops values below 0x20, so it cannot come twice.
    std::vector<uint32_t> wanted{0};
    for (uint32_t cp : codepoints_)
        if (fonts.HasGlyph(cp)) wanted.push_back(cp);

    // Shelf packing, one texel of space round each bitmap so sampling never bleeds.
    constexpr int kGap = 1;
    int shelfX = kGap, shelfY = kGap, shelfH = 0;
    for (uint32_t cp : wanted) {
        engine::BakedGlyphs::Glyph g;
        g.codepoint = cp;
        for (int size : out.sizes) {
            engine::GlyphInfo info = fonts.Glyph(cp, size);
            // The page and position refer to the library's own atlas and mean nothing in the baked
            // one.
            info.page = -1;
            info.atlasX = info.atlasY = 0;
            g.sizes.push_back(info);
        }
        for (int size : bitmapSizes) {
            // Read the pixels at once: the library's atlas may start over on the next glyph.
            const engine::GlyphInfo& info = fonts.Glyph(cp, size);
            engine::BakedGlyphs::Bitmap b;
            b.left = info.left;
            b.top = info.top;
            // A glyph without pixels, such as a space, takes no room but still gets an entry, so
            // that bitmaps stays parallel to bitmapSizes.
            if (info.page >= 0 && info.width > 0 && info.height > 0) {
                b.width = info.width;
                b.height = info.height;
                if (b.width + 2 * kGap > kAtlasWidth) return "a glyph is wider than the atlas";
                // At shelfX = 2000 a glyph 50 wide would need 2051 of 2048 texels, so it opens a
                // new shelf below the tallest glyph of this one.
                if (shelfX + b.width + kGap > kAtlasWidth) {
                    shelfX = kGap;
                    shelfY += shelfH + kGap;
                    shelfH = 0;
                }
                b.x = shelfX;
                b.y = shelfY;
                shelfX += b.width + kGap;
                shelfH = std::max(shelfH, b.height);
                const int needed = shelfY + shelfH + kGap;
                if (needed > out.atlasHeight) {
                    out.atlasHeight = needed;
                    // The width is fixed, so growing only appends zeroed rows and the pixels
                    // already copied keep their offsets.
                    out.atlas.resize(size_t(kAtlasWidth) * size_t(needed), 0);
                }
                const auto& page = fonts.atlas().pages()[size_t(info.page)];
                for (int row = 0; row < b.height; ++row)
                    std::memcpy(&out.atlas[size_t(b.y + row) * kAtlasWidth + size_t(b.x)],
                                &page.pixels[size_t(info.atlasY + row) * engine::GlyphAtlas::kPageSize +
                                             size_t(info.atlasX)],
                                size_t(b.width));
            }
            g.bitmaps.push_back(b);
        }
        out.glyphs[cp] = std::move(g);
    }
    out.atlasWidth = kAtlasWidth;
    // No glyph had pixels: one blank row keeps the image from having no height.
    if (out.atlasHeight == 0) {
        out.atlasHeight = 1;
        out.atlas.assign(kAtlasWidth, 0);
    }
    return {};
}

}  // namespace tools
