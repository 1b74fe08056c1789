// The level decor: the four layout types, the sway of bushes and trees, the fog's drift and
// opacity, and the mine trolley's runs with a seeded random generator.
#include "ConsoleCapture.h"
#include "GameWorld.h"

#include "core/Random.h"
#include "core/SinTable.h"
#include "objects/decor/BushDecor.h"
#include "objects/decor/CaveTrolleyDecor.h"
#include "objects/decor/DecorFactory.h"
#include "objects/decor/FogDecor.h"
#include "objects/decor/TreeDecor.h"
#include "render/Vertex.h"
#include "ui/ImageWidget.h"
#include "ui/SpriteAnimationWidget.h"
#include "ui/WidgetFactory.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <set>

using TVZ::Vector;
using TVZ::tarvel::Create;
using TVZ::tarvel::ui::CBaseWidget;

namespace
{
// googletest builds a new fixture object for each test, so every test starts with its own world
// and with no decorations from the test before.
class DecorTest : public ::testing::Test
{
protected:
    // Version 3 selects the shared plant pictures. It is set before a test reads its layout, and
    // the plants test overrides it for each case.
    void SetUp() override { world.Config().SetInt("zarvokh_version", 3); }

    // The decorations of a layout, read into the objects layer as a level's scene is read.
    CBaseWidget* Layout(const std::string& objects)
    {
        // XML allows a single root element, so the objects are wrapped in one scene element. They
        // become the children of the returned widget, in the order of the text.
        pugi::xml_document document;
        EXPECT_TRUE(document.load_string(("<scene>" + objects + "</scene>").c_str()));
        auto* scene = Create<CBaseWidget>();
        scene->ApplyXml(document.document_element());
        world.Layer().AddChild(scene);
        world.Layer().UpdateChildList();
        return scene;
    }

    // Reads a layout that must hold exactly one object. The result is null when nothing was
    // created or when the object is of another class, so the caller has to check it before use.
    template <class T>
    T* One(const std::string& object)
    {
        CBaseWidget* scene = Layout(object);
        EXPECT_EQ(scene->GetChildren().size(), 1u);
        // The size check above does not stop the test, so the empty case is handled here: front()
        // on an empty vector is undefined.
        return scene->GetChildren().empty() ? nullptr : dynamic_cast<T*>(scene->GetChildren().front());
    }

    // A mine trolley with the attributes.
    CCaveTrolleyDecor* Trolley(const std::string& attributes)
    {
        // The attributes are pasted into the tag as they are, so the caller supplies the names
        // together with their quotes.
        return One<CCaveTrolleyDecor>(R"(<object type="decor_cave_trolley" )" + attributes + "/>");
    }

    GameWorld world;
};
} // namespace

TEST_F(DecorTest, TheFourTypesAreKnownToTheLayouts)
{
    CBaseWidget* scene = Layout(R"(<object type="decor_bush" tree_type="1"/>
        <object type="decor_tree" tree_type="2"/>
        <object type="decor_fog" fog="1"/>
        <object type="decor_cave_trolley" p1_x="0" p1_y="0" p2_x="100" p2_y="0"/>)");
    const std::vector<CBaseWidget*>& children = scene->GetChildren();
    // This has to be an ASSERT, because the lines below index the children and would read past the
    // end of a shorter list.
    ASSERT_EQ(children.size(), 4u);
    EXPECT_NE(dynamic_cast<CBushDecor*>(children[0]), nullptr);
    EXPECT_NE(dynamic_cast<CTreeDecor*>(children[1]), nullptr);
    EXPECT_NE(dynamic_cast<CFogDecor*>(children[2]), nullptr);
    EXPECT_NE(dynamic_cast<CCaveTrolleyDecor*>(children[3]), nullptr);
    // Registering again replaces the entries, and the types stay.
    CDecorFactory factory;
    EXPECT_TRUE(TVZ::tarvel::ui::CWidgetFactory::GetInstance().IsRegistered("decor_cave_trolley"));
}

