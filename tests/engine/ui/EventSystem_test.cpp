/*
 * Checks which objects receive pointer events, and in what order. A test places targets in a
 * UiScene, pushes presses, moves and releases into its input and runs a frame for the event system
 * to deliver them. The handler components append to the shared g_log, and most checks compare the
 * complete log, so an extra, missing or misplaced event fails as well. Other checks call Raycast
 * directly to see what lies under a point without sending events. Positions are screen pixels,
 * with the targets laid out around the centre at (540, 1170).
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CustomMeshGraphic.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiClick.h"

using namespace engine;
using uitest::UiScene;

namespace {

// Shared by all handler components here, since AddComponent creates them without a way to hand
// each one a log. It outlives a single test and therefore has to be cleared before each one.
std::vector<std::string> g_log;

// Logs every pointer event it gets as "<object>.<event>".
class Recorder : public Behaviour,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
    ENGINE_COMPONENT(Recorder)
public:
    // When set, the log also tells whether the input already counted as held at the moment Enter
    // arrived.
    bool logHeldOnEnter = false;
    void Log(const char* what) { g_log.push_back(gameObject()->name() + "." + what); }
    void OnPointerEnter(const PointerEventData&) override {
        Log("Enter");
        if (logHeldOnEnter)
            g_log.push_back(gameObject()->scene()->Service<Input>().pointerHeld() ? "held" : "not held");
    }
    void OnPointerExit(const PointerEventData&) override { Log("Exit"); }
    void OnPointerDown(const PointerEventData&) override { Log("Down"); }
    void OnPointerUp(const PointerEventData&) override { Log("Up"); }
    void OnPointerClick(const PointerEventData&) override { Log("Click"); }
    void OnBeginDrag(const PointerEventData&) override { Log("BeginDrag"); }
    void OnDrag(const PointerEventData& e) override {
        Log("Drag");
        lastDrag = e.position;
    }
    void OnEndDrag(const PointerEventData&) override { Log("EndDrag"); }
    // Position of the latest drag event, for tests that need to know where a drag went and not
    // just that it happened.
    Vector2 lastDrag;
};

// Takes enter and exit but no press, so a press on it has to find its handler further up the
// hierarchy.
class EnterOnly : public Behaviour, public IPointerEnterHandler, public IPointerExitHandler {
    ENGINE_COMPONENT(EnterOnly)
public:
    void OnPointerEnter(const PointerEventData&) override {
        g_log.push_back(gameObject()->name() + ".Enter");
    }
    void OnPointerExit(const PointerEventData&) override { g_log.push_back(gameObject()->name() + ".Exit"); }
};

// A drag handler that wants every movement, as a slider does.
class EagerDrag : public Recorder, public IInitializePotentialDragHandler {
    ENGINE_COMPONENT(EagerDrag)
public:
    // Clearing the flag in the event data makes the drag begin at the first movement, without
    // waiting for the usual distance.
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
};

// A full-cover veil with a square hole: hits pass through the hole to what lies below.
class Veil : public CustomMeshGraphic {
    ENGINE_COMPONENT(Veil)
public:
    // Covers 100 to 300 on both axes: (200, 200) falls through and (400, 400) is stopped.
    Rect hole{100, 100, 200, 200};  // screen pixels
    // The mesh covers only 100 by 100 units in the middle. Hits are still expected far outside it,
    // so they follow the object's rectangle and not the drawn triangles.
    void PopulateMesh(Mesh& mesh) const override { mesh.AddQuad({-50, -50}, {50, 50}, color()); }
    bool IsRaycastLocationValid(Vector2 p) const override { return !hole.Contains(p); }
};

// A hit filter on a plain behaviour: refuses the left half of the screen for everything below it.
class LeftHalfBlocker : public Behaviour, public ICanvasRaycastFilter {
    ENGINE_COMPONENT(LeftHalfBlocker)
public:
    // The boundary belongs to the accepted side: x = 540 passes, 539 does not.
    bool IsRaycastLocationValid(Vector2 p) const override { return p.x >= 540; }
};

// A list that scrolls by dragging, and a button on it that only knows presses.
class DragOnly : public Behaviour, public IDragHandler, public IBeginDragHandler {
    // Has no press or release handler, so a press passes it by while a drag started on one of its
    // children reaches it. It takes no end-of-drag event either, so none appears in the log.
    ENGINE_COMPONENT(DragOnly)
public:
    void OnBeginDrag(const PointerEventData&) override { g_log.push_back("scroll.BeginDrag"); }
    void OnDrag(const PointerEventData&) override { g_log.push_back("scroll.Drag"); }
};
// The counterpart to the list above: with no drag handler here, a drag that starts on this object
// goes to an ancestor that has one.
class DownUpClick : public Behaviour,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IPointerClickHandler {
    ENGINE_COMPONENT(DownUpClick)
public:
    void OnPointerDown(const PointerEventData&) override { g_log.push_back("btn.Down"); }
    void OnPointerUp(const PointerEventData&) override { g_log.push_back("btn.Up"); }
    void OnPointerClick(const PointerEventData&) override { g_log.push_back("btn.Click"); }
};

// Gives each test a fresh scene with a running event system. Down, Move and Up push one input and
// run one frame, so successive calls are seen by the event system as separate steps.
class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        ui.events();  // the event system runs from the first frame
    }
    // A full-screen-ish target at the centre, with its graphic.
    template <class T = Recorder>
    T* Target(const std::string& name, Vector2 pos = {0, 0}, Vector2 size = {400, 400},
              Transform* parent = nullptr) {
        // The image is what a ray can hit; the handler added to the same object only receives the
        // events. Without a graphic the handler would never be found.
        Image* img = ui.ImageAt(name, pos, size, parent);
        return img->gameObject()->AddComponent<T>();
    }
    void Down(Vector2 p) {
        ui.input().PushDown(p);
        ui.Frame();
    }
    void Move(Vector2 p) {
        ui.input().PushMove(p);
        ui.Frame();
    }
    void Up(Vector2 p) {
        ui.input().PushUp(p);
        ui.Frame();
    }
    using Log = std::vector<std::string>;
    // Middle of a 1080 by 2340 screen, and therefore where a target at position (0, 0) lies.
    const Vector2 centre{540, 1170};
    UiScene ui;
};

}  // namespace

TEST_F(EventSystemTest, PressEntersTheHitObjectAndAncestorsBeforeDown) {
    Recorder* panel = Target("panel", {0, 0}, {600, 600});
    panel->logHeldOnEnter = true;
    Image* label = ui.ImageAt("label", {0, 0}, {100, 100}, panel->transform());
    label->gameObject()->AddComponent<EnterOnly>();
    // The log shows the order to keep: Enter goes from the hit object outwards to its ancestors,
    // the pointer already counts as held by then, and Down follows last.
    Down(centre);
    // The label does not handle down, so the first handler up the hierarchy does.
    EXPECT_EQ(g_log, (Log{"label.Enter", "panel.Enter", "held", "panel.Down"}));
    // The object that handled the press, not the label that was hit.
    EXPECT_EQ(ui.events().pressedObject(), panel->gameObject());
    g_log.clear();
    Up(centre);
    // Releasing also ends the hover, so Exit reaches both objects once the click is done.
    EXPECT_EQ(g_log, (Log{"panel.Up", "panel.Click", "label.Exit", "panel.Exit"}));
}

// The cases lie on either side of the limit. A move of (7, 7) is about 9.9 pixels long and is no
// drag; (6, 8) is exactly 10 and starts one. A drag on the pressed object itself does not cost it
// the click, and EndDrag comes after Click.
TEST_F(EventSystemTest, DragStartsAtTenPixelsFromThePress) {
    struct Case {
        const char* what;
        Vector2 move;
        Log afterMove;
        Log afterUp;
    } cases[] = {
        {"still", {0, 0}, {}, {"t.Up", "t.Click", "t.Exit"}},
        {"9.9 px", {7, 7}, {}, {"t.Up", "t.Click", "t.Exit"}},
        {"10 px", {6, 8}, {"t.BeginDrag", "t.Drag"}, {"t.Up", "t.Click", "t.EndDrag", "t.Exit"}},
        {"far, still on it",
         {0, -150},
         {"t.BeginDrag", "t.Drag"},
         {"t.Up", "t.Click", "t.EndDrag", "t.Exit"}},
    };
    Target("t");
    // The cases share one target, which works because each ends with a release and leaves nothing
    // pressed for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Down(centre);
        g_log.clear();
        // The first case skips the move completely, so its release follows the press directly.
        if (c.move.x != 0 || c.move.y != 0) Move(centre + c.move);
        EXPECT_EQ(g_log, c.afterMove);
        g_log.clear();
        Up(centre + c.move);
        EXPECT_EQ(g_log, c.afterUp);
        g_log.clear();
    }
}

TEST_F(EventSystemTest, DragsFollowEveryMoveAndTheThresholdCanBeCleared) {
    Recorder* t = Target("t");
    Down(centre);
    Move(centre + Vector2{0, 20});
    // Only 5 pixels beyond the previous position. The distance matters for starting a drag; once
    // it runs, smaller steps are delivered too.
    Move(centre + Vector2{0, 25});
    EXPECT_EQ(t->lastDrag, (centre + Vector2{0, 25}));
    EXPECT_TRUE(ui.events().dragging());
    // Ends the first press, so that the eager target starts from a clean state.
    Up(centre + Vector2{0, 25});

    // Spans 700 to 500 pixels below the centre, clear of the first target, which reaches only 200
    // below it.
    EagerDrag* eager = Target<EagerDrag>("eager", {0, -600}, {200, 200});
    Vector2 p = centre + Vector2{0, -600};
    Down(p);
    g_log.clear();
    Move(p + Vector2{1, 0});
    EXPECT_EQ(g_log, (Log{"eager.BeginDrag", "eager.Drag"}));
    EXPECT_EQ(eager->lastDrag, (p + Vector2{1, 0}));
}

TEST_F(EventSystemTest, ReleaseOutsideGivesUpButNoClick) {
    Target("a", {-300, 0}, {200, 200});
    Target("b", {300, 0}, {200, 200});
    Vector2 a = centre + Vector2{-300, 0}, b = centre + Vector2{300, 0};
    Down(a);
    g_log.clear();
    // No move was sent in between, so this one frame has to handle the 600-pixel jump and the
    // release. The hover changes first, then the drag begins and moves, and then the press ends.
    // The object under the release gets Enter and Exit but no Up, because the press belongs to
    // "a".
    Up(b);  // released over another element, still a press of a
    EXPECT_EQ(g_log, (Log{"a.Exit", "b.Enter", "a.BeginDrag", "a.Drag", "a.Up", "a.EndDrag", "b.Exit"}));
    g_log.clear();
    Down(a);
    Up(centre + Vector2{0, 800});  // released over nothing
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a.Click"), 0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a.Up"), 1);
}

TEST_F(EventSystemTest, DraggingAnotherElementCancelsThePress) {
    GameObject* scroll = ui.ImageAt("scroll", {0, 0}, {800, 800})->gameObject();
    scroll->AddComponent<DragOnly>();
    GameObject* btn = ui.ImageAt("btn", {0, 0}, {200, 200}, scroll->transform())->gameObject();
    btn->AddComponent<DownUpClick>();
    Down(centre);
    // The press belongs to the button, but the nearest drag handler is the list. When the list's
    // drag begins, the button gets its Up at once and loses the click, and after that the drag
    // goes on.
    Move(centre + Vector2{0, 30});
    // The release is 30 pixels from the last move, so it brings one more Drag. Being back over the
    // button does not revive its click.
    Up(centre);
    // Released back at the press point: the list is dragged back there, and the button has no click.
    EXPECT_EQ(g_log, (Log{"btn.Down", "scroll.BeginDrag", "btn.Up", "scroll.Drag", "scroll.Drag"}));
}

TEST_F(EventSystemTest, TopmostHitWins) {
    // Reaches from 200 left to 200 right of the centre, and "over" from 100 left to 300 right, so
    // a press at the centre lies on both.
    Target("under", {0, 0}, {400, 400});
    Target("over", {100, 0}, {400, 400});  // a later sibling is drawn above
    Down(centre);
    Up(centre);
    EXPECT_EQ(g_log, (Log{"over.Enter", "over.Down", "over.Up", "over.Click", "over.Exit"}));

    // A canvas with a higher sorting order is above the first, whatever the scene order.
    GameObject* top = ui.scene.CreateGameObject("Top");
    top->AddComponent<Canvas>()->SetSortingOrder(1);
    // Makes the scene order contradict the sorting order, so that the sorting order alone decides.
    ui.canvasObject->transform()->SetAsLastSibling();
    Target("modal", {0, 0}, {100, 100}, top->transform());
    EXPECT_EQ(ui.events().Raycast(centre).gameObject->name(), "modal");
    // The modal reaches only 50 pixels from its centre. At 150 the lower canvas is hit again, so a
    // higher canvas blocks nothing outside its graphics.
    EXPECT_EQ(ui.events().Raycast(centre + Vector2{150, 0}).gameObject->name(), "over");
}

TEST_F(EventSystemTest, HitFilterHoleLetsPressesThroughToTheElementBelow) {
    Target("below", {0, 0}, {1080, 2340});
    // Anchored to all four corners with no extra size, so it covers the whole canvas.
    GameObject* veilGo = ui.Rect("veil", {0, 0}, {0, 0}, nullptr, {0, 0}, {1, 1})->gameObject();
    Veil* veil = veilGo->AddComponent<Veil>();
    veilGo->AddComponent<EnterOnly>();

    EXPECT_EQ(ui.events().Raycast({200, 200}).gameObject->name(), "below");
    EXPECT_EQ(ui.events().Raycast({400, 400}).graphic, veil);
    Down({200, 200});
    Up({200, 200});
    // The veil has an Enter handler as well, and its absence from the log shows that a refused hit
    // does not even count as hovering.
    EXPECT_EQ(g_log, (Log{"below.Enter", "below.Down", "below.Up", "below.Click", "below.Exit"}));

    // A filter on an ancestor applies to everything below it.
    g_log.clear();
    // With the veil out of the way and "below" covering the whole screen, an empty result at (200,
    // 200) can only come from the filter on the canvas.
    veil->SetEnabled(false);
    ui.canvasObject->AddComponent<LeftHalfBlocker>();
    EXPECT_FALSE(ui.events().Raycast({200, 200}));
    EXPECT_TRUE(ui.events().Raycast({800, 200}));
}

TEST_F(EventSystemTest, HiddenReceiversGetNothing) {
    Target("below", {0, 0}, {600, 600});
    Recorder* top = Target("top", {0, 0}, {400, 400});
    // Clears the log, clicks the centre and returns a copy of what was logged. Each case below
    // undoes its change before the next one, so that a single reason at a time hides the top
    // target.
    auto pressAndRelease = [&] {
        g_log.clear();
        Down(centre);
        Up(centre);
        return g_log;
    };
    const Log belowGetsIt{"below.Enter", "below.Down", "below.Up", "below.Click", "below.Exit"};

    top->gameObject()->SetActive(false);
    EXPECT_EQ(pressAndRelease(), belowGetsIt);
    top->gameObject()->SetActive(true);

    // The Recorder stays enabled here and in the next case. It goes silent because its object no
    // longer offers a graphic that can be hit.
    top->gameObject()->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(pressAndRelease(), belowGetsIt);
    top->gameObject()->GetComponent<Image>()->SetEnabled(true);

    top->gameObject()->GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(pressAndRelease(), belowGetsIt);
    top->gameObject()->GetComponent<Image>()->SetRaycastTarget(true);

    FadeGroup* group = top->gameObject()->AddComponent<FadeGroup>();
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(pressAndRelease(), belowGetsIt);
    // Alpha does not change hit testing.
    group->SetBlocksRaycasts(true);
    group->SetAlpha(0.0f);
    // A fully transparent group still receives everything, so hiding something by alpha alone
    // leaves it in the way of what lies beneath.
    EXPECT_EQ(pressAndRelease(), (Log{"top.Enter", "top.Down", "top.Up", "top.Click", "top.Exit"}));

    // A disabled handler on the hit object: its graphic still takes the hit, the handler is silent.
    top->SetEnabled(false);
    // Not even "below" hears of the press. The search for a handler climbs from the hit object to
    // its ancestors and never goes on to what is drawn underneath.
    EXPECT_EQ(pressAndRelease(), Log{});
}

TEST_F(EventSystemTest, ReceiverSwitchedOffDuringThePressGetsNoUp) {
    Recorder* t = Target("t");
    Down(centre);
    t->gameObject()->SetActive(false);
    g_log.clear();
    Up(centre);
    // Neither Up, Click nor Exit reaches the object once it is inactive, and the event system lets
    // go of it as the pressed object.
    EXPECT_EQ(g_log, Log{});
    EXPECT_EQ(ui.events().pressedObject(), nullptr);
}

TEST_F(EventSystemTest, ButtonClicksOnlyWhileInteractable) {
    Image* img = ui.ImageAt("btn", {0, 0}, {300, 150});
    Button* btn = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    btn->onClick.Add(&clicks, [&clicks] { ++clicks; });
    // Runs two frames after UiClick, so that the press, the release and the resulting tint are
    // settled before anything is checked.
    auto click = [&] {
        UiClick(img->gameObject());
        ui.Frame();
        ui.Frame();
    };
    click();
    EXPECT_EQ(clicks, 1);

    // Pressed tint while held, back to normal after.
    ui.input().PushDown(centre);
    ui.Frame();
    EXPECT_EQ(img->tint(), btn->colors().pressed);
    ui.input().PushUp(centre);
    ui.Frame();
    EXPECT_EQ(img->tint(), btn->colors().normal);
    // The press and release pushed by hand count as a click just like UiClick's, which makes this
    // the second.
    EXPECT_EQ(clicks, 2);

    btn->SetInteractable(false);
    click();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(img->tint(), btn->colors().disabled);

    // A fade group above that forbids interaction does the same, and the tint follows it.
    btn->SetInteractable(true);
    // Placed on the canvas object, an ancestor of the button, whose own interactable flag stays
    // true from here on.
    FadeGroup* group = ui.canvasObject->AddComponent<FadeGroup>();
    group->SetInteractable(false);
    click();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(img->tint(), btn->colors().disabled);
    group->SetInteractable(true);
    click();
    EXPECT_EQ(clicks, 3);
    // Once the group allows interaction again, the button recovers both its clicks and its normal
    // tint without being touched itself.
    EXPECT_EQ(img->tint(), btn->colors().normal);
}
