/*
 * Checks the typed key and value store: its setters and getters, its loading from XML and through
 * the resource cache, and its saving to scrambled files. A getter writes to the caller's variable
 * only when the key exists for that type, so the tests preset the variable to a value unlike the
 * expected one. Two readers with different conversions are covered: LoadFromXml for plain
 * configuration and UnscrambleConfig for the saved form. Tests that touch the disk use a temporary
 * folder with a file system and a cache of its own.
 */
#include "Concat.h"
#include "ConsoleCapture.h"
#include "DataFixtures.h"
#include "core/Config.h"
#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"

#include <gtest/gtest.h>

#include "core/Resource.h"

#include <cfloat>
#include <cmath>
#include <climits>

using namespace TVZ;

namespace
{
// The parse result is dropped, so bad text gives a partial or empty document without a failure
// here. Nodes belong to the returned document, so callers must keep it in a local variable while
// they use them.
pugi::xml_document Parse(const char* text)
{
    pugi::xml_document document;
    document.load_string(text);
    return document;
}

// Undoes a one-byte XOR over the whole text without knowing the key. If the first byte were 0x66,
// the key would be 0x66 ^ 0x3C = 0x5A, and applying it to that byte gives 0x3C, the "<" again.
// This holds only for text that starts with "<"; empty input makes at(0) throw.
std::string Unscrambled(const std::string& bytes)
{
    // The key is whatever turns the first byte back into the declaration's "<".
    const unsigned char key = static_cast<unsigned char>(bytes.at(0)) ^ '<';
    std::string text = bytes;
    for (char& c : text)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
    return text;
}

// The cache keeps a pointer to the file system beside it, so files must be declared before cache:
// it is then built first and destroyed last. A copy of the struct would still point into the
// original.
struct DataFolder
{
    fixtures::TempFolder temp;
    CFileSystem files;
    CResourceManager cache{&files};
    DataFolder() { files.SetDataFolder(Utf8ToWide(temp.Path().string() + "/")); }
};
} // namespace

TEST(Config, GettersLeaveTheDefaultForOtherTypes)
{
    CConfig config;
    config.SetInt("only_int", 3);
    int count = 8;
    config.GetInt("players_count", count);
    EXPECT_EQ(count, 8);
    float value = 2.5f;
    config.GetFloat("only_int", value);
    // The key exists, but as an int: the store does not convert it, so the float keeps its preset.
    EXPECT_EQ(value, 2.5f);
    config.GetInt("only_int", count);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(config.HasInt("only_int"));
    EXPECT_FALSE(config.HasFloat("only_int"));
    // One key can hold a value of each type.
    config.SetString("only_int", "text");
    std::string text;
    config.GetString("only_int", text);
    EXPECT_EQ(text, "text");
    // Setting the string under the same key has not displaced the int.
    EXPECT_TRUE(config.HasInt("only_int"));
}

