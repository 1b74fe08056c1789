// The level editor's level file: every shipped level saved without changes plays as before, and
// the file keeps what the game reads (point types, ignored roads, objects and scripts).
#include "../core/DataFixtures.h"
#include "EditorFixture.h"

#include "core/FileSystem.h"
#include "core/ResourcesMap.h"
#include "core/StringUtils.h"
#include "editor/EditorLevelFile.h"
#include "level/GamePoint.h"
#include "objects/Field.h"
#include "objects/LevelWriter.h"
#include "persons/PersonsPool.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// Identifies a level folder: the same number can occur both among the normal levels and, with gv
// set, in "levels_gv".
struct SShippedLevel
{
    int number;
    bool gv;
};

// The numbered level folders of the built data.
std::vector<SShippedLevel> ShippedLevels()
{
    std::vector<SShippedLevel> levels;
    for (const auto& [name, gv] : {std::pair{"levels", false}, std::pair{"levels_gv", true}})
    {
        std::error_code error;
        // With the error code a missing folder gives an empty range instead of an exception, so
        // that kind of level just adds nothing.
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(TVZ_TEST_DATA_DIR) / "xml" / name, error))
        {
            const std::string folder = entry.path().filename().string();
            // The name is tested for digits before std::stoi, which would throw on a name that
            // does not start with a number. Folders without a path file are passed over.
            if (entry.is_directory() && folder.find_first_not_of("0123456789") == std::string::npos &&
                fs::exists(entry.path() / "path.xml"))
                levels.push_back({std::stoi(folder), gv});
        }
    }
    return levels;
}

