// What the built data holds for each of the 60 levels that the map and the strategy guide show:
// the level's files, its balance record, its preloader sketch, its guide texts in both languages
// and its guide picture, the editor's preview and the collectibles window's picture; and the
// letters of the guide text are those of the picture (one per object of the level's plan).
#include "GuidePictures.h"
#include "Model.h"

#include "render/ImageDecoder.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The size of a picture file as the engine's decoder reads it; 0 x 0 when it cannot.
std::pair<int, int> PictureSize(const fs::path& path)
{
    const std::vector<uint8_t> bytes = ReadBytes(path);
    TVZ::SDecodedImage image;
    if (bytes.empty() || !TVZ::CImageDecoder::Decode(bytes.data(), bytes.size(), image))
        return {0, 0};
    return {image.width, image.height};
}
} // namespace

TEST(LevelContent, EveryLevelOfBothChaptersHasItsFilesTextsAndPictures)
{
    const fs::path data = TVZ_TEST_DATA_DIR;
    pugi::xml_document plans, strings, balance, bonusBalance;
    ASSERT_TRUE(plans.load_file(TVZ_LEVEL_PLANS));
    ASSERT_TRUE(strings.load_file((data / "xml/strings.xml").c_str()));
    ASSERT_TRUE(balance.load_file((data / "xml/config/ballance.xml").c_str()));
    ASSERT_TRUE(bonusBalance.load_file((data / "xml/config/ballance_gv.xml").c_str()));
    const pugi::xml_node texts = strings.child("strings_file").child("strings");
    int levels = 0;
    for (const pugi::xml_node& level : plans.child("levels").children("level"))
    {
        ++levels;
        const int n = level.attribute("n").as_int();
        const bool bonus = std::string(level.attribute("chapter").as_string()) == "bonus";
        const std::string name = (bonus ? "bonus level " : "level ") + std::to_string(n);
        const std::string number = std::to_string(n);
        SCOPED_TRACE(name);
        const fs::path folder = data / (bonus ? "xml/levels_gv" : "xml/levels") / number;
        EXPECT_TRUE(fs::exists(folder / "path.xml"));
        EXPECT_TRUE(fs::exists(folder / "scene.xml"));
        EXPECT_TRUE((bonus ? bonusBalance : balance).child("levels").find_child_by_attribute("level", "id", number.c_str()));

        // The pictures, at the sizes their windows show them.
        const std::pair<int, int> sketch = PictureSize(
            data / (bonus ? "images/gv/level_preloader/" + number + ".png" : "images/level_preloader/sketches/" + number + ".png"));
        EXPECT_GT(sketch.first, 0);
        EXPECT_EQ(PictureSize(data / "images/gv/sg/strategy" / (bonus ? "gv" : "rk") / (number + ".jpg")),
                  std::make_pair(512, 384));
        const std::pair<int, int> preview = PictureSize(data / "images/editor" / (bonus ? "levels_gv" : "levels") / (number + ".jpg"));
        EXPECT_EQ(preview.second, 1024) << preview.first;
        EXPECT_EQ(PictureSize(data / "images/gv/collectibles" / (bonus ? "gv" : "rk") / (number + ".png")),
                  std::make_pair(120, 120));

        // The guide's texts in both languages; every letter of the plan's objects, and no other.
        const std::string prefix = (bonus ? "sg_gv_" : "sg_") + number;
        const pugi::xml_node strategy = texts.find_child_by_attribute("s", "key", (prefix + "_strategy").c_str());
        const pugi::xml_node hints = texts.find_child_by_attribute("s", "key", (prefix + "_hints").c_str());
        ASSERT_TRUE(strategy);
        ASSERT_TRUE(hints);
        std::vector<SStep> plan;
        for (const pugi::xml_node& step : level.children("step"))
            plan.push_back(SStep{step.attribute("object").as_int(), step.attribute("level").as_int()});
        const size_t letters = PlanMarkers(plan).size();
        for (const char* language : {"en", "de"})
        {
            const std::string text = strategy.attribute(language).as_string();
            EXPECT_FALSE(text.empty()) << language;
            EXPECT_FALSE(std::string(hints.attribute(language).as_string()).empty()) << language;
            for (size_t i = 0; i < 26; ++i)
            {
                const std::string mark = "(" + std::string(1, static_cast<char>('A' + i)) + ")";
                EXPECT_EQ(text.find(mark) != std::string::npos, i < letters) << language << " " << mark << ": " << text;
            }
        }
    }
    EXPECT_EQ(levels, 60);
}

// A person playing a made level reads its goals and looks it over before the first order, and
// takes a moment for each order: the time for three stars leaves at least ten seconds for the
// first and two for each pile on the level and each paid order of its plan (a level that asked
// for three stars in 25 seconds was won with none by a person who played it well).
TEST(LevelContent, EveryMadeLevelLeavesAPersonTimeForThreeStars)
{
    const fs::path data = TVZ_TEST_DATA_DIR;
    pugi::xml_document plans, balance, bonusBalance;
    ASSERT_TRUE(plans.load_file(TVZ_LEVEL_PLANS));
    ASSERT_TRUE(balance.load_file((data / "xml/config/ballance.xml").c_str()));
    ASSERT_TRUE(bonusBalance.load_file((data / "xml/config/ballance_gv.xml").c_str()));
    int made = 0;
    for (const pugi::xml_node& level : plans.child("levels").children("level"))
    {
        if (std::string(level.attribute("made").as_string()) != "generated")
            continue;
        ++made;
        const bool bonus = std::string(level.attribute("chapter").as_string()) == "bonus";
        const std::string number = level.attribute("n").as_string();
        SCOPED_TRACE((bonus ? "bonus level " : "level ") + number);
        pugi::xml_document path;
        ASSERT_TRUE(path.load_file((data / (bonus ? "xml/levels_gv" : "xml/levels") / number / "path.xml").c_str()));
        int orders = static_cast<int>(std::distance(level.children("step").begin(), level.children("step").end()));
        for (const pugi::xml_node& object : path.child("objects").children("object"))
            orders += std::string(object.attribute("type").as_string()).rfind("resource_", 0) == 0 ? 1 : 0;
        const pugi::xml_node record =
            (bonus ? bonusBalance : balance).child("levels").find_child_by_attribute("level", "id", number.c_str());
        ASSERT_TRUE(record);
        EXPECT_GE(record.attribute("time").as_int(), 10 + 2 * orders) << orders << " orders";
    }
    EXPECT_GT(made, 0);
}
