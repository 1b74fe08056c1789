#pragma once

// What a test hears: the wave files OpenAL Soft's wave output writes, the sounds as vorbisfile
// decodes them, and where a sound lies in a recording.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Wave
{
    int channels = 0;
    int rate = 0;
    std::size_t dataOffset = 0;  // where the samples begin in the file
    std::vector<float> samples;  // interleaved

    std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    // The mean of the channels, one value a frame.
    std::vector<float> Mono() const;
};

// A wave file of 32-bit float or 16-bit samples; no samples when the file is not one.
Wave ReadWave(const std::string& path);

// What vorbisfile decodes from a file: interleaved 16-bit samples.
std::vector<std::int16_t> DecodeReference(const std::vector<unsigned char>& bytes);
// The same as floats (-1 to 1), the channels mixed down to one; the file's channel count too.
std::vector<float> DecodeMono(const std::vector<unsigned char>& bytes, int* channels = nullptr);

// The best place of a sound in a recording: the frame it starts at, how alike the two are there
// (the correlation of the sound with the stretch of the recording it covers: 1 when the stretch
// is the sound alone, near 0 when the sound is not in it) and the gain it is played with.
struct SSoundMatch
{
    std::size_t frame = 0;
    double likeness = 0.0;
    double gain = 0.0;
};

// Looks for the sound (mono frames) starting anywhere from frame `from` to frame `to` of the
// recording (mono frames).
SSoundMatch FindSound(const std::vector<float>& recording, const std::vector<float>& sound, std::size_t from,
                      std::size_t to);
