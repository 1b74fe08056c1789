/*
 * Checks how CAtlasManager turns XML descriptions of atlases into frames that are looked up by id.
 * The tests prepare a data folder, pass its files and resource cache to the manager, and read the
 * result back through FindFrame or GetFrames. Texture coordinates move outwards by half a texel,
 * which is 0.5 / width for u and 0.5 / height for v. The later tests fix the outcome for duplicate
 * ids, absent sizes and files that are missing or damaged.
 */
#include "ConsoleCapture.h"
#include "DataFolder.h"

#include "render/AtlasManager.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace TVZ;

// The packer's own atlas: every image of the description is a frame, widened by half a texel.
TEST(Atlases, PackedAtlasLoadsWidened)
{
    DataFolder data(TVZ_TEST_DATA_DIR);
    CAtlasManager atlases;
    atlases.LoadAtlases("atlases", data.Files(), data.Cache());

    // The expected values are parsed from the same description, so packing the atlas anew does not
    // break the test. The minimum image count further down keeps an empty description from
    // passing.
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file((data.Path() + "/atlases/ui.xml").c_str()));
    const pugi::xml_node root = document.first_child();
    const float du = 0.5f / root.attribute("width").as_float();
    const float dv = 0.5f / root.attribute("height").as_float();
    int images = 0;
    for (const pugi::xml_node& image : root.children("image"))
    {
        ++images;
        const SAtlasFrame* frame = atlases.FindFrame(image.attribute("id").value());
        ASSERT_NE(frame, nullptr) << image.attribute("id").value();
        EXPECT_EQ(frame->texturePath, "atlases/ui.png");
        EXPECT_EQ(frame->atlasName, "ui");
        EXPECT_FLOAT_EQ(frame->u1, image.attribute("u1").as_float() - du);
        EXPECT_FLOAT_EQ(frame->v1, image.attribute("v1").as_float() - dv);
        EXPECT_FLOAT_EQ(frame->u2, image.attribute("u2").as_float() + du);
        EXPECT_FLOAT_EQ(frame->v2, image.attribute("v2").as_float() + dv);
        EXPECT_EQ(frame->size.x, image.attribute("width").as_float());
        EXPECT_EQ(frame->fullSize.y, image.attribute("bheight").as_float());
        EXPECT_EQ(frame->offset.x, image.attribute("ox").as_float());
    }
    EXPECT_GT(images, 5);
    EXPECT_EQ(atlases.GetFrames().size(), static_cast<size_t>(images));
    // Pictures keep their own path as id; an untrimmed frame has its full size.
    const SAtlasFrame* panel = atlases.FindFrame("images/ui/panel.png");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->fullSize.x, 64.0f);
    EXPECT_EQ(panel->size.x, 64.0f);
    // Loading must give back its reference to the description once the frames are copied out of
    // it.
    EXPECT_EQ(data.Cache().FindResource("atlases/ui.xml")->GetRefCount(), 0);
}

TEST(Atlases, WideningOfTheRecord)
{
    DataFolder data;
    data.Write("atlases/hud.xml", R"(<atlas width="1024" height="512">
  <image id="bar" x="1" y="2" width="30" height="40" u1="0.25" v1="0.5" u2="0.5" v2="1" atlas="hud.png"
         ox="3" oy="4" bwidth="50" bheight="60" cw="7" ch="8"/>
  <image x="0" y="0" width="1" height="1" u1="0" v1="0" u2="0.1" v2="0.1" atlas="hud.png"/>
</atlas>)");
    CAtlasManager atlases;
    atlases.LoadAtlases("atlases", data.Files(), data.Cache());
    const SAtlasFrame* bar = atlases.FindFrame("bar");
    ASSERT_NE(bar, nullptr);
    // Half a texel of 1024 is 0.5 / 1024 = 1 / 2048. The lower edge below ends at 1 + 1 / 1024:
    // coordinates beyond 1 are not clamped.
    EXPECT_FLOAT_EQ(bar->u1, 0.25f - 1.0f / 2048);
    EXPECT_FLOAT_EQ(bar->v1, 0.5f - 1.0f / 1024);
    EXPECT_FLOAT_EQ(bar->u2, 0.5f + 1.0f / 2048);
    EXPECT_FLOAT_EQ(bar->v2, 1.0f + 1.0f / 1024);
    EXPECT_EQ(bar->texturePath, "atlases/hud.png");
    EXPECT_EQ(bar->atlasName, "hud");
    EXPECT_EQ(bar->size, Vector(30, 40));
    EXPECT_EQ(bar->fullSize, Vector(50, 60));
    EXPECT_EQ(bar->offset, Vector(3, 4));
    EXPECT_EQ(bar->cwch, Vector(7, 8));
    ASSERT_NE(atlases.FindFrame(""), nullptr); // an image without id is stored under the empty id
}

