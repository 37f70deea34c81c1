/*
 * Paints two pictures of the same size from back to front: glow and tank, then a steel plate over
 * the tank's lower edge, then gold lettering. Both entry points start from a fresh canvas and call
 * the same three helpers in that order, because each layer covers part of the one before. English
 * lettering comes from the stroke font, Chinese from two stroke tables kept here; the Chinese
 * picture ends with a ribbon carrying the English name. Positions are fixed canvas pixels, with
 * plate and lettering centred on x = 512.
 */
#include "tools/mediagen/TitleArt.h"

#include <optional>
#include <vector>

#include "tools/mediagen/StrokeFont.h"
#include "tools/mediagen/Symbols.h"

namespace ironlane::mediagen {
namespace {

using Stroke = std::vector<Vec2>;

// 坦 and 克 as centre lines in a unit square (y down), drawn with a heavy pen.
const std::vector<Stroke> kTan = {
    {{0.04f, 0.36f}, {0.3f, 0.36f}},               // 土: top bar
    {{0.17f, 0.1f}, {0.17f, 0.74f}},               // 土: post
    {{0.02f, 0.86f}, {0.34f, 0.7f}},               // 土: rising stroke
    {{0.46f, 0.1f}, {0.46f, 0.66f}},               // 日: left side
    {{0.46f, 0.1f}, {0.9f, 0.1f}, {0.9f, 0.66f}},  // 日: top and right side
    {{0.46f, 0.38f}, {0.9f, 0.38f}},               // 日: middle bar
    {{0.46f, 0.66f}, {0.9f, 0.66f}},               // 日: bottom bar
    {{0.36f, 0.9f}, {0.98f, 0.9f}},                // 一 below
};
const std::vector<Stroke> kKe = {
    {{0.08f, 0.18f}, {0.92f, 0.18f}},                 // 十: bar
    {{0.5f, 0.02f}, {0.5f, 0.34f}},                   // 十: post
    {{0.2f, 0.34f}, {0.2f, 0.6f}},                    // 口: left
    {{0.2f, 0.34f}, {0.8f, 0.34f}, {0.8f, 0.6f}},     // 口: top and right
    {{0.2f, 0.6f}, {0.8f, 0.6f}},                     // 口: bottom
    {{0.38f, 0.6f}, {0.36f, 0.76f}, {0.08f, 0.98f}},  // 儿: left-falling stroke
    {{0.62f, 0.6f}, {0.62f, 0.88f}, {0.7f, 0.95f}, {0.94f, 0.95f}, {0.95f, 0.8f}},  // 儿: bent hook
};

Shape Hanzi(const std::vector<Stroke>& strokes, Vec2 origin, float size, float pen) {
    std::optional<Shape> all;
    // Points are inset by half a pen and scaled by the size less one pen, so the ink stays in the
    // square: with size 176 and pen 34, p = 0.5 lands at 17 + 71 = 88, the middle.
    const float inner = size - pen;
    for (const Stroke& s : strokes) {
        std::vector<Vec2> pts;
        for (Vec2 p : s) pts.push_back(origin + Vec2(pen / 2 + p.x * inner, pen / 2 + p.y * inner));
        // Square-ended strokes read more like brush type than round caps.
        Shape stroke = Shape::Polyline(std::move(pts), pen * 0.7f).Grown(pen * 0.15f);
        all = all ? (*all | stroke) : stroke;
    }
    // Valid only if the stroke list is not empty; both tables above have strokes.
    return *all;
}

constexpr Rgba kSteelDark = Rgba::Hex(0x2B3138);
constexpr Rgba kSteelLight = Rgba::Hex(0x6B7682);

}  // namespace

void TitleArt::Backdrop(SpriteCanvas& canvas) {
    // A warm glow behind the tank, like a burning horizon.
    canvas.Fill(Shape::Ellipse(Vec2(512, 200), Vec2(470, 190)),
                Paint::Radial(Vec2(512, 210), 470,
                              {{0.0f, Rgba::Hex(0xFFB347, 0.75f)},
                               {0.55f, Rgba::Hex(0xFF6A1A, 0.35f)},
                               {1.0f, Rgba::Hex(0xFF6A1A, 0.0f)}}),
                40.0f);
    // At size 470 the tracks end at y = 156 + 0.3 × 470 = 297, so a plate starting at 250 or 236
    // hides their lower part. The star below is placed in canvas pixels and must be moved along
    // with the tank.
    const Vec2 c(512, 156);
    canvas.Shadow(Symbols::Tank(c, 470), Vec2(0, 10), 14.0f, 0.5f);
    Symbols::DrawTank(canvas, c, 470, Rgba::Hex(0x5E7A36), 9.0f);
    // A star on the turret.
    const Shape star = Shape::Star(Vec2(500, 88), 5, 26, 11);
    canvas.Fill(star.Grown(4), Symbols::kInk);
    canvas.Fill(star, Rgba::Hex(0xF2D04B));
}

// An octagon with its corners cut by k = 38 pixels. The sides stay at 30 and 994, which centres it
// on 512; callers choose only the height and the stripes.
void TitleArt::Plate(SpriteCanvas& canvas, float top, float bottom, bool stripes) {
    const float l = 30, r = 994, k = 38;
    const Shape plate = Shape::Polygon({{l + k, top},
                                        {r - k, top},
                                        {r, top + k},
                                        {r, bottom - k},
                                        {r - k, bottom},
                                        {l + k, bottom},
                                        {l, bottom - k},
                                        {l, top + k}});
    canvas.Shadow(plate, Vec2(0, 12), 16.0f, 0.55f);
    canvas.Fill(plate.Grown(8), Symbols::kInk);
    canvas.Fill(plate,
                Paint::Linear(Vec2(0, top), Vec2(0, bottom),
                              {{0.0f, kSteelLight.Shade(0.25f)}, {0.45f, kSteelLight}, {1.0f, kSteelDark}}));
    const Shape inset = plate.Grown(-16);
    canvas.Fill(inset.Outline(4), Rgba(0, 0, 0, 0.35f));
    canvas.Fill(inset.Translated(Vec2(0, 3)).Outline(2), Rgba(1, 1, 1, 0.18f));
    // Hazard stripes at both ends of the plate.
    for (float side : {0.0f, 1.0f}) {
        if (!stripes) break;
        const float x0 = side == 0 ? l + 28 : r - 100;
        const Shape band = Shape::Rect({x0, top + 30}, {x0 + 72, bottom - 30});
        canvas.Fill(band, Rgba::Hex(0xF2C230));
        // Stripes 13 wide lean 60 pixels to the right on the way up, so they start two steps left
        // of the band to fill its upper left corner; the intersection trims what sticks out.
        for (int i = -2; i < 6; ++i) {
            const float x = x0 + i * 26.0f;
            canvas.Fill(
                Shape::Polygon(
                    {{x, bottom - 30}, {x + 13, bottom - 30}, {x + 13 + 60, top + 30}, {x + 60, top + 30}})
                    .Intersect(band),
                Symbols::kInk);
        }
        canvas.Fill(band.Outline(4), Symbols::kInk);
    }
    for (float x = l + 20; x <= r - 20; x += 54) {
        for (float y : {top + 10, bottom - 10}) {
            // Leaves out rivets near the cut corners. The columns run from 50 to 968 in steps of
            // 54, and the limits 64 and 960 drop the first and the last.
            if (x < l + k - 4 || x > r - k + 4) continue;
            canvas.Fill(Shape::Circle(Vec2(x, y), 4.5f), Rgba::Hex(0x1E2328));
            canvas.Fill(Shape::Circle(Vec2(x - 1, y - 1), 2.0f), Rgba(1, 1, 1, 0.4f));
        }
    }
}

// Top and bottom set where the gold gradient starts and ends, so they should match the lettering's
// own extent to keep the colour step near its middle. The last fill keeps what lies 5 to 11 pixels
// below an upper edge: the letters moved down by 5, less those moved down by 11.
void TitleArt::Letters(SpriteCanvas& canvas, const Shape& letters, float top, float bottom) {
    canvas.Shadow(letters, Vec2(0, 9), 8.0f, 0.6f);
    canvas.Fill(letters.Grown(9), Symbols::kInk);
    canvas.Fill(letters, Paint::Linear(Vec2(0, top), Vec2(0, bottom),
                                       {{0.0f, Rgba::Hex(0xFFF4B8)},
                                        {0.45f, Rgba::Hex(0xFFC93A)},
                                        {0.55f, Rgba::Hex(0xF59A1A)},
                                        {1.0f, Rgba::Hex(0xC2570E)}}));
    // A bright line along the top edge of every stroke.
    canvas.Fill(letters.Intersect(letters.Translated(Vec2(0, 5))).Subtract(letters.Translated(Vec2(0, 11))),
                Rgba(1, 1, 1, 0.45f));
}

SpriteCanvas TitleArt::English() {
    SpriteCanvas canvas(kWidth, kHeight);
    Backdrop(canvas);
    Plate(canvas, 250, 450, false);
    const float h = 124, pen = 29;
    // The width comes out at about 860.7, so the text runs from near x = 81.7 to 942.3, inside the
    // plate. Height, pen and spacing must match the call below, or the word would sit off centre.
    const float w = StrokeFont::Measure("IRONLANE", h, pen, 0.1f);
    Letters(canvas, StrokeFont::Text("IRONLANE", Vec2(512 - w / 2, 288), h, pen, 0.1f), 288, 288 + h);
    return canvas;
}

SpriteCanvas TitleArt::Chinese() {
    SpriteCanvas canvas(kWidth, kHeight);
    Backdrop(canvas);
    Plate(canvas, 236, 470, true);
    const float size = 176, pen = 34, gap = 44;
    // Half the gap lies on either side of 512: the characters cover 314 to 490 and 534 to 710.
    const float x0 = 512 - size - gap / 2;
    const Shape letters =
        Hanzi(kTan, Vec2(x0, 252), size, pen) | Hanzi(kKe, Vec2(x0 + size + gap, 252), size, pen);
    Letters(canvas, letters, 252, 252 + size);
    // The English name on a red ribbon under the plate.
    const Shape ribbon =
        Shape::Polygon({{352, 440}, {672, 440}, {700, 472}, {672, 504}, {352, 504}, {324, 472}});
    // Painted after the plate because it overlaps the plate's lower edge: the ribbon spans 440 to
    // 504 and the plate ends at 470.
    canvas.Shadow(ribbon, Vec2(0, 5), 8.0f);
    canvas.Fill(ribbon.Grown(5), Symbols::kInk);
    canvas.Fill(ribbon, Paint::Linear(Vec2(0, 440), Rgba::Hex(0xE2423A), Vec2(0, 504), Rgba::Hex(0x8E1C18)));
    const float h = 38, w = StrokeFont::Measure("IRONLANE", h, 9, 0.14f);
    const Shape name = StrokeFont::Text("IRONLANE", Vec2(512 - w / 2, 453), h, 9, 0.14f);
    canvas.Fill(name.Grown(3), Symbols::kInk);
    canvas.Fill(name, Rgba::Hex(0xFFF1C8));
    return canvas;
}

}  // namespace ironlane::mediagen
