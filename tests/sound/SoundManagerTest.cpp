/*
 * Checks the sound manager without sound hardware, on a fake audio device that the tests move on
 * by hand. The fixture's manager owns the device, while the tests keep a plain pointer to it to
 * read states, gains and played samples. A test puts encoded bytes and an XML list into the file
 * table, then calls Init, LoadSounds and Play in that order. From there it alternates device steps
 * with Update, which refills streams and takes back the sources of ended sounds. Stream output is
 * compared sample by sample with a direct decode of the same bytes. A shared foreground flag
 * drives the manager's focus watch.
 */
#include "Concat.h"
#include "ConsoleCapture.h"
#include "SoundTestKit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

using TVZ::AudioSourceState;
using TVZ::CSound;
using TVZ::CSoundManager;

namespace
{
constexpr std::size_t STREAM_FRAMES = CSound::STREAM_BUFFER_BYTES / 4; // stereo 16-bit frames per stream buffer

const std::vector<unsigned char>& ShortTone()
{
    static const auto bytes = EncodedTone(440.0f, 0.2f, 1);
    return bytes;
}

const std::vector<unsigned char>& ShorterTone()
{
    static const auto bytes = EncodedTone(660.0f, 0.05f, 1);
    return bytes;
}

// 3 s of stereo: a bit more than four stream buffers.
const std::vector<unsigned char>& StreamThreeSeconds()
{
    static const auto bytes = MediaGen::EncodeVorbis(MediaGen::StereoTones(300.0f, 500.0f, 3.0f, 44100, 0.5f), 0.3f);
    return bytes;
}

// 9 s of stereo: more than one round of ten buffers.
const std::vector<unsigned char>& StreamNineSeconds()
{
    static const auto bytes = MediaGen::EncodeVorbis(MediaGen::Chords({261.63f, 392.0f, 349.23f}, {false, false, false}, 3.0f, 44100, 0.6f), 0.3f);
    return bytes;
}

// The texts go into the tag as they are, without escaping, so quotes, ampersands or angle brackets
// in a name or path would break the list. Further attributes are passed whole in `extra`.
std::string SoundXml(const std::string& name, const std::string& path, const std::string& extra = "")
{
    return "<sound name=\"" + name + "\" path=\"" + path + "\" " + extra + "/>";
}

template <typename Condition>
bool WaitFor(Condition condition)
{
    // Waits for another thread to act; the deadline only keeps a broken build from hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is tested before the first sleep, so one that already holds costs no time.
    // After five seconds the result is false, which the callers turn into a failed ASSERT.
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
} // namespace

class SoundManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto device = std::make_unique<FakeAudioDevice>();
        // The pointer is taken before the move. Moving the unique_ptr hands over ownership but
        // leaves the device at its address, so `fake` is valid for as long as the manager keeps
        // the device.
        fake = device.get();
        manager = std::make_unique<CSoundManager>(std::move(device));
        files.Install(*manager);
        // The manager calls this from its focus watch on another thread, which is why the flag is
        // atomic.
        manager->SetForegroundQuery([this] { return foreground.load(); });
    }

    // Also runs after tests that have already called Shutdown themselves, so a repeated call must
    // do no harm.
    void TearDown() override { manager->Shutdown(); }

    void List(const std::string& path, const std::vector<std::string>& sounds)
    {
        std::string xml = "<sounds>";
        for (const std::string& s : sounds)
            xml += s;
        files.lists[path] = xml + "</sounds>";
    }

    // Plays on in steps of 4,410 frames with an update after each, until the sound has stopped.
    void PlayOut(const std::string& name, std::size_t maxSteps = 100000)
    {
        // The step limit turns a sound that never stops into a failed check in the test instead of
        // an endless loop. The default is far beyond need: 9 s at 44,100 Hz takes about 90 steps.
        for (std::size_t i = 0; i < maxSteps && manager->IsPlaying(name); ++i)
        {
            fake->Advance(4410);
            manager->Update();
        }
    }

    FakeAudioDevice* fake = nullptr;
    SoundFiles files;
    std::atomic<bool> foreground{true};
    // Declared last and so destroyed first, while the foreground flag its query reads still
    // exists.
    std::unique_ptr<CSoundManager> manager;
};

TEST_F(SoundManagerTest, InitFillsPoolOfSixteenSources)
{
    ConsoleCapture console;
    manager->Init();
    EXPECT_EQ(manager->GetPoolSize(), 16);
    EXPECT_EQ(manager->GetFreeSourceCount(), 16);
    EXPECT_TRUE(console.Contains("Sound Buffers count: 16"));
    EXPECT_TRUE(manager->IsRunning());
    EXPECT_FALSE(manager->IsListLoaded());
}

