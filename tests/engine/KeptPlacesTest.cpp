// Kept world transforms and content boxes: after any change that moves an object, what a
// tree that was read before the change reports equals what a tree built with the change from
// the start reports. Also the order of children through removals and insertions.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/DisplayHelper.h"
#include "engine/headless/TestRig.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using engine::Group;
using engine::Obj;
using enginetest::Rect;

using Named = std::map<std::string, Obj>;

// Nested anchored groups under a turned root, so that a change reaches through anchoring.
Named Build(engine::Engine& e) {
    Named n;
    auto root = e.newGroup();
    root->name = "root";
    root->x = 10;
    root->rotation = 5;
    e.scenesLayer().insert(root);
    auto a = e.newGroup();
    a->name = "a";
    // An anchored group is placed by its content box, so moving a child can shift the group and
    // everything in it.
    a->anchorContent = true;
    a->x = 300;
    a->y = 200;
    a->xScale = 1.5;
    root->insert(a);
    Rect(*a, "a1", 0, 0);
    Rect(*a, "a2", 200, 50, 60, 40);
    // Lies within the box that a1 and a2 span, x from -50 to 230 and y from -50 to 70, so removing
    // it must leave the box of a as it is.
    Rect(*a, "inside", 100, 20, 10, 10);
    auto b = e.newGroup();
    b->name = "b";
    b->anchorContent = true;
    b->setReferencePoint(engine::RefPoint::Left);
    b->x = 80;
    b->y = -60;
    b->rotation = 30;
    a->insert(b);
    Rect(*b, "b1", 0, 0, 50, 50);
    auto t = e.newText("hi", "", 20);
    t->name = "text";
    t->x = 40;
    b->insert(t);
    auto c = e.newGroup();
    c->name = "c";
    c->x = -50;
    root->insert(c);
    Rect(*c, "c1", 5, 5);
    // Enters the groups and their children by name. The groups a, b and c come up twice, as a
    // child and as themselves, which only stores the same object again.
    for (const Obj& o : {Obj(root), Obj(a), Obj(b), Obj(c)}) {
        n[o->name] = o;
        for (const Obj& k : o->asGroup()->children()) n[k->name] = k;
    }
    return n;
}

struct Change {
    const char* what;
    // The map is not const because a case may add an object, as anInsertionWidensTheBox does with
    // "far". The function runs once on each of two trees and finds its objects by name, so one
    // case fits both.
    std::function<void(engine::Engine&, Named&)> apply;
};

template <class T>
T& As(Named& n, const std::string& name) {
    // The cast is unchecked, so T must be the type Build gave that name; an unknown name throws
    // from at().
    return static_cast<T&>(*n.at(name));
}

// The sizes are chosen against the tree of Build: "far" spans x from -450 to -350, well left of
// the edge of a1 at -50, so the box has to grow. reorderedOnly changes the drawing order, which a
// comparison by name does not see, so it checks that the places themselves stay equal.
const Change kChanges[] = {
    {"aLeafMoves", [](auto&, Named& n) { n["a2"]->x = 260; }},
    {"theRootMoves", [](auto&, Named& n) { n["root"]->y = 40; }},
    {"aGroupIsMirrored", [](auto&, Named& n) { n["a"]->xScale = -0.5; }},
    {"aGroupTurns", [](auto&, Named& n) { n["b"]->rotation = 75; }},
    {"aGrandchildMovesTheAnchoredBox", [](auto&, Named& n) { n["b1"]->y = 400; }},
    {"aSiblingGrows", [](auto&, Named& n) { n["a2"]->setSize(300, 40); }},
    {"aReferencePoint", [](auto&, Named& n) { n["a2"]->setReferencePoint(engine::RefPoint::Top); }},
    {"aGroupsReferencePoint",
     [](auto&, Named& n) { n["b"]->setReferencePoint(engine::RefPoint::Bottom); }},
    {"anchoringSwitchedOff", [](auto&, Named& n) { n["a"]->asGroup()->anchorContent = false; }},
    {"aTextsNewWords", [](auto&, Named& n) { As<engine::Text>(n, "text").setText("a long line"); }},
    {"aChildMovesToAnotherGroup", [](auto&, Named& n) { n["c"]->asGroup()->insert(n["a2"]); }},
    {"aGroupMovesUnderAnother", [](auto&, Named& n) { n["c"]->asGroup()->insert(n["b"]); }},
    {"anInsertionWidensTheBox",
     [](auto&, Named& n) { n["far"] = Rect(*n["a"]->asGroup(), "far", -400, 0); }},
    {"aRemovalAtTheEdge", [](auto&, Named& n) { n["a2"]->removeSelf(); }},
    {"aRemovalInside", [](auto&, Named& n) { n["inside"]->removeSelf(); }},
    {"aSubtreeRemoved", [](auto&, Named& n) { n["b"]->removeSelf(); }},
    {"reorderedOnly", [](auto&, Named& n) { n["a1"]->toFront(); }},
};

