/*
 * Paints the HUD, menu and control sprites and lists them by resource path. The list holds
 * painters rather than pictures: nothing is drawn until a caller runs one, and each then makes its
 * own canvas and returns it, so the painters share no changing state and can run at the same time.
 * Within a painter the order of fills is the order of layers, from shadow, glow or outline at the
 * back to highlights at the front. The small round icons start with a common dark disc, and some
 * of them put a shared symbol on it.
 */
#include "tools/mediagen/UiSprites.h"

#include <cmath>

#include "tools/mediagen/Symbols.h"

namespace ironlane::mediagen {
namespace {

constexpr Rgba kWhite(1, 1, 1);

// A round dark disc behind small HUD icons so they read over any ground.
void HudDisc(SpriteCanvas& canvas) {
    const Vec2 c = canvas.Centre();
    // On a 128 canvas r is 58.9 and the white rim, 3 wider, ends at 61.9, just inside the 64
    // available.
    const float r = canvas.Width() * 0.46f;
    canvas.Fill(Shape::Circle(c, r + 3), Rgba(1, 1, 1, 0.85f));
    canvas.Fill(Shape::Circle(c, r), Paint::Linear(c - Vec2(0, r), Rgba::Hex(0x3B4450, 0.9f), c + Vec2(0, r),
                                                   Rgba::Hex(0x14181D, 0.9f)));
}

}  // namespace

std::vector<std::pair<std::string, UiSprites::Painter>> UiSprites::All() {
    // Paths must be unique, since each becomes a file name and the files are written in parallel.
    // Button takes a colour while a painter is called without arguments, so the colour is bound in
    // a small lambda.
    return {
        {"UI/cursor_cannon", CannonCursor},
        {"UI/cursor_ring", CursorRing},
        {"UI/cursor_mg", MgCursor},
        {"UI/frame_card", CardFrame},
        {"UI/frame_highlight", HighlightFrame},
        {"UI/panel", Panel},
        {"UI/ico_life", LifeIcon},
        {"UI/hand", Hand},
        {"UI/btn_green", [] { return Button(0x3FA34D); }},
        {"UI/btn_red", [] { return Button(0xD23B32); }},
        {"UI/btn_blue", [] { return Button(0x2F7FD0); }},
        {"UI/btn_yellow", [] { return Button(0xE8B025); }},
        {"UI/btn_grey", [] { return Button(0x6E7782); }},
        {"UI/ico_upgrade", UpgradeIcon},
        {"UI/white", WhiteSquare},
        {"UI/soft_circle", SoftCircle},
        {"UI/vignette", Vignette},
        {"UI/ico_mg", MgMarker},
        {"UI/ico_cannon", CannonMarker},
        {"UI/stick_pad", StickPad},
        {"UI/stick_knob", StickKnob},
        {"UI/ico_pause", PauseIcon},
        {"UI/ico_repair", RepairIcon},
        {"UI/ico_sound", SoundIcon},
        {"UI/ico_music", MusicIcon},
    };
}

SpriteCanvas UiSprites::CannonCursor() {
    SpriteCanvas canvas(256, 256);
    const Vec2 c(128, 128);
    Shape ring = Shape::Ring(c, 96, 12);
    for (int i = 0; i < 4; ++i) {
        const Vec2 d = Vec2::FromAngle(45.0f + 90.0f * i);
        // Cuts a gap 22 wide at each diagonal. The segment runs from 80 to 112, past the 12-wide
        // ring at 96 on both sides, so the cut goes right through.
        ring = ring - Shape::Segment(c + d * 80.0f, c + d * 112.0f, 22);
        const Vec2 t = Vec2::FromAngle(90.0f * i);
        ring = ring | Shape::Segment(c + t * 70.0f, c + t * 114.0f, 10);
    }
    canvas.Fill(ring.Grown(4), Rgba(0, 0, 0, 0.7f));
    canvas.Fill(ring, kWhite);
    canvas.Fill(Shape::Circle(c, 9), Rgba(0, 0, 0, 0.7f));
    canvas.Fill(Shape::Circle(c, 5), Rgba::Hex(0xFF4A3A));
    return canvas;
}

SpriteCanvas UiSprites::CursorRing() {
    SpriteCanvas canvas(256, 256);
    canvas.Fill(Shape::Ring(Vec2(128, 128), 110, 16), kWhite);
    return canvas;
}

SpriteCanvas UiSprites::MgCursor() {
    SpriteCanvas canvas(128, 128);
    const Vec2 c(64, 64);
    Shape mark = Shape::Circle(c, 4);
    for (int i = 0; i < 4; ++i) {
        const Vec2 d = Vec2::FromAngle(90.0f * i);
        mark = mark | Shape::Segment(c + d * 16.0f, c + d * 44.0f, 8);
    }
    // The two bars, each 28 wide, are taken from the ring alone, which is only then joined to the
    // mark; cutting the finished mark would remove the ticks, which lie inside the bars. Four
    // corner arcs remain.
    mark = mark | (Shape::Ring(c, 40, 5) - Shape::Rect({0, 50}, {128, 78}) - Shape::Rect({50, 0}, {78, 128}));
    canvas.Fill(mark.Grown(3), Rgba(0, 0, 0, 0.7f));
    canvas.Fill(mark, kWhite);
    return canvas;
}

SpriteCanvas UiSprites::CardFrame() {
    SpriteCanvas canvas(256, 320);
    const Shape outer = Shape::RoundRect({8, 8}, {248, 312}, 26);
    canvas.Shadow(outer, Vec2(0, 4), 8, 0.5f);
    canvas.Fill(outer, Paint::Linear(Vec2(0, 8), Rgba::Hex(0xC9D2DB), Vec2(0, 312), Rgba::Hex(0x55606B)));
    canvas.Fill(outer.Grown(-10), Symbols::kInk);
    canvas.Fill(outer.Grown(-13), Paint::Linear(Vec2(0, 20), Rgba::Hex(0x2E3742, 0.92f), Vec2(0, 300),
                                                Rgba::Hex(0x12161B, 0.92f)));
    for (Vec2 b : {Vec2(24, 24), Vec2(232, 24), Vec2(24, 296), Vec2(232, 296)}) {
        canvas.Fill(Shape::Circle(b, 6), Symbols::kInk);
        canvas.Fill(Shape::Circle(b, 4.5f), Rgba::Hex(0xE8EDF2));
    }
    return canvas;
}

SpriteCanvas UiSprites::HighlightFrame() {
    SpriteCanvas canvas(256, 256);
    const Shape frame = Shape::RoundRect({24, 24}, {232, 232}, 28);
    // Painted from wide and faint to narrow and bright, so the light core ends up on top of the
    // soft glow. Only outlines are filled, which leaves the middle clear.
    canvas.Fill(frame.Outline(20), Rgba::Hex(0xFFD23A, 0.55f), 18.0f);
    canvas.Fill(frame.Outline(10), Rgba::Hex(0xFFE27A));
    canvas.Fill(frame.Outline(4), Rgba::Hex(0xFFFBE0));
    return canvas;
}

SpriteCanvas UiSprites::Panel() {
    SpriteCanvas canvas(256, 256);
    const Shape panel = Shape::RoundRect({6, 6}, {250, 250}, 32);
    canvas.Fill(panel, Rgba::Hex(0xAEB8C2));
    canvas.Fill(panel.Grown(-5), Paint::Linear(Vec2(0, 10), Rgba::Hex(0x2F3944, 0.94f), Vec2(0, 246),
                                               Rgba::Hex(0x171C22, 0.94f)));
    return canvas;
}

SpriteCanvas UiSprites::LifeIcon() {
    SpriteCanvas canvas(128, 128);
    Symbols::DrawTank(canvas, Vec2(62, 70), 112, Rgba::Hex(0x6C8A3E), 5.0f);
    return canvas;
}

SpriteCanvas UiSprites::Hand() {
    SpriteCanvas canvas(256, 256);
    // A right hand pointing up with the index finger; the finger tip sits near the top middle.
    const Shape finger = Shape::Segment({112, 34}, {112, 150}, 40);
    const Shape palm = Shape::RoundRect({88, 118}, {200, 222}, 34);
    const Shape folded = Shape::Segment({146, 128}, {146, 150}, 34) |
                         Shape::Segment({176, 134}, {176, 156}, 32) |
                         Shape::Segment({202, 146}, {202, 166}, 28);
    const Shape thumb = Shape::Segment({96, 190}, {62, 140}, 34);
    // Fingers, thumb and palm are merged first, so one ink outline runs round the whole hand; the
    // creases drawn later mark the fingers off again.
    const Shape hand = (finger | palm | folded | thumb).Grown(-2).Grown(2);
    const Shape cuff = Shape::RoundRect({98, 212}, {200, 252}, 10).Rotated(-4, Vec2(150, 230));
    canvas.Shadow(hand | cuff, Vec2(6, 8), 10, 0.45f);
    // The cuff goes down before the hand, so the palm and its outline overlap the cuff's top edge.
    canvas.Fill(cuff.Grown(6), Symbols::kInk);
    canvas.Fill(cuff, Paint::Linear(Vec2(0, 212), Rgba::Hex(0x4A90E2), Vec2(0, 252), Rgba::Hex(0x1F5FA8)));
    canvas.Fill(hand.Grown(6), Symbols::kInk);
    canvas.Fill(hand, Paint::Linear(Vec2(60, 40), Rgba::Hex(0xFFFFFF), Vec2(210, 230), Rgba::Hex(0xD9DEE5)));
    // Finger creases and the nail.
    const Rgba crease = Rgba::Hex(0x9AA3AE);
    for (const Shape& s :
         {Shape::Segment({136, 140}, {136, 160}, 3), Shape::Segment({162, 144}, {162, 164}, 3),
          Shape::Segment({190, 152}, {190, 170}, 3), Shape::Segment({100, 112}, {124, 112}, 3)})
        canvas.Fill(s, crease);
    canvas.Fill(Shape::RoundRect({100, 26}, {124, 52}, 10), Rgba::Hex(0xEEF1F5));
    canvas.Fill(Shape::RoundRect({100, 26}, {124, 52}, 10).Outline(3), crease);
    return canvas;
}

SpriteCanvas UiSprites::Button(std::uint32_t hex) {
    SpriteCanvas canvas(384, 128);
    const Rgba c = Rgba::Hex(hex);
    const Shape body = Shape::RoundRect({8, 8}, {376, 116}, 30);
    canvas.Shadow(body, Vec2(0, 5), 6, 0.5f);
    // The ink reaches 4 pixels past the body, to x = 4 and 380, within the 384 canvas. Every
    // colour shares this geometry, so the buttons differ only in tint.
    canvas.Fill(body.Grown(4), Symbols::kInk);
    canvas.Fill(body, Paint::Linear(Vec2(0, 8), Vec2(0, 116),
                                    {{0.0f, c.Shade(0.35f)}, {0.5f, c}, {1.0f, c.Shade(-0.4f)}}));
    // A glossy top half and a thin inner light.
    canvas.Fill(Shape::RoundRect({20, 14}, {364, 58}, 22), Rgba(1, 1, 1, 0.18f), 3.0f);
    canvas.Fill(body.Grown(-4).Outline(2), Rgba(1, 1, 1, 0.25f));
    return canvas;
}

SpriteCanvas UiSprites::UpgradeIcon() {
    SpriteCanvas canvas(256, 256);
    const Vec2 c(128, 128);
    canvas.Fill(Shape::Circle(c, 122),
                Paint::Radial(c, 122, Rgba::Hex(0xFFE680, 0.55f), Rgba::Hex(0xFFB020, 0.0f)), 30);
    const Shape gear = Symbols::Gear(c, 100, 10);
    canvas.Fill(gear.Grown(7), Symbols::kInk);
    canvas.Fill(gear, Paint::Linear(Vec2(0, 28), Rgba::Hex(0xFFE27A), Vec2(0, 228), Rgba::Hex(0xC98A12)));
    // The green disc of radius 66 covers the gear's hole of 34, and the ink ring drawn over its
    // edge hides the join, so only the outer part of the gear shows.
    canvas.Fill(Shape::Circle(c, 66),
                Paint::Linear(Vec2(0, 62), Rgba::Hex(0x2F7A3A), Vec2(0, 194), Rgba::Hex(0x16451E)));
    canvas.Fill(Shape::Ring(c, 66, 6), Symbols::kInk);
    const Shape arrow = Symbols::Arrow(Vec2(128, 176), Vec2(128, 72), 26, 50);
    canvas.Fill(arrow.Grown(5), Symbols::kInk);
    canvas.Fill(arrow, Paint::Linear(Vec2(0, 72), Rgba::Hex(0xC8FF9A), Vec2(0, 176), Rgba::Hex(0x5CD03A)));
    return canvas;
}

SpriteCanvas UiSprites::WhiteSquare() {
    SpriteCanvas canvas(16, 16);
    // Oversized by a pixel on each side, so the shape's edge falls outside the canvas and the
    // border pixels are filled fully.
    canvas.Fill(Shape::Rect({-1, -1}, {17, 17}), kWhite);
    return canvas;
}

SpriteCanvas UiSprites::SoftCircle() {
    SpriteCanvas canvas(128, 128);
    const Vec2 c(64, 64);
    // The alpha reaches 0 exactly at the circle's edge, radius 64, so no rim shows. On the way it
    // is 0.75 at 22.4 pixels and 0.25 at 44.8.
    canvas.Fill(Shape::Circle(c, 64), Paint::Radial(c, 64,
                                                    {{0.0f, Rgba(1, 1, 1, 1)},
                                                     {0.35f, Rgba(1, 1, 1, 0.75f)},
                                                     {0.7f, Rgba(1, 1, 1, 0.25f)},
                                                     {1.0f, Rgba(1, 1, 1, 0)}}));
    return canvas;
}

SpriteCanvas UiSprites::Vignette() {
    SpriteCanvas canvas(512, 1024);
    // Everything outside an ellipse that follows the portrait frame, with a very wide soft edge,
    // so the darkening creeps in evenly from every side.
    const Shape outside = Shape::Rect({-1, -1}, {513, 1025}) - Shape::Ellipse(Vec2(256, 512), Vec2(300, 600));
    // The ellipse has the canvas's 1:2 shape but is larger, 300 by 600 against half sizes of 256
    // and 512. With a hard edge only the corners would be dark; the 320 wide edge carries the
    // shade in to the sides.
    canvas.Fill(outside, Rgba(0, 0, 0, 0.85f), 320.0f);
    return canvas;
}

SpriteCanvas UiSprites::MgMarker() {
    SpriteCanvas canvas(128, 128);
    HudDisc(canvas);
    Symbols::DrawBullet(canvas, Vec2(64, 66), 82, -90, 4.0f);
    return canvas;
}

SpriteCanvas UiSprites::CannonMarker() {
    SpriteCanvas canvas(128, 128);
    HudDisc(canvas);
    Symbols::DrawShell(canvas, Vec2(64, 66), 80, -90, 4.0f);
    return canvas;
}

SpriteCanvas UiSprites::StickPad() {
    SpriteCanvas canvas(256, 256);
    const Vec2 c(128, 128);
    canvas.Fill(Shape::Circle(c, 120), Paint::Radial(c, 120, Rgba(0, 0, 0, 0.1f), Rgba(0, 0, 0, 0.4f)));
    canvas.Fill(Shape::Ring(c, 116, 6), Rgba(1, 1, 1, 0.7f));
    // The sign mirrors one chevron to both sides: tips at x = 24 and 232, bases at 48 and 208.
    for (float side : {-1.0f, 1.0f}) {
        const Shape chevron = Shape::Polygon(
            {{c.x + side * 104, c.y}, {c.x + side * 80, c.y - 20}, {c.x + side * 80, c.y + 20}});
        canvas.Fill(chevron, Rgba(1, 1, 1, 0.8f));
    }
    return canvas;
}

SpriteCanvas UiSprites::StickKnob() {
    SpriteCanvas canvas(128, 128);
    const Vec2 c(64, 64);
    canvas.Shadow(Shape::Circle(c, 52), Vec2(0, 4), 8, 0.5f);
    // The dark face of radius 50 laid over this circle of 56 leaves a white rim 6 wide.
    canvas.Fill(Shape::Circle(c, 56), Rgba(1, 1, 1, 0.9f));
    canvas.Fill(Shape::Circle(c, 50),
                Paint::Linear(Vec2(0, 14), Rgba::Hex(0x5C6875), Vec2(0, 114), Rgba::Hex(0x1E242B)));
    canvas.Fill(Shape::Circle(c - Vec2(12, 14), 18), Rgba(1, 1, 1, 0.18f), 14);
    return canvas;
}

SpriteCanvas UiSprites::PauseIcon() {
    SpriteCanvas canvas(128, 128);
    HudDisc(canvas);
    // The bars are 16 wide with a gap of 12, placed evenly about x = 64.
    canvas.Fill(Shape::RoundRect({42, 36}, {58, 92}, 4) | Shape::RoundRect({70, 36}, {86, 92}, 4), kWhite);
    return canvas;
}

SpriteCanvas UiSprites::RepairIcon() {
    SpriteCanvas canvas(128, 128);
    HudDisc(canvas);
    Symbols::DrawWrench(canvas, Vec2(64, 64), 92, -45, 4.0f);
    return canvas;
}

SpriteCanvas UiSprites::SoundIcon() {
    SpriteCanvas canvas(128, 128);
    HudDisc(canvas);
    // The cone starts at x = 44, 2 pixels inside the box, so no seam shows between them.
    const Shape speaker =
        Shape::Rect({30, 50}, {46, 78}) | Shape::Polygon({{44, 50}, {66, 32}, {66, 96}, {44, 78}});
    canvas.Fill(speaker.Grown(1), kWhite);
    // Both arcs are centred on the cone's mouth at x = 66, so the waves spread out from it evenly.
    canvas.Fill(Shape::Arc(Vec2(66, 64), 16, -45, 45, 7), kWhite);
    canvas.Fill(Shape::Arc(Vec2(66, 64), 30, -45, 45, 7), kWhite);
    return canvas;
}

SpriteCanvas UiSprites::MusicIcon() {
    SpriteCanvas canvas(128, 128);
    HudDisc(canvas);
    // Each note head is turned about its own centre, so it stays at the foot of its stem. The
    // beam's top edge slopes from 36 to 28, the same heights at which the two stems start.
    const Shape notes = Shape::Ellipse({46, 88}, {13, 10}).Rotated(-20, Vec2(46, 88)) |
                        Shape::Ellipse({84, 80}, {13, 10}).Rotated(-20, Vec2(84, 80)) |
                        Shape::Rect({55, 36}, {61, 88}) | Shape::Rect({93, 28}, {99, 80}) |
                        Shape::Polygon({{55, 36}, {99, 28}, {99, 42}, {55, 50}});
    canvas.Fill(notes, kWhite);
    return canvas;
}

}  // namespace ironlane::mediagen
