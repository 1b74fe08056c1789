/*
 * Computes sound effects, chords and background noise as sample buffers, with no recorded input. A
 * generator takes a zeroed buffer from Make, fills it frame by frame from sines, filtered noise or
 * both, and in many cases shapes it with Envelope. Samples are interleaved: channel c of frame i
 * sits at i * channels + c. Noise starts from a given or fixed seed, so the same arguments give
 * the same sound. The helpers at the end mix, join, widen and scale finished buffers.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace MediaGen
{
namespace
{
constexpr float PI = 3.14159265358979f;

Pcm Make(float seconds, int rate, int channels)
{
    Pcm pcm;
    pcm.rate = rate;
    pcm.channels = channels;
    // Negative lengths become an empty buffer and part frames are dropped. Half a second at 44100
    // in stereo is 22050 frames, or 44100 samples.
    std::size_t frames = static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(rate));
    pcm.samples.assign(frames * static_cast<std::size_t>(channels), 0.0f);
    return pcm;
}

// Attack then exponential decay.
float Envelope(float t, float attack, float decay)
{
    // An attack of 0 skips this branch, so it never divides by zero. After the peak the level
    // falls to about 37% for every decay seconds: with 0.001 and 0.008 it is 0.37 at t = 0.009.
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / decay);
}
} // namespace

float Noise::Next()
{
    m_State = m_State * 1664525u + 1013904223u;
    // The shift drops the low bits, the least random ones in this kind of generator. The 24 bits
    // left of a 32-bit state fit a float exactly and map to -1 up to just below 1.
    return static_cast<float>(m_State >> 8) / 8388608.0f - 1.0f;
}

Pcm Silence(float seconds, int rate, int channels)
{
    return Make(seconds, rate, channels);
}

Pcm Tone(float frequency, float seconds, int rate, int channels, float amplitude)
{
    Pcm pcm = Make(seconds, rate, channels);
    for (std::size_t i = 0; i < pcm.Frames(); ++i)
    {
        float v = amplitude * std::sin(2.0f * PI * frequency * static_cast<float>(i) / static_cast<float>(rate));
        for (int c = 0; c < channels; ++c)
            pcm.samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = v;
    }
    return pcm;
}

Pcm StereoTones(float left, float right, float seconds, int rate, float amplitude)
{
    Pcm pcm = Make(seconds, rate, 2);
    for (std::size_t i = 0; i < pcm.Frames(); ++i)
    {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        pcm.samples[i * 2] = amplitude * std::sin(2.0f * PI * left * t);
        pcm.samples[i * 2 + 1] = amplitude * std::sin(2.0f * PI * right * t);
    }
    return pcm;
}

Pcm Click(int rate, float brightness)
{
    Pcm pcm = Make(0.06f, rate, 1);
    Noise noise(7);
    float low = 0.0f;
    for (std::size_t i = 0; i < pcm.Frames(); ++i)
    {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        // One-pole low-pass: low moves by the share brightness towards the new noise value. At 1
        // the noise passes unchanged; near 0 little but the sine body is heard.
        low += brightness * (noise.Next() - low);
        float body = std::sin(2.0f * PI * 1800.0f * t) * 0.5f;
        pcm.samples[i] = (low + body) * Envelope(t, 0.001f, 0.008f) * 0.8f;
    }
    return pcm;
}

Pcm Chime(const std::vector<float>& frequencies, float seconds, int rate, float amplitude)
{
    Pcm pcm = Make(seconds, rate, 1);
    for (std::size_t i = 0; i < pcm.Frames(); ++i)
    {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        float v = 0.0f;
        for (std::size_t k = 0; k < frequencies.size(); ++k)
        {
            float f = frequencies[k];
            // The overtone at 2.76 times the pitch is no whole multiple, which sounds like struck
            // metal. Its own faster decay leaves the plain tone ringing.
            v += std::sin(2.0f * PI * f * t) + 0.3f * std::sin(2.0f * PI * f * 2.76f * t) * std::exp(-t * 8.0f);
        }
        // Dividing by the number of notes keeps a chord about as loud as one note; the minimum of
        // 1 makes an empty list give silence.
        pcm.samples[i] = amplitude * v / static_cast<float>(std::max<std::size_t>(1, frequencies.size())) *
                         Envelope(t, 0.004f, seconds * 0.3f);
    }
    return pcm;
}

Pcm Thud(float frequency, float seconds, int rate, float amplitude)
{
    Pcm pcm = Make(seconds, rate, 1);
    Noise noise(11);
    float phase = 0.0f;
    float low = 0.0f;
    for (std::size_t i = 0; i < pcm.Frames(); ++i)
    {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        // The pitch drops quickly from 2.5 times the frequency towards the frequency itself: 60 Hz
        // starts at 150 Hz.
        float f = frequency * (1.0f + 1.5f * std::exp(-t * 30.0f));
        // The phase is summed step by step because the pitch changes; the sine of 2 * PI * f * t
        // would bend the pitch wrongly.
        phase += 2.0f * PI * f / static_cast<float>(rate);
        low += 0.05f * (noise.Next() - low);
        pcm.samples[i] = amplitude * (std::sin(phase) + 0.6f * low) * Envelope(t, 0.002f, seconds * 0.25f);
    }
    return pcm;
}

Pcm Blip(float from, float to, float seconds, int rate, float amplitude)
{
    Pcm pcm = Make(seconds, rate, 1);
    float phase = 0.0f;
    for (std::size_t i = 0; i < pcm.Frames(); ++i)
    {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        float f = from + (to - from) * (t / seconds);
        phase += 2.0f * PI * f / static_cast<float>(rate);
        // A quarter of the third harmonic pushes the sine towards a square wave.
        float square = std::sin(phase) + 0.25f * std::sin(3.0f * phase);
        pcm.samples[i] = amplitude * square * Envelope(t, 0.003f, seconds * 0.4f);
    }
    return pcm;
}

Pcm Hiss(float seconds, int rate, float amplitude, std::uint32_t seed)
{
    Pcm pcm = Make(seconds, rate, 1);
    Noise noise(seed);
    float previous = 0.0f;
    for (std::size_t i = 0; i < pcm.Frames(); ++i)
    {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        float n = noise.Next();
        // The difference of neighbouring noise values keeps the high frequencies and removes the
        // low ones. It can reach twice the range of the noise, hence the factor 0.5 below.
        float high = n - previous;
        previous = n;
        // Half a sine wave: silent at both ends and loudest in the middle, so the hiss starts and
        // stops without a click.
        float swell = std::sin(PI * t / seconds);
        pcm.samples[i] = amplitude * high * 0.5f * swell;
    }
    return pcm;
}

Pcm Rumble(float seconds, int rate, float amplitude, std::uint32_t seed)
{
    Pcm pcm = Make(seconds, rate, 1);
    Noise noise(seed);
    float low = 0.0f;
    float lower = 0.0f;
    for (std::size_t i = 0; i < pcm.Frames(); ++i)
    {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        low += 0.02f * (noise.Next() - low);
        // A second low-pass after the first leaves just the deep part, which is so quiet that it
        // is raised by 8 below.
        lower += 0.01f * (low - lower);
        // During the first 0.15 seconds this draws a second noise value per frame, so changing
        // that time also changes the rumble that follows.
        float crack = t < 0.15f ? noise.Next() * (1.0f - t / 0.15f) * 0.5f : 0.0f;
        pcm.samples[i] = amplitude * (lower * 8.0f + crack) * Envelope(t, 0.01f, seconds * 0.35f);
    }
    return pcm;
}

Pcm Arpeggio(const std::vector<float>& frequencies, float step, float ring, int rate, float amplitude)
{
    // The extra ring leaves room for the last note: four notes with step 0.1 and ring 0.5 take 0.9
    // seconds, the last one starting at 0.3. Notes overlap and add up when ring is longer than
    // step.
    Pcm out = Make(step * static_cast<float>(frequencies.size()) + ring, rate, 1);
    for (std::size_t k = 0; k < frequencies.size(); ++k)
    {
        Pcm note = Chime({frequencies[k]}, ring, rate, amplitude);
        MixInto(out, note, static_cast<std::size_t>(step * static_cast<float>(k) * static_cast<float>(rate)), 1.0f);
    }
    return out;
}

Pcm Chords(const std::vector<float>& roots, const std::vector<bool>& minor, float secondsPerChord, int rate, float amplitude)
{
    Pcm pcm = Make(secondsPerChord * static_cast<float>(roots.size()), rate, 2);
    const std::size_t chordFrames = static_cast<std::size_t>(secondsPerChord * static_cast<float>(rate));
    for (std::size_t c = 0; c < roots.size(); ++c)
    {
        const float root = roots[c];
        // The ratios are equal-tempered steps: 3 semitones for the minor third, 4 for the major, 7
        // for the fifth. A root without an entry in minor gets a major chord.
        const float third = root * (c < minor.size() && minor[c] ? 1.18921f : 1.25992f);
        const float fifth = root * 1.49831f;
        const float notes[4] = {root * 0.5f, root, third, fifth};
        for (std::size_t i = 0; i < chordFrames; ++i)
        {
            float t = static_cast<float>(i) / static_cast<float>(rate);
            // Ramps over 0.05 seconds at both ends of the chord, so the jump to the next notes
            // makes no click; at t = 0.01 the level is 0.2.
            float fade = std::min(1.0f, std::min(t, secondsPerChord - t) / 0.05f);
            float left = 0.0f;
            float right = 0.0f;
            for (int n = 0; n < 4; ++n)
            {
                float v = std::sin(2.0f * PI * notes[n] * t) + 0.2f * std::sin(4.0f * PI * notes[n] * t);
                // Alternate notes lean to opposite sides, which widens the pad.
                left += v * (n % 2 ? 0.7f : 1.0f);
                right += v * (n % 2 ? 1.0f : 0.7f);
            }
            // A plucked note on each beat above the pad.
            float beat = std::fmod(t, secondsPerChord / 4.0f);
            // The four beats pluck root, third, fifth and root again, an octave up; beat restarts
            // at 0 each time and so does the decay.
            float pluck = std::sin(2.0f * PI * notes[1 + (i * 4 / chordFrames) % 3] * 2.0f * t) * std::exp(-beat * 9.0f);
            std::size_t frame = c * chordFrames + i;
            pcm.samples[frame * 2] = amplitude * fade * (left * 0.18f + pluck * 0.3f);
            pcm.samples[frame * 2 + 1] = amplitude * fade * (right * 0.18f + pluck * 0.3f);
        }
    }
    return pcm;
}

Pcm Ambience(float seconds, int rate, float amplitude, float cutoff, std::uint32_t seed)
{
    Pcm pcm = Make(seconds, rate, 2);
    Noise noise(seed);
    const std::size_t frames = pcm.Frames();
    float low[2] = {0.0f, 0.0f};
    for (std::size_t i = 0; i < frames; ++i)
    {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        // Whole cycles of the swell over the length, so the loop point is smooth.
        float swell = 0.6f + 0.4f * std::sin(2.0f * PI * 2.0f * t / seconds);
        for (int c = 0; c < 2; ++c)
        {
            // Both channels draw in turn from one noise source but keep their own filter state, so
            // left and right differ.
            low[c] += cutoff * (noise.Next() - low[c]);
            pcm.samples[i * 2 + static_cast<std::size_t>(c)] = low[c];
        }
        pcm.samples[i * 2] *= swell;
        // The right side moves against the left: when swell is 1.0 its gain is 0.7, and when swell
        // is 0.2 it is 1.1.
        pcm.samples[i * 2 + 1] *= 1.2f - swell * 0.5f;
    }
    // Cross-fade the tail into the head so the loop has no step.
    const std::size_t fade = std::min<std::size_t>(frames / 4, static_cast<std::size_t>(rate) / 4);
    for (std::size_t i = 0; i < fade; ++i)
    {
        float w = static_cast<float>(i) / static_cast<float>(fade);
        for (int c = 0; c < 2; ++c)
        {
            std::size_t head = i * 2 + static_cast<std::size_t>(c);
            std::size_t tail = (frames - fade + i) * 2 + static_cast<std::size_t>(c);
            pcm.samples[tail] = pcm.samples[tail] * (1.0f - w) + pcm.samples[head] * w;
        }
    }
    // The filter's output level depends on cutoff, so the peak is set to amplitude at the end.
    Normalize(pcm, amplitude);
    return pcm;
}

void MixInto(Pcm& a, const Pcm& b, std::size_t frameOffset, float gain)
{
    if (a.channels != b.channels)
        return;
    // The target grows to hold the whole of b and never shrinks. Offsets count frames, so 100 in
    // stereo starts at sample 200. Both buffers should have the same rate, since samples are added
    // one for one.
    std::size_t need = (frameOffset + b.Frames()) * static_cast<std::size_t>(a.channels);
    if (a.samples.size() < need)
        a.samples.resize(need, 0.0f);
    std::size_t start = frameOffset * static_cast<std::size_t>(a.channels);
    for (std::size_t i = 0; i < b.samples.size(); ++i)
        a.samples[start + i] += gain * b.samples[i];
}

void Append(Pcm& a, const Pcm& b)
{
    // With different channel counts a stays as it was, since joining them would break the
    // interleaving.
    if (a.channels == b.channels)
        a.samples.insert(a.samples.end(), b.samples.begin(), b.samples.end());
}

Pcm ToStereo(const Pcm& mono)
{
    // Anything but mono comes back as an unchanged copy.
    if (mono.channels != 1)
        return mono;
    Pcm stereo;
    stereo.channels = 2;
    stereo.rate = mono.rate;
    stereo.samples.reserve(mono.samples.size() * 2);
    for (float v : mono.samples)
    {
        stereo.samples.push_back(v);
        stereo.samples.push_back(v);
    }
    return stereo;
}

void Normalize(Pcm& pcm, float peak)
{
    float loudest = 0.0f;
    for (float v : pcm.samples)
        loudest = std::max(loudest, std::fabs(v));
    // Silence and empty buffers have no peak to scale by and stay unchanged.
    if (loudest <= 0.0f)
        return;
    // One factor for the whole buffer keeps the balance between channels. It also raises quiet
    // sounds: a loudest sample of 0.25 with peak 0.5 doubles everything.
    float scale = peak / loudest;
    for (float& v : pcm.samples)
        v *= scale;
}
} // namespace MediaGen
