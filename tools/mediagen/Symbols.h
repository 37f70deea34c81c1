#pragma once
#include "tools/mediagen/Rgba.h"
#include "tools/mediagen/Shape.h"
#include "tools/mediagen/SpriteCanvas.h"

namespace ironlane::mediagen {

// The picture vocabulary shared by icons, titles and HUD sprites: shells, bullets, tanks, hearts,
// wrenches, clocks and arrows. Shapes are sized by `size` (their overall height unless noted);
// Draw* functions paint a finished, outlined symbol.
class Symbols {
public:
    static constexpr Rgba kInk = Rgba::Hex(0x1A1C21);  // outline colour of every symbol

    static Shape Plus(Vec2 centre, float size, float thickness);
    static Shape Heart(Vec2 centre, float size);
    static Shape Shield(Vec2 centre, float size);
    // A straight arrow from `from` to `to` with a triangular head.
    static Shape Arrow(Vec2 from, Vec2 to, float width, float headSize);
    // A curved arrow along the circle from `from` to `to` degrees (clockwise), head at `to`.
    static Shape ArcArrow(Vec2 centre, float radius, float from, float to, float width, float headSize);
    // A tank seen from the side, facing right; `size` is its length.
    static Shape Tank(Vec2 centre, float size);
    static Shape TankWheels(Vec2 centre, float size);
    static Shape Gear(Vec2 centre, float radius, int teeth);
    static Shape Burst(Vec2 centre, float radius);

    // A cannon shell pointing at `angle` degrees (-90 = up).
    static void DrawShell(SpriteCanvas& canvas, Vec2 centre, float size, float angle, float outline);
    // A machine-gun cartridge pointing at `angle` degrees.
    static void DrawBullet(SpriteCanvas& canvas, Vec2 centre, float size, float angle, float outline);
    static void DrawTank(SpriteCanvas& canvas, Vec2 centre, float size, Rgba body, float outline);
    static void DrawWrench(SpriteCanvas& canvas, Vec2 centre, float size, float angle, float outline);
    static void DrawStopwatch(SpriteCanvas& canvas, Vec2 centre, float radius, float outline);
    static void DrawHeart(SpriteCanvas& canvas, Vec2 centre, float size, float outline);
    static void DrawPlusBadge(SpriteCanvas& canvas, Vec2 centre, float size, Rgba colour, float outline);
    static void DrawCrosshair(SpriteCanvas& canvas, Vec2 centre, float radius, Rgba colour, float width,
                              float outline);
};

}  // namespace ironlane::mediagen