std::string ReadShipped(const std::string& relative)
{
    // Read as binary so that the bytes are copied unchanged. A file that cannot be opened gives an
    // empty text and no failure here.
    std::ifstream file(fs::path(TVZ_TEST_DATA_DIR) / relative, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A field as the game reads it, as comparable lines: the points with their types, step scripts
// and roads; the objects (in a sorted list: the editor sorts them by their place on their roads)
// with their anchors, places and everything they save; the special points and the finish script.
struct SFieldPicture
{
    // Kept as three separate parts so that a failed comparison tells whether points, objects or
    // special points changed.
    std::vector<std::string> points;
    std::vector<std::string> objects;
    std::string special;

    bool operator==(const SFieldPicture&) const = default;
};

std::string Id(const SGamePoint* point)
{
    // A null point gets a word of its own, since 0 is a valid id and the two must not look alike.
    return point ? std::to_string(point->id) : "none";
}

SFieldPicture Picture(const CField& field)
{
    // Everything is turned into text, so the picture stays valid after the field is cleared and
    // can be compared with one taken from a later load.
    SFieldPicture picture;
    for (const SGamePoint* point : field.GetPoints())
    {
        std::ostringstream line;
        line << point->id << " (" << point->position.x << ", " << point->position.y << ") type " << point->type << " step \""
             << point->stepS << "\" roads";
        // The neighbours are kept in the field's order, so a save that reorders the roads of a
        // point counts as a change.
        for (const SGamePoint* neighbour : point->neighbours)
            line << ' ' << neighbour->id;
        picture.points.push_back(line.str());
    }
    for (CBasePathObject* object : field.GetObjects())
    {
        std::ostringstream line;
        // The anchor is written in both forms, point and road ends. An object on a point and one
        // on a road therefore differ even at the same place.
        line << object->GetResourceId() << " (" << object->GetPosition().x << ", " << object->GetPosition().y << ") point "
             << Id(object->GetPoint()) << " road " << Id(object->GetP1()) << "-" << Id(object->GetP2()) << " at "
             << object->GetPercent() << " angle " << object->GetAngle() << " " << GameWorld::Saved(*object);
        picture.objects.push_back(line.str());
    }
    std::sort(picture.objects.begin(), picture.objects.end());
    picture.special = "house " + Id(field.GetHousePoint()) + " hero " + Id(field.GetZarvokhPoint()) + " finish " +
                      Id(field.GetFinishPoint()) + " warrior " + Id(field.GetWarriorPoint()) + " master " +
                      Id(field.GetMasterPoint()) + " finish script \"" + field.GetFinishScript() + "\"";
    return picture;
}

// The points of a level file as written: place, type, scripts and roads with their ignore flags.
std::vector<std::string> FilePoints(const std::string& text)
{
    // The text is parsed directly, without the editor's own reader, so an error shared by its
    // reading and writing cannot hide. Missing attributes read as 0 or an empty text, which makes
    // a left-out script equal to an empty one.
    pugi::xml_document document;
    document.load_string(text.c_str());
    std::vector<std::string> points;
    for (const pugi::xml_node& point : document.child("points").children("point"))
    {
        std::ostringstream line;
        line << point.attribute("id").as_int() << " " << point.attribute("x").as_float() << " " << point.attribute("y").as_float()
             << " type " << point.attribute("type").as_int() << " init \"" << point.attribute("initS").value() << "\" step \""
             << point.attribute("stepS").value() << "\"";
        for (const pugi::xml_node& neighbour : point.child("neighbours").children("neighbour"))
            line << " " << neighbour.attribute("id").as_int() << (neighbour.attribute("ignore").as_bool() ? "!" : "");
        points.push_back(line.str());
    }
    return points;
}

std::string FileSettings(const std::string& text)
{
    pugi::xml_document document;
    document.load_string(text.c_str());
    const pugi::xml_node settings = document.child("settings");
    // The three scripts are joined with bars, which keeps a script that moved to another attribute
    // from going unnoticed.
    return std::string(settings.attribute("before_init").value()) + "|" + settings.attribute("after_init").value() + "|" +
           settings.attribute("finish").value();
}
} // namespace

// Lets a test switch between playing a level and editing it. The two need opposite states of
// g_GameScene, so Play sets it for its own duration and leaves it null for the editor, and Close
// gives up the editor before the level is played again.
class EditorLevelFileTest : public EditorFixture
{
protected:
    static std::string Folder(int level, bool gv)
    {
        return std::string(gv ? "xml/levels_gv/" : "xml/levels/") + std::to_string(level) + "/";
    }
    // The level file as it is on the disk of the test's data.
    std::string OnDisk(int level, bool gv = false)
    {
        const TVZ::SFileData data = world.App().m_FileSystem->ReadFile(Folder(level, gv) + "path.xml");
        // The text is built from pointer and size, so no terminating zero is needed. A failed read
        // gives an empty string.
        return data.failed ? std::string() : std::string(reinterpret_cast<const char*>(data.data.get()), data.size);
    }
    // The level loaded into the world's field as a level start loads it.
    SFieldPicture Play(int level, bool gv)
    {
        // The objects need the game scene while they are loaded, and the scene has to know level
        // and mode before the field loads.
        g_GameScene = &world.Scene();
        world.Scene().SetLevel(level);
        world.Scene().SetGVMode(gv);
        world.Field().Clear();
        world.Field().LoadLevel(level, gv);
        // Taken before Clear, which removes the points and objects that it reads.
        SFieldPicture picture = Picture(world.Field());
        world.Field().Clear();
        GameWorld::Purge();
        g_GameScene = nullptr;
        return picture;
    }
    // The editor opened on the level, saved at once, and closed.
    bool SaveUnchanged(int level, bool gv)
    {
        OpenWritten(level, gv);
        const bool saved = editor->SaveLevel();
        // Closed whether or not the save succeeded. The result is stored first because Close
        // resets the editor pointer.
        Close();
        return saved;
    }
    void Close()
    {
        scenes().SetScene(nullptr);
        GameWorld::Purge();
        // The pointer is reset with the scene, so a later use fails plainly instead of reaching an
        // editor that is no longer current.
        editor = nullptr;
    }
    // The nodes are handles into the document, so the caller has to keep the document alive while
    // using them.
    std::vector<pugi::xml_node> Elements(pugi::xml_document& document, const char* list, const char* name)
    {
        std::vector<pugi::xml_node> elements;
        for (const pugi::xml_node& element : document.child(list).children(name))
            elements.push_back(element);
        return elements;
    }
};

TEST_F(EditorLevelFileTest, EveryShippedLevelSavedWithoutChangesPlaysAsBefore)
{
    const std::vector<SShippedLevel> levels = ShippedLevels();
    // Without this the test would pass with nothing checked if the data folder were empty or
    // misplaced.
    ASSERT_GE(levels.size(), 5u);
    CPersonsPool::GetInstance().CreatePersons();
    for (const SShippedLevel& level : levels)
    {
        SCOPED_TRACE(Folder(level.number, level.gv));
        // The test's level folders start empty, so both files are copied in, and the save
        // overwrites the copy and not the built data.
        for (const char* file : {"path.xml", "scene.xml"})
            world.WriteData(Folder(level.number, level.gv) + file, ReadShipped(Folder(level.number, level.gv) + file));
        // The old text and the old field have to be taken before the save, which replaces the file
        // they come from.
        const std::string before = OnDisk(level.number, level.gv);
        const SFieldPicture played = Play(level.number, level.gv);
        ConsoleCapture console;
        ASSERT_TRUE(SaveUnchanged(level.number, level.gv));
        // With a start position of 0, rfind matches at the beginning of the line alone, so the
        // word may occur further on without failing the test.
        for (const std::string& line : console.Lines())
            EXPECT_NE(line.rfind("ERROR: ", 0), 0u) << line;
        const std::string after = OnDisk(level.number, level.gv);
        // Proves that the save really wrote; with an untouched file the comparisons below would
        // hold for no reason.
        EXPECT_NE(after, before) << "written anew";
        // The file keeps every point with its type, scripts and ignored roads, and the scripts.
        EXPECT_EQ(FilePoints(after), FilePoints(before));
        EXPECT_EQ(FileSettings(after), FileSettings(before));
        // And the game reads the same field from it.
        const SFieldPicture replayed = Play(level.number, level.gv);
        EXPECT_EQ(replayed.points, played.points);
        EXPECT_EQ(replayed.objects, played.objects);
        EXPECT_EQ(replayed.special, played.special);
    }
}

TEST_F(EditorLevelFileTest, PointsOfEveryTypeAndIgnoredRoadsAreWrittenBack)
{
    // The raw string needs the extra "~" because the script ends in a bracket and a quote, which
    // would close a plain raw string. The points leave out some scripts and ignore flags, and one
    // flag is "yes" instead of "true".
    Open(5, R"~(<points>
  <point id="0" x="0" y="0" type="0" initS="g_GameHelper:SetHousePoint(this)"><neighbours><neighbour id="1" ignore="false"/><neighbour id="2" ignore="true"/></neighbours></point>
  <point id="1" x="100" y="0" type="2"><neighbours><neighbour id="0"/><neighbour id="2"/></neighbours></point>
  <point id="2" x="200" y="0" type="5" stepS="x = 1"><neighbours><neighbour id="1" ignore="yes"/></neighbours></point>
</points><settings before_init="a = 1" after_init="b = 2" finish="c = 3"/>)~");
    ASSERT_EQ(editor->GetPoints().size(), 3u);
    EXPECT_EQ(editor->GetPoints()[1]->type, 2);
    EXPECT_TRUE(editor->GetPoints()[0]->links[1].ignore);
    ASSERT_TRUE(editor->SaveLevel());
    // A missing ignore flag comes back as false and "yes" as true: point 1 has no mark on its
    // roads and point 2 has one.
    EXPECT_EQ(FilePoints(OnDisk(5)), (std::vector<std::string>{
                                         R"~(0 0 0 type 0 init "g_GameHelper:SetHousePoint(this)" step "" 1 2!)~",
                                         R"(1 100 0 type 2 init "" step "" 0 2)",
                                         R"(2 200 0 type 5 init "" step "x = 1" 1!)",
                                     }));
    EXPECT_EQ(FileSettings(OnDisk(5)), "a = 1|b = 2|c = 3");
}

TEST_F(EditorLevelFileTest, TheFileIsWrittenInTheGamesFormat)
{
    // The box names both a point and two road ends, and the bridge has road ends alone, so one
    // file shows how each kind of anchor is written.
    Open(5, RowLevel(R"(<object type="resource_box" x="0.1" y="-3" ox="0.1" oy="-3" angle="30" point="1" p1="0" p2="1" percent="0.4" box_type="2" init="i" click="c" hit="h"/>)"
                     R"(<object type="obstacle_bridge" x="100" y="0" ox="0" oy="0" p1="1" p2="2" percent="0.5" bridge_type="0" flip="true"/>)",
                     R"(before_init="" after_init="x = 1" finish="")"));
    // Point 0 goes: the ids are renumbered.
    ClickButton(CSceneEditor::TAG_POINT_MODE);
    // In point mode the click selects the point under the pointer, and Delete then removes it
    // together with its roads. The old ids 1 and 2 become 0 and 1.
    Click(-200, 0);
    Press(TVZ::VK_DELETE);
    ASSERT_EQ(editor->GetPoints().size(), 2u);
    ASSERT_TRUE(editor->SaveLevel());
    const std::string text = OnDisk(5);
    // Found at position 0, so this is the exact start of the file, with tabs and line breaks
    // included.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?>\n<points>\n\t<point id=\"0\" x=\"0\" y=\"0\" type=\"0\" initS=\"\" stepS=\"\">\n"
                         "\t\t<neighbours>\n\t\t\t<neighbour id=\"1\" ignore=\"false\" />\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("\t<point id=\"1\" x=\"200\" y=\"0\" type=\"0\" initS=\"\" stepS=\"\">\n\t\t<neighbours>\n"
                        "\t\t\t<neighbour id=\"0\" ignore=\"false\" />"),
              std::string::npos)
        << text;
    // On a point: no road ends; then the object's own attributes; sorted by the place on the road.
    const size_t box = text.find("<object type=\"resource_box\" x=\"0.100000001\" y=\"-3\" ox=\"0.100000001\" oy=\"-3\" "
                                 "angle=\"30\" point=\"0\" percent=\"0.400000006\" flip=\"false\" init=\"i\" click=\"c\" "
                                 "before_take=\"\" hit=\"h\" after_take=\"\" store=\"\" box_type=\"2\" />");
    // The road ends follow the new numbering as well: 1 and 2 in the input are 0 and 1 here.
    const size_t bridge = text.find("<object type=\"obstacle_bridge\" x=\"100\" y=\"0\" ox=\"0\" oy=\"0\" angle=\"0\" p1=\"0\" "
                                    "p2=\"1\" percent=\"0.5\" flip=\"true\" init=\"\" click=\"\" before_take=\"\" hit=\"\" "
                                    "after_take=\"\" store=\"\" bridge_type=\"0\" />");
    EXPECT_NE(box, std::string::npos) << text;
    EXPECT_NE(bridge, std::string::npos) << text;
    EXPECT_LT(box, bridge);
    EXPECT_NE(text.find("</objects>\n<settings before_init=\"\" after_init=\"x = 1\" finish=\"\" />\n"), std::string::npos)
        << text;
    // The editor keeps what the save changed.
    EXPECT_EQ(editor->GetObjects()[0]->p1, nullptr);
    EXPECT_EQ(editor->GetPoints()[1]->id, 1);
}

