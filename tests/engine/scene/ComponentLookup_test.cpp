#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// A small family of kinds: a base with two subclasses, an interface beside the component base
// (so that its part of the object does not start where the component does), and a class that holds
// the base twice, for which no single base can be named.
class Part : public Component {
    ENGINE_COMPONENT(Part)
public:
    int id = 0;
};
class Wheel : public Part {
    ENGINE_COMPONENT(Wheel)
};
class Turret : public Part {
    ENGINE_COMPONENT(Turret)
};
class Tagged {
public:
    virtual ~Tagged() = default;
    virtual std::string tagText() const = 0;
    std::string label = "tag";
};
class Flag : public Behaviour, public Tagged {
    ENGINE_COMPONENT(Flag)
public:
    std::string tagText() const override { return label + "!"; }
};
class TaggedWheel : public Wheel, public Tagged {
    ENGINE_COMPONENT(TaggedWheel)
public:
    std::string tagText() const override { return "wheel"; }
};
class FrontTag : public Tagged {};
class RearTag : public Tagged {};
class Twice : public Part, public FrontTag, public RearTag {
    ENGINE_COMPONENT(Twice)
public:
    std::string tagText() const override { return "twice"; }
};
class Plain : public Tagged {
public:
    std::string tagText() const override { return ""; }
};
class WideTransform : public Transform {
    ENGINE_COMPONENT(WideTransform)
};

template <class T>
void ExpectSameAsDynamicCast(Component* c, const char* what) {
    // Twice: the first answer is learnt, the second comes from the table.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(ComponentCast<T>(c), dynamic_cast<T*>(c)) << what << " pass " << pass;
        const Component* cc = c;
        EXPECT_EQ(ComponentCast<T>(cc), dynamic_cast<const T*>(cc)) << what << " pass " << pass;
    }
}

// The cast agrees with dynamic_cast for every pair of class and type asked for: exact class, base,
// sibling, interface beside the base, an interface held twice, the behaviour flag, the transform.
TEST(ComponentLookup, CastGivesWhatDynamicCastGives) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("tank");
    std::vector<Component*> all = {go->transform(),           go->AddComponent<Part>(),
                                   go->AddComponent<Wheel>(), go->AddComponent<Turret>(),
                                   go->AddComponent<Flag>(),  go->AddComponent<TaggedWheel>(),
                                   go->AddComponent<Twice>()};
    for (Component* c : all) {
        const char* what = c->kindName();
        ExpectSameAsDynamicCast<Component>(c, what);
        ExpectSameAsDynamicCast<Transform>(c, what);
        ExpectSameAsDynamicCast<Behaviour>(c, what);
        ExpectSameAsDynamicCast<Part>(c, what);
        ExpectSameAsDynamicCast<Wheel>(c, what);
        ExpectSameAsDynamicCast<Turret>(c, what);
        ExpectSameAsDynamicCast<Flag>(c, what);
        ExpectSameAsDynamicCast<Tagged>(c, what);
        ExpectSameAsDynamicCast<TaggedWheel>(c, what);
        ExpectSameAsDynamicCast<Plain>(c, what);
        ExpectSameAsDynamicCast<FrontTag>(c, what);
        ExpectSameAsDynamicCast<RearTag>(c, what);
        ExpectSameAsDynamicCast<Twice>(c, what);
    }
    // The interface found beside the component base is the real one: its fields and methods work.
    Tagged* tag = ComponentCast<Tagged>(all[4]);
    ASSERT_NE(tag, nullptr);
    EXPECT_NE(static_cast<void*>(tag), static_cast<void*>(all[4]));
    EXPECT_EQ(tag->tagText(), "tag!");
    EXPECT_EQ(ComponentCast<Tagged>(all[5])->tagText(), "wheel");
    EXPECT_EQ(ComponentCast<Tagged>(all[6]), nullptr);  // two of them: none can be named
    EXPECT_EQ(ComponentCast<RearTag>(all[6])->tagText(), "twice");
    EXPECT_EQ(ComponentCast<Component>(static_cast<Component*>(nullptr)), nullptr);
    EXPECT_EQ(ComponentCast<Tagged>(static_cast<Component*>(nullptr)), nullptr);
}

