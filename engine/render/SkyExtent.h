#pragma once
#include "engine/render/Matrix4.h"

namespace engine {

// The part of the picture where the view looks above the horizontal: the only place where the
// sky gradient differs from its horizon colour. Below the horizon line the sky is drawn in the
// horizon colour, which the picture is cleared to, so the sky pass can keep to this box.
class SkyExtent {
public:
    // A rectangle of whole pixels, [x0, x1) × [y0, y1) with y up; empty when x0 >= x1 or y0 >= y1.
    struct PixelBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };

    // `invViewProj` maps clip space to the world; `eye` is the camera's position; the picture is
    // width × height pixels. The box holds every pixel whose ray rises (a pixel to spare).
    static PixelBox Above(const Matrix4& invViewProj, Vector3 eye, int width, int height);
};

}  // namespace engine