TEST_F(EditorLevelFileTest, ObjectsAreSortedByTheirPlaceOnTheRoadKeepingTheOrderOfEqualPlaces)
{
    // Sorting goes by percent alone, across different roads: 0, 0.2, 0.5, 0.5. Wood and stone are
    // equal and stay in the order in which they were read.
    Open(5, RowLevel(R"(<object type="resource_wood" x="0" y="0" p1="0" p2="1" percent="0.5" init="first"/>)"
                     R"(<object type="resource_food" x="0" y="0" p1="1" p2="2" percent="0.2"/>)"
                     R"(<object type="resource_stone" x="0" y="0" p1="1" p2="2" percent="0.5" init="second"/>)"
                     R"(<object type="resource_gold" x="0" y="0" point="2" percent="0"/>)"));
    ASSERT_TRUE(editor->SaveLevel());
    pugi::xml_document document;
    document.load_string(OnDisk(5).c_str());
    std::vector<std::string> order;
    for (const pugi::xml_node& object : Elements(document, "objects", "object"))
        order.push_back(object.attribute("type").value());
    EXPECT_EQ(order, (std::vector<std::string>{"resource_gold", "resource_food", "resource_wood", "resource_stone"}));
    // The editor's own list takes the sorted order too: the wood was first and is now at index 2.
    EXPECT_EQ(editor->GetObjects()[2]->object->GetInitScript(), "first");
}

