#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "engine/assets/Instantiate.h"
#include "engine/input/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "support/HeadlessFixture.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace {

// A 1000 x 2000 screen and a 500 x 1000 canvas (so 2 pixels a unit) holding:
//   panel  stretched 50 units inside the canvas: 400 x 900
//     probe  pinned to the panel's top right by its own top right
//     group  a plain object, whose children lay out in an empty rectangle
//   box    stretched 150 units inside the canvas: 200 x 700
struct Tree {
    GameObject* canvas;
    GameObject* panel;
    GameObject* probe;
    GameObject* group;
    GameObject* box;
};

struct Case {
    const char* name;
    std::function<void(Tree&)> setUp;  // before the layout passes that come ahead of the change
    // The change; returns the element to look at, the probe unless it says otherwise.
    std::function<GameObject*(Tree&)> change;
    Vector2 expected;  // where that element is once the screen went square and a pass ran
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

RectTransform* Stretched(GameObject* go, Vector2 sizeDelta) {
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt) rt = go->AddComponent<RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta(sizeDelta);
    return rt;
}

GameObject* PinnedTopRight(GameObject* go) {
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorMin({1, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({1, 1});
    rt->SetSizeDelta({50, 50});
    rt->SetAnchoredPosition({0, 0});
    return go;
}

GameObject* ScreenCanvas(GameObject* go) {
    go->AddComponent<RectTransform>();
    go->AddComponent<engine::Canvas>();
    go->AddComponent<engine::CanvasScaler>()->SetReferenceResolution({500, 1000});
    return go;
}

class LayoutPassTest : public testing_support::HeadlessTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::Screen::SetSize(1000, 2000);
        Create("EventSystem")->AddComponent<engine::EventSystem>();
        tree.canvas = ScreenCanvas(Create("canvas"));
        tree.panel = Create("panel", tree.canvas);
        Stretched(tree.panel, {-100, -100});
        tree.probe = PinnedTopRight(Create("probe", tree.panel));
        tree.group = Create("group", tree.panel);
        tree.box = Create("box", tree.canvas);
        Stretched(tree.box, {-300, -300});
    }
    Tree tree{};
};

// Every case lets the passes run over the unchanged tree first, then changes it and makes the
// screen square (a 500 x 500 canvas, so the panel is 400 x 400 and the box 200 x 200): only a pass
// that sees the changed tree puts the element where the new screen wants it.
TEST_P(LayoutPassTest, ThePassFollowsEveryChangeOfTheTree) {
    const Case& c = GetParam();
    if (c.setUp) c.setUp(tree);
    Step(2);
    GameObject* looked = c.change(tree);
    engine::Screen::SetSize(2000, 2000);
    Step();
    ASSERT_NE(looked, nullptr);
    const engine::Vector3 local = looked->transform().localPosition();
    EXPECT_NEAR(local.x, c.expected.x, 1e-3f) << c.name;
    EXPECT_NEAR(local.y, c.expected.y, 1e-3f) << c.name;
}

const Case kCases[] = {
    {"nothing else changes", nullptr, [](Tree& t) { return t.probe; }, {200, 200}},
    {"moved under another element",
     nullptr,
     [](Tree& t) {
         t.probe->transform().SetParent(&t.box->transform(), false);
         return t.probe;
     },
     {100, 100}},
    {"moved under a plain object",
     nullptr,
     [](Tree& t) {
         t.probe->transform().SetParent(&t.group->transform(), false);
         return t.probe;
     },
     {0, 0}},
    {"its plain parent becomes an element",
     [](Tree& t) { t.probe->transform().SetParent(&t.group->transform(), false); },
     [](Tree& t) {
         Stretched(t.group, {0, 0});
         return t.probe;
     },
     {200, 200}},
    {"its parent's rectangle is destroyed",
     [](Tree& t) { t.probe->transform().SetParent(&t.box->transform(), false); },
     [](Tree& t) {
         engine::DestroyImmediate(t.box->GetComponent<RectTransform>());
         return t.probe;
     },
     {0, 0}},
    {"a new element under the panel",
     nullptr,
     [](Tree& t) { return PinnedTopRight(engine::GameObject::Create("new", &t.panel->transform())); },
     {200, 200}},
    {"a copy of the probe under the box",
     nullptr,
     [](Tree& t) { return engine::Instantiate(*t.probe, &t.box->transform()); },
     {100, 100}},
    {"another element destroyed",
     nullptr,
     [](Tree& t) {
         engine::DestroyImmediate(t.box);
         return t.probe;
     },
     {200, 200}},
    {"moved first among its siblings",
     nullptr,
     [](Tree& t) {
         t.probe->transform().SetAsFirstSibling();
         return t.probe;
     },
     {200, 200}},
    {"switched off, with its panel",
     nullptr,
     [](Tree& t) {
         t.panel->SetActive(false);
         return t.probe;
     },
     {200, 200}},
    {"the canvas loses its scaler",
     nullptr,
     [](Tree& t) {
         // One pixel a unit: the panel is 1900 x 1900.
         engine::DestroyImmediate(t.canvas->GetComponent<engine::CanvasScaler>());
         return t.probe;
     },
     {950, 950}},
    {"its own canvas is put inside the panel",
     [](Tree& t) {
         GameObject* inner = ScreenCanvas(engine::GameObject::Create("inner"));
         Stretched(inner, {0, 0});
         t.probe->transform().SetParent(&inner->transform(), false);
     },
     [](Tree& t) {
         t.probe->transform().parent()->SetParent(&t.panel->transform(), false);
         return t.probe;
     },
     {200, 200}},
};

INSTANTIATE_TEST_SUITE_P(Changes, LayoutPassTest, ::testing::ValuesIn(kCases));

}  // namespace
