// The cursors' hit flashes are clips on their fade groups.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/ui/FadeGroup.h"
#include "support/GameHarness.h"

namespace ironlane {

// Plays the hit flash of both cursors by hand and samples its alpha at rest, shortly after the
// start and once the clip should be over.
TEST(HitFlash, EachCursorsFlashFadesOutAfterAHit) {
    GameHarness game;
    game.Step(2);
    for (const char* path :
         {"Canvas/Game/PlayerCtrl/PlayerTankAim/hitFlash", "Canvas/Game/PlayerCtrl/PlayerMGAim/hitFlash"}) {
        engine::GameObject* flash = game.Find(path);
        ASSERT_NE(flash, nullptr) << path;
        auto* anim = flash->GetComponent<engine::Animation>();
        auto* fade = flash->GetComponent<engine::FadeGroup>();
        ASSERT_NE(anim, nullptr);
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->alpha(), 0.0f);  // hidden at rest
        game.Find("Canvas/Game")->SetActive(true);
        anim->Play();
        game.StepSeconds(0.1);
        EXPECT_GT(fade->alpha(), 0.3f) << path;
        EXPECT_LT(fade->alpha(), 1.0f) << path;
        // With the 0.1 s above, this samples 0.5 s after Play(), when alpha must be back at its
        // rest value of 0.
        game.StepSeconds(0.4);
        EXPECT_FLOAT_EQ(fade->alpha(), 0.0f) << path;
    }
}

}  // namespace ironlane