TEST_F(EditorLevelFileTest, ObjectsOffThePathOrWithoutAnAnchorAreLeftOut)
{
    // Point 9 and road end 7 do not exist in the row of points 0 to 2, so these two objects have
    // no usable anchor. The stone is the one that must remain.
    Open(5, RowLevel(R"(<object type="resource_wood" x="0" y="0" point="9"/>)"
                     R"(<object type="resource_food" x="0" y="0" p1="1" p2="7" percent="0.5"/>)"
                     R"(<object type="resource_stone" x="200" y="0" point="2"/>)"));
    // The pointer is placed before AddObject, so that the new object lies far from the row, whose
    // roads run along y = 0.
    world.App().m_InputState.m_MousePosition = TVZ::Vector(300, 300);
    ASSERT_NE(editor->AddObject("resource_gold"), nullptr);
    ConsoleCapture console;
    // Objects left out are reported on the console but do not make the save fail.
    ASSERT_TRUE(editor->SaveLevel());
    EXPECT_TRUE(console.Contains("ERROR: Not on path!!! resource_gold"));
    EXPECT_TRUE(console.Contains("ERROR: Point is nullptr!!! resource_wood"));
    EXPECT_TRUE(console.Contains("ERROR: Point is nullptr!!! resource_food"));
    pugi::xml_document document;
    document.load_string(OnDisk(5).c_str());
    const std::vector<pugi::xml_node> objects = Elements(document, "objects", "object");
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_STREQ(objects[0].attribute("type").value(), "resource_stone");
    EXPECT_EQ(objects[0].attribute("point").as_int(), 2);
}

