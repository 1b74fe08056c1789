// The videos the clip generator writes into the data folder play with the player.
#include "VideoTestKit.h"
#include "video/TheoraAudioInterface.h"
#include "video/TheoraAudioInterfaceFactory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace
{
// A file that cannot be opened gives an empty vector, not an error: the stream iterator is at its
// end at once.
std::vector<unsigned char> ReadData(const std::string& path)
{
    std::ifstream file(std::string(TVZ_TEST_DATA_DIR) + "/" + path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Takes the place of a sound device: accepts the samples, keeps only their number and plays
// nothing.
class SilentFactory : public TheoraAudioInterfaceFactory
{
public:
    struct Output : TheoraAudioInterface
    {
        using TheoraAudioInterface::TheoraAudioInterface;
        void insertData(float*, int count) override { received += count; }
        long received = 0;
    };
    TheoraAudioInterface* createInstance(TheoraVideoClip* owner, int channels, int frequency) override
    {
        return new Output(owner, channels, frequency);
    }
};
} // namespace

TEST(GameVideos, EveryGeneratedVideoOpensWithItsSizeRateAndSound)
{
    // Declared before the manager, so it is destroyed after it and the pointer handed over below
    // stays good.
    SilentFactory factory;
    TheoraVideoManager manager;
    manager.setAudioInterfaceFactory(&factory);
    const struct
    {
        const char* path;
        int width, height, frames, pixelFormat, channels, frequency;
    } cases[] = {
        {"video/splash.ogv", 320, 240, 60, 0, 2, 44100},
        {"video/background.ogv", 256, 192, 75, 0, 0, 0},
        {"video/coin_matte.ogv", 256, 128, 50, 3, 0, 0},
        {"video/intro_small.ogv", 160, 120, 40, 0, 1, 22050},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        std::vector<unsigned char> bytes = ReadData(c.path);
        ASSERT_FALSE(bytes.empty());
        TheoraVideoClip* clip = VideoKit::Open(manager, bytes);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->getWidth(), c.width);
        EXPECT_EQ(clip->getHeight(), c.height);
        EXPECT_EQ(clip->getNumFrames(), c.frames);
        // All clips run at 25 frames a second, so the 60 frames of the first last 2.4 s.
        EXPECT_FLOAT_EQ(clip->getDuration(), c.frames / 25.0f);
        EXPECT_EQ(clip->getPixelFormat(), c.pixelFormat);
        EXPECT_EQ(clip->getAudioChannels(), c.channels);
        EXPECT_EQ(clip->getAudioFrequency(), c.frequency);
        EXPECT_EQ(clip->getAudioInterface() != nullptr, c.channels > 0);
        // Played through on the plain clock: every frame comes, in order.
        long last = -1;
        int shown = 0;
        // The limit of 400 steps stops a clip that never ends; the longest here has 75 frames.
        for (int i = 0; i < 400 && !clip->isDone(); ++i)
        {
            clip->waitForCache(1.0f, 2.0f);
            if (TheoraVideoFrame* frame = clip->getNextFrame())
            {
                EXPECT_EQ(frame->getFrameNumber(), last + 1);
                last = frame->getFrameNumber();
                ++shown;
                clip->popFrame();
            }
            // A little over the 0.04 s of a frame, so rounding never leaves a frame short of its
            // time. The surplus is 0.0075 s after 75 steps, less than a frame, so none is skipped.
            clip->update(0.0401f);
        }
        EXPECT_TRUE(clip->isDone());
        EXPECT_EQ(shown, c.frames);
        // The cast gives null for a clip without sound, where there is no output to check.
        if (auto* output = dynamic_cast<SilentFactory::Output*>(clip->getAudioInterface()))
        {
            // More than one second of sound must have arrived, for the first clip over 44100 * 2 =
            // 88200 samples.
            EXPECT_GT(output->received, c.frequency * c.channels) << "the sound was passed on";
        }
        manager.destroyVideoClip(clip);
    }
}

TEST(GameVideos, TheMatteClipCarriesItsAlphaInTheRightHalf)
{
    TheoraVideoManager manager;
    TheoraVideoClip* clip = VideoKit::Open(manager, ReadData("video/coin_matte.ogv"));
    ASSERT_NE(clip, nullptr);
    clip->waitForCache(1.0f, 2.0f);
    TheoraVideoFrame* frame = clip->getNextFrame();
    ASSERT_NE(frame, nullptr);
    // The clip is 256 by 128, so half is 128: the points read are (64, 64) for the colour, (192,
    // 64) for its alpha and (130, 2) for the corner of the alpha half.
    const int half = frame->getWidth() / 2;
    // The coin's centre: gold on the left, opaque (white) on the right; a corner: black and transparent.
    VideoKit::Rgb centre = VideoKit::Pixel(*frame, half / 2, frame->getHeight() / 2);
    VideoKit::Rgb centreAlpha = VideoKit::Pixel(*frame, half + half / 2, frame->getHeight() / 2);
    VideoKit::Rgb cornerAlpha = VideoKit::Pixel(*frame, half + 2, 2);
    // The coding is lossy, so the colour may be off by a little.
    EXPECT_TRUE(VideoKit::Near(centre, {0xE8, 0xB9, 0x23}, 16)) << VideoKit::Describe(centre);
    EXPECT_GT(centreAlpha.r, 235);
    EXPECT_LT(cornerAlpha.r, 20);
    manager.destroyVideoClip(clip);
}
