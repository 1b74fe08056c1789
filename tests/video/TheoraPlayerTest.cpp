/*
 * Plays small generated clips through the video manager and checks what comes out: sizes, colours,
 * frame order, looping, seeking, and what happens with files that are cut or broken. Frames are
 * decoded by a worker while the clip's time moves when a test calls update, so the tests wait for
 * the cache before they ask for a frame. PlayThrough holds that cycle of waiting, taking, popping
 * and updating. The player's messages go to a shared log, where the reason of a failed open is
 * looked up. The last test reads the memory data source on its own, without a clip.
 */
#include "FakeAudioDevice.h"
#include "VideoTestKit.h"
#include "VorbisWriter.h"
#include "sound/OpenAL_AudioInterface.h"
#include "sound/OpenAL_AudioInterfaceFactory.h"
#include "sound/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <functional>
#include <mutex>
#include <ogg/ogg.h>

using namespace VideoKit;

namespace
{
// Guards the log in the two functions below, as messages may come from the decoding worker too.
std::mutex g_LogMutex;
std::vector<std::string> g_Log;

void Log(const std::string& line)
{
    std::lock_guard<std::mutex> lock(g_LogMutex);
    g_Log.push_back(line);
}

std::string LastLog()
{
    std::lock_guard<std::mutex> lock(g_LogMutex);
    return g_Log.empty() ? std::string() : g_Log.back();
}

// Shows the clip frame by frame at its own rate on the plain timer; returns the frame numbers shown.
std::vector<long> PlayThrough(TheoraVideoClip& clip, float step, int maxSteps, std::vector<TheoraVideoFrame*>* check = nullptr,
                              const std::function<void(const TheoraVideoFrame&)>& inspect = {})
{
    std::vector<long> shown;
    (void)check;
    // The step limit ends the loop for clips that never finish, such as looping or paused ones. A
    // step with no frame due adds nothing, so the result can be shorter than the number of steps.
    for (int i = 0; i < maxSteps && !clip.isDone(); ++i)
    {
        clip.waitForCache(1.0f, 2.0f); // the worker keeps up with a test that does not sleep
        if (TheoraVideoFrame* frame = clip.getNextFrame())
        {
            shown.push_back(frame->getFrameNumber());
            if (inspect)
                inspect(*frame);
            clip.popFrame();
        }
        clip.update(step);
    }
    return shown;
}

// A little more than one frame of the 25 frames a second, so float sums never fall short of a frame's time.
constexpr float STEP = 0.0401f;

const std::vector<unsigned char>& TwentyFrames()
{
    static const auto bytes = QuadrantClip(20);
    return bytes;
}
} // namespace

class TheoraPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override { manager.setLogFunction(&Log); }
    TheoraVideoManager manager;
};

TEST_F(TheoraPlayerTest, ReportsSizeOffsetRateAndDuration)
{
    TheoraVideoClip* clip = Open(manager, TwentyFrames());
    ASSERT_NE(clip, nullptr) << LastLog();
    EXPECT_EQ(clip->getWidth(), 96);
    EXPECT_EQ(clip->getHeight(), 64);
    // The coded size is the picture plus a border of 8 on each side: 96 + 16 = 112 and 64 + 16 =
    // 80. Frames come out in the picture's size, without the border.
    EXPECT_EQ(clip->getFrameWidth(), 112);
    EXPECT_EQ(clip->getFrameHeight(), 80);
    EXPECT_EQ(clip->getPictureOffsetX(), 8);
    EXPECT_EQ(clip->getPictureOffsetY(), 8);
    EXPECT_EQ(clip->getPixelFormat(), 0);
    EXPECT_FLOAT_EQ(clip->getFPS(), 25.0f);
    EXPECT_EQ(clip->getNumFrames(), 20);
    EXPECT_FLOAT_EQ(clip->getDuration(), 0.8f);
    EXPECT_FALSE(clip->hasAudio());
    EXPECT_GE(clip->waitForCache(0.5f, 5.0f), 0.5f);
    TheoraVideoFrame* frame = clip->getNextFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getWidth(), 96);
    EXPECT_EQ(frame->getHeight(), 64);
    EXPECT_EQ(frame->getBytesPerPixel(), 3);
    EXPECT_EQ(frame->getFrameNumber(), 0);
    manager.destroyVideoClip(clip);
}

