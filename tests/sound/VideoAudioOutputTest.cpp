/*
 * Checks the sound output of video clips against a fake device whose playback moves only when a
 * test asks for it. Values passed to insertData gather in a staging buffer, become buffers queued
 * on a source taken from the sound manager, and are consumed by Advance or RunDry; update then
 * turns the source's progress into the clip's time. insertData counts single values over all
 * channels, while the queued and played counters and Advance count frames.
 */
#include "FakeAudioDevice.h"
#include "VideoTestKit.h"
#include "sound/OpenAL_AudioInterface.h"
#include "sound/OpenAL_AudioInterfaceFactory.h"
#include "sound/SoundManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using TVZ::AudioSourceState;

class VideoAudioOutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto device = std::make_unique<FakeAudioDevice>();
        // The pointer is taken before the move, because the manager owns the device from then on;
        // fake is valid only while the manager keeps it.
        fake = device.get();
        sounds = std::make_unique<TVZ::CSoundManager>(std::move(device));
        sounds->Init();
    }

    void TearDown() override { sounds->Shutdown(); }

    std::vector<float> Samples(int count, float value = 0.25f) { return std::vector<float>(static_cast<std::size_t>(count), value); }

    FakeAudioDevice* fake = nullptr;
    std::unique_ptr<TVZ::CSoundManager> sounds;
};

// A buffer holds a tenth of a second: 44100 / 10 = 4410 frames, or 8820 values in stereo. With
// 8819 values nothing is queued yet, and one more completes the buffer and empties the staging
// count.
TEST_F(VideoAudioOutputTest, StereoAt44100MakesABufferEvery8820Samples)
{
    OpenAL_AudioInterface output(nullptr, 2, 44100, *sounds);
    ASSERT_NE(output.getSource(), 0u);
    // The pool has 16 sources after Init, and the output holds one of them.
    EXPECT_EQ(sounds->GetFreeSourceCount(), 15);
    EXPECT_EQ(output.getStagingBuffer().size(), 44100u * 2u * 2u) << "two seconds of staging";

    auto samples = Samples(8819);
    output.insertData(samples.data(), 8819);
    EXPECT_EQ(output.getQueuedBufferCount(), 0);
    EXPECT_EQ(output.getBufferedSamples(), 8819);
    float one = 0.25f;
    output.insertData(&one, 1);
    EXPECT_EQ(output.getQueuedBufferCount(), 1);
    EXPECT_EQ(output.getSamplesQueued(), 4410);
    EXPECT_EQ(output.getBufferedSamples(), 0);
    const auto info = fake->GetSourceInfo(output.getSource());
    ASSERT_EQ(info.queue.size(), 1u);
    EXPECT_EQ(fake->GetBufferSamples(info.queue[0]).size(), 8820u);
    EXPECT_EQ(fake->GetBufferChannels(info.queue[0]), 2);
    EXPECT_EQ(info.state, AudioSourceState::Playing) << "the first buffer starts the source";
    EXPECT_FLOAT_EQ(info.gain, 1.0f);
    EXPECT_FALSE(info.looping);
}

// Values are limited to -1..1 and multiplied by 32767, with the fraction cut off: 0.5 gives
// 16383.5 and so 16383. The lowest result is -32767, not -32768. NaN has no place in the range and
// becomes silence, while infinity is limited like any large value.
TEST_F(VideoAudioOutputTest, SamplesAreClampedAndScaled)
{
    OpenAL_AudioInterface output(nullptr, 1, 44100, *sounds);
    std::vector<float> samples = Samples(4410, 0.0f);
    samples[0] = 1.5f;
    samples[1] = -2.0f;
    samples[2] = 0.5f;
    samples[3] = -1.0f;
    samples[4] = std::numeric_limits<float>::quiet_NaN();
    samples[5] = std::numeric_limits<float>::infinity();
    output.insertData(samples.data(), static_cast<int>(samples.size()));
    const auto info = fake->GetSourceInfo(output.getSource());
    ASSERT_EQ(info.queue.size(), 1u);
    const auto data = fake->GetBufferSamples(info.queue[0]);
    ASSERT_EQ(data.size(), 4410u);
    EXPECT_EQ(data[0], 32767);
    EXPECT_EQ(data[1], -32767);
    EXPECT_EQ(data[2], 16383);
    EXPECT_EQ(data[3], -32767);
    EXPECT_EQ(data[4], 0);
    EXPECT_EQ(data[5], 32767);
}

