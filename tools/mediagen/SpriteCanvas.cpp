/*
 * Paints shapes into a buffer of premultiplied float pixels and exports it as 8-bit straight-alpha
 * PNG data. Shadow and FillOutlined both go through Fill, which blends over what is already there,
 * so call order is stacking order. Pixel undoes the premultiplication, and ToRgba8 reads through
 * it for SavePng.
 */
#include "tools/mediagen/SpriteCanvas.h"

#include <algorithm>
#include <cmath>

#include "tools/mediagen/PngWriter.h"

namespace ironlane::mediagen {

SpriteCanvas::SpriteCanvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

void SpriteCanvas::Fill(const Shape& shape, const Paint& paint, float softness) {
    // Cover ends half a softness outside the edge, so this margin cuts nothing off. The clamps
    // below let shapes hang over the canvas.
    const Box box = shape.Bounds().Grown(softness + 1.0f);
    const int x0 = std::max(0, static_cast<int>(std::floor(box.min.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(box.min.y)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(box.max.x)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(box.max.y)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Vec2 p(x + 0.5f, y + 0.5f);
            // Softness has to be above 0. At 1, a pixel centre on the edge gets 0.5 and one half a
            // pixel inside gets 1.
            float cover = std::clamp(0.5f - shape.Distance(p) / softness, 0.0f, 1.0f);
            // Wide ramps are eased at both ends so that shadows show no visible border.
            if (softness > 1.5f) cover = cover * cover * (3.0f - 2.0f * cover);
            if (cover <= 0.0f) continue;
            const Rgba c = paint.At(p);
            const float a = c.a * cover;
            Rgba& d = pixels_[static_cast<size_t>(y) * width_ + x];
            d = {c.r * a + d.r * (1 - a), c.g * a + d.g * (1 - a), c.b * a + d.b * (1 - a),
                 a + d.a * (1 - a)};
        }
    }
}

void SpriteCanvas::Shadow(const Shape& shape, Vec2 offset, float blur, float opacity) {
    Fill(shape.Translated(offset), Rgba(0.0f, 0.0f, 0.0f, opacity), blur);
}

void SpriteCanvas::FillOutlined(const Shape& shape, const Paint& paint, Rgba edge, float width) {
    Fill(shape.Grown(width), edge);
    Fill(shape, paint);
}

Rgba SpriteCanvas::Pixel(int x, int y) const {
    const Rgba& p = pixels_[static_cast<size_t>(y) * width_ + x];
    // Avoids dividing by zero where nothing has been painted.
    if (p.a <= 0.0f) return {};
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

std::vector<std::uint8_t> SpriteCanvas::ToRgba8() const {
    std::vector<std::uint8_t> out;
    out.reserve(pixels_.size() * 4);
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Rgba c = Pixel(x, y);
            out.push_back(byte(c.r));
            out.push_back(byte(c.g));
            out.push_back(byte(c.b));
            out.push_back(byte(c.a));
        }
    }
    return out;
}

void SpriteCanvas::SavePng(const std::filesystem::path& file) const {
    PngWriter::Write(file, width_, height_, ToRgba8());
}

}  // namespace ironlane::mediagen