TEST_F(DecorTest, PlantsTakeTheSharedPicturesOfTheNewerContentElseTheLevelsImageSet)
{
    struct SCase
    {
        int version;
        const char* skin;
        const char* bush;
        const char* tree;
    };
    // Version 3 leaves the skin out of the path, while 1 and 2 put it in: "night" gives
    // images/elements/night/decor. The tree_type is the file's number, so bush type 2 is 2.png.
    const SCase cases[] = {
        {3, "day", "images/elements/decor/bush/2.png", "images/elements/decor/tree/1.png"},
        {1, "day", "images/elements/day/decor/bush/2.png", "images/elements/day/decor/tree/1.png"},
        {2, "night", "images/elements/night/decor/bush/2.png", "images/elements/night/decor/tree/1.png"},
    };
    for (const SCase& c : cases)
    {
        // Version and skin are both set before the plants are read, and each case creates new
        // plants instead of looking at those of the case before.
        world.Config().SetInt("zarvokh_version", c.version);
        world.Field().SetSkin(c.skin);
        auto* bush = One<CBushDecor>(R"(<object type="decor_bush" tree_type="2"/>)");
        auto* tree = One<CTreeDecor>(R"(<object type="decor_tree" tree_type="1"/>)");
        ASSERT_NE(bush, nullptr);
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(bush->GetPicture()->GetTextureName(), c.bush) << c.version;
        EXPECT_EQ(tree->GetPicture()->GetTextureName(), c.tree) << c.version;
    }
}

TEST_F(DecorTest, BushesSideBySideSwayOutOfStep)
{
    // The fixed seed makes the phases the same in each run, so the check for different phases
    // cannot fail by chance.
    TVZ::SRand(12);
    CBaseWidget* row = Layout(R"(<object type="decor_bush"/><object type="decor_bush"/><object type="decor_bush"/>
        <object type="decor_bush"/><object type="decor_bush"/>)");
    // A set drops duplicates. More than one entry proves that at least two bushes differ, while
    // equal phases among the five remain allowed.
    std::set<float> phases;
    for (CBaseWidget* child : row->GetChildren())
    {
        const float phase = static_cast<CBushDecor*>(child)->GetPhase();
        EXPECT_EQ(phase, std::floor(phase)); // a whole second
        EXPECT_GE(phase, 0.0f);
        EXPECT_LE(phase, 10.0f);
        phases.insert(phase);
    }
    EXPECT_GT(phases.size(), 1u);
    const auto* first = static_cast<CBushDecor*>(row->GetChildren().front());
    // The same seed starts them the same way again.
    TVZ::SRand(12);
    // The first bush of the row took its phase right after the seeding with 12. The new bush is
    // again the first one read after that seed, so it must get the same phase.
    EXPECT_EQ(One<CBushDecor>(R"(<object type="decor_bush"/>)")->GetPhase(), first->GetPhase());
}

TEST_F(DecorTest, ABushSwaysItsTopAndKeepsItsFoot)
{
    auto* bush = One<CBushDecor>(R"(<object type="decor_bush" tree_type="0" x="40" y="30"/>)");
    TVZ::tarvel::ui::CImageWidget* picture = bush->GetPicture();
    EXPECT_FLOAT_EQ(picture->GetScale().x, 0.75f);
    EXPECT_EQ(bush->GetSize(), picture->GetSize().Scale(0.75f));
    EXPECT_FALSE(bush->IsCaptured());
    // The bush captures its quad at the first draw, not when the layout is read. The vertices
    // below can serve as rest positions only after this call.
    bush->Draw();
    ASSERT_TRUE(bush->IsCaptured());
    EXPECT_TRUE(picture->IsMeshFrozen());
    // The pointer looks into the live mesh while start is a copy, so later differences between the
    // two are the sway alone.
    const TVZ::SVertex* vertices = picture->GetMesh().GetVertices();
    const TVZ::SVertex start[4] = {vertices[0], vertices[1], vertices[2], vertices[3]};
    world.Play(0.37f, 0.01f);
    const float phase = bush->GetPhase();
    // The top corners move sideways together by up to 2 units and vertically by up to 0.8. With a
    // table sine of 0.5 that is 1 unit in x and 0.4 in y. The second corner's height follows 1.35
    // times the phase, so the top edge tilts as well as shifts.
    EXPECT_NEAR(vertices[0].x - start[0].x, 2.0f * TVZ::TableSin(phase), 0.001f);
    EXPECT_NEAR(vertices[1].x - start[1].x, 2.0f * TVZ::TableSin(phase), 0.001f);
    EXPECT_NEAR(vertices[0].y - start[0].y, 0.8f * TVZ::TableSin(phase), 0.001f);
    EXPECT_NEAR(vertices[1].y - start[1].y, 0.8f * TVZ::TableSin(1.35f * phase), 0.001f);
    // Vertices 2 and 3 are the foot. They are compared exactly, because the sway must add nothing
    // to them.
    EXPECT_EQ(vertices[2].x, start[2].x);
    EXPECT_EQ(vertices[3].y, start[3].y);
    // The frozen quad stays where it was built.
    bush->SetPosition(Vector(500, 500));
    // If this draw rebuilt the quad, the foot would jump by hundreds of units, from x 40 towards
    // 500.
    bush->Draw();
    EXPECT_NEAR(vertices[2].x, start[2].x, 0.001f);

    pugi::xml_document document;
    pugi::xml_node node = document.append_child("object");
    bush->Save(node);
    EXPECT_STREQ(node.attribute("tree_type").value(), "0");
}

