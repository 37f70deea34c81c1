// The interface's canvas pass: the render world below the interface gets its canvas lists from
// the pass that the scene's canvases install, drawn afresh on every sync.
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/render/RenderSync.h"

namespace {

TEST(UiCanvasPassTest, EverySyncRedrawsTheOverlayInsteadOfAddingToIt) {
    uitest::UiScene ui;
    ui.ImageAt("a", {0, 0}, {100, 100});
    ui.ImageAt("b", {0, 200}, {100, 100});
    engine::RenderSync& sync = ui.scene.Service<engine::RenderSync>();
    ASSERT_TRUE(sync.hasCanvasPass()) << "a canvas that wakes gives the render world its pass";
    sync.SetCanvasEnabled(true);

    ui.Frame();
    const size_t drawn = sync.world().canvas().quads().size();
    EXPECT_EQ(drawn, 2u);
    ui.Frame();
    sync.Sync();  // a screenshot syncs the frame again
    EXPECT_EQ(sync.world().canvas().quads().size(), drawn);

    ui.canvasObject->SetActive(false);
    ui.Frame();
    EXPECT_TRUE(sync.world().canvas().empty()) << "a canvas switched off leaves nothing on the screen";
}

}  // namespace