TEST_F(SoundManagerTest, PoolHoldsWhatTheDeviceGives)
{
    ConsoleCapture console;
    // Has to come before Init, which is where the pool is filled.
    fake->SetMaxSources(5);
    manager->Init();
    EXPECT_EQ(manager->GetPoolSize(), 5);
    EXPECT_TRUE(console.Contains("Sound Buffers count: 5"));
}

TEST_F(SoundManagerTest, WithoutDeviceTheGameIsSilent)
{
    ConsoleCapture console;
    fake->SetOpenFails(true);
    files.data["sounds/a.ogg"] = ShortTone();
    List("list.xml", {SoundXml("a", "sounds/a.ogg")});
    manager->Init();
    manager->LoadSounds("list.xml");
    manager->Play("a");
    manager->Update();
    EXPECT_TRUE(console.Contains("Default sound device not present"));
    EXPECT_FALSE(console.HasErrors());
    EXPECT_EQ(manager->GetPoolSize(), 0);
    EXPECT_FALSE(manager->IsPlaying("a"));
    EXPECT_TRUE(fake->GetSources().empty());
}

TEST_F(SoundManagerTest, SeventeenthSoundWaitsForAFreeSource)
{
    std::vector<std::string> sounds;
    for (int i = 0; i < 17; ++i)
    {
        std::string path = "sounds/s" + std::to_string(i) + ".ogg";
        // Only s0 is short, so exactly one source can become free while the other fifteen sounds
        // are still playing.
        files.data[path] = i == 0 ? ShorterTone() : ShortTone();
        sounds.push_back(SoundXml(Concat("s", std::to_string(i)), path));
    }
    List("list.xml", sounds);
    manager->Init();
    manager->LoadSounds("list.xml");
    for (int i = 0; i < 17; ++i)
        manager->Play(Concat("s", std::to_string(i)));
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(manager->IsPlaying(Concat("s", std::to_string(i)))) << i;
    EXPECT_FALSE(manager->IsPlaying("s16"));
    EXPECT_EQ(manager->GetFreeSourceCount(), 0);

    // 2,205 frames are the shorter tone's 0.05 s, and ten more put the device past its end. The
    // other tones last 0.2 s, or 8,820 frames.
    fake->Advance(44100 / 20 + 10); // the shorter sound has ended
    manager->Play("s16");
    EXPECT_FALSE(manager->IsPlaying("s16")) << "its source comes back only with the next update";
    manager->Update();
    // The free source also shows that the refused plays of s16 were not remembered: a sound that
    // finds no source has to be played again by the caller.
    EXPECT_EQ(manager->GetFreeSourceCount(), 1);
    manager->Play("s16");
    EXPECT_TRUE(manager->IsPlaying("s16"));
    EXPECT_EQ(fake->GetErrorCount(), 0);
}

TEST_F(SoundManagerTest, PlayRestartsAnEffectButNotAStream)
{
    files.data["sounds/a.ogg"] = ShortTone();
    files.data["music/m.ogg"] = StreamThreeSeconds();
    List("list.xml", {SoundXml("a", "sounds/a.ogg"), SoundXml("m", "music/m.ogg", "streamed=\"true\"")});
    manager->Init();
    manager->LoadSounds("list.xml");
    manager->Play("a");
    manager->Play("m");
    fake->Advance(1000);
    CSound* effect = manager->GetSound("a");
    CSound* stream = manager->GetSound("m");
    ASSERT_TRUE(effect && stream);
    // Position and play count are both noted, as together they show that the second Play neither
    // rewinds the stream nor starts its source again.
    const auto streamBefore = fake->GetSourceInfo(stream->GetSource());
    const int streamPlays = fake->GetPlayCount(stream->GetSource());
    EXPECT_EQ(fake->GetSourceInfo(effect->GetSource()).position, 1000u);

    manager->Play("a");
    manager->Play("m");
    EXPECT_EQ(fake->GetSourceInfo(effect->GetSource()).position, 0u) << "a playing effect starts again";
    EXPECT_EQ(fake->GetSourceInfo(stream->GetSource()).position, streamBefore.position) << "a playing stream goes on";
    EXPECT_EQ(fake->GetPlayCount(stream->GetSource()), streamPlays);
}