TEST_F(EditorLevelFileTest, TheGamePlaysTheFileJustWritten)
{
    world.WriteData("xml/levels/5/scene.xml", R"(<scene><object type="container" tag="300"/></scene>)");
    world.WriteData("xml/levels/5/path.xml", RowLevel(R"(<object type="resource_wood" x="0" y="0" point="1"/>)"));
    // Played once before the edit, so that a document kept from this first load would show up
    // later as the old three points.
    ASSERT_EQ(Play(5, false).points.size(), 3u);
    OpenWritten(5);
    ClickButton(CSceneEditor::TAG_POINT_MODE);
    // The first click selects point 2. The second falls on empty ground and adds a point with a
    // road to the selected one, which becomes id 3.
    Click(200, 0);
    Click(300, 100);
    ASSERT_TRUE(editor->SaveLevel());
    Close();
    const SFieldPicture played = Play(5, false);
    ASSERT_EQ(played.points.size(), 4u);
    EXPECT_EQ(played.points[3], "3 (300, 100) type 0 step \"\" roads 2");
}

TEST_F(EditorLevelFileTest, ABonusLevelIsReadAndWrittenInItsOwnFolder)
{
    // A normal level with the same number, there to show that saving the bonus level does not
    // touch it.
    world.WriteData("xml/levels/4/path.xml", "<points/>");
    Open(4, RowLevel(), true);
    EXPECT_TRUE(editor->IsGVLevel());
    EXPECT_EQ(editor->GetPoints().size(), 3u);
    EXPECT_EQ(CEditorLevelFile::GetPreviewPath(4, true), "images/editor/levels_gv/4.jpg");
    ClickButton(CSceneEditor::TAG_POINT_MODE);
    Click(0, 0);
    Click(0, 100);
    ASSERT_TRUE(editor->SaveLevel());
    // The row of three and the added point are in the bonus folder; the normal file is compared as
    // whole text and must be unchanged.
    EXPECT_EQ(FilePoints(OnDisk(4, true)).size(), 4u);
    EXPECT_EQ(OnDisk(4), "<points/>");
}

TEST_F(EditorLevelFileTest, ACollectibleKeepsItsIdForASecondSave)
{
    Open(5, RowLevel(R"(<object type="gv_collection" x="0" y="0" point="1" collection_id="gv_collection_3"/>)"));
    // The second save starts from what the first one left in the object, so an id lost or moved
    // into the init script by saving would show in the second round.
    for (int save = 0; save < 2; ++save)
    {
        ASSERT_TRUE(editor->SaveLevel());
        EXPECT_NE(OnDisk(5).find("collection_id=\"gv_collection_3\""), std::string::npos) << save;
        EXPECT_NE(OnDisk(5).find("init=\"\""), std::string::npos) << save;
    }
}

