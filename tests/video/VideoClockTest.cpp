/*
 * Plays generated clips with sound through an in-memory device that moves on only when a test
 * calls Advance, so a clip's clock can be checked against an exact count of played frames. The
 * fixture gives the device to the sound manager and hands a factory built on that manager to the
 * video manager, which makes each clip's audio interface. A test usually advances the device first
 * and then runs one game frame, because the clip reads its position from what the device has
 * finished. The last two tests cover a clip that gets no source and clips destroyed while they
 * play.
 */
#include "FakeAudioDevice.h"
#include "VideoTestKit.h"
#include "sound/OpenAL_AudioInterface.h"
#include "sound/OpenAL_AudioInterfaceFactory.h"
#include "sound/SoundManager.h"

#include <gtest/gtest.h>

#include <thread>

using namespace VideoKit;

// Clips with sound on an in-memory device: the picture follows what the device has played.
class VideoClockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto device = std::make_unique<FakeAudioDevice>();
        // Taken before the move below: the sound manager owns the device from then on, and this
        // pointer lives no longer than the manager does.
        fake = device.get();
        sounds = std::make_unique<TVZ::CSoundManager>(std::move(device));
        sounds->Init();
        factory = std::make_unique<OpenAL_AudioInterfaceFactory>(*sounds);
        videos.setAudioInterfaceFactory(factory.get());
    }

    void TearDown() override
    {
        // Clips go before the shutdown, while the sound manager their audio interfaces use is
        // still running.
        for (TheoraVideoClip* clip : clips)
            videos.destroyVideoClip(clip);
        sounds->Shutdown();
    }

    TheoraVideoClip* Clip(int frames, float soundSeconds, int channels = 2, int rate = 44100)
    {
        MediaGen::Pcm sound = MediaGen::Tone(330.0f, soundSeconds, rate, channels, 0.4f);
        // A clip that fails to open comes back null and is not listed for TearDown, so callers
        // assert on the result.
        TheoraVideoClip* clip = Open(videos, QuadrantClip(frames, 0, &sound));
        if (clip)
            clips.push_back(clip);
        return clip;
    }

    // One frame of the game: the clip's update, then the newest due frame.
    long Frame(TheoraVideoClip& clip, float dt)
    {
        // Decoding runs on a worker thread; waiting for it first keeps the frame shown from
        // depending on the worker's speed.
        clip.waitForCache(1.0f, 2.0f);
        clip.update(dt);
        // -1 stands for no frame due, which is also the result when the due frame was popped
        // earlier.
        long shown = -1;
        if (TheoraVideoFrame* frame = clip.getNextFrame())
        {
            // Read before the pop, which hands the frame back to the clip.
            shown = frame->getFrameNumber();
            clip.popFrame();
        }
        return shown;
    }

    FakeAudioDevice* fake = nullptr;
    // Members are destroyed in reverse order: the video manager before the factory it points to,
    // and the factory before the sound manager it refers to.
    std::unique_ptr<TVZ::CSoundManager> sounds;
    std::unique_ptr<OpenAL_AudioInterfaceFactory> factory;
    TheoraVideoManager videos;
    std::vector<TheoraVideoClip*> clips;
};

TEST_F(VideoClockTest, PictureFollowsThePlayedSound)
{
    TheoraVideoClip* clip = Clip(50, 2.0f);
    ASSERT_NE(clip, nullptr);
    auto* output = dynamic_cast<OpenAL_AudioInterface*>(clip->getAudioInterface());
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(Frame(*clip, 0.0f), 0);
    ASSERT_GT(output->getQueuedBufferCount(), 0) << "the update passed the decoded sound on";
    // One buffer holds 0.1 s: 4410 frames of two channels make 8820 samples.
    EXPECT_EQ(fake->GetBufferSamples(fake->GetSourceInfo(output->getSource()).queue[0]).size(), 8820u);

    std::size_t played = 0; // frames the device has played
    auto playedSeconds = [&] { return static_cast<float>(played) / 44100.0f; };
    for (int i = 0; i < 12; ++i)
    {
        // 882 frames are 0.02 s at 44100 Hz, the same step the clip gets, so the two clocks may
        // differ by about one step at most.
        fake->Advance(882);
        played += 882;
        Frame(*clip, 0.02f);
        EXPECT_NEAR(clip->getTimePosition(), playedSeconds(), 0.021f) << i;
    }
    // The device falls behind the game; when its next buffer finishes the clock is its position again.
    for (int i = 0; i < 5; ++i)
        Frame(*clip, 0.02f);
    // The total is now 12 x 882 + 4410 = 14994 frames, or 0.34 s.
    fake->Advance(4410);
    played += 4410;
    const long shown = Frame(*clip, 0.0f);
    EXPECT_NEAR(clip->getTimePosition(), playedSeconds(), 1e-4f);
    // Only finished buffers count here: 14994 / 4410 gives 3, so 13230.
    EXPECT_EQ(output->getSamplesPlayed(), static_cast<int>(played / 4410 * 4410)) << "whole buffers";
    // 0.34 s at 25 frames a second is 8.5, so frame 8, or -1 if an earlier step has shown it.
    EXPECT_TRUE(shown == -1 || shown == static_cast<long>(playedSeconds() * 25.0f));

    clip->seek(1.6f);
    // The seek moves the sample count too: 1.6 s x 44100 = 70560, and the picture at that time is
    // frame 40.
    EXPECT_EQ(output->getSamplesPlayed(), 70560);
    EXPECT_EQ(Frame(*clip, 0.0f), 40);
    // The remaining 0.4 s takes about eight steps of 0.05 s; the bound ends the loop if the clock
    // sticks.
    for (int i = 0; i < 200 && !clip->isDone(); ++i)
    {
        fake->Advance(2205);
        Frame(*clip, 0.05f);
    }
    EXPECT_TRUE(clip->isDone());
    EXPECT_FLOAT_EQ(clip->getTimePosition(), 2.0f) << "never past the duration";
}

