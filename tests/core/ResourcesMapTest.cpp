/*
 * Checks path redirection by edition: a file on disk may name the edition, whose folder holds a
 * map of paths, and later reads go through that map. Start fixes the order that the results depend
 * on: map from the disk, then the pack, then a purge of the cache. Tests built on DataFolder
 * therefore write their files first, call Start, and then compare mapped names, contents or
 * console lines.
 */
#include "ConsoleCapture.h"
#include "DataFixtures.h"
#include "core/Config.h"
#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "core/ResourcesMap.h"
#include "core/StringUtils.h"

#include <gtest/gtest.h>

using namespace TVZ;
using fixtures::PackBuilder;

namespace
{
// The start-up order: the edition map from the disk, then the pack, then the configuration.
struct DataFolder
{
    // The file system uses the map and the cache uses the file system, so each is declared after
    // what it needs and destroyed before it.
    fixtures::TempFolder temp;
    CResourcesMap map;
    CFileSystem files;
    CResourceManager cache{&files};

    DataFolder()
    {
        temp.MakeFolder("Resources");
        // Loose files live under Resources/, while the tests that use a pack write game.pack one
        // level up, beside that folder.
        files.SetDataFolder(Utf8ToWide(temp / "Resources/"));
        files.SetResourcesMap(&map);
    }
    void Disk(const std::string& path, const std::string& content) const { temp.Write("Resources/" + path, content); }
    void Start()
    {
        map.Init(cache, "edition.xml", "xml/editions");
        files.Init();
        // Init loads its XML through the cache. Dropping those entries makes a later request read
        // again, now with the pack and the map in effect.
        cache.UnloadUnused();
    }
    std::string Read(const std::string& path)
    {
        SFileData data = files.ReadFile(path);
        // The marker tells a failed read from an empty file, which gives an empty string.
        return data.failed ? "<failed>" : std::string(reinterpret_cast<char*>(data.data.get()), static_cast<size_t>(data.size));
    }
};

std::string Edition(const std::string& name)
{
    return R"(<elements><element id="edition" type="string" value=")" + name + R"("/></elements>)";
}
} // namespace

TEST(ResourcesMap, DefaultEditionWithoutAnEditionFile)
{
    DataFolder data;
    data.Disk("xml/editions/desktop_paid/resources_map.xml",
              R"(<map><resource path="a.xml" real_path="b.xml"/></map>)");
    ConsoleCapture capture;
    data.Start();
    EXPECT_EQ(data.map.GetEditionName(), "desktop_paid");
    EXPECT_EQ(data.map.GetRealPath("a.xml"), "b.xml");
    EXPECT_EQ(capture.Lines(), std::vector<std::string>{"ERROR: No such file - edition.xml"});
}

TEST(ResourcesMap, EditionNamedByTheEditionFile)
{
    struct Case { std::string file; std::string edition; };
    const Case cases[] = {
        {Edition("demo"), "demo"},
        {Edition(""), "desktop_paid"},
        {R"(<elements><element id="other" type="string" value="demo"/></elements>)", "desktop_paid"},
        {R"(<elements><element id="edition" type="int" value="3"/></elements>)", "desktop_paid"},
    };
    for (const Case& c : cases)
    {
        DataFolder data;
        data.Disk("edition.xml", c.file);
        // Only the expected edition's folder gets a map, and its target repeats the edition's
        // name, so looking in another folder would leave "x" unchanged.
        data.Disk("xml/editions/" + c.edition + "/resources_map.xml",
                  R"(<map><resource path="x" real_path=")" + c.edition + R"("/></map>)");
        data.Start();
        EXPECT_EQ(data.map.GetEditionName(), c.edition) << c.file;
        EXPECT_EQ(data.map.GetEditionsFolder(), "xml/editions");
        EXPECT_EQ(data.map.GetRealPath("x"), c.edition) << c.file;
    }
}

