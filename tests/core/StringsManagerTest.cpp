/*
 * Loads string tables from a temporary data folder and looks texts up by key. Each test writes its
 * XML, sets the language sources, calls Load and then reads with GetText, so a change of language
 * or file takes effect at the next Load. Covered are both file forms, aliases that lead to other
 * keys, the choice of language, damaged input and lookups from two threads. The last test runs on
 * the built data instead and expects a silent console.
 */
#include "Concat.h"
#include "ConsoleCapture.h"
#include "DataFixtures.h"
#include "core/Config.h"
#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "core/StringsManager.h"

#include <gtest/gtest.h>

#include <thread>

using namespace TVZ;

namespace
{
// One complete set of the manager and what it depends on. The order of the members matters: the
// cache takes the address of the file system, so that has to be constructed first and destroyed
// last, and the temporary folder outlives them all.
struct DataFolder
{
    fixtures::TempFolder temp;
    CFileSystem files;
    CResourceManager cache{&files};
    CConfig config;
    std::string language; // the application's language
    CStringsManager strings;

    DataFolder()
    {
        files.SetDataFolder(Utf8ToWide(temp.Path().string() + "/"));
        strings.SetResourceManager(&cache);
        strings.SetFileSystem(&files);
        strings.SetConfig(&config);
        // The manager gets the address, not a copy: a test assigns to the string before Load, and
        // Load writes the chosen language into it.
        strings.SetLanguageStore(&language);
        // A language can be chosen when its folder is there. "fr" has none here, so asking for it
        // ends in "en" unless a test adds the folder.
        for (const char* code : {"en", "de"})
            temp.Write(std::string("localization/") + code + "/language.xml", "<elements/>");
    }
    void Strings(const std::string& text) const { temp.Write("xml/strings.xml", text); }
};

// One key for each situation: a plain text, an empty translation, character references, an alias,
// cycles of one and of three keys, an alias to an unknown key, and a key given twice.
const char* kOwnForm = R"(<?xml version="1.0" encoding="utf-8"?>
<strings_file version="TVQ">
  <languages><language name="en"/><language name="de"/></languages>
  <strings>
    <s key="title" en="Stonewake" de="Steinwacht"/>
    <s key="greeting" en="Hello" de=""/>
    <s key="umlaut" en="Gr&#252;&#223;e" de="Gr&#252;&#223;e &#x65E5;"/>
    <s key="alias" en="#title" de="#title"/>
    <s key="self" en="#self" de="x"/>
    <s key="loop_a" en="#loop_b" de="x"/>
    <s key="loop_b" en="#loop_c" de="x"/>
    <s key="loop_c" en="#loop_a" de="x"/>
    <s key="to_missing" en="#nothing" de="x"/>
    <s key="repeated" en="first" de="erste"/>
    <s key="repeated" en="second" de="zweite"/>
  </strings>
</strings_file>)";
} // namespace

