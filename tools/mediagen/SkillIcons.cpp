/*
 * Paints the skill icons by stacking flat shapes on a square canvas. Draw makes the canvas and
 * picks one picture by number; that picture starts with Badge and then adds its symbols from back
 * to front. Later fills cover earlier ones, so the order of calls is the layering. Outlines come
 * from filling a grown copy of a shape in ink just before the shape itself. Coordinates are
 * absolute pixels with y running downwards.
 */
#include "tools/mediagen/SkillIcons.h"

#include "tools/mediagen/Symbols.h"

namespace ironlane::mediagen {
namespace {

constexpr Rgba kSurvival = Rgba::Hex(0x3FA34D);
constexpr Rgba kCannon = Rgba::Hex(0xE0782A);
constexpr Rgba kGun = Rgba::Hex(0x2F7FD0);
constexpr Rgba kRepair = Rgba::Hex(0xD9A520);
constexpr Rgba kUp = Rgba::Hex(0x7CF05A);
constexpr float kLine = 7.0f;  // outline width of the symbols

// Centre of a 256-pixel canvas. The drawings use fixed coordinates around it, so changing kSize
// alone would not rescale them.
const Vec2 kMid(128, 128);

// The arrow stands on `base` and points up, so height is subtracted from y: base (184, 212) with
// height 104 puts the tip at (184, 108).
void UpArrow(SpriteCanvas& canvas, Vec2 base, float height, float width) {
    const Shape arrow = Symbols::Arrow(base, base - Vec2(0, height), width, width * 1.9f);
    canvas.Fill(arrow.Grown(kLine * 0.8f), Symbols::kInk);
    canvas.Fill(arrow, Paint::Linear(base - Vec2(0, height), kUp.Shade(0.3f), base, kUp.Shade(-0.25f)));
}

// The big white "x2" that marks a doubling.
void TimesTwo(SpriteCanvas& canvas, Vec2 origin, float height) {
    // The stroke width follows the height, so the sign scales as a whole: height 50 gives strokes
    // 10 wide.
    const float w = height * 0.2f;
    const Shape x =
        Shape::Segment(origin + Vec2(0, height * 0.35f), origin + Vec2(height * 0.45f, height), w) |
        Shape::Segment(origin + Vec2(height * 0.45f, height * 0.35f), origin + Vec2(0, height), w);
    // The "2" uses the full height, while the "x" fills only the lower 65 percent. At height 50
    // the "2" starts 31 pixels right of the origin and the "x" strokes end at 22.5.
    const Vec2 t = origin + Vec2(height * 0.62f, 0);
    const Shape two =
        Shape::Polyline({t + Vec2(0, height * 0.22f), t + Vec2(height * 0.12f, height * 0.05f),
                         t + Vec2(height * 0.42f, height * 0.05f), t + Vec2(height * 0.52f, height * 0.22f),
                         t + Vec2(height * 0.5f, height * 0.42f), t + Vec2(0.02f, height * 0.95f),
                         t + Vec2(height * 0.56f, height * 0.95f)},
                        w);
    // Both glyphs are joined before the ink goes down. Outlining them one after the other would
    // let the ink of the second cover part of the first.
    canvas.Fill((x | two).Grown(kLine * 0.8f), Symbols::kInk);
    canvas.Fill(x | two, Rgba(1, 1, 1));
}

}  // namespace

// The case numbers are those of the resource paths, so renumbering a case puts its picture under
// another icon's name.
SpriteCanvas SkillIcons::Draw(int number) {
    SpriteCanvas canvas(kSize, kSize);
    switch (number) {
        case 1:
            ExtraArmor(canvas);
            break;
        case 2:
            FasterReload(canvas);
            break;
        case 3:
            LongerAim(canvas);
            break;
        case 4:
            CannonDamage(canvas);
            break;
        case 5:
            LongerBursts(canvas);
            break;
        case 6:
            AutoAim(canvas);
            break;
        case 7:
            TwoGuns(canvas);
            break;
        case 8:
            GunDamage(canvas);
            break;
        case 9:
            QuickRepair(canvas);
            break;
        case 10:
            ExtraTank(canvas);
            break;
        case 11:
            AttackRepair(canvas);
            break;
        // Any number outside 1 to 11 gives back the canvas with nothing painted on it.
        default:
            break;
    }
    return canvas;
}

// Has to run before the symbols, because its opaque discs cover whatever lies within 122 pixels of
// the centre. The radii 122, 116 and 102 leave 6 pixels of ink and a 14-pixel rim around the face.
void SkillIcons::Badge(SpriteCanvas& canvas, Rgba colour) {
    const Shape disc = Shape::Circle(kMid, 116);
    // With blur 10 the shadow reaches 5 pixels past the disc, and the offset adds 5 more, so it
    // ends at y = 128 + 116 + 10 = 254, still on the canvas.
    canvas.Shadow(disc, Vec2(0, 5), 10.0f, 0.5f);
    canvas.Fill(Shape::Circle(kMid, 122), Symbols::kInk);
    canvas.Fill(disc,
                Paint::Linear(Vec2(128, 12), colour.Shade(0.25f), Vec2(128, 244), colour.Shade(-0.45f)));
    canvas.Fill(Shape::Circle(kMid, 102),
                Paint::Radial(Vec2(100, 80), 170, colour.Shade(-0.05f), colour.Shade(-0.6f)));
    // Sheen along the top rim.
    canvas.Fill(Shape::Arc(kMid, 109, 200, 340, 6), Rgba(1, 1, 1, 0.35f), 2.0f);
}

void SkillIcons::ExtraArmor(SpriteCanvas& canvas) {
    Badge(canvas, kSurvival);
    const Vec2 c(128, 124);
    const Shape shield = Symbols::Shield(c, 170);
    canvas.Shadow(shield, Vec2(0, 6), 8.0f);
    canvas.Fill(shield.Grown(kLine), Symbols::kInk);
    canvas.Fill(shield,
                Paint::Linear(Vec2(60, 40), Rgba::Hex(0xE8EEF3), Vec2(190, 210), Rgba::Hex(0x7C8994)));
    // A negative growth insets the shield by 16 pixels, which leaves the fill below visible as a
    // rim.
    canvas.Fill(shield.Grown(-16),
                Paint::Linear(Vec2(60, 40), Rgba::Hex(0x9AA6B1), Vec2(190, 210), Rgba::Hex(0x56616B)));
    // Rivets on the rim of the plate.
    for (Vec2 r : {Vec2(76, 68), Vec2(180, 68), Vec2(80, 156), Vec2(176, 156)})
        canvas.Fill(Shape::Circle(r, 5), Rgba::Hex(0x3A4149));
    const Shape plus = Symbols::Plus(Vec2(128, 122), 84, 28);
    canvas.Fill(plus.Grown(kLine), Symbols::kInk);
    canvas.Fill(plus, Paint::Linear(Vec2(128, 80), kUp.Shade(0.35f), Vec2(128, 164), kUp.Shade(-0.2f)));
}

void SkillIcons::FasterReload(SpriteCanvas& canvas) {
    Badge(canvas, kCannon);
    const Shape loop = Symbols::ArcArrow(kMid, 80, -60, 230, 18, 40);
    canvas.Fill(loop.Grown(kLine), Symbols::kInk);
    canvas.Fill(loop, Rgba(1, 1, 1));
    Symbols::DrawShell(canvas, Vec2(128, 130), 118, -90, kLine);
    // Speed lines beside the shell.
    for (float y : {104.0f, 130.0f, 156.0f}) {
        // The lines are 15 pixels thick with their ink and sit 26 apart, so each can be finished
        // in its own pass without covering its neighbour.
        canvas.Fill(Shape::Segment(Vec2(170, y), Vec2(196, y), 9).Grown(3), Symbols::kInk);
        canvas.Fill(Shape::Segment(Vec2(170, y), Vec2(196, y), 9), Rgba::Hex(0xFFE08A));
    }
}

void SkillIcons::LongerAim(SpriteCanvas& canvas) {
    Badge(canvas, kCannon);
    Symbols::DrawCrosshair(canvas, Vec2(112, 112), 62, Rgba(1, 1, 1), 12, 5);
    // Shares its centre with the crosshair, so the two have to be moved together.
    canvas.Fill(Shape::Circle(Vec2(112, 112), 9), Rgba::Hex(0xFF3B30));
    Symbols::DrawStopwatch(canvas, Vec2(168, 170), 44, kLine);
}

void SkillIcons::CannonDamage(SpriteCanvas& canvas) {
    Badge(canvas, kCannon);
    // The burst goes down first so that the shell, and then the arrow, lie over it.
    const Shape burst = Symbols::Burst(Vec2(118, 86), 66);
    canvas.Fill(burst.Grown(kLine * 0.7f), Symbols::kInk);
    canvas.Fill(burst, Paint::Radial(Vec2(118, 86), 66, Rgba::Hex(0xFFF3A0), Rgba::Hex(0xFF6A1A)));
    Symbols::DrawShell(canvas, Vec2(112, 140), 132, -90, kLine);
    UpArrow(canvas, Vec2(184, 212), 104, 22);
}

void SkillIcons::LongerBursts(SpriteCanvas& canvas) {
    Badge(canvas, kGun);
    // A belt of rounds running on and on.
    for (int i = 0; i < 4; ++i) Symbols::DrawBullet(canvas, Vec2(62.0f + 44.0f * i, 108), 86, -90, 5.5f);
    // Painted after the rounds so that it crosses over them. They stand at x = 62, 106, 150 and
    // 194, and the strip runs 22 pixels past the first and last centres.
    const Shape link = Shape::RoundRect({40, 144}, {216, 158}, 4);
    canvas.Fill(link.Grown(4), Symbols::kInk);
    canvas.Fill(link, Rgba::Hex(0x77808A));
    // The two arrows start at x = 120 and 136 and point away from each other, so they overlap in
    // the middle and merge into one double-headed arrow with a single outline.
    const Shape stretch = Symbols::Arrow(Vec2(120, 194), Vec2(214, 194), 16, 32) |
                          Symbols::Arrow(Vec2(136, 194), Vec2(42, 194), 16, 32);
    canvas.Fill(stretch.Grown(kLine * 0.8f), Symbols::kInk);
    canvas.Fill(stretch, Paint::Linear(Vec2(0, 180), kUp.Shade(0.3f), Vec2(0, 208), kUp.Shade(-0.25f)));
}

void SkillIcons::AutoAim(SpriteCanvas& canvas) {
    Badge(canvas, kGun);
    const Vec2 c(128, 128);
    // Lock-on brackets closing in on the target.
    Shape brackets = Shape::Polyline({{58, 92}, {58, 58}, {92, 58}}, 13);
    // Only the top-left corner is spelled out. The mirror adds the top-right one, and the half
    // turn on the next line makes the bottom pair: (58, 58) becomes (198, 58), then (58, 198) and
    // (198, 198).
    brackets = brackets | brackets.MirroredX(128);
    brackets = brackets | brackets.Rotated(180, c);
    canvas.Fill(brackets.Grown(5), Symbols::kInk);
    canvas.Fill(brackets, Rgba::Hex(0xFFE15A));
    Symbols::DrawCrosshair(canvas, c, 42, Rgba(1, 1, 1), 10, 4.5f);
    const Shape target = Shape::Circle(c, 15);
    canvas.Fill(target.Grown(4), Symbols::kInk);
    canvas.Fill(target, Rgba::Hex(0xFF3B30));
}

void SkillIcons::TwoGuns(SpriteCanvas& canvas) {
    Badge(canvas, kGun);
    // With ink, the left receiver ends at x = 123 and the right one starts at 133, so each gun can
    // be painted completely before the next.
    for (float x : {92.0f, 164.0f}) {
        // Muzzle flash, barrel with cooling jacket, receiver.
        const Shape flash = Shape::Star(Vec2(x, 46), 7, 30, 14);
        canvas.Fill(flash.Grown(4), Symbols::kInk);
        canvas.Fill(flash, Paint::Radial(Vec2(x, 46), 30, Rgba::Hex(0xFFF6B0), Rgba::Hex(0xFF8A1E)));
        const Shape barrel = Shape::RoundRect({x - 9, 54}, {x + 9, 150}, 3);
        const Shape jacket = Shape::RoundRect({x - 17, 96}, {x + 17, 160}, 5);
        const Shape body = Shape::RoundRect({x - 24, 150}, {x + 24, 214}, 8);
        // One union gets one outline, so no ink lines appear where barrel, jacket and receiver
        // meet.
        const Shape gun = barrel | jacket | body;
        canvas.Fill(gun.Grown(kLine), Symbols::kInk);
        canvas.Fill(
            gun, Paint::Linear(Vec2(x - 24, 0), Rgba::Hex(0xAAB4BE), Vec2(x + 24, 0), Rgba::Hex(0x4A525B)));
        for (float y : {106.0f, 120.0f, 134.0f, 148.0f})
            canvas.Fill(Shape::Rect({x - 12, y}, {x + 12, y + 5}), Rgba::Hex(0x2A2F35));
    }
}

void SkillIcons::GunDamage(SpriteCanvas& canvas) {
    Badge(canvas, kGun);
    const Shape spark = Symbols::Burst(Vec2(102, 70), 44);
    canvas.Fill(spark.Grown(5), Symbols::kInk);
    canvas.Fill(spark, Paint::Radial(Vec2(102, 70), 44, Rgba::Hex(0xFFF3A0), Rgba::Hex(0xFF5A1A)));
    Symbols::DrawBullet(canvas, Vec2(100, 136), 150, -90, kLine);
    UpArrow(canvas, Vec2(182, 140), 92, 20);
    // Starts at y = 160, below the arrow's base at 140, so the two signs stay apart.
    TimesTwo(canvas, Vec2(150, 160), 50);
}

void SkillIcons::QuickRepair(SpriteCanvas& canvas) {
    Badge(canvas, kRepair);
    Symbols::DrawWrench(canvas, Vec2(112, 112), 170, -45, kLine);
    Symbols::DrawStopwatch(canvas, Vec2(166, 168), 46, kLine);
}

void SkillIcons::ExtraTank(SpriteCanvas& canvas) {
    Badge(canvas, kSurvival);
    Symbols::DrawTank(canvas, Vec2(120, 146), 176, Rgba::Hex(0x6C8A3E), kLine);
    Symbols::DrawPlusBadge(canvas, Vec2(178, 74), 74, Rgba::Hex(0x2FBF4A), kLine);
}

// Uses a red of its own for the badge instead of one of the shared family colours.
void SkillIcons::AttackRepair(SpriteCanvas& canvas) {
    Badge(canvas, Rgba::Hex(0xB8324A));
    Symbols::DrawHeart(canvas, Vec2(140, 138), 150, kLine);
    // A round striking the heart: hits give hit points back.
    Symbols::DrawBullet(canvas, Vec2(64, 74), 96, 45, 5.5f);
    const Shape plus = Symbols::Plus(Vec2(140, 128), 56, 18);
    canvas.Fill(plus.Grown(4), Symbols::kInk);
    canvas.Fill(plus, Rgba(1, 1, 1));
    for (Vec2 d : {Vec2(186, 58), Vec2(208, 86)}) {
        // The triangle's base lies 2 pixels above the circle's centre, where the circle is about
        // 8.8 pixels wide to each side. Its corners at 8.5 therefore stay inside and the drop has
        // no notch.
        const Shape drop =
            Shape::Circle(d, 9) | Shape::Polygon({d + Vec2(-8.5f, -2), d + Vec2(8.5f, -2), d + Vec2(0, -20)});
        canvas.Fill(drop.Grown(4), Symbols::kInk);
        canvas.Fill(drop, Rgba::Hex(0xFF5C6E));
    }
}

}  // namespace ironlane::mediagen
