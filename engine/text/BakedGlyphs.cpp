/*
 * Converts baked glyph metrics to and from JSON and resamples glyph bitmaps from a greyscale atlas
 * into the pixel box of a requested size. A reader calls FromJson first, which replaces the whole
 * object, then SetAtlas; SizeIndex and Find supply what Render needs. The vectors run in parallel:
 * entry k of `metrics` and of a glyph's `sizes` belongs to base size k, and a glyph's `bitmaps`
 * follow `bitmapSizes` the same way. With an empty atlas, Render yields a box of zeros.
 */
#include "engine/text/BakedGlyphs.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

// Coverage of the bitmap averaged over a rectangle of it (texel units, rows from the top), each
// texel a unit square; zero outside the bitmap.
float AreaAverage(const std::vector<uint8_t>& atlas, int atlasWidth, const BakedGlyphs::Bitmap& b, float x0,
                  float y0, float x1, float y1) {
    float sum = 0.0f;
    const int cx0 = std::max(0, int(std::floor(x0))), cx1 = std::min(b.width, int(std::ceil(x1)));
    const int cy0 = std::max(0, int(std::floor(y0))), cy1 = std::min(b.height, int(std::ceil(y1)));
    for (int y = cy0; y < cy1; ++y) {
        // The part of this texel row the rectangle covers: for y0 = 0.5 and y1 = 2, row 0 weighs
        // 0.5 and row 1 weighs 1.
        const float wy = std::min(y1, float(y + 1)) - std::max(y0, float(y));
        if (wy <= 0.0f) continue;
        const uint8_t* row = &atlas[size_t(b.y + y) * size_t(atlasWidth) + size_t(b.x)];
        for (int x = cx0; x < cx1; ++x) {
            const float wx = std::min(x1, float(x + 1)) - std::max(x0, float(x));
            if (wx > 0.0f) sum += wx * wy * float(row[x]);
        }
    }
    // Divides by the full rectangle, not just the part over the bitmap, so glyph edges fade out.
    // The rectangle must have a non-zero area.
    return sum / ((x1 - x0) * (y1 - y0));
}

}  // namespace

std::string BakedGlyphs::ToJson() const {
    json out;
    out["font"] = font;
    out["sizes"] = sizes;
    out["bitmapSizes"] = bitmapSizes;
    json m = json::array();
    for (const FontMetrics& f : metrics) m.push_back({f.ascender, f.descender, f.lineHeight});
    out["metrics"] = m;
    json list = json::array();
    // Numbers are written flat: five per base size in "m", six per bitmap size in "b". FromJson
    // reads them by position, so a change of order or count must be made in both.
    for (const auto& [cp, g] : glyphs) {
        json boxes = json::array();
        for (const GlyphInfo& i : g.sizes) {
            boxes.push_back(i.advance);
            for (int v : {i.left, i.top, i.width, i.height}) boxes.push_back(v);
        }
        json bits = json::array();
        for (const Bitmap& b : g.bitmaps)
            for (int v : {b.x, b.y, b.width, b.height, b.left, b.top}) bits.push_back(v);
        list.push_back({{"cp", cp}, {"m", boxes}, {"b", bits}});
    }
    out["glyphs"] = list;
    return out.dump();
}

std::string BakedGlyphs::FromJson(const std::string& text, BakedGlyphs& out) {
    out = BakedGlyphs{};
    // With exceptions off, bad syntax comes back as a discarded value. Missing keys and wrong
    // types still throw further down and are caught there.
    const json in = json::parse(text, nullptr, false);
    if (in.is_discarded() || !in.is_object()) return "the glyph metrics are not a JSON object";
    // Filled apart from `out` and moved over only at the end, so an early return leaves no
    // half-read glyphs behind.
    BakedGlyphs g;
    try {
        g.font = in.value("font", "");
        g.sizes = in.at("sizes").get<std::vector<int>>();
        g.bitmapSizes = in.at("bitmapSizes").get<std::vector<int>>();
        if (g.sizes.empty() || g.bitmapSizes.empty()) return "the glyph metrics name no sizes";
        // SizeIndex searches `sizes` by halves and Render walks `bitmapSizes` upwards; both need
        // ascending order.
        if (!std::is_sorted(g.sizes.begin(), g.sizes.end()) ||
            !std::is_sorted(g.bitmapSizes.begin(), g.bitmapSizes.end()))
            return "the glyph sizes are not in order";
        const json& m = in.at("metrics");
        if (m.size() != g.sizes.size()) return "the glyph metrics do not match the sizes";
        for (const json& f : m)
            g.metrics.push_back({f.at(0).get<float>(), f.at(1).get<float>(), f.at(2).get<float>()});
        for (const json& entry : in.at("glyphs")) {
            Glyph glyph;
            glyph.codepoint = entry.at("cp").get<uint32_t>();
            const json& boxes = entry.at("m");
            const json& bits = entry.at("b");
            // Three base sizes and two bitmap sizes need 15 and 12 numbers. The unchecked indexing
            // below relies on these counts.
            if (boxes.size() != g.sizes.size() * 5 || bits.size() != g.bitmapSizes.size() * 6)
                return "glyph " + std::to_string(glyph.codepoint) + " does not have every size";
            for (size_t k = 0; k < g.sizes.size(); ++k) {
                GlyphInfo i;
                i.advance = boxes[k * 5].get<float>();
                i.left = boxes[k * 5 + 1].get<int>();
                i.top = boxes[k * 5 + 2].get<int>();
                i.width = boxes[k * 5 + 3].get<int>();
                i.height = boxes[k * 5 + 4].get<int>();
                // Render allocates width × height bytes, so this caps its buffer at 4096 × 4096,
                // or 16 MiB.
                if (i.width < 0 || i.height < 0 || i.width > 4096 || i.height > 4096)
                    return "glyph " + std::to_string(glyph.codepoint) + " has a box of a bad size";
                glyph.sizes.push_back(i);
            }
            for (size_t k = 0; k < g.bitmapSizes.size(); ++k) {
                Bitmap b{bits[k * 6].get<int>(),     bits[k * 6 + 1].get<int>(), bits[k * 6 + 2].get<int>(),
                         bits[k * 6 + 3].get<int>(), bits[k * 6 + 4].get<int>(), bits[k * 6 + 5].get<int>()};
                if (b.x < 0 || b.y < 0 || b.width < 0 || b.height < 0)
                    return "glyph " + std::to_string(glyph.codepoint) + " has a bad bitmap";
                glyph.bitmaps.push_back(b);
            }
            // A code point listed twice keeps its last entry.
            g.glyphs[glyph.codepoint] = std::move(glyph);
        }
    } catch (const json::exception& e) {
        return std::string("the glyph metrics are damaged: ") + e.what();
    }
    out = std::move(g);
    return {};
}