TEST_F(VideoClockTest, ClipEndsEvenWhenItsSoundIsShorter)
{
    // One second of picture over 0.3 s of mono sound: once the device runs dry, the clip has to go
    // on without it.
    TheoraVideoClip* clip = Clip(25, 0.3f, 1, 22050);
    ASSERT_NE(clip, nullptr);
    int steps = 0;
    for (; steps < 400 && !clip->isDone(); ++steps)
    {
        fake->Advance(1102);
        Frame(*clip, 0.05f);
    }
    EXPECT_TRUE(clip->isDone());
    // Twenty steps of 0.05 s cover the picture, so 60 leaves room for the change of clock but not
    // for a stall.
    EXPECT_LT(steps, 60);
}

TEST_F(VideoClockTest, WithoutAFreeSourceTheClipRunsOnThePlainClock)
{
    std::vector<TVZ::AudioHandle> taken;
    // Drains the manager until it answers 0, so the clip opened next finds no source.
    while (TVZ::AudioHandle source = sounds->AcquireSource())
        taken.push_back(source);
    TheoraVideoClip* clip = Clip(25, 1.0f);
    ASSERT_NE(clip, nullptr);
    auto* output = dynamic_cast<OpenAL_AudioInterface*>(clip->getAudioInterface());
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->getSource(), 0u);
    EXPECT_EQ(Frame(*clip, 0.0f), 0);
    // 0.2 s x 25 = 5: the frames between are skipped, not shown late.
    EXPECT_EQ(Frame(*clip, 0.2f), 5);
    EXPECT_EQ(Frame(*clip, 0.2f), 10);
    clip->pause();
    // Paused, the update adds no time, and frame 10 has been popped already.
    EXPECT_EQ(Frame(*clip, 0.2f), -1);
    EXPECT_FLOAT_EQ(clip->getTimePosition(), 0.4f);
    EXPECT_EQ(fake->GetLiveBufferCount(), 0);
    for (TVZ::AudioHandle source : taken)
        sounds->ReleaseSource(source);
}

TEST_F(VideoClockTest, DestroyingPlayingClipsLeavesNothingBehind)
{
    std::vector<unsigned char> bytes;
    {
        MediaGen::Pcm sound = MediaGen::Tone(330.0f, 1.0f, 44100, 2, 0.4f);
        bytes = QuadrantClip(25, 0, &sound);
    }
    for (int round = 0; round < 20; ++round)
    {
        std::vector<TheoraVideoClip*> open;
        for (int i = 0; i < 3; ++i)
        {
            TheoraVideoClip* clip = Open(videos, bytes);
            ASSERT_NE(clip, nullptr);
            clip->setAutoRestart(true);
            open.push_back(clip);
        }
        // Zero to four steps, so some clips die right after opening. Together with the seek on odd
        // rounds, the 20 rounds meet each pairing twice.
        for (int step = 0; step < round % 5; ++step)
        {
            for (TheoraVideoClip* clip : open)
            {
                // No wait for the cache here, unlike in Frame, so the worker may still be busy
                // with the clip.
                clip->update(0.02f);
                if (clip->getNextFrame())
                    clip->popFrame();
            }
            fake->Advance(2000);
        }
        if (round % 2)
            open[0]->seekToFrame(3);
        for (TheoraVideoClip* clip : open)
            videos.destroyVideoClip(clip); // the worker may be decoding it right now
    }
    EXPECT_EQ(videos.getNumClips(), 0);
    // Sixty clips have come and gone, far more than the 16 sources, so one source kept per clip
    // would have run them out.
    EXPECT_EQ(sounds->GetFreeSourceCount(), 16);
    EXPECT_EQ(fake->GetLiveBufferCount(), 0);
    EXPECT_EQ(fake->GetErrorCount(), 0);
}
