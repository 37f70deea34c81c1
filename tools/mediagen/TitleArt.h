#pragma once
#include "tools/mediagen/SpriteCanvas.h"

namespace ironlane::mediagen {

// The two title pictures: a tank over a riveted steel name plate, lettered in English or Chinese.
class TitleArt {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 512;

    // "UI/title_EN": IRONLANE in block capitals.
    static SpriteCanvas English();
    // "UI/title_CN": 坦克 in bold strokes, IRONLANE small on a ribbon below.
    static SpriteCanvas Chinese();

private:
    static void Backdrop(SpriteCanvas& canvas);
    static void Plate(SpriteCanvas& canvas, float top, float bottom, bool stripes);
    static void Letters(SpriteCanvas& canvas, const Shape& letters, float top, float bottom);
};

}  // namespace ironlane::mediagen
