// The generated sounds and the sounds list shipped in the data folder, read through the
// resource cache; and the sound and video managers as the application starts them.
#include "ConsoleCapture.h"
#include "FakeAudioDevice.h"
#include "SoundTestKit.h"
#include "TestApplication.h"
#include "core/OGGResource.h"
#include "core/XMLResource.h"
#include "helpers/PlaySoundAction.h"
#include "sound/OpenAL_AudioInterface.h"
#include "video/TheoraMemoryDataSource.h"
#include "video/TheoraVideoClip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using TVZ::CSound;
using TVZ::CSoundManager;

namespace
{
// The application on the built program folder and its data.
TestApplication& BuiltApplication()
{
    // Built and initialised on the first call only, then shared by the tests that ask for it. It
    // is never deleted, so its resource cache outlives every local sound manager that uses it.
    static TestApplication* test = [] {
        auto* t = new TestApplication();
        t->UseExecutable(std::string(TVZ_TEST_BIN_DIR) + "/stonewake");
        t->App().Init();
        return t;
    }();
    // Set on every call, not just the first, so the global points here even if another application
    // replaced it in between.
    g_Application = &test->App();
    return *test;
}
} // namespace

TEST(GameSounds, EverySoundOfTheListLoadsFromTheCache)
{
    TVZ::CGameApplication& app = BuiltApplication().App();
    auto device = std::make_unique<FakeAudioDevice>();
    CSoundManager manager(std::move(device));
    manager.SetResourceManager(&app.m_ResourceManager);
    manager.Init();
    // Capturing starts after Init, so the check below concerns the output of LoadSounds alone.
    ConsoleCapture console;
    manager.LoadSounds("xml/sounds.xml");
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(console.Lines().empty()) << console.Lines().front();
    EXPECT_TRUE(manager.IsListLoaded());

    const std::vector<std::string> names = manager.GetSoundNames();
    EXPECT_GE(names.size(), 30u);
    // Collects each group once. The exact comparison after the loop fails for a group that is
    // absent as well as for an unexpected new one.
    std::set<std::string> groups;
    for (const std::string& name : names)
    {
        CSound* sound = manager.GetSound(name);
        EXPECT_TRUE(sound->IsLoaded()) << name;
        groups.insert(sound->GetGroup());
        // Both sides must agree: for the group "sounds" the right side is false and the sound must
        // not stream; for "music" it is true and it must.
        EXPECT_EQ(sound->IsStreamed(), sound->GetGroup() != "sounds") << name << ": music, ambience and the extras' soundtrack stream";
    }
    // "gv": the extras' soundtrack, heard only while the extras are open.
    EXPECT_EQ(groups, (std::set<std::string>{"ambience", "gv", "music", "sounds"}));
    for (const char* name : {"button_click", "checkbox_click", "open_window", "close_window", "game_build_complete",
                             "game_resource_get", "game_resource_add", "game_queue_remove", "title", "ambience_title", "gv_track_1"})
        EXPECT_NE(manager.GetSound(name), nullptr) << name;
    EXPECT_TRUE(manager.GetSound("ambience_title")->IsLooped());
    EXPECT_TRUE(manager.GetSound("title")->IsLooped());

    // The list went back to the cache; every sound holds its file.
    EXPECT_EQ(app.m_ResourceManager.FindResource("xml/sounds.xml")->GetRefCount(), 0);
    EXPECT_EQ(app.m_ResourceManager.FindResource("sounds/button_click.ogg")->GetRefCount(), 1);
    // The purge runs after the counts are read and before the lookup, so finding the ambience file
    // afterwards shows that its sound still holds it.
    app.m_ResourceManager.UnloadUnused();
    TVZ::IResource* ambience = app.m_ResourceManager.FindResource("ambience/ambience_title.ogg");
    ASSERT_NE(ambience, nullptr) << "a held file survives a purge";

    // The title ambience is longer than one round of ten stream buffers, the water one shorter.
    std::vector<unsigned char> bytes(ambience->GetData(), ambience->GetData() + ambience->GetSize());
    // The factor 2 brings the decoded count to bytes, the unit of the buffers. A longer sound
    // cannot be queued whole and needs refilling, while a shorter one fits in a single round, so
    // the shipped data covers both cases.
    EXPECT_GT(DecodeReference(bytes).size() * 2, CSound::STREAM_BUFFER_COUNT * CSound::STREAM_BUFFER_BYTES);
    TVZ::IResource* water = app.m_ResourceManager.FindResource("ambience/ambience_water.ogg");
    std::vector<unsigned char> waterBytes(water->GetData(), water->GetData() + water->GetSize());
    EXPECT_LT(DecodeReference(waterBytes).size() * 2, CSound::STREAM_BUFFER_COUNT * CSound::STREAM_BUFFER_BYTES);
    manager.Shutdown();
}

TEST(GameSounds, AMissingFileIsReportedByTheCacheAndStaysSilent)
{
    TVZ::CGameApplication& app = BuiltApplication().App();
    CSoundManager manager(std::make_unique<FakeAudioDevice>());
    manager.SetResourceManager(&app.m_ResourceManager);
    manager.Init();
    ConsoleCapture console;
    manager.LoadSounds("xml/no_such_list.xml");
    // The manager is new and has read nothing else, so an empty list of names shows that the
    // failed load added no entry.
    EXPECT_TRUE(manager.GetSoundNames().empty());
    EXPECT_TRUE(console.Contains("ERROR: No such file - xml/no_such_list.xml"));
    manager.Shutdown();
}