TEST(Config, ConfigurationFormValues)
{
    auto document = Parse(R"(<elements>
        <element id="i1" type="int" value="42"/>
        <element id="i2" type="int" value="  -7px"/>
        <element id="i3" type="int" value=""/>
        <element id="i4" type="int" value="0x10"/>
        <element id="i5" type="int" value="99999999999"/>
        <element id="i6" type="int"/>
        <element id="f1" type="float" value="1.5"/>
        <element id="f2" type="float" value="abc"/>
        <element id="f3" type="float" value=" 2.5e3x"/>
        <element id="f4" type="float" value="1e99"/>
        <element id="b1" type="bool" value="true"/>
        <element id="b2" type="bool" value="1"/>
        <element id="b3" type="bool" value="True"/>
        <element id="s1" type="string" value="Hello &amp; bye"/>
        <element id="s2" type="string"/>
        <element id="dup" type="int" value="1"/>
        <element id="dup" type="int" value="2"/>
        <element id="cap" type="Int" value="5"/>
        <element id="other" type="double" value="5"/>
        <other id="x" type="int" value="5"/>
    </elements>)");
    CConfig config;
    // Set before loading to show that LoadFromXml replaces the contents and does not merge into
    // them.
    config.SetInt("old", 1);
    config.LoadFromXml(document.child("elements"));
    EXPECT_FALSE(config.HasInt("old"));

    struct IntCase { const char* key; int value; };
    // Reading skips leading spaces and stops at the first character that does not fit: "  -7px"
    // gives -7 and "0x10" gives 0, as it stops at the x. A number that is too large is clamped to
    // INT_MAX, and an empty or missing value still stores 0. Of two elements with the same id the
    // later one wins.
    for (const IntCase& c : {IntCase{"i1", 42}, {"i2", -7}, {"i3", 0}, {"i4", 0}, {"i5", INT_MAX}, {"i6", 0}, {"dup", 2}})
    {
        int value = -99;
        config.GetInt(c.key, value);
        EXPECT_EQ(value, c.value) << c.key;
    }
    struct FloatCase { const char* key; float value; };
    // Text without a number gives 0, and trailing characters are ignored, so " 2.5e3x" is read as
    // 2500.
    for (const FloatCase& c : {FloatCase{"f1", 1.5f}, {"f2", 0.0f}, {"f3", 2500.0f}})
    {
        float value = -99;
        config.GetFloat(c.key, value);
        EXPECT_EQ(value, c.value) << c.key;
    }
    // 1e99 is beyond the range of a float and becomes infinity, where the int reader clamps.
    float huge = 0;
    config.GetFloat("f4", huge);
    EXPECT_TRUE(std::isinf(huge));
    struct BoolCase { const char* key; bool value; };
    // Of these spellings only the lower-case "true" counts as true. Starting from the opposite
    // value shows that the getter wrote something, even where the result is false.
    for (const BoolCase& c : {BoolCase{"b1", true}, {"b2", false}, {"b3", false}})
    {
        bool value = !c.value;
        config.GetBool(c.key, value);
        EXPECT_EQ(value, c.value) << c.key;
    }
    // s2 has no value attribute. The preset "default" must be overwritten, which shows that the
    // entry is stored as an empty string and not left out.
    std::string s1, s2 = "default";
    config.GetString("s1", s1);
    config.GetString("s2", s2);
    EXPECT_EQ(s1, "Hello & bye");
    EXPECT_EQ(s2, "");
    // Type names are matched with their case, and unknown types and elements of another name are
    // skipped.
    EXPECT_FALSE(config.HasInt("cap"));
    EXPECT_FALSE(config.HasInt("other"));
    EXPECT_FALSE(config.HasInt("x"));
    // The seven ints are i1 to i6 and dup, which counts once although it appears twice.
    EXPECT_EQ(config.GetInts().size(), 7u);
}

TEST(Config, LoadFromResource)
{
    DataFolder data;
    data.temp.Write("good.xml", R"(<elements><element id="players_count" type="int" value="5"/></elements>)");
    data.temp.Write("other_root.xml", R"(<settings><element id="a" type="int" value="5"/></settings>)");
    // The second element is cut off in the middle of an attribute, after a complete first one.
    data.temp.Write("broken.xml", R"(<elements><element id="a" type="int" value="5"/><element id=)");

    CConfig config;
    EXPECT_TRUE(config.LoadFromResource(data.cache, "good.xml"));
    EXPECT_EQ(config.GetName(), "good.xml");
    int count = 8;
    config.GetInt("players_count", count);
    EXPECT_EQ(count, 5);
    // The reference is given back.
    EXPECT_EQ(data.cache.FindResource("good.xml")->GetRefCount(), 0);

    // A file with another root element still counts as loaded, but gives no entries and clears the
    // ones from good.xml.
    EXPECT_TRUE(config.LoadFromResource(data.cache, "other_root.xml"));
    EXPECT_TRUE(config.IsEmpty());

    ConsoleCapture capture;
    // Gives the store something to lose, so the empty check after the missing file is a real one.
    config.SetInt("x", 1);
    EXPECT_TRUE(config.LoadFromResource(data.cache, "missing.xml"));
    EXPECT_TRUE(config.IsEmpty());
    EXPECT_TRUE(capture.Contains("ERROR: No such file - missing.xml"));

    // A malformed file is reported and gives what the parser read before the fault.
    capture.Clear();
    EXPECT_TRUE(config.LoadFromResource(data.cache, "broken.xml"));
    EXPECT_TRUE(capture.Contains("ERROR: No such file - broken.xml"));
    // The XML library keeps the elements it read whole: the first entry, not the cut one.
    EXPECT_EQ(config.GetInts().size(), 1u);
    int read = 0;
    config.GetInt("a", read);
    EXPECT_EQ(read, 5);
    // The name is taken over even though the file was reported as faulty.
    EXPECT_EQ(config.GetName(), "broken.xml");
}