// GetComponent finds the first component in the order they were added that is of the kind or
// derives from it, interfaces included; GetComponents lists them all in that order.
TEST(ComponentLookup, FirstMatchInComponentOrderWinsAndAllComeInOrder) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("tank");
    auto* turret = go->AddComponent<Turret>();
    auto* flag = go->AddComponent<Flag>();
    auto* wheel = go->AddComponent<Wheel>();
    auto* tagged = go->AddComponent<TaggedWheel>();
    EXPECT_EQ(go->GetComponent<Part>(), turret);
    EXPECT_EQ(go->GetComponent<Wheel>(), wheel);
    EXPECT_EQ(go->GetComponent<TaggedWheel>(), tagged);
    EXPECT_EQ(go->GetComponent<Tagged>(), static_cast<Tagged*>(flag));
    EXPECT_EQ(go->GetComponent<Behaviour>(), flag);
    EXPECT_EQ(go->GetComponent<Transform>(), go->transform());
    EXPECT_EQ(go->GetComponent<Component>(), go->transform());
    EXPECT_EQ(go->GetComponent<Twice>(), nullptr);
    EXPECT_EQ(go->GetComponents<Part>(), (std::vector<Part*>{turret, wheel, tagged}));
    EXPECT_EQ(go->GetComponents<Tagged>(),
              (std::vector<Tagged*>{static_cast<Tagged*>(flag), static_cast<Tagged*>(tagged)}));
    EXPECT_TRUE(go->GetComponents<Twice>().empty());
}

// Adding and removing components changes the answers at once; a component queued for destruction
// is still found until the end of the frame, like any other of its object's parts.
TEST(ComponentLookup, AddingAndRemovingChangeTheAnswers) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("tank");
    EXPECT_EQ(go->GetComponent<Part>(), nullptr);
    auto* first = go->AddComponent<Wheel>();
    EXPECT_EQ(go->GetComponent<Part>(), first);
    auto* second = go->AddComponent<Wheel>();
    scene.Destroy(first);
    EXPECT_TRUE(first->isQueuedForDestroy());
    EXPECT_EQ(go->GetComponent<Part>(), first);
    scene.FlushDestroyed();
    EXPECT_EQ(go->GetComponent<Part>(), second);
    EXPECT_EQ(go->GetComponents<Wheel>(), std::vector<Wheel*>{second});
    scene.Destroy(second);
    scene.FlushDestroyed();
    EXPECT_EQ(go->GetComponent<Part>(), nullptr);
    auto* again = go->AddComponent<Turret>();
    EXPECT_EQ(go->GetComponent<Part>(), again);

    // A swapped transform is found as the new kind and the old one is gone.
    auto* wide = go->ReplaceTransform<WideTransform>();
    EXPECT_EQ(go->GetComponent<Transform>(), wide);
    EXPECT_EQ(go->GetComponent<WideTransform>(), wide);
    EXPECT_EQ(ComponentCast<WideTransform>(go->transform()), wide);
}

// Game objects and components tell themselves apart without a type look-up.
TEST(ComponentLookup, ObjectsKnowWhetherTheyAreObjectsOrComponents) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("tank");
    Component* part = go->AddComponent<Part>();
    Object* asObject[] = {go, part, go->transform()};
    EXPECT_EQ(AsGameObject(asObject[0]), go);
    EXPECT_EQ(AsComponent(asObject[0]), nullptr);
    EXPECT_EQ(AsGameObject(asObject[1]), nullptr);
    EXPECT_EQ(AsComponent(asObject[1]), part);
    EXPECT_EQ(AsComponent(asObject[2]), go->transform());
    EXPECT_EQ(AsGameObject(nullptr), nullptr);
    EXPECT_FALSE(part->isBehaviour());
    EXPECT_TRUE(go->AddComponent<Flag>()->isBehaviour());
}

}  // namespace
}  // namespace engine