std::string BakedGlyphs::SetAtlas(int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4)
        return "the glyph atlas has no pixels";
    // Checked before any member changes, so a refused picture leaves the previous atlas in place.
    for (const auto& [cp, g] : glyphs)
        for (const Bitmap& b : g.bitmaps)
            if (b.x + b.width > width || b.y + b.height > height)
                return "glyph " + std::to_string(cp) + " lies outside the atlas";
    atlasWidth = width;
    atlasHeight = height;
    atlas.resize(size_t(width) * size_t(height));
    for (size_t i = 0; i < atlas.size(); ++i) atlas[i] = rgba[i * 4];
    return {};
}

int BakedGlyphs::SizeIndex(int baseSize) const {
    // Only an exact size counts: with sizes 8, 9 and 10, asking for 9 gives 1 and 15 gives -1.
    // Render indexes without a check, so the caller must catch -1.
    auto it = std::lower_bound(sizes.begin(), sizes.end(), baseSize);
    return it != sizes.end() && *it == baseSize ? int(it - sizes.begin()) : -1;
}

const BakedGlyphs::Glyph* BakedGlyphs::Find(uint32_t codepoint) const {
    auto it = glyphs.find(codepoint);
    if (it == glyphs.end()) it = glyphs.find(0);
    return it == glyphs.end() ? nullptr : &it->second;
}

void BakedGlyphs::Render(const Glyph& glyph, int sizeIndex, std::vector<uint8_t>& out) const {
    const GlyphInfo& box = glyph.sizes[size_t(sizeIndex)];
    // Clears whatever a reused buffer held; a glyph with no box leaves it empty.
    out.assign(size_t(box.width) * size_t(box.height), 0);
    if (atlas.empty() || box.width == 0 || box.height == 0) return;
    const int base = sizes[size_t(sizeIndex)];
    // Stops at the first bitmap size not below the base, or at the last one. With bitmaps at 32,
    // 64 and 128, base 40 picks 64, and k below is 64 / 40 = 1.6.
    size_t level = 0;
    while (level + 1 < bitmapSizes.size() && bitmapSizes[level] < base) ++level;
    const Bitmap& src = glyph.bitmaps[level];
    // Pen space: x right, y up from the baseline, in pixels of the size drawn; k takes it to the
    // bitmap's size. Each texel is the bitmap's average over the square it covers there: exact at
    // a bitmap size, a box filter below it.
    const float k = float(bitmapSizes[level]) / float(base);
    for (int row = 0; row < box.height; ++row)
        for (int col = 0; col < box.width; ++col) {
            // With k = 1.6, box.left = 2, col = 3 and src.left = 3, the square starts at 5 × 1.6 -
            // 3 = 5 and ends at 6.6.
            const float x0 = float(box.left + col) * k - float(src.left);
            // Turns height above the baseline into rows down from the bitmap's top: with box.top =
            // 10 and src.top = 16, row 0 starts at 16 - 10 × 1.6 = 0.
            const float y0 = float(src.top) - float(box.top - row) * k;
            // Float error can carry an average slightly past 255, which would wrap to a dark texel
            // without the clamp.
            out[size_t(row) * size_t(box.width) + size_t(col)] = uint8_t(std::clamp(
                std::lround(AreaAverage(atlas, atlasWidth, src, x0, y0, x0 + k, y0 + k)), 0L, 255L));
        }
}

}  // namespace engine
