/*
 * Checks how a tree of UI components is flattened into a list of draw commands. A test arranges
 * objects in a UiScene, has CanvasDrawListBuilder::Build fill the list and reads it back. A
 * command holds a kind and an index into the array of that kind, so the commands give the painting
 * order while quads, texts and meshes are numbered separately. Positions and sizes are set in
 * canvas units and come out in screen pixels. Several tests change the scene and build into the
 * same list again, expecting only the new state in it.
 */
#include "engine/render/CanvasDrawList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/CanvasDrawListBuilder.h"
#include "engine/ui/CustomMeshGraphic.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

using namespace engine;
using uitest::UiScene;

namespace {

// Names of the graphics in draw order, read back through their instance ids.
std::vector<std::string> DrawOrder(const Scene& scene, const CanvasDrawList& list) {
    // The index in a command means nothing without its kind, so the kind picks the array first.
    // The source id found there is then matched against the components of all objects in the
    // scene. An id that matches no component adds no name, which shows up as a missing entry in
    // the comparison.
    std::vector<std::string> names;
    for (const CanvasDrawList::Command& c : list.commands()) {
        uint64_t id = c.kind == CanvasDrawList::Kind::Quad   ? list.quads()[c.index].sourceId
                      : c.kind == CanvasDrawList::Kind::Text ? list.texts()[c.index].sourceId
                                                             : list.meshes()[c.index].sourceId;
        for (GameObject* go : scene.allObjects())
            for (const auto& comp : go->components())
                if (comp->instanceId() == id) names.push_back(go->name());
    }
    return names;
}

// Smallest mesh that can show both placement and fading: one corner lies 10 units from the origin,
// and one vertex has an alpha of its own.
class Triangle : public CustomMeshGraphic {
    ENGINE_COMPONENT(Triangle)
public:
    void PopulateMesh(Mesh& mesh) const override {
        mesh.vertices.push_back({{0, 0}, Color::red(), {}});
        mesh.vertices.push_back({{10, 0}, Color::red(), {}});
        // Half transparent, so that a fade has to multiply the vertex's alpha and cannot simply
        // replace it.
        mesh.vertices.push_back({{0, 10}, Color{1, 0, 0, 0.5f}, {}});
        mesh.indices = {0, 1, 2};
    }
};

}  // namespace

TEST(CanvasDrawList, PaintersOrderParentsBeforeChildrenInSiblingOrder) {
    UiScene ui;
    Image* back = ui.ImageAt("back", {0, 0}, {100, 100});
    ui.ImageAt("back_child", {0, 0}, {50, 50}, back->transform());
    Image* front = ui.ImageAt("front", {0, 0}, {100, 100});
    ui.ImageAt("front_child", {0, 0}, {50, 50}, front->transform());
    // An inactive object and, on the next line, a disabled component on an active object are two
    // separate reasons to be left out of the list.
    ui.ImageAt("hidden", {0, 0}, {50, 50}, front->transform())->gameObject()->SetActive(false);
    ui.ImageAt("disabled", {0, 0}, {50, 50})->SetEnabled(false);
    // A second canvas with a higher sorting order draws after the first, wherever it sits.
    GameObject* top = ui.scene.CreateGameObject("TopCanvas");
    top->AddComponent<Canvas>()->SetSortingOrder(5);
    ui.ImageAt("on_top", {0, 0}, {10, 10}, top->transform());
    // Puts the first canvas after TopCanvas in the scene. With scene order now pointing the other
    // way, only the sorting order of 5 can make on_top come last.
    ui.canvasObject->transform()->SetAsLastSibling();

    CanvasDrawList list;
    CanvasDrawListBuilder::Build(ui.scene, list);
    EXPECT_EQ(DrawOrder(ui.scene, list),
              (std::vector<std::string>{"back", "back_child", "front", "front_child", "on_top"}));

    // Moving a sibling to the end draws it last.
    back->transform()->SetAsLastSibling();
    // The children move with their parent: back_child is still drawn right after back, and both
    // now follow front's subtree.
    CanvasDrawListBuilder::Build(ui.scene, list);
    EXPECT_EQ(DrawOrder(ui.scene, list),
              (std::vector<std::string>{"front", "front_child", "back", "back_child", "on_top"}));
}