// A tenth of a second at 11025 is 1102.5 frames, which is cut to 1102, or 2204 values. Using 2205
// values would split a stereo frame, and the fake device counts such a size as an error.
TEST_F(VideoAudioOutputTest, OddRatesMakeWholeStereoFrames)
{
    OpenAL_AudioInterface output(nullptr, 2, 11025, *sounds);
    auto samples = Samples(2204 * 3);
    output.insertData(samples.data(), static_cast<int>(samples.size()));
    EXPECT_EQ(output.getQueuedBufferCount(), 3);
    EXPECT_EQ(output.getSamplesQueued(), 1102 * 3);
    EXPECT_EQ(fake->GetErrorCount(), 0);
}

TEST_F(VideoAudioOutputTest, TimeIsWhatTheSourceHasPlayed)
{
    OpenAL_AudioInterface output(nullptr, 2, 44100, *sounds);
    auto samples = Samples(8820 * 5);
    output.insertData(samples.data(), static_cast<int>(samples.size()));
    output.update(0.0f);
    EXPECT_FLOAT_EQ(output.getTime(), 0.0f) << "nothing played yet";

    // This is 11025 frames, or 0.25 s. The update takes the two finished buffers off the queue and
    // counts their 8820 frames as played; the other 2205 come from the source's offset in the
    // third buffer.
    fake->Advance(4410 * 2 + 2205);
    output.update(0.0f);
    EXPECT_EQ(output.getSamplesPlayed(), 8820);
    EXPECT_EQ(output.getQueuedBufferCount(), 3);
    EXPECT_NEAR(output.getTime(), 0.25f, 1e-5f) << "two buffers played and half of the third";
    // The device has not moved since the last update, so the added 0.01 s comes from the step
    // alone.
    output.update(0.01f);
    EXPECT_NEAR(output.getTime(), 0.26f, 1e-5f) << "a playing source moves on by the step";

    output.pause();
    EXPECT_TRUE(output.isPaused());
    EXPECT_EQ(fake->GetState(output.getSource()), AudioSourceState::Paused);
    output.update(0.5f);
    EXPECT_NEAR(output.getTime(), 0.26f, 1e-5f) << "paused sound holds the time";
    output.play();
    EXPECT_FALSE(output.isPaused());
    // The fake device starts a playing source over on Play, so an unchanged position (2205 frames
    // into the buffer) shows that the second play() did not restart it.
    const auto before = fake->GetSourceInfo(output.getSource());
    output.play();
    const auto after = fake->GetSourceInfo(output.getSource());
    EXPECT_EQ(after.current, before.current) << "playing a playing source does not start its queue over";
    EXPECT_EQ(after.position, before.position);

    // All five buffers have now played: 5 * 4410 / 44100 = 0.5 s. The step of 0.1 s is not added,
    // since the source has stopped.
    fake->RunDry();
    output.update(0.1f);
    EXPECT_NEAR(output.getTime(), 0.5f, 1e-5f) << "a starved source stands still at what it played";
}

// Both counters become 2.5 * 22050 = 55125 frames, so later buffers count on from the new time.
// The four queued buffers and the 1000 staged values belong to the old time and are dropped, even
// though the device is in the middle of the second buffer.
TEST_F(VideoAudioOutputTest, SeekSetsTheCountersToTheTime)
{
    OpenAL_AudioInterface output(nullptr, 1, 22050, *sounds);
    auto samples = Samples(2205 * 4);
    output.insertData(samples.data(), static_cast<int>(samples.size()));
    auto rest = Samples(1000);
    output.insertData(rest.data(), 1000);
    fake->Advance(3000);
    output.seek(2.5f);
    EXPECT_EQ(output.getSamplesPlayed(), 55125);
    EXPECT_EQ(output.getSamplesQueued(), 55125);
    EXPECT_EQ(output.getQueuedBufferCount(), 0);
    EXPECT_EQ(output.getBufferedSamples(), 0);
    EXPECT_EQ(fake->GetQueuedBuffers(output.getSource()), 0);
    EXPECT_FLOAT_EQ(output.getTime(), 2.5f);
    output.insertData(samples.data(), 2205 * 2);
    output.update(0.0f);
    EXPECT_FLOAT_EQ(output.getTime(), 2.5f) << "until new buffers have played";
    // One buffer of 2205 frames adds 0.1 s to the time sought. It is deleted after playing, which
    // leaves the second buffer as the one still alive.
    fake->Advance(2205);
    output.update(0.0f);
    EXPECT_NEAR(output.getTime(), 2.6f, 1e-5f);
    EXPECT_EQ(fake->GetLiveBufferCount(), 1);
}