TEST(Atlases, LaterFileWinsAndOnlyXmlIsRead)
{
    DataFolder data;
    const char* image = R"(<a width="100" height="100"><image id="same" u1="%s" atlas="%s.png"/></a>)";
    auto atlas = [&](const char* u1, const char* name) {
        char text[256];
        std::snprintf(text, sizeof(text), image, u1, name);
        return std::string(text);
    };
    // Written out of order, so the result depends on the names: a_first is loaded first and
    // b_second replaces its frame. The .XML and .txt files sort after both and would win if they
    // were read. The atlas name comes from the description's file name, not from its picture.
    data.Write("atlases/b_second.xml", atlas("0.2", "second"));
    data.Write("atlases/a_first.xml", atlas("0.1", "first"));
    data.Write("atlases/c_upper.XML", atlas("0.3", "upper"));
    data.Write("atlases/d_notes.txt", atlas("0.4", "notes"));
    data.Write("atlases/second.png", "not read here");
    CAtlasManager atlases;
    atlases.LoadAtlases("atlases", data.Files(), data.Cache());
    ASSERT_EQ(atlases.GetFrames().size(), 1u);
    const SAtlasFrame* frame = atlases.FindFrame("same");
    EXPECT_EQ(frame->atlasName, "b_second");
    EXPECT_FLOAT_EQ(frame->u1, 0.2f - 0.005f);
}

TEST(Atlases, MissingSizeWidensNothing)
{
    DataFolder data;
    data.Write("atlases/plain.xml", R"(<atlas><image id="x" u1="0.25" v1="0.5" u2="0.75" v2="1"/></atlas>)");
    data.Write("atlases/broken.xml", R"(<atlas width="64"><image id="y" u1="0.25" v1="0.5"/></atlas>)");
    ConsoleCapture console;
    CAtlasManager atlases;
    atlases.LoadAtlases("atlases", data.Files(), data.Cache());
    const SAtlasFrame* x = atlases.FindFrame("x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->u1, 0.25f);
    EXPECT_EQ(x->v2, 1.0f);
    const SAtlasFrame* y = atlases.FindFrame("y");
    ASSERT_NE(y, nullptr);
    // The axes are widened separately: a width of 64 moves u by 0.5 / 64, while the absent height
    // leaves v alone instead of dividing by zero.
    EXPECT_FLOAT_EQ(y->u1, 0.25f - 0.5f / 64);
    EXPECT_EQ(y->v1, 0.5f);
    EXPECT_TRUE(console.HasErrors());
}

TEST(Atlases, MissingOrDamagedDescriptionAddsNothing)
{
    DataFolder data;
    data.Write("atlases/damaged.xml", "<atlas width=\"64\" height=\"64\"><image id=\"a\"");
    CAtlasManager atlases;
    ConsoleCapture console;
    atlases.LoadAtlas("atlases", "atlases/missing.xml", "missing", data.Cache());
    atlases.LoadAtlases("atlases", data.Files(), data.Cache());
    atlases.LoadAtlases("nothing here", data.Files(), data.Cache());
    EXPECT_TRUE(console.Contains("ERROR: No such file - atlases/missing.xml"));
    // pugixml keeps the nodes it read before an error, so image "a" may or may not become a frame;
    // both outcomes are accepted.
    EXPECT_LE(atlases.GetFrames().size(), 1u);
}