TEST(CanvasDrawList, FadeGroupsMultiplyAlphaDownTheTree) {
    // Half the reference size in both directions, so the scale is 0.5 and the screen's centre is
    // at (270, 585).
    UiScene ui(540, 1170);
    RectTransform* outer = ui.Rect("outer", {0, 0}, {400, 400});
    outer->gameObject()->AddComponent<FadeGroup>()->SetAlpha(0.5f);
    RectTransform* inner = ui.Rect("inner", {0, 0}, {200, 200}, outer);
    // The group sits on the same object as the image below and still fades it. With outer's 0.5
    // the factor for everything from here down is 0.5 * 0.4 = 0.2.
    inner->gameObject()->AddComponent<FadeGroup>()->SetAlpha(0.4f);
    Image* img = inner->gameObject()->AddComponent<Image>();
    img->SetColor({1, 0.5f, 0.25f, 0.5f});
    img->SetSprite("UI/ico_skill_3");
    Text* label = ui.Rect("label", {0, 0}, {200, 60}, inner)->gameObject()->AddComponent<Text>();
    label->SetText("A<size=60>B</size>");
    label->SetFontSize(40);
    // A child of outer and not of inner, so only the factor 0.5 applies to it.
    ui.Rect("mesh", {0, 0}, {100, 100}, outer)->gameObject()->AddComponent<Triangle>();
    FadeGroup* off = ui.Rect("off", {0, 0}, {10, 10}, outer)->gameObject()->AddComponent<FadeGroup>();
    off->SetAlpha(0.1f);
    off->SetEnabled(false);  // a disabled group changes nothing
    off->gameObject()->AddComponent<Image>();

    CanvasDrawList list;
    CanvasDrawListBuilder::Build(ui.scene, list);
    // One quad is inner's image, the other the image on "off". The text and the mesh have arrays
    // of their own.
    ASSERT_EQ(list.quads().size(), 2u);
    const CanvasQuad& q = list.quads()[0];
    EXPECT_EQ(q.texture, "UI/ico_skill_3");
    // Fading touches alpha alone: 0.5 * 0.5 * 0.4 = 0.1, with red, green and blue as they were
    // set.
    EXPECT_EQ(q.color, (Color{1, 0.5f, 0.25f, 0.5f * 0.5f * 0.4f}));
    // The rectangle is 200 units wide, which is 100 pixels at half scale, so its edges lie 50
    // pixels from the centre.
    EXPECT_NEAR(q.corners[0].x, 270 - 50, 1e-3);
    EXPECT_NEAR(q.corners[2].y, 585 + 50, 1e-3);
    // Only outer's 0.5 is in here. Had the disabled group counted, the result would be 0.05.
    EXPECT_FLOAT_EQ(list.quads()[1].color.a, 0.5f);

    ASSERT_EQ(list.texts().size(), 1u);
    const CanvasText& t = list.texts()[0];
    EXPECT_FLOAT_EQ(t.style.color.a, 0.2f);
    EXPECT_FLOAT_EQ(t.style.scale, 0.5f);
    ASSERT_EQ(t.runs.size(), 2u);
    EXPECT_FLOAT_EQ(t.runs[0].size, 20.0f);  // reference 40 at half scale
    // The size tag replaces the font size of 40 and is scaled like it: 60 * 0.5 = 30.
    EXPECT_FLOAT_EQ(t.runs[1].size, 30.0f);
    EXPECT_FLOAT_EQ(t.runs[1].color.a, 0.2f);

    ASSERT_EQ(list.meshes().size(), 1u);
    const CanvasMesh& m = list.meshes()[0];
    ASSERT_EQ(m.vertices.size(), 3u);
    EXPECT_NEAR(m.vertices[1].position.x, 270 + 5, 1e-3);  // local 10 at half scale
    // The vertex's own 0.5 times outer's 0.5.
    EXPECT_FLOAT_EQ(m.vertices[2].color.a, 0.25f);

    // Faded to nothing, the subtree draws nothing (but see the event tests: it is still hit).
    outer->gameObject()->GetComponent<FadeGroup>()->SetAlpha(0.0f);
    // Everything drawable in this scene hangs below outer, so the whole list has to come out
    // empty, without commands for invisible items.
    CanvasDrawListBuilder::Build(ui.scene, list);
    EXPECT_TRUE(list.empty());
}