TEST_F(DecorTest, ATreeSwaysItsCrownThroughTheCornerOffsets)
{
    auto* tree = One<CTreeDecor>(R"(<object type="decor_tree" tree_type="1"/>)");
    world.Play(0.5f, 0.01f);
    // Unlike the bush, the tree leaves the vertices alone and writes offsets into the mesh. They
    // are compared with the sine directly, without a start value, so each frame must set them
    // afresh and not add to the last ones.
    const TVZ::Vector* corners = tree->GetPicture()->GetMesh().m_CornerOffsets;
    const float phase = tree->GetPhase();
    EXPECT_NEAR(corners[0].x, 2.0f * TVZ::TableSin(phase), 0.001f);
    EXPECT_NEAR(corners[1].x, 2.0f * TVZ::TableSin(phase), 0.001f);
    EXPECT_NEAR(corners[0].y, 0.8f * TVZ::TableSin(phase), 0.001f);
    EXPECT_NEAR(corners[1].y, 0.8f * TVZ::TableSin(1.35f * phase), 0.001f);
    EXPECT_EQ(corners[2].x, 0.0f);
    EXPECT_TRUE(tree->GetPicture()->IsVerticesDirty());
}

TEST_F(DecorTest, TheFogsOpacityStaysWithinItsRange)
{
    struct SCase
    {
        float phase;
        unsigned own;
        unsigned alpha;
    };
    const float quarter = 3.14159265f / 2.0f; // cos(2 x phase) = -1
    // The expected values follow own + 20 x cos(2 x phase), limited to 0..255: 128 gives 148 and
    // 108, 250 + 20 = 270 becomes 255, and 10 - 20 = -10 becomes 0.
    const SCase cases[] = {
        {0.0f, 128, 148},
        {quarter, 128, 108},
        {0.0f, 250, 255}, // not above 255
        {quarter, 10, 0},  // not below 0 (no wrap to an opaque fog)
        {0.0f, 10, 30},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CFogDecor::GetAlphaAt(c.phase, c.own), c.alpha) << c.phase << " " << c.own;

    struct SFog
    {
        const char* color;
        unsigned own;
    };
    // The first two hex digits are the alpha: 0A is 10 and FA is 250. Each lies within 20 of one
    // end of the range, so the two fogs reach the lower and the upper limit while drifting.
    for (const SFog& f : {SFog{"#0AFFFFFF", 10}, SFog{"#FAFFFFFF", 250}})
    {
        const char* color = f.color;
        auto* fog = One<CFogDecor>(std::string(R"(<object type="decor_fog" fog="1" color=")") + color + "\"/>");
        ASSERT_NE(fog, nullptr);
        EXPECT_FLOAT_EQ(fog->GetPicture()->GetScale().x, 2.0f);
        EXPECT_EQ(fog->GetSize(), fog->GetPicture()->GetSize().Scale(2.0f));
        // The first draw captures the quad, and only then are there vertices whose colours can be
        // followed.
        fog->Draw();
        ASSERT_TRUE(fog->IsCaptured());
        const TVZ::SVertex* vertices = fog->GetPicture()->GetMesh().GetVertices();
        // 300 frames of 0.05 s are 15 s, in which the phase grows by 0.6 x 15 = 9. The cosine of
        // twice the phase thus runs through more than two full cycles, whatever the random start.
        for (int frame = 0; frame < 300; ++frame)
        {
            world.Play(0.05f, 0.05f);
            const unsigned expected = CFogDecor::GetAlphaAt(fog->GetPhase(), f.own);
            // The alpha is the top byte of the packed colour, and all four corners must carry the
            // same value. The ASSERT stops at the first wrong frame instead of reporting hundreds.
            for (int i = 0; i < 4; ++i)
                ASSERT_EQ(vertices[i].color >> 24, expected) << color << " frame " << frame;
        }
    }
}

