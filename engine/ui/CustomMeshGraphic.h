#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/CanvasDrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ICanvasRaycastFilter.h"

namespace engine {

// A graphic whose subclass builds its own triangles, and which may refuse pointer hits at some
// points (the tutorial's mask is a full-screen veil with a hole over the control it points at).
class CustomMeshGraphic : public Graphic, public ICanvasRaycastFilter {
public:
    // Vertices in the rectangle's local space (origin at the pivot, reference pixels).
    struct Mesh {
        std::vector<CanvasVertex> vertices;
        std::vector<uint32_t> indices;  // three per triangle
        // Appends a quad (two triangles) in local space.
        void AddQuad(Vector2 min, Vector2 max, Color color);
    };

    // Fills the mesh; called each time the canvas is drawn.
    virtual void PopulateMesh(Mesh& mesh) const = 0;
    // Hits everywhere in the rectangle unless the subclass says otherwise.
    bool IsRaycastLocationValid(Vector2 screenPoint) const override;

    // Vertex colours are multiplied by the tint, and their alpha by the mark and group alpha.
    void AppendDraw(CanvasDrawList& out, const UiSpace& space, float groupAlpha) const override;

protected:
    CustomMeshGraphic() = default;
};

}  // namespace engine
