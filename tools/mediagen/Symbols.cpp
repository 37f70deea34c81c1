/*
 * Builds the outlines of the shared pictures and paints the finished ones. The shape methods place
 * points as fractions of a size around a centre and return one merged shape. The painting methods
 * first fill the whole silhouette, enlarged by the outline width, in ink and then lay the coloured
 * parts on top; in the other order the ink would cover the colours. Shells, bullets and wrenches
 * are laid out at unit size along +x, then scaled, turned and moved. Their outline is added after
 * that, so its width is in canvas pixels whatever the symbol's size.
 */
#include "tools/mediagen/Symbols.h"

#include <cmath>

namespace ironlane::mediagen {
namespace {

const Rgba kBrass = Rgba::Hex(0xE0B040);
const Rgba kCopper = Rgba::Hex(0xC86A32);
const Rgba kSteel = Rgba::Hex(0xB8C2CC);

}  // namespace

Shape Symbols::Plus(Vec2 c, float size, float t) {
    const float h = size * 0.5f, r = t * 0.2f;
    return Shape::RoundRect({c.x - h, c.y - t / 2}, {c.x + h, c.y + t / 2}, r) |
           Shape::RoundRect({c.x - t / 2, c.y - h}, {c.x + t / 2, c.y + h}, r);
}

// Two circles over a triangle. The lobe radius 0.27 exceeds the 0.23 offset, so the circles
// overlap in the middle; together they span the full size in width, from -0.5 to 0.5.
Shape Symbols::Heart(Vec2 c, float s) {
    const float r = s * 0.27f;
    const Vec2 l(c.x - s * 0.23f, c.y - s * 0.2f), rt(c.x + s * 0.23f, c.y - s * 0.2f);
    const Shape lobes = Shape::Circle(l, r) | Shape::Circle(rt, r);
    const Shape point = Shape::Polygon(
        {{c.x - s * 0.46f, c.y - s * 0.1f}, {c.x + s * 0.46f, c.y - s * 0.1f}, {c.x, c.y + s * 0.42f}});
    return (lobes | point.Grown(-s * 0.02f).Grown(s * 0.02f));
}

Shape Symbols::Shield(Vec2 c, float s) {
    const float w = s * 0.4f;
    return Shape::Polygon({{c.x - w, c.y - s * 0.42f},
                           {c.x, c.y - s * 0.5f},
                           {c.x + w, c.y - s * 0.42f},
                           {c.x + w, c.y - s * 0.02f},
                           {c.x + w * 0.6f, c.y + s * 0.3f},
                           {c.x, c.y + s * 0.5f},
                           {c.x - w * 0.6f, c.y + s * 0.3f},
                           {c.x - w, c.y - s * 0.02f}})
        .Grown(-s * 0.03f)
        .Grown(s * 0.03f);
}

// The two ends must differ, since the direction is divided by their distance. The shaft runs a
// fifth of the head's length into the head so the two join without a gap. From (128,176) to
// (128,72) with a head of 50, the head's base is at y = 122 and 75 wide, and the shaft ends at y =
// 112.
Shape Symbols::Arrow(Vec2 from, Vec2 to, float width, float head) {
    const Vec2 d = to - from;
    const Vec2 dir = d / d.Length(), side = dir.Rotated(90.0f);
    const Vec2 base = to - dir * head;
    const Shape tip = Shape::Polygon({to, base + side * (head * 0.75f), base - side * (head * 0.75f)});
    return Shape::Segment(from, base + dir * (head * 0.2f), width) |
           tip.Grown(-width * 0.1f).Grown(width * 0.1f);
}

Shape Symbols::ArcArrow(Vec2 c, float r, float from, float to, float width, float head) {
    // The arc stops short of the tip by the head's length, measured along the circle.
    const float headDeg = head / r * 180.0f / 3.14159265f;
    // With radius 100 and head 20 the head takes about 11.5 degrees. Stopping 0.7 of that before
    // the tip, 8 degrees, leaves the arc overlapping the head's base. The radius must not be 0,
    // and the head points towards growing angles.
    const Shape arc = Shape::Arc(c, r, from, to - headDeg * 0.7f, width);
    const Vec2 tip = c + Vec2::FromAngle(to) * r;
    const Vec2 base = c + Vec2::FromAngle(to - headDeg) * r;
    const Vec2 radial = Vec2::FromAngle(to - headDeg);
    return arc | Shape::Polygon({tip, base + radial * (head * 0.75f), base - radial * (head * 0.75f)});
}

Shape Symbols::Tank(Vec2 c, float s) {
    // Maps fractions of the size to canvas points. The tracks run from -0.5 to 0.5, but the muzzle
    // reaches 0.64, so the tank extends further to the right of the centre than to the left.
    auto p = [c, s](float x, float y) { return Vec2(c.x + x * s, c.y + y * s); };
    const Shape tracks = Shape::RoundRect(p(-0.5f, 0.04f), p(0.5f, 0.3f), s * 0.13f);
    const Shape hull =
        Shape::Polygon({p(-0.47f, 0.08f), p(0.5f, 0.08f), p(0.42f, -0.07f), p(-0.44f, -0.07f)});
    const Shape turret =
        Shape::Polygon({p(-0.26f, -0.06f), p(0.2f, -0.06f), p(0.14f, -0.25f), p(-0.2f, -0.27f)})
            .Grown(-s * 0.02f)
            .Grown(s * 0.02f);
    const Shape barrel = Shape::Rect(p(0.12f, -0.2f), p(0.6f, -0.14f));
    const Shape brake = Shape::RoundRect(p(0.55f, -0.22f), p(0.64f, -0.12f), s * 0.01f);
    const Shape hatch = Shape::RoundRect(p(-0.14f, -0.32f), p(0.0f, -0.25f), s * 0.02f);
    return tracks | hull | turret | barrel | brake | hatch;
}

Shape Symbols::TankWheels(Vec2 c, float s) {
    // Wheels sit 0.19 apart from -0.38 to 0.38, on the track's middle line: 0.17 is halfway
    // between 0.04 and 0.3.
    Shape wheels = Shape::Circle(Vec2(c.x - 0.38f * s, c.y + 0.17f * s), s * 0.075f);
    for (int i = 1; i < 5; ++i)
        wheels = wheels | Shape::Circle(Vec2(c.x + (-0.38f + 0.19f * i) * s, c.y + 0.17f * s), s * 0.075f);
    return wheels;
}

Shape Symbols::Gear(Vec2 c, float r, int teeth) {
    Shape gear = Shape::Circle(c, r * 0.78f);
    for (int i = 0; i < teeth; ++i) {
        // Each tooth starts at 0.6 r, inside the 0.78 r disc, so it stays joined when turned and
        // only the outer 0.22 r shows. Ten teeth step by 36 degrees.
        const Shape tooth =
            Shape::RoundRect({c.x - r * 0.13f, c.y - r}, {c.x + r * 0.13f, c.y - r * 0.6f}, r * 0.05f);
        gear = gear | tooth.Rotated(360.0f * static_cast<float>(i) / teeth, c);
    }
    return gear - Shape::Circle(c, r * 0.34f);
}

Shape Symbols::Burst(Vec2 c, float r) {
    return Shape::Star(c, 10, r, r * 0.62f).Grown(-r * 0.04f).Grown(r * 0.04f);
}

void Symbols::DrawShell(SpriteCanvas& canvas, Vec2 c, float s, float angle, float outline) {
    // Laid out pointing along +axis: nose ogive, steel body, copper driving band, brass base.
    const float w = 0.19f;
    const Shape nose = Shape::Ellipse(Vec2(0, 0), Vec2(0.42f, w)).Intersect(Shape::Rect({0, -1}, {1, 1}));
    // Scaling and turning must come before the move, or the move itself would be scaled and
    // turned. The unit shell runs from -0.58 to 0.42, so the extra 0.08 along the axis centres it:
    // at size 80 it reaches 40 pixels either way from c.
    auto place = [&](const Shape& unit) {
        // Unit shapes live on an axis pointing to +x with the nose base at x = 0 and the body's middle at x =
        // -0.08.
        return unit.Scaled(s, Vec2(0, 0))
            .Rotated(angle, Vec2(0, 0))
            .Translated(c + Vec2::FromAngle(angle) * (s * 0.08f));
    };
    const Shape body = Shape::Rect({-0.5f, -w}, {0.01f, w});
    const Shape band = Shape::Rect({-0.36f, -w - 0.015f}, {-0.28f, w + 0.015f});
    const Shape base = Shape::RoundRect({-0.58f, -w - 0.01f}, {-0.44f, w + 0.01f}, 0.02f);
    const Shape all = place(nose | body | band | base);
    canvas.Fill(all.Grown(outline), kInk);
    // Points across the shell's axis, so the shading runs over its width at any angle. With the
    // shell pointing up (-90), the light side is on the left.
    const Vec2 side = Vec2::FromAngle(angle + 90.0f) * (s * w);
    canvas.Fill(place(nose | body),
                Paint::Linear(c - side, kSteel.Shade(0.5f), c + side, kSteel.Shade(-0.35f)));
    canvas.Fill(place(band), Paint::Linear(c - side, kCopper.Shade(0.35f), c + side, kCopper.Shade(-0.3f)));
    canvas.Fill(place(base), Paint::Linear(c - side, kBrass.Shade(0.4f), c + side, kBrass.Shade(-0.3f)));
}

void Symbols::DrawBullet(SpriteCanvas& canvas, Vec2 c, float s, float angle, float outline) {
    const float w = 0.14f;
    // No shift along the axis is needed here: the unit cartridge already runs from -0.5 to 0.5.
    auto place = [&](const Shape& unit) {
        return unit.Scaled(s, Vec2(0, 0)).Rotated(angle, Vec2(0, 0)).Translated(c);
    };
    const Shape tip =
        Shape::Ellipse(Vec2(0.05f, 0), Vec2(0.45f, w * 0.86f)).Intersect(Shape::Rect({0.05f, -1}, {1, 1}));
    const Shape neck = Shape::Rect({-0.05f, -w * 0.86f}, {0.06f, w * 0.86f});
    const Shape casing = Shape::RoundRect({-0.5f, -w}, {-0.03f, w}, 0.03f);
    const Shape rim = Shape::Rect({-0.5f, -w - 0.01f}, {-0.44f, w + 0.01f});
    canvas.Fill(place(tip | neck | casing | rim).Grown(outline), kInk);
    const Vec2 side = Vec2::FromAngle(angle + 90.0f) * (s * w);
    canvas.Fill(place(tip | neck),
                Paint::Linear(c - side, kCopper.Shade(0.45f), c + side, kCopper.Shade(-0.3f)));
    // The casing is painted second because the neck reaches 0.02 into it; this order leaves a
    // crisp edge at the casing's mouth.
    canvas.Fill(place(casing | rim),
                Paint::Linear(c - side, kBrass.Shade(0.5f), c + side, kBrass.Shade(-0.3f)));
}

void Symbols::DrawTank(SpriteCanvas& canvas, Vec2 c, float s, Rgba body, float outline) {
    const Shape tank = Tank(c, s);
    canvas.Fill(tank.Grown(outline), kInk);
    canvas.Fill(tank, Paint::Linear(Vec2(c.x, c.y - 0.3f * s), body.Shade(0.3f), Vec2(c.x, c.y + 0.3f * s),
                                    body.Shade(-0.45f)));
    // Repeats the track rectangle of Tank() so that it can be recoloured over the body shading;
    // both must change together.
    const Shape track = Shape::RoundRect(Vec2(c.x - 0.5f * s, c.y + 0.04f * s),
                                         Vec2(c.x + 0.5f * s, c.y + 0.3f * s), s * 0.13f);
    canvas.Fill(track, Rgba::Hex(0x33363C));
    canvas.Fill(TankWheels(c, s), Rgba::Hex(0x8A9099));
    canvas.Fill(TankWheels(c, s).Grown(-s * 0.04f), Rgba::Hex(0x50555C));
}

void Symbols::DrawWrench(SpriteCanvas& canvas, Vec2 c, float s, float angle, float outline) {
    // Built along +x then turned: a handle with an open jaw at the far end and a ring at the near end.
    const Shape handle = Shape::Segment({-0.32f, 0}, {0.3f, 0}, 0.15f);
    // The slot runs to 0.6, past the jaw's edge at 0.51, so the cut leaves the jaw open at the
    // end.
    const Shape jaw =
        Shape::Circle({0.34f, 0}, 0.17f) - Shape::RoundRect({0.3f, -0.065f}, {0.6f, 0.065f}, 0.02f);
    const Shape eye = Shape::Circle({-0.36f, 0}, 0.13f) - Shape::Circle({-0.36f, 0}, 0.06f);
    const Shape unit = handle | jaw | eye;
    const Shape wrench = unit.Scaled(s, Vec2(0, 0)).Rotated(angle, Vec2(0, 0)).Translated(c);
    canvas.Fill(wrench.Grown(outline), kInk);
    const Vec2 side = Vec2::FromAngle(angle + 90.0f) * (s * 0.15f);
    canvas.Fill(wrench, Paint::Linear(c - side, kSteel.Shade(0.6f), c + side, kSteel.Shade(-0.3f)));
}

void Symbols::DrawStopwatch(SpriteCanvas& canvas, Vec2 c, float r, float outline) {
    const Shape crown =
        Shape::RoundRect({c.x - r * 0.18f, c.y - r * 1.32f}, {c.x + r * 0.18f, c.y - r * 1.1f}, r * 0.05f) |
        Shape::Rect({c.x - r * 0.07f, c.y - r * 1.15f}, {c.x + r * 0.07f, c.y - r * 0.9f});
    const Shape knob = Shape::Segment(c + Vec2::FromAngle(-45) * (r * 1.0f),
                                      c + Vec2::FromAngle(-45) * (r * 1.18f), r * 0.16f);
    canvas.Fill((Shape::Circle(c, r) | crown | knob).Grown(outline), kInk);
    canvas.Fill(crown | knob, Rgba::Hex(0xC9D1DA));
    // The face goes on after the crown and knob, hiding the stem's lower end, which starts inside
    // the circle at 0.9 r.
    canvas.Fill(Shape::Circle(c, r),
                Paint::Linear(c - Vec2(0, r), Rgba::Hex(0xF4F6F8), c + Vec2(0, r), Rgba::Hex(0xB9C3CD)));
    canvas.Fill(Shape::Ring(c, r * 0.86f, r * 0.08f), Rgba::Hex(0x5B6470));
    for (int i = 0; i < 12; i += 3) {
        const Vec2 d = Vec2::FromAngle(30.0f * i);
        canvas.Fill(Shape::Segment(c + d * (r * 0.62f), c + d * (r * 0.74f), r * 0.08f), Rgba::Hex(0x5B6470));
    }
    // A quarter already swept: time running out fast.
    canvas.Fill(Shape::Arc(c, r * 0.36f, -90.0f, 0.0f, r * 0.66f) & Shape::Circle(c, r * 0.7f),
                Rgba::Hex(0xF2A33A, 0.85f));
    // The hands lie along the two straight sides of the swept quarter, at 0 and -90 degrees. They
    // and the hub are painted last, so they cover those sides and the point where they meet.
    canvas.Fill(Shape::Segment(c, c + Vec2::FromAngle(0) * (r * 0.62f), r * 0.1f), kInk);
    canvas.Fill(Shape::Segment(c, c + Vec2::FromAngle(-90) * (r * 0.5f), r * 0.1f), kInk);
    canvas.Fill(Shape::Circle(c, r * 0.1f), kInk);
}

void Symbols::DrawHeart(SpriteCanvas& canvas, Vec2 c, float s, float outline) {
    const Shape heart = Heart(c, s);
    canvas.Fill(heart.Grown(outline), kInk);
    canvas.Fill(heart, Paint::Radial(c - Vec2(s * 0.18f, s * 0.25f), s * 0.75f, Rgba::Hex(0xFF6B7A),
                                     Rgba::Hex(0xB3122A)));
    // Turned about its own centre, so the highlight tilts without moving away from the upper left
    // lobe.
    canvas.Fill(Shape::Ellipse(c - Vec2(s * 0.24f, s * 0.25f), Vec2(s * 0.09f, s * 0.06f))
                    .Rotated(-35.0f, c - Vec2(s * 0.24f, s * 0.25f)),
                Rgba(1, 1, 1, 0.55f), 2.0f);
}

void Symbols::DrawPlusBadge(SpriteCanvas& canvas, Vec2 c, float s, Rgba colour, float outline) {
    // The size is the disc's diameter and the outline lies outside it, so the badge takes up s
    // plus twice the outline.
    canvas.Fill(Shape::Circle(c, s * 0.5f + outline), kInk);
    canvas.Fill(Shape::Circle(c, s * 0.5f), Paint::Linear(c - Vec2(0, s * 0.5f), colour.Shade(0.35f),
                                                          c + Vec2(0, s * 0.5f), colour.Shade(-0.3f)));
    canvas.Fill(Plus(c, s * 0.62f, s * 0.2f), Rgba(1, 1, 1));
}

void Symbols::DrawCrosshair(SpriteCanvas& canvas, Vec2 c, float r, Rgba colour, float w, float outline) {
    Shape mark = Shape::Ring(c, r, w);
    for (int i = 0; i < 4; ++i) {
        const Vec2 d = Vec2::FromAngle(90.0f * i);
        mark = mark | Shape::Segment(c + d * (r * 0.45f), c + d * (r * 1.35f), w);
    }
    mark = mark | Shape::Circle(c, w * 0.75f);
    // Ring, bars and dot are merged before painting, so one ink fill lies under them all; inked
    // one by one, a later part's outline would cut across the earlier ones. The bars reach 1.35 r,
    // so the canvas needs room for that plus the outline.
    canvas.Fill(mark.Grown(outline), kInk);
    canvas.Fill(mark, colour);
}

}  // namespace ironlane::mediagen