TEST(Config, LoadFromResourceThroughTheApplicationsCache)
{
    DataFolder data;
    data.temp.Write("xml/config.xml", R"(<elements><element id="start_scene" type="string" value="splash"/></elements>)");
    // The overload without a cache argument works on the default cache, which has to be set before
    // the call.
    CResourceManager::SetDefault(&data.cache);
    CConfig config;
    config.LoadFromResource("xml/config.xml");
    // The cache is a member of the local data folder, so the default must be reset before that
    // goes out of scope; later tests would otherwise meet a dangling pointer.
    CResourceManager::SetDefault(nullptr);
    std::string scene;
    config.GetString("start_scene", scene);
    EXPECT_EQ(scene, "splash");
}

TEST(Config, CopyAssignmentReplacesEverything)
{
    DataFolder data;
    data.temp.Write("a.xml", R"(<elements><element id="a" type="int" value="1"/></elements>)");
    CConfig loaded;
    loaded.LoadFromResource(data.cache, "a.xml");
    CConfig target;
    // A key the source does not have: it must be gone after the assignment.
    target.SetString("b", "x");
    target = loaded;
    EXPECT_EQ(target, loaded);
    EXPECT_EQ(target.GetName(), "a.xml");
    EXPECT_FALSE(target.HasString("b"));
    // Assigning a store to itself must keep its contents; an assignment that cleared the target
    // first would lose them.
    CConfig& self = target;
    target = self;
    EXPECT_EQ(target, loaded);
}

TEST(ConfigFile, RoundTripThroughTheSaveFolder)
{
    DataFolder data;
    const std::wstring folder = Utf8ToWide(data.temp.Path().string() + "/");
    CConfig store;
    store.SetInt("count", 7);
    store.SetInt("min", INT_MIN);
    store.SetBool("shown", true);
    store.SetBool("rated", false);
    // Values that suffer when too few digits are written, such as 0.1 and a third, and the ends of
    // the normal range: the largest float and FLT_MIN. The stores are compared for equality later,
    // so each one has to come back exactly.
    const float floats[] = {0.1f, 1e-7f, 3.4028235e38f, -2.5f, FLT_MIN, 1.0f / 3.0f};
    for (size_t i = 0; i < std::size(floats); ++i)
        store.SetFloat(Concat("f", std::to_string(i)), floats[i]);
    // UTF-8 letters, quotes and markup characters have to survive the XML escaping and the
    // scrambling.
    store.SetString("name", "Gr\xC3\xBC\xC3\x9F \"quoted\" <&>");
    store.SetString("empty", "");

    ASSERT_TRUE(SaveConfigFile(data.files, store, folder, "settings.cfg"));
    CConfig back = LoadConfigFile(data.files, folder, "settings.cfg");
    EXPECT_EQ(back, store);
    // Unlike LoadFromResource, reading a saved file leaves the store without a name.
    EXPECT_EQ(back.GetName(), "");
    // No temporary file may be left beside the saved one.
    EXPECT_FALSE(std::filesystem::exists(data.temp / "settings.cfg.tmp"));

    // Saving again replaces the file.
    store.SetInt("count", 8);
    ASSERT_TRUE(SaveConfigFile(data.files, store, folder, "settings.cfg"));
    EXPECT_EQ(LoadConfigFile(data.files, folder, "settings.cfg"), store);
}

TEST(ConfigFile, ScrambledTextAndOrder)
{
    CConfig store;
    // The values are set in the reverse of the expected file order, so the order found below comes
    // from the writer and not from the calls.
    store.SetString("s", "v");
    store.SetFloat("f", 0.1f);
    store.SetBool("b", true);
    store.SetInt("i", -3);
    const std::string bytes = ScrambleConfig(store);
    EXPECT_EQ(bytes.find("<?xml"), std::string::npos);
    const std::string text = Unscrambled(bytes);
    // rfind with position 0 can match only at the start, so this tests that the text begins with
    // the declaration.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\"", 0), 0u) << text;
    // Ints, then bools, floats and strings; attributes id, type, value.
    size_t i = text.find(R"(<element id="i" type="int" value="-3" />)");
    size_t b = text.find(R"(<element id="b" type="bool" value="true" />)");
    // The float nearest to 0.1 is about 0.10000000149, which gives 0.100000001 with nine
    // significant digits, enough to restore any float exactly.
    size_t f = text.find(R"(<element id="f" type="float" value="0.100000001" />)");
    size_t s = text.find(R"(<element id="s" type="string" value="v" />)");
    ASSERT_NE(i, std::string::npos) << text;
    ASSERT_NE(b, std::string::npos) << text;
    ASSERT_NE(f, std::string::npos) << text;
    ASSERT_NE(s, std::string::npos) << text;
    EXPECT_LT(i, b);
    EXPECT_LT(b, f);
    EXPECT_LT(f, s);
}