TEST(ResourcesMap, RedirectsApplyOnceAndExactly)
{
    DataFolder data;
    data.Disk("edition.xml", Edition("desktop_paid"));
    data.Disk("xml/editions/desktop_paid/resources_map.xml", R"(<resources_map>
        <resource path="xml/screens/a.xml" real_path="xml/screens/b.xml"/>
        <resource path="xml/screens/b.xml" real_path="xml/screens/c.xml"/>
        <resource path="twice" real_path="first"/>
        <resource path="twice" real_path="second"/>
        <resource real_path="from_empty"/>
        <resource path="to_empty"/>
        <other path="ignored" real_path="x"/>
    </resources_map>)");
    data.Disk("xml/screens/b.xml", "disk b");
    data.Disk("xml/screens/c.xml", "disk c");
    data.temp.Write("game.pack", PackBuilder().Add("xml/screens/b.xml", "pack b").Build());
    data.Start();

    struct Case { const char* path; const char* real; };
    // A repeated path takes its last entry, a missing attribute counts as empty, and elements
    // other than resource are skipped.
    const Case cases[] = {
        {"xml/screens/a.xml", "xml/screens/b.xml"}, // a -> b, not on to c
        {"xml/screens/b.xml", "xml/screens/c.xml"},
        {"XML/screens/a.xml", "XML/screens/a.xml"}, // case and separators must match
        {"xml\\screens\\a.xml", "xml\\screens\\a.xml"},
        {"twice", "second"},
        {"", "from_empty"},
        {"to_empty", ""},
        {"ignored", "ignored"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(data.map.GetRealPath(c.path), c.real) << c.path;
    // Reading a gives b's bytes, from the pack, which holds b.
    EXPECT_EQ(data.Read("xml/screens/a.xml"), "pack b");
    EXPECT_EQ(data.Read("xml/screens/b.xml"), "disk c");
    EXPECT_EQ(data.Read("to_empty"), "<failed>");
}

TEST(ResourcesMap, TheConfigurationFileIsMappedTwice)
{
    DataFolder data;
    data.Disk("xml/editions/desktop_paid/resources_map.xml", R"(<map>
        <resource path="xml/config.xml" real_path="xml/config_b.xml"/>
        <resource path="xml/config_b.xml" real_path="xml/config_c.xml"/>
    </map>)");
    auto config = [](const char* scene) {
        return std::string(R"(<elements><element id="start_scene" type="string" value=")") + scene + R"("/></elements>)";
    };
    data.Disk("xml/config.xml", config("a"));
    data.Disk("xml/config_b.xml", config("b"));
    data.Disk("xml/config_c.xml", config("c"));
    data.Start();
    // The application maps the name before the read, and the read maps it again.
    CConfig store;
    // GetRealPath turns config.xml into config_b.xml, and loading that name maps it on to
    // config_c.xml, whose scene is "c".
    store.LoadFromResource(data.cache, data.map.GetRealPath("xml/config.xml"));
    std::string scene;
    store.GetString("start_scene", scene);
    EXPECT_EQ(scene, "c");
    // Any other reader follows one step only.
    CConfig other;
    other.LoadFromResource(data.cache, "xml/config.xml");
    // scene still holds "c" from the first store, so a lookup that wrote nothing could not pass
    // for "b".
    other.GetString("start_scene", scene);
    EXPECT_EQ(scene, "b");
}

TEST(ResourcesMap, BothFilesComeFromTheDisk)
{
    DataFolder data;
    data.Disk("edition.xml", Edition("disk_edition"));
    data.Disk("xml/editions/disk_edition/resources_map.xml", R"(<map><resource path="p" real_path="from_disk"/></map>)");
    // A pack that holds other versions of both files is opened only afterwards.
    PackBuilder pack;
    // An edition taken from the pack would give "pack_edition" and "from_pack", so the checks
    // below would expose a pack opened before the map is read.
    pack.Add("edition.xml", Edition("pack_edition"));
    pack.Add("xml/editions/pack_edition/resources_map.xml", R"(<map><resource path="p" real_path="from_pack"/></map>)");
    data.temp.Write("game.pack", pack.Build());
    data.Start();
    EXPECT_EQ(data.map.GetEditionName(), "disk_edition");
    EXPECT_EQ(data.map.GetRealPath("p"), "from_disk");
}

TEST(ResourcesMap, DamagedMapFiles)
{
    struct Case { const char* what; const char* map; };
    // Null means that the file is not written. The malformed map has one whole entry before the
    // break, and whether that entry applies is left unchecked: only an unrelated path is looked
    // up.
    const Case cases[] = {
        {"missing", nullptr},
        {"malformed", R"(<map><resource path="a" real_path="b"/><resource path=)"},
        {"not xml", "\x01\x02\x03 no xml here"},
        {"empty", ""},
    };
    for (const Case& c : cases)
    {
        DataFolder data;
        if (c.map)
            data.Disk("xml/editions/desktop_paid/resources_map.xml", c.map);
        ConsoleCapture capture;
        data.Start();
        // No edition.xml is written, so its own error is captured too. That is why this looks for
        // one line instead of comparing the whole list.
        EXPECT_TRUE(capture.Contains("ERROR: No such file - xml/editions/desktop_paid/resources_map.xml")) << c.what;
        EXPECT_EQ(data.map.GetRealPath("other"), "other") << c.what;
    }
}

TEST(ResourcesMap, ShippedEditionFiles)
{
    CFileSystem files;
    files.SetDataFolder(Utf8ToWide(std::string(TVZ_TEST_DATA_DIR) + "/"));
    CResourceManager cache(&files);
    CResourcesMap map;
    ConsoleCapture capture;
    // Neither a pack nor a map is attached to the file system here, so Init reads the plain
    // folder. The empty capture then shows that both files loaded without an error.
    map.Init(cache, "edition.xml", "xml/editions");
    EXPECT_EQ(map.GetEditionName(), "desktop_paid");
    EXPECT_TRUE(capture.Lines().empty());
}