TEST_F(SoundManagerTest, GainIsVolumeTimesGroupVolume)
{
    files.data["music/m.ogg"] = StreamThreeSeconds();
    files.data["sounds/a.ogg"] = ShortTone();
    List("list.xml", {SoundXml("m", "music/m.ogg", "volume=\"0.8\" group=\"music\" streamed=\"1\""),
                      SoundXml("a", "sounds/a.ogg", "volume=\"0.5\" group=\"Music\"")});
    manager->Init();
    manager->SetGroupVolume(0.5f, "music"); // before any list: nothing to set
    manager->LoadSounds("list.xml");
    // A group volume reaches only sounds that are already loaded. It is not kept for later lists,
    // so the earlier call left no trace here.
    EXPECT_FLOAT_EQ(manager->GetSound("m")->GetGroupVolume(), 1.0f);

    manager->SetGroupVolume(0.5f, "music");
    manager->Play("m");
    manager->Play("a");
    // 0.8 times 0.5. The group volume was set before Play, so it must be applied when the sound
    // gets its source.
    EXPECT_FLOAT_EQ(fake->GetGain(manager->GetSound("m")->GetSource()), 0.4f);
    EXPECT_FLOAT_EQ(fake->GetGain(manager->GetSound("a")->GetSource()), 0.5f) << "groups compare exactly";

    // 0.8 times 0.25 gives 0.2, this time set on a source that is already in use.
    manager->SetGroupVolume(0.25f, "music");
    EXPECT_FLOAT_EQ(fake->GetGain(manager->GetSound("m")->GetSource()), 0.2f) << "a playing sound follows at once";
}

TEST_F(SoundManagerTest, PausedByFocusCountsAsPlayingAndKeepsItsSource)
{
    files.data["sounds/a.ogg"] = ShortTone();
    files.data["music/m.ogg"] = StreamThreeSeconds();
    List("list.xml", {SoundXml("a", "sounds/a.ogg"), SoundXml("m", "music/m.ogg", "streamed=\"1\"")});
    manager->Init();
    manager->LoadSounds("list.xml");
    manager->Play("a");
    manager->Play("m");
    fake->Advance(500);
    manager->PauseAll();
    EXPECT_FALSE(manager->IsRunning());
    for (const char* name : {"a", "m"})
    {
        CSound* sound = manager->GetSound(name);
        EXPECT_TRUE(sound->IsPausedByFocus()) << name;
        EXPECT_EQ(fake->GetState(sound->GetSource()), AudioSourceState::Paused) << name;
        EXPECT_TRUE(manager->IsPlaying(name)) << name;
    }
    // A paused source is not playing on the device either. Update has to tell it from one that has
    // ended, or the sound would lose its source and could not be resumed.
    manager->Update();
    EXPECT_NE(manager->GetSound("a")->GetSource(), 0u) << "an update keeps a paused sound's source";
    manager->ResumeAll();
    EXPECT_TRUE(manager->IsRunning());
    EXPECT_EQ(fake->GetState(manager->GetSound("a")->GetSource()), AudioSourceState::Playing);
    EXPECT_EQ(fake->GetSourceInfo(manager->GetSound("a")->GetSource()).position, 500u) << "resumed where it was";
    EXPECT_FALSE(manager->GetSound("a")->IsPausedByFocus());
}

TEST_F(SoundManagerTest, ARepeatedNameKeepsItsFirstSound)
{
    files.data["sounds/a.ogg"] = ShortTone();
    // The name repeats within one list and again in the next, so both ways of meeting a known name
    // are covered. The second list must still add its new sound b.
    List("one.xml", {SoundXml("a", "sounds/a.ogg", "volume=\"0.3\""), SoundXml("a", "sounds/a.ogg", "volume=\"0.9\"")});
    List("two.xml", {SoundXml("a", "sounds/a.ogg", "volume=\"0.6\""), SoundXml("b", "sounds/a.ogg")});
    manager->Init();
    manager->LoadSounds("one.xml");
    manager->LoadSounds("two.xml");
    EXPECT_FLOAT_EQ(manager->GetSound("a")->GetVolume(), 0.3f);
    ASSERT_NE(manager->GetSound("b"), nullptr);
    EXPECT_FLOAT_EQ(manager->GetSound("b")->GetVolume(), 1.0f) << "volume defaults to 1";
    EXPECT_EQ(manager->GetSoundNames().size(), 2u);
}