TEST_F(TheoraPlayerTest, EveryPixelFormatDecodesEveryFrameInOrder)
{
    // Format 1 is left out because Theora reserves it; the test of unplayable files uses it for
    // that.
    for (int format : {0, 2, 3})
    {
        SCOPED_TRACE("pixel format " + std::to_string(format));
        TheoraVideoClip* clip = Open(manager, QuadrantClip(12, format));
        ASSERT_NE(clip, nullptr) << LastLog();
        EXPECT_EQ(clip->getPixelFormat(), format);
        int bad = 0;
        std::vector<long> shown = PlayThrough(*clip, STEP, 100, nullptr, [&](const TheoraVideoFrame& frame) {
            const auto points = SamplePoints(frame.getWidth(), frame.getHeight());
            for (int q = 0; q < 4; ++q)
            {
                Rgb want = QuadrantColour(static_cast<int>(frame.getFrameNumber()), q);
                Rgb got = Pixel(frame, points[static_cast<std::size_t>(q)].first, points[static_cast<std::size_t>(q)].second);
                // Only the first four wrong colours are reported, not up to 48 of them per format;
                // the first alone fails the test.
                if (!Near(got, want, 14) && ++bad < 5)
                    ADD_FAILURE() << "frame " << frame.getFrameNumber() << " quadrant " << q << ": " << Describe(got)
                                  << " for " << Describe(want);
            }
        });
        std::vector<long> expected(12);
        for (int i = 0; i < 12; ++i)
            expected[static_cast<std::size_t>(i)] = i;
        EXPECT_EQ(shown, expected);
        EXPECT_TRUE(clip->isDone());
        manager.destroyVideoClip(clip);
    }
}

TEST_F(TheoraPlayerTest, EndsAfterItsDurationAndShowsNothingMore)
{
    TheoraVideoClip* clip = Open(manager, TwentyFrames());
    ASSERT_NE(clip, nullptr);
    clip->waitForCache();
    float time = 0.0f;
    while (!clip->isDone() && time < 5.0f)
    {
        clip->waitForCache(1.0f, 2.0f);
        if (clip->getNextFrame())
            clip->popFrame();
        // A step of 0.05 s is longer than a frame's 0.04 s and shows one frame at most, so the 16
        // steps to 0.8 s cannot show all 20; the rest has to be counted as dropped.
        clip->update(0.05f);
        time += 0.05f;
    }
    EXPECT_TRUE(clip->isDone());
    EXPECT_GE(clip->getTimePosition(), 0.8f - 1e-4f);
    EXPECT_LT(time, 1.0f);
    EXPECT_EQ(clip->getNumDisplayedFrames() + clip->getNumDroppedFrames(), 20) << "late frames are dropped, none lost";
    EXPECT_GT(clip->getNumDroppedFrames(), 0) << "20 ms steps are slower than 25 frames a second";
    EXPECT_EQ(clip->getNextFrame(), nullptr);
    manager.destroyVideoClip(clip);
}

TEST_F(TheoraPlayerTest, AutoRestartLoopsFromFrameZero)
{
    TheoraVideoClip* clip = Open(manager, QuadrantClip(5));
    ASSERT_NE(clip, nullptr);
    clip->waitForCache(0.5f, 2.0f); // a clip shorter than the queue ends before auto-restart is set
    clip->setAutoRestart(true);
    // Sixteen steps are three rounds of five frames and the first frame of the fourth, so a step
    // lost at a loop would show.
    std::vector<long> shown = PlayThrough(*clip, STEP, 16);
    const std::vector<long> expected = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0};
    EXPECT_EQ(shown, expected) << "one frame every step, the loop included";
    EXPECT_FALSE(clip->isDone());
    manager.destroyVideoClip(clip);
}

TEST_F(TheoraPlayerTest, StopRewindsAndWaitsUntilPlay)
{
    TheoraVideoClip* clip = Open(manager, TwentyFrames());
    ASSERT_NE(clip, nullptr);
    std::vector<long> first = PlayThrough(*clip, STEP, 6);
    ASSERT_EQ(first.back(), 5);
    clip->stop();
    EXPECT_TRUE(clip->isPaused());
    clip->waitForCache();
    // Time stands still while paused, so five steps give one frame: the first is shown, and
    // nothing after it falls due.
    std::vector<long> paused = PlayThrough(*clip, STEP, 5);
    EXPECT_EQ(paused, std::vector<long>{0}) << "the first frame shows and the clip waits";
    EXPECT_FLOAT_EQ(clip->getTimePosition(), 0.0f);
    clip->play();
    // The first of the four steps shows nothing, as frame 1 is due only after an update has moved
    // the time.
    std::vector<long> resumed = PlayThrough(*clip, STEP, 4);
    EXPECT_EQ(resumed, (std::vector<long>{1, 2, 3})) << "frame 0 was shown already";
    clip->seekToFrame(10);
    EXPECT_EQ(PlayThrough(*clip, STEP, 2), (std::vector<long>{10, 11}));
    manager.destroyVideoClip(clip);
}