TEST_F(EditorLevelFileTest, AFileThatCannotBeWrittenIsKeptWhole)
{
    const std::string original = RowLevel();
    Open(5, original);
    ClickButton(CSceneEditor::TAG_POINT_MODE);
    // This changes the level in the editor, so a save that got through would leave a file
    // different from the original.
    Click(0, 100);
    // The redirect map, the pack and the data folder are reached through the concrete class, not
    // through the application's pointer.
    auto* files = dynamic_cast<TVZ::CFileSystem*>(world.App().m_FileSystem);
    ASSERT_NE(files, nullptr);
    const fs::path data = TVZ::WideToUtf8(files->GetDataFolder());
    // One way to make the save fail, with the step that takes it back. asRoot is false where the
    // obstacle is a file permission, which does not stop the superuser.
    struct SCase
    {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> undo;
        bool asRoot;
    };
    // Declared outside the cases because the file system holds on to the map, and the pack file
    // stays open, until undo runs.
    TVZ::CResourcesMap map;
    const fixtures::TempFolder packFolder;
    const SCase cases[] = {
        {"the edition reads the level elsewhere",
         [&] {
             map.SetRedirect("xml/levels/5/path.xml", "xml/levels/6/path.xml");
             files->SetResourcesMap(&map);
         },
         [&] { files->SetResourcesMap(nullptr); }, true},
        {"the pack holds the level",
         [&] {
             fixtures::PackBuilder builder;
             builder.Add("xml/levels/5/path.xml", "<points/>");
             packFolder.Write("game.pack", builder.Build());
             // A failed assertion inside the lambda returns from the lambda only; the case then
             // goes on and fails at the save.
             ASSERT_TRUE(files->GetPack().OpenFile(packFolder / "game.pack"));
         },
         [&] { files->GetPack().Close(); }, true},
        {"the level's folder is a file",
         [&] {
             // The folder is moved aside and a plain file takes its name, so no file can be
             // created below that path.
             fs::rename(data / "xml/levels/5", data / "xml/levels/5.kept");
             std::ofstream(data / "xml/levels/5") << "not a folder";
         },
         [&] {
             fs::remove(data / "xml/levels/5");
             fs::rename(data / "xml/levels/5.kept", data / "xml/levels/5");
         },
         true},
        {"the level's folder is read-only",
         [&] { fs::permissions(data / "xml/levels/5", fs::perms::owner_read | fs::perms::owner_exec); },
         [&] { fs::permissions(data / "xml/levels/5", fs::perms::owner_all); }, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (!c.asRoot && geteuid() == 0)
            continue; // the superuser writes anywhere
        // Runs before the capture starts, so the error count covers the save alone.
        c.prepare();
        ConsoleCapture console;
        EXPECT_FALSE(editor->SaveLevel());
        EXPECT_EQ(console.ErrorCount(), 1) << (console.Lines().empty() ? "" : console.Lines().front());
        // Undone before the file is read, since OnDisk goes through the same redirect, pack and
        // folder that the case has changed.
        c.undo();
        EXPECT_EQ(OnDisk(5), original);
        // The folder held path.xml alone, so a count of one shows that no partly written or
        // temporary file remains.
        EXPECT_EQ(std::distance(fs::directory_iterator(data / "xml/levels/5"), fs::directory_iterator()), 1) << "nothing left beside";
    }
    // F3 after a save that failed keeps the editor open once; a second F3 leaves without saving.
    fs::rename(data / "xml/levels/5", data / "xml/levels/5.kept");
    Press(TVZ::VK_F3);
    EXPECT_EQ(scenes().GetCurrentScene(), editor);
    EXPECT_EQ(g_SceneEditor, editor);
    Press(TVZ::VK_F3);
    EXPECT_NE(scenes().GetCurrentScene(), editor);
    EXPECT_EQ(g_SceneEditor, nullptr);
    // Leaving the editor leads to a game scene, not to an empty screen.
    EXPECT_NE(dynamic_cast<IGameScene*>(scenes().GetCurrentScene()), nullptr);
    fs::rename(data / "xml/levels/5.kept", data / "xml/levels/5");
    // The scenes manager has moved on to another scene, so the fixture's pointer is given up as
    // well.
    editor = nullptr;
}