TEST_F(SoundManagerTest, DamagedOrForeignFilesStaySilent)
{
    const std::vector<unsigned char>& good = ShortTone();
    std::vector<unsigned char> garbage(4000);
    std::mt19937 random(5);
    for (auto& b : garbage)
        b = static_cast<unsigned char>(random());
    // The three header pages end where the first audio page begins.
    std::size_t audioStart = 0;
    // The && moves `page` on only when a mark is found, so the loop stops at the third "OggS" and
    // keeps its offset. The bound leaves room for the four bytes compared.
    for (int page = 0, i = 0; i + 4 < static_cast<int>(good.size()); ++i)
        if (std::memcmp(&good[static_cast<std::size_t>(i)], "OggS", 4) == 0 && page++ == 2)
        {
            audioStart = static_cast<std::size_t>(i);
            break;
        }
    // With an offset of zero the cuts below would not damage what they are meant to damage, and
    // the cases would prove nothing.
    ASSERT_GT(audioStart, 0u);
    std::vector<unsigned char> truncatedHeaders(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(audioStart / 2));
    // An Ogg page header has 27 bytes before its segment table, so 30 bytes begin the page but do
    // not complete it. There is no whole page to take audio from.
    std::vector<unsigned char> headersOnly(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(audioStart + 30));
    std::vector<unsigned char> corruptPage = good;
    // XOR with a nonzero value is sure to change the byte. The checksum of an Ogg page covers the
    // whole page, so it no longer matches and the page is rejected.
    corruptPage[audioStart + 40] ^= 0x5A;
    std::vector<unsigned char> threeChannels =
        MediaGen::EncodeVorbis(MediaGen::Pcm{3, 44100, std::vector<float>(3 * 4410, 0.1f)}, 0.3f);

    struct Case
    {
        const char* path;
        std::vector<unsigned char> bytes;
        const char* message; // null: no line at all
    };
    const std::vector<Case> cases = {
        {"sounds/other.wav", good, nullptr},
        {"sounds/missing.ogg", {}, nullptr},
        {"sounds/empty.ogg", {}, nullptr},
        {"sounds/garbage.ogg", garbage, "Error: this is not OGG file! sounds/garbage.ogg"},
        {"sounds/truncated.ogg", truncatedHeaders, "Error: this is not OGG file! sounds/truncated.ogg"},
        {"sounds/headers.ogg", headersOnly, "Error: this is not OGG file! sounds/headers.ogg"},
        {"sounds/corrupt.ogg", corruptPage, "Error: this is not OGG file! sounds/corrupt.ogg"},
        {"sounds/three.ogg", threeChannels, "ERROR: Unsupported channel count 3 in sounds/three.ogg"},
    };
    std::vector<std::string> sounds;
    for (const Case& c : cases)
    {
        // The missing file has no entry at all, while the empty one has an entry without bytes.
        // Both must end without a message.
        if (std::string(c.path) != "sounds/missing.ogg")
            files.data[c.path] = c.bytes;
        sounds.push_back(SoundXml(c.path, c.path));
        // Each file is listed a second time as a looped stream, because whole and streamed sounds
        // are prepared differently and both must refuse it.
        sounds.push_back(SoundXml(std::string("stream:") + c.path, c.path, "streamed=\"1\" looped=\"1\""));
    }
    List("list.xml", sounds);
    manager->Init();
    // Capturing starts after Init, so the line with the pool size is not among the lines counted
    // below.
    ConsoleCapture console;
    manager->LoadSounds("list.xml");
    for (const Case& c : cases)
    {
        for (const std::string& name : {std::string(c.path), std::string("stream:") + c.path})
        {
            // The sound stays in the table although its file was refused, so later calls by name
            // find an object that just does not play.
            CSound* sound = manager->GetSound(name);
            ASSERT_NE(sound, nullptr) << name;
            EXPECT_FALSE(sound->IsLoaded()) << name;
            manager->Play(name);
            manager->Update();
            EXPECT_FALSE(manager->IsPlaying(name)) << name;
        }
        if (c.message)
        {
            EXPECT_TRUE(console.Contains(c.message)) << c.path;
        }
    }
    // Five cases have a message and each is loaded twice, which makes ten lines. The exact count
    // also shows that playing a refused sound and updating add nothing to the log.
    std::size_t expectedLines = 0;
    for (const Case& c : cases)
        expectedLines += c.message ? 2 : 0;
    EXPECT_EQ(console.Lines().size(), expectedLines);
    EXPECT_EQ(manager->GetFreeSourceCount(), 16);
}

