// Enemies: hit points, the floating bar, destruction and the attack switch.
#include "CombatFixture.h"
#include "camera/CamFlower.h"
#include "engine/assets/JsonWriteVisitor.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "units/EnemyAtkUnit.h"

namespace ironlane {

using engine::Vector3;

class EnemyTest : public CombatTest {
protected:
    bool BarShown(EnemyUnit* e) { return e->hp_bar && e->hp_bar->gameObject()->activeSelf(); }
    // The enemies' bars under the main canvas.
    int Bars() {
        int n = 0;
        for (engine::Transform* t : GameTools::Init()->main_canvas->transform()->children())
            if (t->name() == "hpBar" && !t->gameObject()->isQueuedForDestroy()) ++n;
        return n;
    }
    // The sound objects of a template that are playing now.
    int Sounds(const std::string& name) {
        int n = 0;
        if (engine::GameObject* holder = game.Find("au"))
            for (engine::Transform* t : holder->transform()->children())
                if (t->gameObject()->activeSelf() && t->name() == name) ++n;
        return n;
    }
};

TEST_F(EnemyTest, HitsShowTheBarSixSecondsAfterTheLatestAndDestroyAtZero) {
    EnemyUnit* e = SpawnEnemy(kBarrier, {0, 0, 30});
    e->max_hp = e->now_hp = 100.0f;
    game.Step(1);
    ASSERT_TRUE(e->hp_bar);
    EXPECT_FALSE(BarShown(e));
    EXPECT_EQ(e->hp_bar->transform()->parent(), GameTools::Init()->main_canvas->transform());

    e->OnHitOthers(60.0f, 0.0f, nullptr);
    game.Step(1);
    EXPECT_FLOAT_EQ(e->now_hp, 40.0f);
    EXPECT_TRUE(BarShown(e));
    EXPECT_FLOAT_EQ(e->hp_bar->value(), 0.4f);
    EXPECT_EQ(Sounds("au_hited"), 1);

    game.StepSeconds(2.0);
    e->OnHitOthers(10.0f, 0.0f, nullptr);  // the countdown starts again
    game.StepSeconds(5.5);
    EXPECT_TRUE(BarShown(e));
    game.StepSeconds(0.6);
    EXPECT_FALSE(BarShown(e));

    // Exactly to zero: gone, with the explosion sound at its place.
    const Vector3 at = e->transform()->position();
    e->OnHitOthers(30.0f, 0.0f, nullptr);
    EXPECT_FALSE(Spawned(e));
    EXPECT_FALSE(BarShown(e));
    bool exploded = false;
    for (engine::GameObject* go : Named("au_exp"))
        exploded = exploded || (go->activeSelf() && go->transform()->position() == at);
    EXPECT_TRUE(exploded);
    EXPECT_EQ(CountActive("SmallExplosionEffect") + CountActive("BigExplosionEffect"),
              e->desFx.empty() ? 0 : 1);

    // The next spawn (of the same object, where pools keep theirs) starts full with its bar hidden.
    EnemyUnit* again = SpawnEnemy(kBarrier, {0, 0, 40});
    if (kPoolsReuse) {
        ASSERT_EQ(again, e);
    }
    EXPECT_FLOAT_EQ(again->now_hp, again->max_hp);
    EXPECT_FALSE(BarShown(again));
}

// The dump shows the bar and whether its hide is pending; saved files and copies never carry them.
TEST_F(EnemyTest, TheDumpShowsTheBarAndItsPendingHideOnly) {
    EnemyUnit* e = SpawnEnemy(kBarrier, {0, 0, 30});
    e->max_hp = e->now_hp = 100.0f;
    game.Step(1);
    auto fields = [&](bool dump) {
        engine::Json out = engine::Json::object();
        engine::JsonWriteVisitor w(
            out, [](engine::GameObject* go) { return go ? engine::Json(go->path()) : engine::Json(); });
        w.ShowRuntimeState(dump);
        e->Reflect(w);
        return out;
    };
    EXPECT_FALSE(fields(false).contains("hp_bar"));
    EXPECT_FALSE(fields(false).contains("hpBarHide"));
    EXPECT_EQ(fields(true)["hp_bar"], e->hp_bar->gameObject()->path());
    EXPECT_EQ(fields(true)["hpBarHide"], false);

    e->OnHitOthers(10.0f, 0.0f, nullptr);
    game.Step(1);
    EXPECT_EQ(fields(true)["hpBarHide"], true);
    game.StepSeconds(6.1);
    EXPECT_EQ(fields(true)["hpBarHide"], false);

    // A despawn ends the countdown with the object.
    e->OnHitOthers(10.0f, 0.0f, nullptr);
    game.Step(1);
    e->OnHitOthers(e->now_hp, 0.0f, nullptr);
    EXPECT_FALSE(Spawned(e));
    EXPECT_EQ(fields(true)["hpBarHide"], false);
}

TEST_F(EnemyTest, ABarGoesWithItsEnemy) {
    const int before = Bars();
    for (int i = 0; i < 40; ++i) {
        EnemyUnit* e = SpawnEnemy(kBarrier, {0, 0, 30});
        ASSERT_NE(e, nullptr);
        game.Step(1);
        e->OnHitOthers(e->max_hp, 0.0f, nullptr);  // destroyed: back into the pool
        game.Step(1);
    }
    // Where pools keep their objects the one barrier comes back with its bar; where they free them,
    // the bars go too.
    EXPECT_EQ(Bars(), before + (kPoolsReuse ? 1 : 0));
    // An enemy destroyed for good takes its bar along, even while the bar is shown.
    EnemyUnit* e = SpawnEnemy(kBarrier, {0, 0, 30});
    game.Step(1);
    e->OnHitOthers(1.0f, 0.0f, nullptr);
    engine::Handle<engine::GameObject> bar(e->hp_bar->gameObject());
    ASSERT_TRUE(bar->activeSelf());
    game.scene().Destroy(e->gameObject());
    game.Step(1);
    EXPECT_FALSE(bar);
}

TEST_F(EnemyTest, TheBarFloatsAboveTheEnemysScreenPoint) {
    // The rig moves the camera later in the frame than the enemies' updates: the bar follows the
    // pose the camera had at the start of the frame. Hold the rig itself still.
    GameTools::Init()->camFlower->SetEnabled(false);
    EnemyUnit* e = SpawnEnemy(kBarrier, {0, 0, 30});
    game.Step(1);
    e->OnHitOthers(1.0f, 0.0f, nullptr);
    const Vector3 screen = engine::Camera::main()->WorldToScreenPoint(e->transform()->position());
    game.Step(1);
    const Vector3 bar = e->hp_bar->transform()->position();
    EXPECT_NEAR(bar.x, screen.x, 0.01f);
    EXPECT_NEAR(bar.y, screen.y + EnemyUnit::kBarRaise, 0.01f);
}

TEST_F(EnemyTest, TheAttackSwitchRaisesOnlyOnChanges) {
    auto* gun = SpawnEnemy<EnemyAtkUnit>(kATGun, {0, 0, 300});
    ASSERT_NE(gun, nullptr);
    std::vector<bool> raised;
    int key = 0;
    gun->onAtk.Add(&key, [&raised](bool v) { raised.push_back(v); });
    const float tankZ = Tank()->transform()->position().z;
    game.Step(3);
    EXPECT_TRUE(raised.empty());
    gun->transform()->SetPosition({0, 0, tankZ + 50});  // in range
    game.Step(3);
    EXPECT_EQ(raised, (std::vector<bool>{true}));
    EXPECT_FALSE(gun->cols.empty());
    gun->transform()->SetPosition({0, 0, tankZ + 300});  // out again
    game.Step(3);
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
    gun->transform()->SetPosition({0, 0, tankZ + 50});
    game.Step(1);
    Pool()->Despawn(gun->gameObject());  // despawned in range
    EXPECT_EQ(raised, (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(gun->cols.empty());
    EXPECT_FALSE(gun->Can_atk());
}

}  // namespace ironlane
