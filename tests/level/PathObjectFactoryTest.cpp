// The path-object type registry and the creation functions behind it.
#include "ConsoleCapture.h"
#include "GameWorld.h"

#include "level/PathObjectFactory.h"
#include "objects/BasePathObject.h"
#include "objects/BoxObject.h"
#include "objects/FoodTreeObject.h"
#include "objects/SandObject.h"
#include "objects/SimpleResourceObject.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
class PathObjectFactoryTest : public ::testing::Test
{
protected:
    // The test framework builds a new fixture for each test, so every test starts with a world of
    // its own.
    GameWorld world;
};
} // namespace

TEST_F(PathObjectFactoryTest, TheResourceTypesAreRegistered)
{
    // The check runs one way only: each name in the list below must be registered, while further
    // registered types do not fail it.
    const std::vector<std::string> names = CPathObjectFactory::GetInstance().GetTypeNames();
    for (const char* type : {"resource_berry", "resource_box", "resource_feather", "resource_food", "resource_food_tree",
                             "resource_gold", "resource_iron", "resource_lightning", "resource_mushroom", "resource_sand",
                             "resource_scarecrow_suit", "resource_spring", "resource_stone", "resource_wood"})
        EXPECT_NE(std::find(names.begin(), names.end(), type), names.end()) << type;
}

TEST_F(PathObjectFactoryTest, ACreatedObjectIsInitialisedAndRegisteredWithoutAParent)
{
    CPathObjectFactory& factory = CPathObjectFactory::GetInstance();
    // The same type is asked for twice, so that a factory handing out one shared object would be
    // noticed.
    CBasePathObject* first = factory.CreateObject("resource_sand");
    CBasePathObject* second = factory.CreateObject("resource_sand");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // CreateObject returns the base type, so the cast is what shows that the name led to the right
    // class.
    EXPECT_NE(dynamic_cast<CSandObject*>(first), nullptr);
    auto& registry = TVZ::tarvel::ui::CWidgetRegistry::GetInstance();
    for (CBasePathObject* object : {first, second})
    {
        EXPECT_TRUE(registry.IsLive(object));
        EXPECT_EQ(object->GetParent(), nullptr);
        // Init has run: the children exist.
        EXPECT_NE(object->GetObjectContainer(), nullptr);
        EXPECT_NE(object->GetProgressBar(), nullptr);
    }
    // Independent: the second has a container of its own.
    EXPECT_NE(first->GetObjectContainer(), second->GetObjectContainer());
    // The cast gives null both when nothing was created and when the class is another one, so one
    // check covers both.
    EXPECT_NE(dynamic_cast<CBoxObject*>(factory.CreateObject("resource_box")), nullptr);
    EXPECT_NE(dynamic_cast<CFoodTreeObject*>(factory.CreateObject("resource_food_tree")), nullptr);
    first->Destroy();
    second->Destroy();
}

TEST_F(PathObjectFactoryTest, AnUnknownNameIsReportedAndCreatesNothing)
{
    CPathObjectFactory& factory = CPathObjectFactory::GetInstance();
    // Both counts are taken before the failing call, so that the checks after it can show that
    // neither the type list nor the live widgets grew.
    const size_t before = factory.GetTypeNames().size();
    const size_t live = TVZ::tarvel::ui::CWidgetRegistry::GetInstance().GetLiveCount();
    ConsoleCapture console;
    EXPECT_EQ(factory.CreateObject("resource_unobtainium"), nullptr);
    // The whole captured output is compared, so a second message would fail the test as well as a
    // different wording.
    EXPECT_EQ(console.Lines(), std::vector<std::string>{"ERROR: Type is not register: resource_unobtainium"});
    EXPECT_EQ(factory.GetTypeNames().size(), before);
    // Looking up an unknown name must not add it, as indexing a std::map with the name would.
    EXPECT_FALSE(factory.IsRegistered("resource_unobtainium"));
    EXPECT_EQ(TVZ::tarvel::ui::CWidgetRegistry::GetInstance().GetLiveCount(), live);
    // The registry still works.
    CBasePathObject* wood = factory.CreateObject("resource_wood");
    ASSERT_NE(wood, nullptr);
    wood->Destroy();
}