TEST_F(SoundManagerTest, ShortStreamQueuesOnlyBuffersWithData)
{
    files.data["music/m.ogg"] = StreamThreeSeconds();
    List("list.xml", {SoundXml("m", "music/m.ogg", "streamed=\"1\"")});
    manager->Init();
    manager->LoadSounds("list.xml");
    manager->Play("m");
    const std::vector<std::int16_t> reference = DecodeReference(StreamThreeSeconds());
    // Samples have two bytes, so size() * 2 is the length in bytes, 529,200 for 3 s of stereo.
    // Adding one less than a buffer before dividing rounds up, so a last buffer that is only
    // partly filled counts too.
    const std::size_t expectedBuffers = (reference.size() * 2 + CSound::STREAM_BUFFER_BYTES - 1) / CSound::STREAM_BUFFER_BYTES;
    EXPECT_EQ(expectedBuffers, 5u);
    EXPECT_EQ(fake->GetQueuedBuffers(manager->GetSound("m")->GetSource()), static_cast<int>(expectedBuffers));
}

TEST_F(SoundManagerTest, NonLoopedStreamPlaysItsWholeLengthOnceThenStops)
{
    // The shorter stream fits into its buffers at the first fill, while the longer one needs used
    // buffers to be filled again.
    for (const auto* bytes : {&StreamThreeSeconds(), &StreamNineSeconds()})
    {
        SCOPED_TRACE(bytes->size());
        // Replaces the manager and its fake device, so each length starts with no state from the
        // one before. `fake` points to the new device from here on.
        SetUp();
        files.data["music/m.ogg"] = *bytes;
        List("list.xml", {SoundXml("m", "music/m.ogg", "streamed=\"1\"")});
        manager->Init();
        manager->LoadSounds("list.xml");
        const std::vector<std::int16_t> reference = DecodeReference(*bytes);
        ASSERT_FALSE(reference.empty());

        // The second round shows that a stream which ended by itself starts again from its first
        // sample.
        for (int round = 0; round < 2; ++round)
        {
            manager->Play("m");
            // Noted now because the sound gives up its source when it ends. The recording of the
            // fake device is read through this handle afterwards.
            const TVZ::AudioHandle source = manager->GetSound("m")->GetSource();
            ASSERT_NE(source, 0u);
            // The device's record belongs to the source and not to the sound, so samples from an
            // earlier round must be dropped before this one is compared.
            fake->ClearPlayed(source);
            PlayOut("m");
            EXPECT_FALSE(manager->IsPlaying("m"));
            EXPECT_EQ(manager->GetSound("m")->GetSource(), 0u);
            EXPECT_EQ(manager->GetFreeSourceCount(), 16);
            EXPECT_EQ(fake->GetLiveBufferCount(), 0) << "the stream buffers are deleted";
            const std::vector<std::int16_t> played = fake->GetPlayed(source);
            ASSERT_EQ(played.size(), reference.size()) << "round " << round;
            EXPECT_TRUE(played == reference) << "round " << round << ": every sample once, from the start";
        }
        EXPECT_EQ(fake->GetErrorCount(), 0);
        manager->Shutdown();
    }
}

TEST_F(SoundManagerTest, LoopedStreamRepeatsWithoutStaleBuffers)
{
    // 2.2 s of stereo is not a whole number of stream buffers.
    const auto bytes = MediaGen::EncodeVorbis(MediaGen::StereoTones(350.0f, 700.0f, 2.2f, 44100, 0.5f), 0.3f);
    files.data["ambience/a.ogg"] = bytes;
    List("list.xml", {SoundXml("amb", "ambience/a.ogg", "streamed=\"1\" looped=\"1\"")});
    manager->Init();
    manager->LoadSounds("list.xml");
    const std::vector<std::int16_t> reference = DecodeReference(bytes);
    // A precondition of this test: only when the stream ends inside a buffer must the rest of that
    // buffer come from the next pass, which is the case checked here.
    ASSERT_NE(reference.size() * 2 % CSound::STREAM_BUFFER_BYTES, 0u);

    manager->Play("amb");
    const TVZ::AudioHandle source = manager->GetSound("amb")->GetSource();
    EXPECT_EQ(fake->GetQueuedBuffers(source), CSound::STREAM_BUFFER_COUNT) << "a looped stream fills every buffer";
    // Sizes count samples of both channels, so this runs until four whole passes have been played
    // and the seam has been crossed several times.
    while (fake->GetPlayed(source).size() < reference.size() * 4)
    {
        // A third of a buffer per step puts most updates in the middle of a buffer, so Update also
        // has to cope with nothing to refill.
        fake->Advance(STREAM_FRAMES / 3);
        manager->Update();
        ASSERT_TRUE(manager->IsPlaying("amb"));
    }
    const std::vector<std::int16_t> played = fake->GetPlayed(source);
    std::size_t mismatches = 0;
    // The modulo starts the reference again after each pass. One buffer out of order, left over or
    // too long would shift what follows and show up as many mismatches.
    for (std::size_t i = 0; i < played.size(); ++i)
        mismatches += played[i] != reference[i % reference.size()] ? 1 : 0;
    EXPECT_EQ(mismatches, 0u);
    manager->Stop("amb");
    EXPECT_EQ(fake->GetLiveBufferCount(), 0);
    EXPECT_EQ(fake->GetErrorCount(), 0);
}

