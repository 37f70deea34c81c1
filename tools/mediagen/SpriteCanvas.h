#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/mediagen/Paint.h"
#include "tools/mediagen/Rgba.h"
#include "tools/mediagen/Shape.h"

namespace ironlane::mediagen {

// An RGBA picture that shapes are painted onto, anti-aliased from their distance fields.
class SpriteCanvas {
public:
    SpriteCanvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Vec2 Size() const { return Vec2(static_cast<float>(width_), static_cast<float>(height_)); }
    Vec2 Centre() const { return Size() * 0.5f; }

    // Paints `shape` over what is there; `softness` is the width in pixels of the edge ramp
    // (1 gives a crisp anti-aliased edge, larger values give soft glows and shadows).
    void Fill(const Shape& shape, const Paint& paint, float softness = 1.0f);
    // A soft dark copy of the shape, offset, under whatever is drawn next.
    void Shadow(const Shape& shape, Vec2 offset, float blur, float opacity = 0.45f);
    // Paints the shape with its outline of `width` in `edge` underneath, so the outline shows outside.
    void FillOutlined(const Shape& shape, const Paint& paint, Rgba edge, float width);

    // Straight-alpha colour of a pixel.
    Rgba Pixel(int x, int y) const;
    // Rows top to bottom, 4 bytes per pixel, straight alpha.
    std::vector<std::uint8_t> ToRgba8() const;
    void SavePng(const std::filesystem::path& file) const;

private:
    int width_, height_;
    std::vector<Rgba> pixels_;  // premultiplied, which makes "over" a single multiply-add
};

}  // namespace ironlane::mediagen