TEST_F(VideoAudioOutputTest, TimeNeverPassesTheClipsDuration)
{
    TheoraVideoManager videos;
    TheoraVideoClip* clip = VideoKit::Open(videos, VideoKit::QuadrantClip(10)); // 0.4 s
    ASSERT_NE(clip, nullptr);
    auto* output = new OpenAL_AudioInterface(clip, 1, 44100, *sounds);
    EXPECT_EQ(clip->getTimer(), output) << "the output is the clip's clock";
    // One second of sound is played for a clip of 0.4 s, so the time has to stop at the duration.
    auto samples = Samples(44100);
    output->insertData(samples.data(), 44100);
    fake->RunDry();
    output->update(0.0f);
    EXPECT_FLOAT_EQ(output->getTime(), 0.4f);
    // The clip lets go of its clock first; otherwise it would be left with a pointer to a deleted
    // object.
    clip->setTimer(nullptr);
    delete output;
    videos.destroyVideoClip(clip);
}

TEST_F(VideoAudioOutputTest, WithoutAFreeSourceTheClockIsPlain)
{
    std::vector<TVZ::AudioHandle> taken;
    // AcquireSource returns 0 once the pool is empty, which ends the loop.
    while (TVZ::AudioHandle source = sounds->AcquireSource())
        taken.push_back(source);
    OpenAL_AudioInterface output(nullptr, 2, 44100, *sounds);
    EXPECT_EQ(output.getSource(), 0u);
    auto samples = Samples(8820 * 2);
    output.insertData(samples.data(), static_cast<int>(samples.size()));
    EXPECT_EQ(output.getQueuedBufferCount(), 0);
    // Without a source the time is the sum of the steps, scaled by the speed and held during a
    // pause: 0.25 + 0 + 0.25 * 2 = 0.75.
    output.update(0.25f);
    EXPECT_FLOAT_EQ(output.getTime(), 0.25f);
    output.pause();
    output.update(0.25f);
    EXPECT_FLOAT_EQ(output.getTime(), 0.25f);
    output.play();
    output.setSpeed(2.0f);
    output.update(0.25f);
    EXPECT_FLOAT_EQ(output.getTime(), 0.75f);
    EXPECT_EQ(fake->GetLiveBufferCount(), 0);
    for (TVZ::AudioHandle source : taken)
        sounds->ReleaseSource(source);
}

TEST_F(VideoAudioOutputTest, DestroyedWhilePlayingItLeavesASilentFreeSource)
{
    TVZ::AudioHandle source = 0;
    {
        OpenAL_AudioInterface output(nullptr, 2, 44100, *sounds);
        source = output.getSource();
        // Three buffers are queued and 100 values stay in staging. Advancing 1000 frames ends
        // inside the first buffer, so the output is destroyed in the middle of playback when the
        // scope closes.
        auto samples = Samples(8820 * 3 + 100);
        output.insertData(samples.data(), static_cast<int>(samples.size()));
        fake->Advance(1000);
        ASSERT_EQ(fake->GetState(source), AudioSourceState::Playing);
    }
    EXPECT_EQ(fake->GetState(source), AudioSourceState::Stopped);
    EXPECT_EQ(fake->GetQueuedBuffers(source), 0);
    EXPECT_EQ(fake->GetLiveBufferCount(), 0);
    EXPECT_EQ(sounds->GetFreeSourceCount(), 16);
    // The device counts an error when a buffer is deleted while a source still holds it, so zero
    // also shows that the buffers were taken off first.
    EXPECT_EQ(fake->GetErrorCount(), 0);
}

TEST_F(VideoAudioOutputTest, FactoryGivesEveryClipWithSoundItsOutput)
{
    // Declared before the video manager, the factory is destroyed after it and is valid for as
    // long as the manager points to it.
    OpenAL_AudioInterfaceFactory factory(*sounds);
    TheoraVideoManager videos;
    videos.setAudioInterfaceFactory(&factory);
    MediaGen::Pcm sound = MediaGen::Tone(440.0f, 0.5f, 22050, 1, 0.5f);
    TheoraVideoClip* withSound = VideoKit::Open(videos, VideoKit::QuadrantClip(10, 0, &sound));
    TheoraVideoClip* silent = VideoKit::Open(videos, VideoKit::QuadrantClip(10));
    ASSERT_TRUE(withSound && silent);
    auto* output = dynamic_cast<OpenAL_AudioInterface*>(withSound->getAudioInterface());
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->getNumChannels(), 1);
    EXPECT_EQ(output->getFrequency(), 22050);
    // One object serves as both the clip's audio interface and its clock; the cast selects the
    // timer base for the comparison.
    EXPECT_EQ(withSound->getTimer(), static_cast<TheoraTimer*>(output));
    EXPECT_EQ(silent->getAudioInterface(), nullptr);
    EXPECT_EQ(sounds->GetFreeSourceCount(), 15);
    videos.destroyVideoClip(withSound);
    videos.destroyVideoClip(silent);
    // Destroying the clip also destroys its output, which returns the source to the pool.
    EXPECT_EQ(sounds->GetFreeSourceCount(), 16);
}