TEST_F(SoundManagerTest, StoppedStreamStartsAgainFromTheBeginning)
{
    files.data["music/m.ogg"] = StreamNineSeconds();
    List("list.xml", {SoundXml("m", "music/m.ogg", "streamed=\"1\" group=\"music\"")});
    manager->Init();
    manager->LoadSounds("list.xml");
    const std::vector<std::int16_t> reference = DecodeReference(StreamNineSeconds());
    manager->Play("m");
    for (int i = 0; i < 30; ++i)
    {
        fake->Advance(STREAM_FRAMES / 2);
        manager->Update();
    }
    // Stopping by group must also delete the stream's buffers, not just silence the source.
    manager->StopGroup("music");
    EXPECT_FALSE(manager->IsPlaying("m"));
    EXPECT_EQ(fake->GetLiveBufferCount(), 0);
    manager->Play("m");
    const TVZ::AudioHandle source = manager->GetSound("m")->GetSource();
    fake->ClearPlayed(source);
    fake->Advance(10000);
    const std::vector<std::int16_t> played = fake->GetPlayed(source);
    // 10,000 frames of stereo are 20,000 samples. They are compared with the opening of the
    // reference, so a stream that went on from an earlier place would fail.
    ASSERT_EQ(played.size(), 20000u);
    EXPECT_TRUE(std::equal(played.begin(), played.end(), reference.begin()));
    EXPECT_EQ(fake->GetErrorCount(), 0);
}

TEST_F(SoundManagerTest, StreamThatRanDryGoesOn)
{
    files.data["music/m.ogg"] = StreamNineSeconds();
    List("list.xml", {SoundXml("m", "music/m.ogg", "streamed=\"1\"")});
    manager->Init();
    manager->LoadSounds("list.xml");
    const std::vector<std::int16_t> reference = DecodeReference(StreamNineSeconds());
    manager->Play("m");
    const TVZ::AudioHandle source = manager->GetSound("m")->GetSource();
    fake->RunDry(); // a long stall: all ten buffers played before any update
    EXPECT_EQ(fake->GetState(source), AudioSourceState::Stopped);
    // The device reports the same Stopped state for a stream that has ended and for one that was
    // starved. Update has to go by whether data is left, then refill the queue and start the
    // source again.
    manager->Update();
    EXPECT_EQ(fake->GetState(source), AudioSourceState::Playing) << "refilled and started again";
    PlayOut("m");
    // The whole record is compared, so the stall may neither drop samples nor play any of them
    // twice.
    EXPECT_TRUE(fake->GetPlayed(source) == reference);
}

TEST_F(SoundManagerTest, FocusWatchPausesAndResumes)
{
    files.data["sounds/a.ogg"] = ShortTone();
    // Looped, so that the tone cannot end by itself while the test waits for the watch.
    List("list.xml", {SoundXml("a", "sounds/a.ogg", "looped=\"1\"")});
    manager->Init();
    manager->LoadSounds("list.xml");
    manager->Play("a");
    const TVZ::AudioHandle source = manager->GetSound("a")->GetSource();
    foreground = false;
    // The watch notices the flag on its own thread, at a time the test does not control. The
    // source is checked right after IsRunning changes, so its pause must be visible by then.
    ASSERT_TRUE(WaitFor([&] { return !manager->IsRunning(); }));
    EXPECT_EQ(fake->GetState(source), AudioSourceState::Paused);
    foreground = true;
    ASSERT_TRUE(WaitFor([&] { return manager->IsRunning(); }));
    EXPECT_EQ(fake->GetState(source), AudioSourceState::Playing);
}

