#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/mediagen/SpriteCanvas.h"

namespace ironlane::mediagen {

// The sprites of the screens and the HUD that are not skill icons or titles: cursors, frames,
// buttons, the tutorial hand, life and station icons, control markers, and particle and vignette
// textures. tools/README.md lists them with what each shows.
class UiSprites {
public:
    using Painter = std::function<SpriteCanvas()>;

    // Resource path (without extension) and painter of every sprite.
    static std::vector<std::pair<std::string, Painter>> All();

    static SpriteCanvas CannonCursor();
    static SpriteCanvas CursorRing();
    static SpriteCanvas MgCursor();
    static SpriteCanvas CardFrame();
    static SpriteCanvas HighlightFrame();
    static SpriteCanvas Panel();
    static SpriteCanvas LifeIcon();
    static SpriteCanvas Hand();
    static SpriteCanvas Button(std::uint32_t colour);
    static SpriteCanvas UpgradeIcon();
    static SpriteCanvas WhiteSquare();
    static SpriteCanvas SoftCircle();
    static SpriteCanvas Vignette();
    static SpriteCanvas MgMarker();
    static SpriteCanvas CannonMarker();
    static SpriteCanvas StickPad();
    static SpriteCanvas StickKnob();
    static SpriteCanvas PauseIcon();
    static SpriteCanvas RepairIcon();
    static SpriteCanvas SoundIcon();
    static SpriteCanvas MusicIcon();
};

}  // namespace ironlane::mediagen
