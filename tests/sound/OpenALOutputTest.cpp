// The sound manager on OpenAL Soft itself: the null output, no output at all, and the wave
// output, whose file shows what was really played. These tests play in real time; keep them short.
#include "ChildProcess.h"
#include "ConsoleCapture.h"
#include "SoundTestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

using TVZ::CSoundManager;

namespace
{
constexpr int RATE = 44100;

// Process id and test name together keep runs side by side, and tests within one run, out of each
// other's directories. It needs a running test, since current_test_info() is null outside one. An
// empty TMPDIR counts as unset, and removing the directory is left to the caller.
std::string TempDir()
{
    const char* base = std::getenv("TMPDIR");
    std::string dir = std::string(base && *base ? base : "/tmp") + "/tvz_openal_" + std::to_string(getpid()) + "_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(dir);
    return dir;
}

// Sweeps up (left) and down (right), so every stretch of it is unlike every other.
MediaGen::Pcm Sweep(float seconds)
{
    MediaGen::Pcm pcm;
    pcm.channels = 2;
    pcm.rate = RATE;
    const std::size_t frames = static_cast<std::size_t>(seconds * RATE);
    pcm.samples.resize(frames * 2);
    double left = 0.0;
    double right = 0.0;
    for (std::size_t i = 0; i < frames; ++i)
    {
        double t = static_cast<double>(i) / frames;
        // The phase is summed step by step, not computed from t, so it stays continuous while the
        // frequency moves: left from 200 Hz towards 2,000 Hz, right from 1,500 Hz towards 400 Hz.
        left += 2.0 * M_PI * (200.0 + 1800.0 * t) / RATE;
        right += 2.0 * M_PI * (1500.0 - 1100.0 * t) / RATE;
        pcm.samples[i * 2] = static_cast<float>(0.4 * std::sin(left));
        pcm.samples[i * 2 + 1] = static_cast<float>(0.4 * std::sin(right));
    }
    return pcm;
}

// Encoded on first use and kept for the life of the process. The child encodes its own copy to
// play, while the parent decodes its copy as the reference.
const std::vector<unsigned char>& LoopSound()
{
    static const auto bytes = MediaGen::EncodeVorbis(Sweep(0.6f), 0.4f);
    return bytes;
}

const std::vector<unsigned char>& LongSound()
{
    static const auto bytes = MediaGen::EncodeVorbis(Sweep(1.6f), 0.4f); // more than two stream buffers
    return bytes;
}

const std::vector<unsigned char>& ToneSound()
{
    static const auto bytes = MediaGen::EncodeVorbis(MediaGen::Tone(440.0f, 0.4f, RATE, 1, 0.5f), 0.4f);
    return bytes;
}

// Loads one sound named "s" and plays it; runs the frame loop (update every 10 ms) for at most
// the given time, until the sound ends when it does not loop.
void PlayForReal(const std::vector<unsigned char>& bytes, const std::string& flags, float seconds)
{
    CSoundManager manager;
    SoundFiles files;
    files.Install(manager);
    files.data["sounds/s.ogg"] = bytes;
    files.lists["list.xml"] = "<sounds><sound name=\"s\" path=\"sounds/s.ogg\" " + flags + "/></sounds>";
    manager.Init();
    // A failed ASSERT leaves only this helper. The calling test goes on, already marked as failed.
    ASSERT_EQ(manager.GetPoolSize(), 16);
    manager.LoadSounds("list.xml");
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // a stretch of silence before
    manager.Play("s");
    // A sound that never starts ends the loop at once, because IsPlaying is false on the first
    // check. For a looped sound the deadline is the only way out.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
    while (std::chrono::steady_clock::now() < end && manager.IsPlaying("s"))
    {
        // Streams get their used buffers refilled here, so without regular updates a long stream
        // would run dry.
        manager.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    manager.Stop("s");
    // Lets the output run on past the stop, so that a recording has a quiet stretch after the
    // sound.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    manager.Shutdown();
}

// Plays the disabled test in a child on the wave output and reads the file it wrote.
Wave RecordChild(const std::string& test)
{
    const std::string dir = TempDir();
    const std::string wav = dir + "/out.wav";
    const std::string conf = dir + "/alsoft.conf";
    // The temporary ofstream is destroyed at the end of this statement, which writes out and
    // closes the file before the child is started.
    std::ofstream(conf) << "[wave]\nfile = " << wav << "\n";
    const std::string log = dir + "/child.txt";
    int code = RunTestInChild(test, {{"ALSOFT_DRIVERS", "wave"}, {"ALSOFT_CONF", conf}}, log);
    // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and this
    // function returns a Wave. After a failed child the file is still read, and the directory is
    // still removed.
    EXPECT_EQ(code, 0) << ReadText(log);
    Wave wave = ReadWave(wav);
    std::filesystem::remove_all(dir);
    return wave;
}

// First frame whose loudest channel passes the threshold.
std::size_t FirstSound(const Wave& wave, float threshold)
{
    // Samples of the channels are interleaved, so dividing by the channel count turns a sample
    // index into a frame: stereo sample 2,001 belongs to frame 1,000. A recording that stays below
    // the threshold gives SIZE_MAX, which callers must check before using the result.
    for (std::size_t i = 0; i < wave.samples.size(); ++i)
        if (std::fabs(wave.samples[i]) > threshold)
            return i / static_cast<std::size_t>(wave.channels);
    return SIZE_MAX;
}

// How well the output, from frame `start` on, is `reference` (stereo frames) played `repeats`
// times in a row: each output channel is fitted as a mix of the two reference channels, and the
// worst window of 1,024 frames gives the residual relative to the signal.
double WorstWindowResidual(const Wave& wave, std::size_t start, const std::vector<float>& reference, double repeats)
{
    const std::size_t refFrames = reference.size() / 2;
    const std::size_t frames = static_cast<std::size_t>(refFrames * repeats);
    // 1e9 stands for no match at all and fails each caller's limit of 0.01. A recording that is
    // mono or ends too early is reported this way instead of being read past its end.
    if (wave.channels != 2 || (start + frames) * 2 > wave.samples.size())
        return 1e9;
    // The modulo joins the passes: the frame after the last one is frame 0 again, so the seam
    // between two passes is compared like the rest.
    auto ref = [&](std::size_t i, int c) { return static_cast<double>(reference[(i % refFrames) * 2 + static_cast<std::size_t>(c)]); };
    auto out = [&](std::size_t i, int c) { return static_cast<double>(wave.samples[(start + i) * 2 + static_cast<std::size_t>(c)]); };
    double worst = 0.0;
    for (int c = 0; c < 2; ++c)
    {
        // Least squares for out = a * left + b * right over the whole stretch.
        double ll = 0, lr = 0, rr = 0, ol = 0, orr = 0;
        for (std::size_t i = 0; i < frames; ++i)
        {
            double l = ref(i, 0), r = ref(i, 1), o = out(i, c);
            ll += l * l;
            lr += l * r;
            rr += r * r;
            ol += o * l;
            orr += o * r;
        }
        // The determinant is close to zero when a reference channel is silent or one is a multiple
        // of the other. Then a and b have no single solution, and the division below would blow
        // up.
        double det = ll * rr - lr * lr;
        if (std::fabs(det) < 1e-12)
            return 1e9;
        double a = (ol * rr - orr * lr) / det;
        double b = (orr * ll - ol * lr) / det;
        // With 58,212 frames, 2.2 passes of the 0.6 s loop, this makes 56 windows. The remaining
        // 868 frames enter the fit but get no window of their own.
        for (std::size_t w = 0; w + 1024 <= frames; w += 1024)
        {
            double residual = 0, signal = 0;
            for (std::size_t i = w; i < w + 1024; ++i)
            {
                double fit = a * ref(i, 0) + b * ref(i, 1);
                residual += (out(i, c) - fit) * (out(i, c) - fit);
                signal += fit * fit;
            }
            // Keeping the worst window instead of the average lets a single bad chunk show in a
            // long recording. The floor of 1e-9 avoids a division by zero where the fitted signal
            // is silent.
            worst = std::max(worst, residual / std::max(signal, 1e-9));
        }
    }
    return worst;
}

// Maps the 16-bit range to [-1, 1), so -32768 becomes -1.0 and 16384 becomes 0.5, the scale on
// which the reference is compared with the recording.
std::vector<float> AsFloats(const std::vector<std::int16_t>& samples)
{
    std::vector<float> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        out[i] = static_cast<float>(samples[i]) / 32768.0f;
    return out;
}

// Finds the exact start near the first loud frame by matching the reference's opening.
std::size_t AlignStart(const Wave& wave, const std::vector<float>& reference)
{
    std::size_t rough = FirstSound(wave, 0.02f);
    if (rough == SIZE_MAX)
        return rough;
    std::size_t best = rough;
    double bestError = 1e300;
    // The sound may begin quietly before the first loud frame, so the search starts up to 3,000
    // frames earlier. The check keeps the unsigned subtraction from wrapping when the sound is
    // that close to the start.
    const std::size_t from = rough > 3000 ? rough - 3000 : 0;
    for (std::size_t s = from; s < rough + 100; ++s)
    {
        // Sums the squared difference over up to 2,048 frames, about 46 ms. No gain is fitted
        // here, so the recording must be near the reference's level. Only the recording's end is
        // checked, so the reference itself must hold at least 2,048 frames.
        double error = 0, energy = 0;
        for (std::size_t i = 0; i < 2048 && (s + i) * 2 + 1 < wave.samples.size(); ++i)
            for (int c = 0; c < 2; ++c)
            {
                double o = wave.samples[(s + i) * 2 + static_cast<std::size_t>(c)];
                double r = reference[i * 2 + static_cast<std::size_t>(c)];
                error += (o - r) * (o - r);
                energy += o * o;
            }
        // Positions where the recording is pure silence are passed over. The strict comparison
        // keeps the earliest of equally good starts.
        if (energy > 0 && error < bestError)
        {
            bestError = error;
            best = s;
        }
    }
    return best;
}
} // namespace

// GoogleTest skips tests with the DISABLED_ prefix in an ordinary run. This one is started by name
// from the next test, because the output driver is chosen through the child's environment.
TEST(OpenALOutput, DISABLED_ChildNullOutput)
{
    ConsoleCapture console;
    PlayForReal(ToneSound(), "", 2.0f);
    EXPECT_TRUE(console.Contains("Sound Buffers count: 16"));
    EXPECT_FALSE(console.HasErrors());
}

TEST(OpenALOutput, NullOutputOpensSixteenSourcesAndPlays)
{
    const std::string dir = TempDir();
    const std::string log = dir + "/child.txt";
    int code = RunTestInChild("OpenALOutput.DISABLED_ChildNullOutput", {{"ALSOFT_DRIVERS", "null"}}, log);
    const std::string output = ReadText(log);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(code, 0) << output;
    // A filter that matches no test also ends with exit code 0, so the log must show that one test
    // really ran.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

TEST(OpenALOutput, DISABLED_ChildWithoutDevice)
{
    CSoundManager manager;
    SoundFiles files;
    files.Install(manager);
    files.data["sounds/s.ogg"] = ToneSound();
    files.data["music/m.ogg"] = LoopSound();
    files.lists["list.xml"] = "<sounds><sound name=\"s\" path=\"sounds/s.ogg\"/>"
                              "<sound name=\"m\" path=\"music/m.ogg\" streamed=\"1\" looped=\"1\"/></sounds>";
    manager.Init();
    EXPECT_EQ(manager.GetPoolSize(), 0);
    manager.LoadSounds("list.xml");
    manager.SetGroupVolume(0.5f, "");
    // Later rounds show that a Play without a device leaves nothing behind that would make the
    // next one behave differently.
    for (int i = 0; i < 3; ++i)
    {
        manager.Play("s");
        manager.Play("m");
        manager.Update();
        EXPECT_FALSE(manager.IsPlaying("s"));
        EXPECT_FALSE(manager.IsPlaying("m"));
    }
    manager.PauseAll();
    manager.ResumeAll();
    manager.StopGroup("");
    manager.Shutdown();
}

TEST(OpenALOutput, WithoutAnyOutputTheGameRunsSilent)
{
    const std::string dir = TempDir();
    const std::string log = dir + "/child.txt";
    // No OpenAL Soft driver has this name, so no device can be opened, whatever the machine
    // offers.
    int code = RunTestInChild("OpenALOutput.DISABLED_ChildWithoutDevice", {{"ALSOFT_DRIVERS", "bogus"}}, log);
    const std::string output = ReadText(log);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("Default sound device not present\n"), std::string::npos) << output;
    // A missing device is reported as a plain notice. The game goes on without it, so it must not
    // be logged as an error.
    EXPECT_EQ(output.find("ERROR: "), std::string::npos) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

TEST(OpenALOutput, DISABLED_ChildTone)
{
    // The limit is well above the tone's 0.4 s, so the sound ends by itself and its measured
    // length is its own.
    PlayForReal(ToneSound(), "", 1.0f);
}

TEST(OpenALOutput, PlayedToneReachesTheOutput)
{
    Wave wave = RecordChild("OpenALOutput.DISABLED_ChildTone");
    ASSERT_EQ(wave.channels, 2);
    ASSERT_EQ(wave.rate, RATE);
    const std::size_t start = FirstSound(wave, 0.02f);
    ASSERT_NE(start, SIZE_MAX) << "nothing was played";
    std::size_t last = start;
    for (std::size_t i = start; i < wave.samples.size() / 2; ++i)
        if (std::fabs(wave.samples[i * 2]) > 0.02f)
            last = i;
    const double seconds = static_cast<double>(last - start) / RATE;
    EXPECT_NEAR(seconds, 0.4, 0.02);
    // Frequency from the zero crossings of the left channel over the tone's middle.
    int crossings = 0;
    // Leaves out 50 ms, or 2,205 frames, at both ends, where the tone starts and stops and the
    // threshold rather than the wave decides the borders.
    const std::size_t from = start + RATE / 20;
    const std::size_t to = last - RATE / 20;
    float peak = 0.0f;
    for (std::size_t i = from; i + 1 < to; ++i)
    {
        float a = wave.samples[i * 2];
        float b = wave.samples[(i + 1) * 2];
        // A sine changes sign twice per period. About 0.3 s of 440 Hz gives 264 changes, and 264 /
        // 2 / 0.3 is 440 again. One change more or less moves the result by under 2 Hz, within the
        // tolerance of 5.
        crossings += (a < 0.0f) != (b < 0.0f) ? 1 : 0;
        peak = std::max(peak, std::fabs(a));
    }
    const double frequency = crossings / 2.0 / (static_cast<double>(to - from) / RATE);
    EXPECT_NEAR(frequency, 440.0, 5.0);
    EXPECT_GT(peak, 0.2f);
}

TEST(OpenALOutput, DISABLED_ChildLoopedStream)
{
    // A looped sound does not end by itself, so the time limit stops it. The limit must stay above
    // the 2.2 passes compared by the parent, which take 1.32 s.
    PlayForReal(LoopSound(), "streamed=\"1\" looped=\"1\"", 1.5f);
}

TEST(OpenALOutput, LoopedStreamRepeatsWithoutAStaleChunk)
{
    Wave wave = RecordChild("OpenALOutput.DISABLED_ChildLoopedStream");
    const std::vector<float> reference = AsFloats(DecodeReference(LoopSound()));
    const std::size_t start = AlignStart(wave, reference);
    ASSERT_NE(start, SIZE_MAX) << "nothing was played";
    // 1.5 s of a 0.6 s loop: two whole passes and most of a third.
    EXPECT_LT(WorstWindowResidual(wave, start, reference, 2.2), 0.01);
}

TEST(OpenALOutput, DISABLED_ChildLongStream)
{
    PlayForReal(LongSound(), "streamed=\"1\"", 3.0f);
}

TEST(OpenALOutput, StreamPlaysItsWholeLength)
{
    Wave wave = RecordChild("OpenALOutput.DISABLED_ChildLongStream");
    const std::vector<float> reference = AsFloats(DecodeReference(LongSound()));
    const std::size_t start = AlignStart(wave, reference);
    ASSERT_NE(start, SIZE_MAX) << "nothing was played";
    EXPECT_LT(WorstWindowResidual(wave, start, reference, 1.0), 0.01) << "every stretch, the last buffer's tail included";
    // Finds the last frame in which either channel is still audible. An early end or a second pass
    // would move it by more than the 0.01 s, or 441 frames, allowed below.
    std::size_t last = start;
    for (std::size_t i = start; i < wave.samples.size() / 2; ++i)
        if (std::fabs(wave.samples[i * 2]) > 0.01f || std::fabs(wave.samples[i * 2 + 1]) > 0.01f)
            last = i;
    EXPECT_NEAR(static_cast<double>(last - start) / RATE, static_cast<double>(reference.size() / 2) / RATE, 0.01)
        << "played once, then silence";
}