TEST_F(TheoraPlayerTest, UnplayableFilesGiveNoClip)
{
    std::vector<unsigned char> garbage(5000);
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<unsigned char>(i * 37 + 11);
    const std::vector<unsigned char> vorbisOnly =
        MediaGen::EncodeVorbis(MediaGen::Tone(440.0f, 0.3f, 44100, 1, 0.5f), 0.3f);
    const std::vector<unsigned char>& good = TwentyFrames();
    const std::vector<unsigned char> truncated(good.begin(), good.begin() + 200);

    // The identification header's pixel format set to the reserved value, with the page checksum redone.
    std::vector<unsigned char> reserved = good;
    {
        ogg_sync_state sync;
        ogg_sync_init(&sync);
        char* buffer = ogg_sync_buffer(&sync, static_cast<long>(reserved.size()));
        std::memcpy(buffer, reserved.data(), reserved.size());
        ogg_sync_wrote(&sync, static_cast<long>(reserved.size()));
        ogg_page page;
        // The identification header is alone on the first page, so one page is all that has to be
        // taken out and changed.
        ASSERT_EQ(ogg_sync_pageout(&sync, &page), 1);
        ASSERT_EQ(page.body[0], 0x80);
        // The pixel format sits in bits 3 and 4: the mask 0x18 clears them, then 1 << 3 writes the
        // value 1 and leaves the other bits alone.
        page.body[41] = static_cast<unsigned char>((page.body[41] & ~0x18) | (1 << 3));
        // With the old checksum the page would be thrown away as damaged, and the open would fail
        // without reaching the pixel format.
        ogg_page_checksum_set(&page);
        // The page points into the sync buffer, so its distance from the start is also its place
        // in the copy. Both parts are copied back before ogg_sync_clear frees that buffer.
        std::size_t offset = static_cast<std::size_t>(page.header - reinterpret_cast<unsigned char*>(buffer));
        std::memcpy(reserved.data() + offset, page.header, static_cast<std::size_t>(page.header_len));
        std::memcpy(reserved.data() + offset + page.header_len, page.body, static_cast<std::size_t>(page.body_len));
        ogg_sync_clear(&sync);
    }

    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}}, {"garbage", garbage}, {"sound only", vorbisOnly}, {"truncated headers", truncated}, {"reserved pixel format", reserved},
    };
    for (const Case& c : cases)
    {
        // Emptied for each case, so the message checked is from this open and not an earlier one.
        g_Log.clear();
        EXPECT_EQ(Open(manager, c.bytes), nullptr) << c.name;
        EXPECT_EQ(LastLog().rfind("ERROR: cannot open video", 0), 0u) << c.name << ": " << LastLog();
    }
    EXPECT_NE(LastLog().find("unsupported pixel format"), std::string::npos) << LastLog();
    EXPECT_EQ(manager.getNumClips(), 0);
    EXPECT_EQ(manager.createVideoClip(nullptr), nullptr);
}

TEST_F(TheoraPlayerTest, DamagedDataPlaysWhatItCanAndEnds)
{
    const std::vector<unsigned char> good = QuadrantClip(60);
    // Keeps the first 60 percent, so the headers are whole and the file just stops.
    std::vector<unsigned char> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() * 6 / 10));
    std::vector<unsigned char> scrambled = good;
    // XOR with a value other than 0 changes each of the 400 bytes. They start a third into the
    // file, behind the headers, so the clip still opens.
    for (std::size_t i = good.size() / 3; i < good.size() / 3 + 400; ++i)
        scrambled[i] ^= 0xA5;
    for (const auto* bytes : {&cut, &scrambled})
    {
        TheoraVideoClip* clip = Open(manager, *bytes);
        ASSERT_NE(clip, nullptr) << LastLog();
        std::vector<long> shown = PlayThrough(*clip, STEP, 400);
        EXPECT_TRUE(clip->isDone());
        EXPECT_FALSE(shown.empty());
        EXPECT_LT(shown.size(), 60u);
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
        manager.destroyVideoClip(clip);
    }
}

TEST(TheoraMemoryDataSource, ReadsAndSeeksWithinItsBytes)
{
    TVZ::tarvel::ui::TheoraMemoryDataSource source(std::vector<unsigned char>{1, 2, 3, 4, 5});
    auto owned = std::make_unique<unsigned char[]>(3);
    TVZ::tarvel::ui::TheoraMemoryDataSource taken(std::move(owned), 3);
    EXPECT_EQ(taken.size(), 3u);
    unsigned char out[8] = {};
    EXPECT_EQ(source.size(), 5u);
    EXPECT_EQ(source.read(out, 3), 3);
    EXPECT_EQ(source.tell(), 3u);
    // Two bytes are left of the five, so a read of 8 gives 2 and puts them at the start of the
    // buffer, which then begins 4, 5, 3.
    EXPECT_EQ(source.read(out, 8), 2);
    EXPECT_EQ(out[1], 5);
    EXPECT_EQ(source.read(out, 8), 0) << "nothing at the end";
    source.seek(1000);
    EXPECT_EQ(source.tell(), 5u) << "a seek past the end stops at the end";
    EXPECT_EQ(source.read(out, 4), 0);
    source.seek(1);
    // A negative count and a null buffer read nothing and leave the position alone, as the next
    // read still finds the byte at 1, which is 2.
    EXPECT_EQ(source.read(out, -4), 0);
    EXPECT_EQ(source.read(nullptr, 4), 0);
    EXPECT_EQ(source.read(out, 1), 1);
    EXPECT_EQ(out[0], 2);
    // Without bytes the given size of 10 does not count.
    TVZ::tarvel::ui::TheoraMemoryDataSource empty(nullptr, 10);
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_EQ(empty.read(out, 4), 0);
}