TEST(ConfigFile, EmptyStore)
{
    const std::string text = Unscrambled(ScrambleConfig(CConfig()));
    auto document = Parse(text.c_str());
    // A store without entries is still written with its root element, so the saved text stays a
    // complete document.
    EXPECT_STREQ(document.document_element().name(), "elements");
    EXPECT_FALSE(document.document_element().first_child());
    EXPECT_TRUE(UnscrambleConfig(ScrambleConfig(CConfig())).IsEmpty());
}

TEST(ConfigFile, ReaderConvertsLikeTheXmlLibrary)
{
    // The same document read by the two readers: bools and ints differ.
    const char* text = R"(<anything>
        <element id="b1" type="bool" value="1"/>
        <element id="b2" type="bool" value="yes"/>
        <element id="b3" type="bool" value="True"/>
        <element id="b4" type="bool" value="false"/>
        <element id="b5" type="bool"/>
        <element id="i1" type="int" value="0x10"/>
        <element id="i2" type="int" value=" -5"/>
        <element id="i3" type="int"/>
        <element id="f1" type="float" value="2.5"/>
        <element type="string" value="no id"/>
        <element id="x" type="Int" value="1"/>
    </anything>)";
    // The key is taken from a scrambled empty store, whose text begins with "<", so the test need
    // not state it. This relies on the same key serving for any store.
    const unsigned char key = static_cast<unsigned char>(ScrambleConfig(CConfig()).at(0)) ^ '<';
    std::string scrambled = text;
    for (char& c : scrambled)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
    // The root is called anything here and its elements are still read, whereas the configuration
    // form gives nothing for a wrong root.
    CConfig store = UnscrambleConfig(scrambled);
    struct BoolCase { const char* key; bool value; };
    // This reader also takes "1", "yes" and "True" as true; a missing value gives false.
    for (const BoolCase& c : {BoolCase{"b1", true}, {"b2", true}, {"b3", true}, {"b4", false}, {"b5", false}})
    {
        bool value = !c.value;
        store.GetBool(c.key, value);
        EXPECT_EQ(value, c.value) << c.key;
    }
    struct IntCase { const char* key; int value; };
    // A hexadecimal prefix is understood here, so "0x10" gives 16, where the configuration form
    // gives 0.
    for (const IntCase& c : {IntCase{"i1", 16}, {"i2", -5}, {"i3", 0}})
    {
        int value = 99;
        store.GetInt(c.key, value);
        EXPECT_EQ(value, c.value) << c.key;
    }
    float f = 0;
    store.GetFloat("f1", f);
    EXPECT_EQ(f, 2.5f);
    // The element without an id is kept, under an empty key.
    std::string s;
    store.GetString("", s);
    EXPECT_EQ(s, "no id");
    EXPECT_FALSE(store.HasInt("x"));

    // The configuration form of the same values reads the bool "1" as false and "0x10" as 0.
    auto document = Parse(R"(<elements><element id="b1" type="bool" value="1"/><element id="i1" type="int" value="0x10"/></elements>)");
    CConfig plainStore;
    plainStore.LoadFromXml(document.child("elements"));
    // Preset to true, because false is the expected result.
    bool b = true;
    plainStore.GetBool("b1", b);
    EXPECT_FALSE(b);
    int i = 99;
    plainStore.GetInt("i1", i);
    EXPECT_EQ(i, 0);
}

TEST(ConfigFile, MissingDamagedAndUnwritable)
{
    DataFolder data;
    const std::wstring folder = Utf8ToWide(data.temp.Path().string() + "/");
    EXPECT_TRUE(LoadConfigFile(data.files, folder, "absent.cfg").IsEmpty());

    // The length is passed because of the zero byte in the middle; without it the string would end
    // after three bytes. The five leading bytes, the space and the seven letters make 13.
    data.temp.Write("garbage.cfg", std::string("\x01\x02\xFF\x00\x7F garbage", 13));
    EXPECT_TRUE(LoadConfigFile(data.files, folder, "garbage.cfg").IsEmpty());
    // A file of no bytes has no first character to work from and must also give an empty store.
    data.temp.Write("empty.cfg", "");
    EXPECT_TRUE(LoadConfigFile(data.files, folder, "empty.cfg").IsEmpty());

    // The capture begins after the failed loads, so only the save can account for the error.
    ConsoleCapture capture;
    CConfig store;
    store.SetInt("a", 1);
    // Saving does not create the folder: it returns false and reports an error.
    EXPECT_FALSE(SaveConfigFile(data.files, store, folder + L"no_such_folder/", "x.cfg"));
    EXPECT_TRUE(capture.HasErrors());
}