TEST(GameSounds, StartUpOpensTheDeviceLoadsTheListAndMakesTheVideoManager)
{
    // Uses its own application instead of the shared one, because this test starts the subsystems
    // and shuts the sound down at the end.
    TestApplication test;
    test.UseExecutable(std::string(TVZ_TEST_BIN_DIR) + "/stonewake");
    TVZ::CGameApplication& app = test.App();
    ASSERT_TRUE(app.Init());
    // Set before InitSubsystems, which is expected to have loaded this list by the time it
    // returns.
    app.m_SoundsFile = "xml/sounds.xml";
    EXPECT_EQ(app.GetVideoManager(), nullptr);
    ConsoleCapture console;
    app.InitSubsystems();
    CSoundManager& sounds = app.GetSoundManager();
    EXPECT_TRUE(console.Contains("Sound Buffers count: 16")) << "the tests run on OpenAL Soft's null output";
    EXPECT_TRUE(sounds.IsListLoaded());
    ASSERT_NE(app.GetVideoManager(), nullptr);
    EXPECT_NE(app.GetVideoManager()->getAudioInterfaceFactory(), nullptr);

    // Actions play through the manager; the update streams.
    TVZ::tarvel::helpers::CPlaySoundAction action("button_click");
    action.Start();
    EXPECT_TRUE(sounds.IsPlaying("button_click"));
    sounds.Play("title");
    test.Turn(20);
    EXPECT_TRUE(sounds.IsPlaying("title"));

    // A clip with sound takes a source of the pool for its life.
    TVZ::SFileData file = app.m_FileSystem->ReadFile("video/splash.ogv");
    ASSERT_FALSE(file.failed);
    // Read after both sounds have started, so the sources they use do not disturb the comparison.
    // If 14 are free here, 13 must be free while the clip lives and 14 again once it is destroyed.
    const int free = sounds.GetFreeSourceCount();
    // Moving file.data leaves file.size untouched, so the order in which the two arguments are
    // evaluated does not matter.
    TheoraVideoClip* clip = app.GetVideoManager()->createVideoClip(
        new TVZ::tarvel::ui::TheoraMemoryDataSource(std::move(file.data), static_cast<std::size_t>(file.size)));
    ASSERT_NE(clip, nullptr);
    // The cast gives null for another kind of audio interface as well as for none, so the
    // assertion also proves which class the clip was given.
    auto* output = dynamic_cast<OpenAL_AudioInterface*>(clip->getAudioInterface());
    ASSERT_NE(output, nullptr);
    // OpenAL uses 0 for no source.
    EXPECT_NE(output->getSource(), 0u);
    EXPECT_EQ(sounds.GetFreeSourceCount(), free - 1);
    // Done while the sound manager is still running, so the source can return to its pool. Neither
    // clip nor output may be used afterwards.
    app.GetVideoManager()->destroyVideoClip(clip);
    EXPECT_EQ(sounds.GetFreeSourceCount(), free);

    sounds.Shutdown();
    EXPECT_FALSE(sounds.IsListLoaded());
    EXPECT_EQ(sounds.GetSound("title"), nullptr);
}

TEST(GameSounds, EveryShippedLevelsAmbienceIsInItsLists)
{
    TVZ::CGameApplication& app = BuiltApplication().App();
    const std::string data = std::string(TVZ_TEST_DATA_DIR) + "/";
    int levels = 0;
    // The flag picks the balance file and the level folder together: false with id 3 leads to
    // xml/levels/3/, true with id 1 to xml/levels_gv/1/.
    for (const bool gv : {false, true})
    {
        pugi::xml_document balance;
        ASSERT_TRUE(balance.load_file((data + (gv ? "xml/config/ballance_gv.xml" : "xml/config/ballance.xml")).c_str()));
        for (pugi::xml_node level : balance.document_element().children("level"))
        {
            // What a level hears: the game's list, then its own (as the level's start reads them).
            const std::string folder = std::string(gv ? "xml/levels_gv/" : "xml/levels/") + level.attribute("id").value() + "/";
            // A level that is listed in the balance file but has no path.xml is skipped and not
            // counted.
            if (!std::filesystem::exists(data + folder + "path.xml"))
                continue;
            ++levels;
            // A new manager for each level keeps the sounds of one level's list from hiding a gap
            // in another's.
            CSoundManager manager(std::make_unique<FakeAudioDevice>());
            manager.SetResourceManager(&app.m_ResourceManager);
            manager.Init();
            ConsoleCapture console;
            manager.LoadSounds("xml/sounds.xml");
            // A level's own list is optional; without one, the game's list must hold its ambience.
            if (std::filesystem::exists(data + folder + "sounds.xml"))
                manager.LoadSounds(folder + "sounds.xml");
            EXPECT_FALSE(console.HasErrors()) << folder;
            for (const char* key : {"ambience", "ambience_2"})
            {
                // pugixml gives an empty string for an absent attribute, so a level without a
                // second ambience is passed over.
                const std::string name = level.attribute(key).value();
                if (name.empty())
                    continue;
                CSound* sound = manager.GetSound(name);
                // Ends the test on a null sound, before the checks below use the pointer.
                ASSERT_NE(sound, nullptr) << folder << " " << key << " " << name << " is in no list";
                EXPECT_TRUE(sound->IsLoaded()) << name;
                EXPECT_TRUE(sound->IsLooped() && sound->IsStreamed()) << name << " loops as an ambience does";
                EXPECT_EQ(sound->GetGroup(), "ambience") << name;
            }
            manager.Shutdown();
        }
    }
    // Guards against an empty pass: if every level were skipped, the loops would check nothing. As
    // a lower bound it still holds when levels are added.
    EXPECT_GE(levels, 5) << "levels 1, 2, 3, 15 and bonus level 1 are shipped";
}