TEST(StringsManager, OwnForm)
{
    DataFolder data;
    data.Strings(kOwnForm);
    data.config.SetString("locale", "de");
    data.strings.Load("xml/strings.xml");
    EXPECT_EQ(data.strings.GetLanguage(), "de");
    EXPECT_EQ(data.language, "de"); // the application's empty language took "locale"
    struct Case { const char* key; const wchar_t* de; const wchar_t* en; };
    // An empty translation gives a placeholder that names the key, an unknown key gives the
    // default text, and of two entries with the same key the later one counts.
    const Case cases[] = {
        {"title", L"Steinwacht", L"Stonewake"},
        {"greeting", L"!!!TRANSLATE ME - greeting!!!", L"Hello"},
        {"umlaut", L"Gr\u00FC\u00DFe \u65E5", L"Gr\u00FC\u00DFe"},
        {"alias", L"Steinwacht", L"Stonewake"},
        {"repeated", L"zweite", L"second"},
        {"unknown", L"default_text", L"default_text"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(data.strings.GetText(c.key), c.de) << c.key;
    // "locale" still says "de", so this also shows that a language already set is taken before it.
    data.language = "en";
    data.strings.Load("xml/strings.xml");
    for (const Case& c : cases)
        EXPECT_EQ(data.strings.GetText(c.key), c.en) << c.key;
    // The file declares "en" first, yet "de" comes first in the result.
    EXPECT_EQ(data.strings.GetLanguages(), (std::vector<std::string>{"de", "en"}));
}

TEST(StringsManager, AliasesAreResolvedOnce)
{
    DataFolder data;
    data.Strings(kOwnForm);
    data.strings.Load("xml/strings.xml");
    // Kept as references because the test compares addresses; copies would hide which entry was
    // returned.
    const std::wstring& first = data.strings.GetText("alias");
    EXPECT_EQ(first, L"Stonewake");
    // The alias entry now holds the text itself: the same entry comes back, not the other key's.
    const std::wstring& second = data.strings.GetText("alias");
    EXPECT_EQ(&first, &second);
    EXPECT_NE(&second, &data.strings.GetText("title"));
    // A target that does not exist gives the same default text as an unknown key, not the raw
    // "#nothing".
    EXPECT_EQ(data.strings.GetText("to_missing"), L"default_text");
}

TEST(StringsManager, AliasCyclesEndInTheDefaultText)
{
    DataFolder data;
    data.Strings(kOwnForm);
    data.strings.Load("xml/strings.xml");
    // Each key of the three-key loop is tried as the start, since the lookup must end wherever it
    // enters the cycle.
    for (const char* key : {"self", "loop_a", "loop_b", "loop_c"})
        EXPECT_EQ(data.strings.GetText(key), L"default_text") << key;
    // A long chain within the bound still resolves.
    std::string text = R"(<f version="TVQ"><languages><language name="en"/></languages><strings>)";
    // The keys k0 to k(length - 1) are aliases and k(length) holds the text, so resolving k0 takes
    // exactly kMaxAliasDepth steps, the longest chain that has to work.
    const int length = CStringsManager::kMaxAliasDepth;
    for (int i = 0; i < length; ++i)
        text += "<s key=\"k" + std::to_string(i) + "\" en=\"#k" + std::to_string(i + 1) + "\"/>";
    text += "<s key=\"k" + std::to_string(length) + "\" en=\"end\"/></strings></f>";
    data.Strings(text);
    // The same file name was loaded before, so the unused document is dropped from the cache first
    // and the next Load reads the new text.
    data.cache.UnloadUnused();
    data.strings.Load("xml/strings.xml");
    EXPECT_EQ(data.strings.GetText("k0"), L"end");
}

TEST(StringsManager, LanguageChoice)
{
    struct Case { const char* application; const char* locale; const char* chosen; };
    // A null locale means that the setting is absent altogether, not that it is empty.
    const Case cases[] = {
        {"", "de", "de"},
        {"de", "en", "de"},  // the application's language wins over "locale"
        {"", "fr", "en"},    // no folder "localization/fr"
        {"fr", nullptr, "en"},
        {"", nullptr, "en"}, // no language at all
    };
    for (const Case& c : cases)
    {
        // Every case gets a fresh set, because Load writes its choice into the language string and
        // that would win over "locale" in the next case.
        DataFolder data;
        data.Strings(kOwnForm);
        data.language = c.application;
        if (c.locale)
            data.config.SetString("locale", c.locale);
        data.strings.Load("xml/strings.xml");
        EXPECT_EQ(data.strings.GetLanguage(), c.chosen) << c.application << "/" << (c.locale ? c.locale : "-");
        EXPECT_EQ(data.strings.GetText("title"), std::string(c.chosen) == "de" ? L"Steinwacht" : L"Stonewake");
    }
}

TEST(StringsManager, LanguageMissingFromTheFile)
{
    DataFolder data;
    // The folder alone makes "fr" a valid choice, although the strings file has no such column.
    // The manager stays with "fr" and finds no texts; it does not fall back to English.
    data.temp.Write("localization/fr/language.xml", "<elements/>");
    data.Strings(kOwnForm);
    data.config.SetString("locale", "fr");
    data.strings.Load("xml/strings.xml");
    EXPECT_EQ(data.strings.GetLanguage(), "fr");
    EXPECT_EQ(data.strings.GetText("title"), L"default_text");
    EXPECT_FALSE(data.strings.HasText("title"));
}

TEST(StringsManager, SpreadsheetForm)
{
    DataFolder data;
    // The first row is skipped and the second names the columns: key, note, then one column for
    // each language. The heading row with its single merged cell and the row with an empty key add
    // no entries.
    data.Strings(R"(<?xml version="1.0"?>
<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet" xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">
 <Worksheet ss:Name="Texts">
  <Table>
   <Row><Cell><Data ss:Type="String">ignored</Data></Cell><Cell><Data>ignored</Data></Cell><Cell><Data>ignored</Data></Cell></Row>
   <Row><Cell><Data>key</Data></Cell><Cell><Data>note</Data></Cell><Cell><Data>en</Data></Cell><Cell><Data>de</Data></Cell></Row>
   <Row><Cell><Data>title</Data></Cell><Cell><Data>the window</Data></Cell><Cell><Data>Stonewake</Data></Cell><Cell><Data>Steinwacht</Data></Cell></Row>
   <Row><Cell ss:MergeAcross="3"><Data>MENU TEXTS</Data></Cell></Row>
   <Row><Cell><Data></Data></Cell><Cell><Data>no key</Data></Cell><Cell><Data>lost</Data></Cell><Cell><Data>lost</Data></Cell></Row>
   <Row><Cell><Data>play</Data></Cell><Cell/><Cell><Data>Play</Data></Cell><Cell><Data></Data></Cell></Row>
   <Row><Cell><Data>alias</Data></Cell><Cell/><Cell><Data>#play</Data></Cell><Cell><Data>#title</Data></Cell></Row>
  </Table>
 </Worksheet>
</Workbook>)");
    data.language = "de";
    data.strings.Load("xml/strings.xml");
    struct Case { const char* key; const wchar_t* text; };
    const Case cases[] = {
        {"title", L"Steinwacht"},
        {"play", L"!no_text!"},
        {"alias", L"Steinwacht"},
        {"MENU TEXTS", L"default_text"},
        {"key", L"default_text"},
        {"ignored", L"default_text"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(data.strings.GetText(c.key), c.text) << c.key;
    data.language = "en";
    data.strings.Load("xml/strings.xml");
    EXPECT_EQ(data.strings.GetText("play"), L"Play");
    EXPECT_EQ(data.strings.GetText("alias"), L"Play");
}

TEST(StringsManager, MissingAndDamagedFiles)
{
    DataFolder data;
    {
        ConsoleCapture capture;
        data.strings.Load("xml/strings.xml");
        // The message depends on the file's extension: the missing .txt file below is reported in
        // another wording.
        EXPECT_EQ(capture.Lines(), std::vector<std::string>{"ERROR: No such file - xml/strings.xml"});
        EXPECT_EQ(data.strings.GetText("title"), L"default_text");
    }
    {
        ConsoleCapture capture;
        data.strings.Load("xml/strings.txt");
        EXPECT_TRUE(capture.Contains("Error: no such file - xml/strings.txt"));
    }
    // Cut off inside an attribute, without languages, with a nameless language, with rows that
    // lack cells, and no XML at all. Load has to return from each of them.
    const char* damaged[] = {
        R"(<f version="TVQ"><languages><language name="en"/></languages><strings><s key="a" en="A"/><s key=)",
        R"(<f version="TVQ"><strings><s key="a" en="A"/></strings></f>)",      // no languages
        R"(<f version="TVQ"><languages><language/></languages></f>)",          // a language without a name
        R"(<Workbook><Worksheet><Table><Row/><Row/><Row><Cell/></Row></Table></Worksheet></Workbook>)",
        "not xml at all",
    };
    for (const char* text : damaged)
    {
        DataFolder fresh;
        fresh.Strings(text);
        fresh.strings.Load("xml/strings.xml");
        const std::wstring& value = fresh.strings.GetText("a");
        // Whether entries read before the damage survive is left open; a text that is neither the
        // right one nor the default would be wrong.
        EXPECT_TRUE(value == L"A" || value == L"default_text") << text;
        EXPECT_EQ(fresh.strings.GetText("b"), L"default_text");
    }
}

TEST(StringsManager, LookupsFromTwoThreads)
{
    DataFolder data;
    std::string text = R"(<f version="TVQ"><languages><language name="en"/></languages><strings>)";
    // Each text has its own alias, so the first lookup of an alias rewrites an entry while the
    // other thread may be reading.
    for (int i = 0; i < 50; ++i)
        text += "<s key=\"t" + std::to_string(i) + "\" en=\"text " + std::to_string(i) + "\"/><s key=\"a" +
                std::to_string(i) + "\" en=\"#t" + std::to_string(i) + "\"/>";
    text += "</strings></f>";
    data.Strings(text);
    data.strings.Load("xml/strings.xml");
    std::atomic<int> wrong{0};
    auto worker = [&](int start) {
        for (int round = 0; round < 200; ++round)
        {
            // The threads start half a cycle apart and each passes over all 50 aliases four times,
            // so both meet entries already resolved and entries still to be resolved.
            int i = (start + round) % 50;
            std::wstring value = data.strings.GetText(Concat("a", std::to_string(i)));
            if (value != L"text " + std::to_wstring(i))
                ++wrong;
        }
    };
    std::thread a(worker, 0);
    std::thread b(worker, 25);
    a.join();
    b.join();
    // Mismatches are counted in the threads and checked after both joins, when the count is final.
    EXPECT_EQ(wrong.load(), 0);
}

TEST(StringsManager, ShippedTexts)
{
    CFileSystem files;
    files.SetDataFolder(Utf8ToWide(std::string(TVZ_TEST_DATA_DIR) + "/"));
    CResourceManager cache(&files);
    // Neither a config nor a language store is set, so SetLanguage alone decides the language.
    CStringsManager strings;
    strings.SetResourceManager(&cache);
    strings.SetFileSystem(&files);
    ConsoleCapture capture;
    for (const char* language : {"en", "de"})
    {
        strings.SetLanguage(language);
        strings.Load("xml/strings.xml");
        EXPECT_EQ(strings.GetLanguage(), language);
        for (const char* key : {"common_window_title", "common_window_title_rk"})
        {
            EXPECT_TRUE(strings.HasText(key)) << key;
            // Finding the key is not enough: an empty translation would come back as a placeholder
            // containing this word.
            EXPECT_EQ(WideToUtf8(strings.GetText(key)).find("TRANSLATE"), std::string::npos) << key;
        }
    }
    EXPECT_TRUE(capture.Lines().empty());
}