TEST_F(SoundManagerTest, ThreadsShareTheTablesSafely)
{
    files.data["sounds/a.ogg"] = ShortTone();
    files.data["sounds/b.ogg"] = ShorterTone();
    files.data["music/m.ogg"] = StreamThreeSeconds();
    const int lists = 8;
    for (int l = 0; l < lists; ++l)
    {
        std::vector<std::string> sounds;
        for (int i = 0; i < 5; ++i)
        {
            std::string name = Concat("n", std::to_string(l), "_", std::to_string(i));
            // The first sound of each list is a looped stream, and the rest alternate between the
            // two effects: 1 and 3 take the longer one, 2 and 4 the shorter. The plays thus mix
            // refilled streams with sounds that end by themselves.
            const char* path = i == 0 ? "music/m.ogg" : (i % 2 ? "sounds/a.ogg" : "sounds/b.ogg");
            std::string extra = i == 0 ? "streamed=\"1\" looped=\"1\" group=\"music\"" : "group=\"sounds\"";
            sounds.push_back(SoundXml(name, path, extra));
        }
        List("list" + std::to_string(l) + ".xml", sounds);
    }
    manager->Init();
    // One list is in place before the threads start. Names from the others may still be unknown
    // when the main loop picks them, so calls with unknown names are part of the test.
    manager->LoadSounds("list0.xml");

    std::atomic<bool> done{false};
    std::thread loader([&] {
        for (int l = 1; l < lists; ++l)
            manager->LoadSounds("list" + std::to_string(l) + ".xml");
    });
    std::thread focus([&] {
        std::mt19937 random(3);
        while (!done)
        {
            // Changing the flag sets the manager's own watch to work while this thread also pauses
            // and resumes directly, so both compete for the same sounds.
            foreground = random() % 2 == 0;
            if (random() % 2)
                manager->PauseAll();
            else
                manager->ResumeAll();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    });
    // The fixed seed repeats the same calls in each run, although how the threads interleave still
    // varies. Each thread has its own generator, since std::mt19937 must not be shared without a
    // lock.
    std::mt19937 random(7);
    for (int step = 0; step < 1500; ++step)
    {
        std::string name = Concat("n", std::to_string(random() % lists), "_", std::to_string(random() % 5));
        switch (random() % 6)
        {
        case 0: manager->Play(name); break;
        case 1: manager->Stop(name); break;
        case 2: manager->IsPlaying(name); break;
        case 3: manager->SetGroupVolume(static_cast<float>(random() % 100) / 100.0f, "music"); break;
        // Plays the sound object itself, past the manager's Play, so the two routes to a source
        // meet as well. The pointer is null while the name is not loaded.
        case 4:
            if (CSound* sound = manager->GetSound(name))
                sound->Play();
            break;
        default: manager->Update(); break;
        }
        fake->Advance(2000);
    }
    // The loader ends by itself, but the focus thread runs until `done` is set. Both must be
    // joined before the locals they hold by reference go out of scope.
    loader.join();
    done = true;
    focus.join();
    foreground = true;

    // Brings the manager to rest before counting: sounds left paused are resumed, then both groups
    // are stopped, and the update collects sources of effects that had already ended.
    manager->ResumeAll();
    manager->StopGroup("music");
    manager->StopGroup("sounds");
    manager->Update();
    // Eight lists of five different names make 40, so no entry was lost while the tables grew
    // under use.
    EXPECT_EQ(manager->GetSoundNames().size(), static_cast<std::size_t>(lists * 5));
    EXPECT_EQ(manager->GetFreeSourceCount(), 16);
    for (const std::string& name : manager->GetSoundNames())
        EXPECT_EQ(manager->GetSound(name)->GetSource(), 0u) << name;
    EXPECT_EQ(fake->GetErrorCount(), 0);
}

TEST_F(SoundManagerTest, ShutdownEndsTheWatchAndForgetsEverything)
{
    files.data["sounds/a.ogg"] = ShortTone();
    List("list.xml", {SoundXml("a", "sounds/a.ogg")});
    manager->Init();
    manager->LoadSounds("list.xml");
    manager->Play("a");
    manager->Shutdown();
    EXPECT_FALSE(manager->IsListLoaded());
    EXPECT_EQ(manager->GetSound("a"), nullptr);
    // The fake is still read after Shutdown, so the manager has to keep the device object until
    // its own destruction and only close it here.
    EXPECT_FALSE(fake->IsOpen());
    EXPECT_EQ(fake->GetLiveBufferCount(), 0);
    EXPECT_TRUE(fake->GetSources().empty());
    manager->Shutdown(); // twice is harmless
    manager->Play("a");
}

TEST(SoundMemorySource, ReadsAndSeeksWithinTheBytes)
{
    const unsigned char bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Both pointers begin at the first byte. The callbacks share this one source, so each read or
    // seek starts where the last one left off.
    CSound::SMemorySource source{bytes, bytes, sizeof(bytes)};
    unsigned char out[16] = {};
    EXPECT_EQ(CSound::ReadCallback(out, 1, 4, &source), 4u);
    EXPECT_EQ(CSound::TellCallback(&source), 4);
    // Asks for 8 items of 2 bytes with 6 bytes left. The result counts bytes, not items as fread
    // would, so it is 6 and the last byte, 9, lands in out[5].
    EXPECT_EQ(CSound::ReadCallback(out, 2, 8, &source), 6u) << "no further than the end";
    EXPECT_EQ(out[5], 9);
    EXPECT_EQ(CSound::ReadCallback(out, 1, 1, &source), 0u);

    struct Case
    {
        std::int64_t offset;
        int origin;
        int result;
        long position;
    };
    // The rows run in order on one source, so a row relative to SEEK_CUR depends on the row
    // before: 3, then 2 further is 5. A target outside the bytes returns -1 but still moves to the
    // nearer end, so -20 from 10 lands on 0. An unknown origin moves nothing, marked by -2. Simply
    // adding INT64_MAX to the size would overflow, so the last rows check the limits too.
    const Case cases[] = {
        {3, SEEK_SET, 0, 3},   {2, SEEK_CUR, 0, 5},  {-1, SEEK_END, 0, 9}, {-4, SEEK_SET, -1, 0},
        {11, SEEK_SET, -1, 10}, {-20, SEEK_CUR, -1, 0}, {1, SEEK_END, -1, 10}, {0, 7, -1, -2},
        {INT64_MAX, SEEK_END, -1, 10}, {INT64_MIN, SEEK_CUR, -1, 0},
    };
    for (const Case& c : cases)
    {
        long before = CSound::TellCallback(&source);
        EXPECT_EQ(CSound::SeekCallback(&source, c.offset, c.origin), c.result) << c.offset << " " << c.origin;
        EXPECT_EQ(CSound::TellCallback(&source), c.position == -2 ? before : c.position) << c.offset << " " << c.origin;
    }
}

TEST_F(SoundManagerTest, DamagedStreamPlaysPastTheDamageAndEnds)
{
    std::vector<unsigned char> damaged = StreamNineSeconds();
    // Changes 3,000 bytes in a row from 40 percent of the file on. The headers and the first audio
    // pages stay whole, which is why the sound still loads, unlike one damaged in its first audio
    // page.
    for (std::size_t i = damaged.size() * 4 / 10; i < damaged.size() * 4 / 10 + 3000; ++i)
        damaged[i] ^= 0x3C;
    files.data["music/d.ogg"] = damaged;
    List("list.xml", {SoundXml("d", "music/d.ogg", "streamed=\"1\""), SoundXml("loop", "music/d.ogg", "streamed=\"1\" looped=\"1\"")});
    manager->Init();
    manager->LoadSounds("list.xml");
    ASSERT_TRUE(manager->GetSound("d")->IsLoaded());
    const std::size_t whole = DecodeReference(StreamNineSeconds()).size();

    manager->Play("d");
    const TVZ::AudioHandle source = manager->GetSound("d")->GetSource();
    // 2,000 steps are 200 s of playing, far more than the stream holds, so damage that kept it
    // from ending would fail the next check and not hang.
    PlayOut("d", 2000);
    EXPECT_FALSE(manager->IsPlaying("d"));
    const std::size_t played = fake->GetPlayed(source).size();
    // The damage begins at about 40 percent, so more than half can only be reached by decoding on
    // behind it. Less than the whole must come out, as the damaged pages are lost.
    EXPECT_GT(played, whole / 2) << "the part after the damage plays too";
    EXPECT_LT(played, whole);

    manager->Play("loop");
    for (int i = 0; i < 100; ++i) // some four passes
    {
        fake->Advance(STREAM_FRAMES / 2);
        manager->Update();
    }
    EXPECT_TRUE(manager->IsPlaying("loop")) << "a damaged loop goes on looping";
    manager->Stop("loop");
    EXPECT_EQ(fake->GetLiveBufferCount(), 0);
    EXPECT_EQ(fake->GetErrorCount(), 0);
}
