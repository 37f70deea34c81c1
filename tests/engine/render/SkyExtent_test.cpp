/*
 * Checks the pixel box that SkyExtent::Above gives for the sky against a brute-force answer. Each
 * test builds a camera, inverts its view-projection matrix and hands the same inverse both to
 * Above and to Rises, which decides pixel by pixel whether a ray climbs. The box must hold each
 * sampled climbing pixel, and its share of the picture is bounded so that an overlarge box fails
 * too.
 */
#include "engine/render/SkyExtent.h"

#include <gtest/gtest.h>

#include "engine/render/RenderCamera.h"

namespace engine {
namespace {

RenderCamera Camera(Quaternion rotation) {
    RenderCamera cam;
    cam.position = {0, 9, -12.5f};
    cam.rotation = rotation;
    cam.fieldOfView = 60;
    cam.farClip = 400;
    cam.pixelWidth = 540;
    cam.pixelHeight = 1170;
    return cam;
}

// Whether the sky pass's ray through the pixel centre rises (as the sky shader works it out).
bool Rises(const RenderCamera& cam, const Matrix4& inv, int x, int y) {
    // The half moves the sample to the pixel's centre. Row 0 is the bottom of the picture: with
    // 1170 rows, y = 0 gives an ndcY near -0.999 and y = 1169 one near 0.999.
    float ndcX = (float(x) + 0.5f) / float(cam.pixelWidth) * 2.0f - 1.0f;
    float ndcY = (float(y) + 0.5f) / float(cam.pixelHeight) * 2.0f - 1.0f;
    Vector3 dir = inv.MultiplyPoint({ndcX, ndcY, 1.0f}) - cam.position;
    // The threshold grows with the ray's length, so the far clip distance does not sway the
    // answer; a level or barely climbing ray counts as not rising.
    return dir.y > 1e-4f * dir.magnitude();
}

TEST(SkyExtentTest, HoldsEveryPixelWhoseRayRisesAndLittleElse) {
    struct Case {
        const char* name;
        Quaternion rotation;
        float minShare, maxShare;  // of the picture inside the box
    };
    const Case cases[] = {
        {"the driving view: a band at the top", Quaternion::Euler(26, 0, 0), 0.05f, 0.5f},
        {"turned and rolled: a slanted horizon", Quaternion::Euler(20, 35, 12), 0.2f, 0.9f},
        {"straight down: no sky", Quaternion::Euler(90, 0, 0), 0.0f, 0.0f},
        {"looking up: all sky", Quaternion::Euler(-40, 10, 0), 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderCamera cam = Camera(c.rotation);
        Matrix4 inv = cam.viewProjection().Inverse();
        SkyExtent::PixelBox box = SkyExtent::Above(inv, cam.position, cam.pixelWidth, cam.pixelHeight);
        int outside = 0, rising = 0;
        // Every third pixel each way is enough: 180 by 390 rays for each case.
        for (int y = 0; y < cam.pixelHeight; y += 3)
            for (int x = 0; x < cam.pixelWidth; x += 3) {
                if (!Rises(cam, inv, x, y)) continue;
                ++rising;
                // x1 and y1 lie one past the last pixel. With an empty box any rising ray is a
                // miss.
                if (box.empty() || x < box.x0 || x >= box.x1 || y < box.y0 || y >= box.y1) ++outside;
            }
        EXPECT_EQ(outside, 0) << "of " << rising << " rising pixels";
        float share = box.empty() ? 0.0f
                                  : float((box.x1 - box.x0) * (box.y1 - box.y0)) /
                                        float(cam.pixelWidth * cam.pixelHeight);
        // Without the upper bound, a box over the whole picture would pass every case.
        EXPECT_GE(share, c.minShare);
        EXPECT_LE(share, c.maxShare);
    }
}

TEST(SkyExtentTest, TheDrivingViewsBandEndsAtTheHorizonRow) {
    RenderCamera cam = Camera(Quaternion::Euler(26, 0, 0));
    Matrix4 inv = cam.viewProjection().Inverse();
    SkyExtent::PixelBox box = SkyExtent::Above(inv, cam.position, cam.pixelWidth, cam.pixelHeight);
    ASSERT_FALSE(box.empty());
    EXPECT_EQ(box.x0, 0);
    EXPECT_EQ(box.x1, cam.pixelWidth);
    EXPECT_EQ(box.y1, cam.pixelHeight);
    // A level horizon: the rows just below the box fall, the rows just inside it rise.
    EXPECT_FALSE(Rises(cam, inv, cam.pixelWidth / 2, box.y0 - 1));
    // Rows y0 and y0 + 1 are left unchecked, so the box may start up to two rows early.
    EXPECT_TRUE(Rises(cam, inv, cam.pixelWidth / 2, box.y0 + 2));
}

}  // namespace
}  // namespace engine