TEST_F(DecorTest, TheFogDriftsAtSixTenthsOfTheTime)
{
    auto* fog = One<CFogDecor>(R"(<object type="decor_fog" fog="0"/>)");
    const float phase = fog->GetPhase();
    EXPECT_GE(phase, 0.0f);
    EXPECT_LE(phase, 10.0f);
    world.Play(1.0f, 0.01f);
    EXPECT_NEAR(fog->GetPhase(), phase + 0.6f, 0.001f);
}

TEST_F(DecorTest, TheTrolleysSpeedAndCargo)
{
    struct SCase
    {
        const char* attributes;
        float speed;
        float runTime;
        const char* cargo;
        float cargoY;
    };
    // The run time is the distance between the points divided by the speed, which is 100 when not
    // given. In the second case (120, 160) is 200 units long, and 200 / 50 = 4 s. "stone" has no
    // picture here, so it yields no cargo widget.
    const SCase cases[] = {
        {R"(p1_x="0" p1_y="0" p2_x="200" p2_y="0")", 100.0f, 2.0f, nullptr, 0.0f},
        {R"(speed="50" p1_x="0" p1_y="0" p2_x="120" p2_y="160" cargo="gold")", 50.0f, 4.0f,
         "images/misc/cave_trolley/gold.png", -20.0f},
        {R"(p1_x="0" p1_y="0" p2_x="100" p2_y="0" cargo="wood")", 100.0f, 1.0f, "images/misc/cave_trolley/wood.png",
         -28.0f},
        {R"(p1_x="0" p1_y="0" p2_x="100" p2_y="0" cargo="stone")", 100.0f, 1.0f, nullptr, 0.0f},
    };
    for (const SCase& c : cases)
    {
        auto* trolley = Trolley(c.attributes);
        ASSERT_NE(trolley, nullptr) << c.attributes;
        EXPECT_FLOAT_EQ(trolley->GetSpeed(), c.speed) << c.attributes;
        EXPECT_FLOAT_EQ(trolley->GetRunTime(), c.runTime) << c.attributes;
        EXPECT_EQ(trolley->GetPosition(), trolley->GetP1());
        EXPECT_FLOAT_EQ(trolley->GetScale().x, 0.75f);
        EXPECT_EQ(trolley->GetBody()->GetTextureName(), CCaveTrolleyDecor::BODY);
        EXPECT_EQ(trolley->GetBody()->GetLayer(), 1);
        for (int i = 0; i < 4; ++i)
        {
            ASSERT_NE(trolley->GetWheel(i), nullptr);
            EXPECT_EQ(trolley->GetWheel(i)->GetFramesCount(), 3);
            EXPECT_EQ(trolley->GetWheel(i)->GetFramePath(1), "images/misc/cave_trolley/wheel/1.png");
        }
        // Wheel 0 is one layer above the body and wheel 3 one below, so the body is sorted between
        // them.
        EXPECT_EQ(trolley->GetWheel(0)->GetLayer(), 2);
        EXPECT_EQ(trolley->GetWheel(3)->GetLayer(), 0);
        if (c.cargo)
        {
            ASSERT_NE(trolley->GetCargo(), nullptr);
            EXPECT_EQ(trolley->GetCargo()->GetTextureName(), c.cargo);
            EXPECT_EQ(trolley->GetCargo()->GetPosition(), Vector(0, c.cargoY));
            // As a child of the body the cargo moves along with it, and its position is relative
            // to the body. It stays hidden until the trolley has been loaded at p2.
            EXPECT_EQ(trolley->GetCargo()->GetParent(), trolley->GetBody());
            EXPECT_FALSE(trolley->GetCargo()->IsVisible());
        }
        else
        {
            EXPECT_EQ(trolley->GetCargo(), nullptr);
        }
    }
    auto* flipped = One<CCaveTrolleyDecor>(R"(<object type="decor_cave_trolley" p2_x="100" flip="true"/>)");
    // Flipping mirrors the trolley through a negative x scale, with the usual size of 0.75 kept.
    EXPECT_FLOAT_EQ(flipped->GetScale().x, -0.75f);
}

