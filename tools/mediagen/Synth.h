#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace MediaGen
{
// Interleaved float samples from -1 to 1.
struct Pcm
{
    int channels = 1;
    int rate = 44100;
    std::vector<float> samples;

    std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    float Seconds() const { return rate > 0 ? static_cast<float>(Frames()) / static_cast<float>(rate) : 0.0f; }
};

// A repeatable noise source (the same seed gives the same sounds on every build).
class Noise
{
public:
    explicit Noise(std::uint32_t seed = 1) : m_State(seed ? seed : 1) {}
    float Next(); // -1 .. 1

private:
    std::uint32_t m_State;
};

Pcm Silence(float seconds, int rate, int channels);
// A sine tone; the same on every channel.
Pcm Tone(float frequency, float seconds, int rate, int channels, float amplitude);
// One sine per channel (a stereo test signal).
Pcm StereoTones(float left, float right, float seconds, int rate, float amplitude);

// Effects, mono.
Pcm Click(int rate, float brightness);
Pcm Chime(const std::vector<float>& frequencies, float seconds, int rate, float amplitude);
Pcm Thud(float frequency, float seconds, int rate, float amplitude);
Pcm Blip(float from, float to, float seconds, int rate, float amplitude);
Pcm Hiss(float seconds, int rate, float amplitude, std::uint32_t seed);
Pcm Rumble(float seconds, int rate, float amplitude, std::uint32_t seed);
// Notes one after the other (an arpeggio), each ringing out.
Pcm Arpeggio(const std::vector<float>& frequencies, float step, float ring, int rate, float amplitude);

// Music: a progression of chords (root frequencies of major or minor triads), stereo.
Pcm Chords(const std::vector<float>& roots, const std::vector<bool>& minor, float secondsPerChord, int rate, float amplitude);
// A soft background (wind or water): filtered noise with a slow swell, stereo, seamless when looped.
Pcm Ambience(float seconds, int rate, float amplitude, float cutoff, std::uint32_t seed);

// Mixes b into a from the frame offset on (a grows as needed; layouts must match).
void MixInto(Pcm& a, const Pcm& b, std::size_t frameOffset, float gain);
void Append(Pcm& a, const Pcm& b);
Pcm ToStereo(const Pcm& mono);
// Scales so the loudest sample is the given peak.
void Normalize(Pcm& pcm, float peak);
} // namespace MediaGen
