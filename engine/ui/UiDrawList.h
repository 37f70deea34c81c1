#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/ui/ImageFill.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextRun.h"
#include "engine/ui/TextAlign.h"
#include "engine/ui/UiSpace.h"

namespace engine {

// A textured (or plain) rectangle of the overlay. Colours already carry the fade groups' alpha.
struct UiQuad {
    UiCorners corners{};  // in the list's space: bottom-left, top-left, top-right, bottom-right
    std::string sprite;   // resource path ("UI/ico_skill_3"); empty draws plain colour
    std::string material;
    Color color = Color::white();
    ImageType type = ImageType::Simple;
    ImageFillMethod fillMethod = ImageFillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;  // 0…1, used when type is Filled
    bool fillClockwise = true;
    bool preserveAspect = false;
    uint64_t sourceId = 0;  // instance id of the graphic that made it
};

// A text laid out by the renderer inside its rectangle.
struct UiText {
    UiCorners corners{};
    std::string text;       // as written, markup included
    float fontSize = 0.0f;  // reference pixels
    float scale = 1.0f;     // reference pixels → screen pixels (the canvas and any scaling)
    Color color = Color::white();
    TextAlign alignment = TextAlign::UpperLeft;
    bool richText = true;
    float lineSpacing = 1.0f;
    std::vector<RichTextRun> runs;  // markup applied; sizes in screen pixels, colours with alpha
    uint64_t sourceId = 0;
};

struct UiVertex {
    Vector2 position;  // in the list's space
    Color color = Color::white();
    Vector2 uv;
};

// A free-form triangle list (three indices per triangle).
struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::string sprite;
    uint64_t sourceId = 0;
};

// What a canvas draws this frame, in painter's order (later items on top). Plain data: the
// renderer reads it and nothing here knows about a graphics API. Positions are in the list's
// space: screen pixels for the overlay, a world-space canvas's plane for that canvas.
class UiDrawList {
public:
    // The space graphics write their positions in (Clear keeps it).
    const UiSpace& space() const { return space_; }
    void SetSpace(const UiSpace& s) { space_ = s; }

    enum class Kind : uint8_t { Quad, Text, Mesh };
    struct Command {
        Kind kind;
        uint32_t index;     // into quads(), texts() or meshes()
        int32_t clip = -1;  // into clips(); -1 when not clipped
    };

    void Clear();
    // Clips what is added from now on to `screen` (screen pixels), within any clip already set,
    // until the matching PopClip.
    void PushClip(Rect screen);
    void PopClip();
    UiQuad& AddQuad(UiQuad q);
    UiText& AddText(UiText t);
    UiMesh& AddMesh(UiMesh m);

    const std::vector<Command>& commands() const { return commands_; }
    const std::vector<UiQuad>& quads() const { return quads_; }
    const std::vector<UiText>& texts() const { return texts_; }
    const std::vector<UiMesh>& meshes() const { return meshes_; }
    const std::vector<Rect>& clips() const { return clips_; }
    bool empty() const { return commands_.empty(); }
    size_t size() const { return commands_.size(); }

private:
    std::vector<Command> commands_;
    std::vector<UiQuad> quads_;
    std::vector<UiText> texts_;
    std::vector<UiMesh> meshes_;
    std::vector<Rect> clips_;
    std::vector<int32_t> clipStack_;  // the clips in force, innermost last
    UiSpace space_;
};

}  // namespace engine