TEST_F(DecorTest, TheTrolleyWaitsRollsToTheSecondPointAndBringsItsCargoBack)
{
    // The waits are random, so several seeds check the same time limits with different draws.
    for (unsigned seed : {1u, 77u, 4242u})
    {
        TVZ::SRand(seed);
        auto* trolley = One<CCaveTrolleyDecor>(
            R"(<object type="decor_cave_trolley" speed="100" p1_x="0" p1_y="0" p2_x="200" p2_y="0" cargo="gold"/>)");
        // It waits 1.8 to 2.2 seconds, then leaves.
        float waited = 0.0f;
        // The limit of 5 s ends the loop when the trolley never leaves. The checks on the waited
        // time then fail instead of the test hanging.
        while (trolley->GetPosition().x == 0.0f && waited < 5.0f)
        {
            world.Play(0.01f, 0.01f);
            waited += 0.01f;
        }
        EXPECT_GE(waited, 1.8f) << seed;
        // The longest wait is 2.2 s. The extra 0.02 allows for two steps of 0.01 s, as the
        // departure is noticed only after the step in which it happens.
        EXPECT_LE(waited, 2.22f) << seed;
        EXPECT_EQ(trolley->GetIndex(), 1);
        // Two seconds to p2, the wheels fastest halfway and still at the end.
        world.Play(1.0f, 0.01f);
        EXPECT_NEAR(trolley->GetWheelSpeed(), 1.0f, 0.03f) << seed;
        EXPECT_NEAR(trolley->GetWheel(0)->GetSpeed(), trolley->GetWheelSpeed(), 0.001f);
        EXPECT_FALSE(trolley->GetCargo()->IsVisible());
        // Together with the second before it this makes 2.06 s, just past the 2 s run, so the
        // arrival is certain but the first wait at p2 has barely begun.
        world.Play(1.06f, 0.01f);
        EXPECT_EQ(trolley->GetPosition(), trolley->GetP2()) << seed;
        EXPECT_NEAR(trolley->GetWheelSpeed(), 0.0f, 0.03f);
        // Loaded at p2, it waits 1.5 to 2.0 s, then 1.8 to 2.2 s, and rolls back.
        EXPECT_TRUE(trolley->GetCargo()->IsVisible());
        EXPECT_TRUE(trolley->GetWheel(0)->IsStopped());
        // By now the first wait, at most 2.0 s, is over and the wheels are no longer stopped,
        // although the trolley still stands at p2 in its second wait.
        world.Play(3.25f, 0.01f);
        EXPECT_EQ(trolley->GetPosition(), trolley->GetP2()) << seed;
        EXPECT_FALSE(trolley->GetWheel(0)->IsStopped());
        // The slowest return takes 2.0 + 2.2 s of waiting and 2 s of rolling, 6.2 s in all. The
        // 3.25 + 3.2 = 6.45 s played since the arrival cover it.
        world.Play(3.2f, 0.01f);
        EXPECT_EQ(trolley->GetPosition(), trolley->GetP1()) << seed;
        EXPECT_FALSE(trolley->GetCargo()->IsVisible());
        // The whole scene goes, not only the trolley, and the purge deletes it at once. Otherwise
        // the old trolley would keep rolling beside the one of the next seed.
        trolley->GetParent()->Destroy();
        GameWorld::Purge();
    }
}

TEST_F(DecorTest, ATrolleyThatCannotRollStaysAtItsFirstPoint)
{
    // The three ways to have no valid run: no speed, two equal points (a distance of 0), and a
    // negative speed.
    for (const char* attributes : {R"(speed="0" p1_x="10" p2_x="200")", R"(p1_x="10" p1_y="5" p2_x="10" p2_y="5")",
                                   R"(speed="-20" p1_x="10" p2_x="200")"})
    {
        // The capture is made before the trolley, because the error appears while the layout is
        // read. A new one for each case keeps an earlier error from counting for a later case.
        ConsoleCapture console;
        auto* trolley = Trolley(attributes);
        ASSERT_NE(trolley, nullptr);
        EXPECT_TRUE(console.HasErrors()) << attributes;
        // Ten seconds are far longer than the 2.2 s a working trolley waits at most, so one that
        // could roll would have left p1.
        world.Play(10.0f, 0.05f);
        EXPECT_EQ(trolley->GetPosition(), trolley->GetP1()) << attributes;
    }
}