TEST(CanvasDrawList, FillAmountIsClampedAndPassedOn) {
    UiScene ui;
    Image* img = ui.ImageAt("bar", {0, 0}, {100, 20});
    img->SetType(ImageType::Filled);
    img->SetFillMethod(ImageFillMethod::Radial360);
    img->SetFillOrigin(2);
    img->SetFillClockwise(false);
    // Covers a value above the range, one below it and one inside. The order matters: 0.25 comes
    // last and is the amount the quad is checked for after the build.
    for (auto [in, out] : {std::pair{1.7f, 1.0f}, {-0.3f, 0.0f}, {0.25f, 0.25f}}) {
        img->SetFillAmount(in);
        EXPECT_FLOAT_EQ(img->fillAmount(), out) << in;
    }
    CanvasDrawList list;
    CanvasDrawListBuilder::Build(ui.scene, list);
    ASSERT_EQ(list.quads().size(), 1u);
    EXPECT_EQ(list.quads()[0].type, ImageType::Filled);
    EXPECT_EQ(list.quads()[0].fillMethod, ImageFillMethod::Radial360);
    EXPECT_EQ(list.quads()[0].fillOrigin, 2);
    EXPECT_FALSE(list.quads()[0].fillClockwise);
    EXPECT_FLOAT_EQ(list.quads()[0].fillAmount, 0.25f);
}

TEST(CanvasDrawList, ButtonTintAndToggleMarkAlphaReachTheColour) {
    UiScene ui;
    Image* img = ui.ImageAt("img", {0, 0}, {100, 100});
    img->SetColor({0.5f, 1, 1, 1});
    img->SetTint({0.5f, 0.5f, 0.5f, 0.5f});
    img->SetMarkAlpha(0.5f);
    CanvasDrawList list;
    CanvasDrawListBuilder::Build(ui.scene, list);
    ASSERT_EQ(list.quads().size(), 1u);
    // The tint multiplies each channel and the mark alpha multiplies alpha once more: red 0.5 *
    // 0.5 = 0.25, green and blue 1 * 0.5 = 0.5, alpha 1 * 0.5 * 0.5 = 0.25.
    EXPECT_EQ(list.quads()[0].color, (Color{0.25f, 0.5f, 0.5f, 0.25f}));
    img->SetMarkAlpha(0.0f);
    // A mark alpha of zero removes the quad altogether, so an unchecked toggle's mark costs no
    // command.
    CanvasDrawListBuilder::Build(ui.scene, list);
    EXPECT_TRUE(list.empty());
}

TEST(CanvasDrawList, ARectMaskClipsWhatIsDrawnBelowItButNotItselfNorWhatFollows) {
    UiScene ui;  // the canvas is the screen's size, its centre at the screen's centre
    const Vector2 c{float(Screen::width()) / 2, float(Screen::height()) / 2};
    Image* box = ui.ImageAt("box", {0, 0}, {200, 100});
    box->gameObject()->AddComponent<RectMask>();
    ui.ImageAt("line", {0, 80}, {200, 100}, box->transform());  // half outside the box
    ui.ImageAt("after", {0, 0}, {50, 50});
    Image* off = ui.ImageAt("off", {0, 0}, {200, 100});
    off->gameObject()->AddComponent<RectMask>()->SetEnabled(false);
    ui.ImageAt("off_child", {0, 0}, {50, 50}, off->transform());

    CanvasDrawList list;
    CanvasDrawListBuilder::Build(ui.scene, list);
    // The checks below address commands by position, so a wrong order has to stop the test here.
    ASSERT_EQ(DrawOrder(ui.scene, list),
              (std::vector<std::string>{"box", "line", "after", "off", "off_child"}));
    const auto& cmd = list.commands();
    EXPECT_EQ(cmd[0].clip, -1) << "the mask's own image";
    // A clip of -1 means unclipped; other values index clips(). The assertion must end the test on
    // -1, because the cast to size_t below would turn it into a huge index.
    ASSERT_GE(cmd[1].clip, 0);
    const Rect clip = list.clips()[size_t(cmd[1].clip)];
    // The clip is the mask's full rectangle in screen pixels, 200 by 100 around the centre, and
    // not its overlap with the child.
    EXPECT_FLOAT_EQ(clip.xMin(), c.x - 100);
    EXPECT_FLOAT_EQ(clip.yMin(), c.y - 50);
    EXPECT_FLOAT_EQ(clip.width, 200);
    EXPECT_FLOAT_EQ(clip.height, 100);
    // "after" is a sibling of the box, so the clip must have ended with the box's subtree.
    EXPECT_EQ(cmd[2].clip, -1);
    EXPECT_EQ(cmd[4].clip, -1) << "a disabled mask clips nothing";
}