class KeptPlaces : public ::testing::TestWithParam<Change> {};

// Everything a scene or the drawing reads of where the objects are.
struct Places {
    std::map<std::string, std::vector<double>> of;
};

Places Read(engine::Engine& e, const Named& n) {
    Places p;
    for (const auto& [name, o] : n) {
        // Removed objects stay in the map. Skipping them leaves their names out of the result, and
        // the other tree must then lack them too.
        if (!o->exists()) continue;
        const engine::Affine m = o->worldTransform();
        std::vector<double>& v = p.of[name];
        v = {m.a, m.b, m.c, m.d, m.tx, m.ty};
        const engine::Vec2 c = engine::ContentPosition(*o);
        v.insert(v.end(), {c.x, c.y});
        // An absent box adds nothing, so a box that only one of the trees has shows up as a
        // different number of values.
        if (auto b = o->contentBounds()) v.insert(v.end(), {b->xMin, b->yMin, b->xMax, b->yMax});
        const engine::Affine parent = o->parentTransform();
        v.insert(v.end(), {parent.tx, parent.ty});
        if (const Group* g = o->asGroup()) {
            if (auto box = g->contentBox()) v.insert(v.end(), {box->xMin, box->yMax});
            v.insert(v.end(), {g->width(), g->height()});
        }
    }
    std::vector<engine::DrawItem> list;
    e.buildDrawList(list);
    // The prefix keeps the drawn transform apart from the object's own entry. An object drawn in
    // only one tree gives a key that the other lacks.
    for (const auto& it : list) {
        p.of["drawn " + it.obj->name] = {it.world.a, it.world.b,  it.world.c,
                                         it.world.d, it.world.tx, it.world.ty};
    }
    return p;
}

TEST_P(KeptPlaces, ReadBeforeTheChangeMatchesBuiltWithIt) {
    engine::TestRig warmRig, coldRig;
    // The cold tree is not read until its change is made, so its values serve as the expected ones
    // for the warm tree.
    Named warm = Build(warmRig.engine()), cold = Build(coldRig.engine());
    Read(warmRig.engine(), warm);  // every transform and box is kept now
    GetParam().apply(warmRig.engine(), warm);
    GetParam().apply(coldRig.engine(), cold);
    const Places got = Read(warmRig.engine(), warm), want = Read(coldRig.engine(), cold);
    // Equal sizes, together with finding each wanted name below, mean that both trees report the
    // same set of names.
    ASSERT_EQ(got.of.size(), want.of.size());
    for (const auto& [name, values] : want.of) {
        ASSERT_TRUE(got.of.count(name)) << name;
        const std::vector<double>& g = got.of.at(name);
        ASSERT_EQ(g.size(), values.size()) << name;
        for (std::size_t i = 0; i < g.size(); ++i) EXPECT_NEAR(g[i], values[i], 1e-9) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptPlaces, ::testing::ValuesIn(kChanges),
                         enginetest::CaseName{});

TEST(DisplayTree, RemovalsKeepTheOrderAndTheIndicesThroughInsertionsInBetween) {
    auto root = std::make_shared<Group>();
    std::vector<Obj> kids;
    for (char c = 'a'; c <= 'h'; ++c) kids.push_back(Rect(*root, std::string(1, c), 0, 0));
    auto names = [&] {
        std::string s;
        for (const auto& o : root->children()) s += o->name;
        return s;
    };
    kids[1]->removeSelf();
    kids[6]->removeSelf();
    EXPECT_EQ(root->numChildren(), 6u);
    EXPECT_EQ(names(), "acdefh");
    auto x = Rect(*root, "x", 0, 0);
    // Rect has already put x at the end, so this moves it: "acdefhx" becomes "axcdefh". Indices
    // count from 0.
    root->insertAt(1, x);
    EXPECT_EQ(names(), "axcdefh");
    kids[4]->removeSelf();  // its slot moved with the insertion
    kids[0]->removeSelf();
    EXPECT_EQ(names(), "xcdfh");
    EXPECT_EQ(root->indexOf(kids[5].get()), 3u);
    EXPECT_EQ(root->indexOf(kids[4].get()), std::nullopt) << "removed";
    EXPECT_EQ(root->child(4), kids[7]);
    // The back is the start of the list: "xcdfh" becomes "hxcdf", and taking c out then leaves f
    // at index 3 again.
    kids[7]->toBack();
    kids[2]->removeSelf();
    EXPECT_EQ(names(), "hxdf");
    EXPECT_EQ(root->indexOf(kids[5].get()), 3u);
}

}  // namespace