TEST(CanvasDrawList, ImagesAndMeshesHandTheirAspectAndMaterialToTheRenderer) {
    UiScene ui;
    Image* img = ui.ImageAt("icon", {0, 0}, {100, 50});
    img->SetSprite("UI/ico_skill_3");
    img->SetPreserveAspect(true);
    img->SetMaterial("Material/Glow");
    Triangle* tri = ui.Rect("mesh", {0, 0}, {10, 10})->gameObject()->AddComponent<Triangle>();
    tri->SetMaterial("UI/mask");
    ui.ImageAt("plain", {0, 0}, {10, 10})->SetFillAmount(0.5f);  // not a filled image: drawn whole
    CanvasDrawList list;
    CanvasDrawListBuilder::Build(ui.scene, list);
    ASSERT_EQ(list.quads().size(), 2u);
    EXPECT_TRUE(list.quads()[0].preserveAspect);
    EXPECT_EQ(list.quads()[0].material, "Material/Glow");
    // This is "plain", drawn third but second among the quads because the triangle is counted with
    // the meshes.
    EXPECT_FALSE(list.quads()[1].preserveAspect);
    EXPECT_EQ(list.quads()[1].type, ImageType::Simple);
    ASSERT_EQ(list.meshes().size(), 1u);
    EXPECT_EQ(list.meshes()[0].material, "UI/mask");
}

TEST(CanvasDrawList, TextCarriesItsRunsWithScaleTintAndFadeApplied) {
    UiScene ui(540, 1170);  // half the reference size: scale 0.5
    Text* t = ui.Rect("hint", {0, 0}, {400, 60})->gameObject()->AddComponent<Text>();
    t->SetText("Tank   <size=42>+30</size>");
    t->SetFontSize(30);
    t->SetColor({1, 1, 1, 0.8f});
    t->SetTint({1, 0.5f, 1, 1});
    t->SetAlignment(TextAlign::MiddleRight);
    CanvasDrawList list;
    CanvasDrawListBuilder::Build(ui.scene, list);
    ASSERT_EQ(list.texts().size(), 1u);
    const CanvasText& out = list.texts()[0];
    EXPECT_EQ(out.style.alignment, TextAlign::MiddleRight);
    // The style keeps font size and scale apart, and their product is the size on screen: 30 * 0.5
    // = 15. The sizes in the runs below already include the scale.
    EXPECT_FLOAT_EQ(out.style.fontSize * out.style.scale, 15.0f);
    ASSERT_EQ(out.runs.size(), 2u);
    EXPECT_EQ(out.runs[0].text, "Tank   ");
    EXPECT_EQ(out.runs[1].text, "+30");
    EXPECT_FLOAT_EQ(out.runs[0].size, 15.0f);
    EXPECT_FLOAT_EQ(out.runs[1].size, 21.0f);
    // Colour times tint, channel by channel: green is 1 * 0.5, and alpha stays at 0.8 because the
    // tint's alpha is 1.
    EXPECT_EQ(out.runs[1].color, (Color{1, 0.5f, 1, 0.8f}));
    // Plain text is one run with its markup kept.
    t->SetRichText(false);
    // The list is read afresh after this call, since the reference "out" points into contents that
    // the build replaces.
    CanvasDrawListBuilder::Build(ui.scene, list);
    ASSERT_EQ(list.texts()[0].runs.size(), 1u);
    EXPECT_EQ(list.texts()[0].runs[0].text, "Tank   <size=42>+30</size>");
}
