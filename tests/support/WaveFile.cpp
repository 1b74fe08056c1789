/*
 * Turns sound data into plain sample vectors and finds one sound inside a longer recording.
 * ReadWave walks the chunks of a RIFF file held in memory, and Decode lets vorbisfile pull from a
 * byte vector through callbacks; a failure shows as empty samples, not as an exception. GroupMeans
 * serves two ends: it mixes interleaved channels down to one, and it thins signals for FindSound.
 * FindSound takes mono input, ranks coarse starts with MatchAt, then repeats the comparison frame
 * by frame around the winner.
 */
#include "WaveFile.h"

#include "ChildProcess.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The mean of each group of `size` values, scaled: one value a group.
template <class Out, class In>
std::vector<Out> GroupMeans(const std::vector<In>& values, std::size_t size, double scale = 1.0)
{
    // A size of 0 gives an empty result, and values left over after the last full group are
    // dropped: 7 values in groups of 2 give 3 means.
    std::vector<Out> out(size > 0 ? values.size() / size : 0);
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        double sum = 0.0;
        for (std::size_t k = 0; k < size; ++k)
            sum += static_cast<double>(values[i * size + k]);
        out[i] = static_cast<Out>(sum * scale / static_cast<double>(size));
    }
    return out;
}
} // namespace

std::vector<float> Wave::Mono() const
{
    // A negative channel count would turn into a huge group size, so it is raised to 0, which
    // yields no frames.
    return GroupMeans<float>(samples, static_cast<std::size_t>(std::max(channels, 0)));
}

Wave ReadWave(const std::string& path)
{
    Wave wave;
    std::string bytes = ReadText(path);
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return wave;
    auto u16 = [&](std::size_t at) {
        // The casts to unsigned char keep a byte such as 0x80 from being sign-extended where char
        // is signed. The caller must have checked that both bytes exist.
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    int bits = 0;
    bool isFloat = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();)
    {
        std::string id = bytes.substr(at, 4);
        std::size_t size = u32(at + 4);
        std::size_t body = at + 8;
        if (id == "fmt ")
        {
            // The fields read below reach up to body + 15, so a shorter chunk ends the parse with
            // no samples.
            if (body + 16 > bytes.size())
                break;
            unsigned format = u16(body);
            wave.channels = static_cast<int>(u16(body + 2));
            wave.rate = static_cast<int>(u32(body + 4));
            bits = static_cast<int>(u16(body + 14));
            // Format 3 means float samples; under 0xFFFE that code is looked up at offset 24
            // instead, which needs 26 bytes of chunk.
            isFloat = format == 3 || (format == 0xFFFE && size >= 26 && body + 26 <= bytes.size() && u16(body + 24) == 3);
        }
        else if (id == "data")
        {
            wave.dataOffset = body;
            // The size is written when the device closes; without it, take what is there.
            if (size == 0 || body + size > bytes.size())
                size = bytes.size() - body;
            // Both values come from the "fmt " chunk, so that chunk has to stand before "data";
            // otherwise neither branch runs and the samples stay empty.
            if (bits == 32 && isFloat)
            {
                wave.samples.resize(size / 4);
                std::memcpy(wave.samples.data(), bytes.data() + body, wave.samples.size() * 4);
            }
            else if (bits == 16)
            {
                // Going through int16_t brings the sign back: 0xC000 becomes -16384 and then -0.5.
                // An odd last byte is ignored.
                for (std::size_t i = 0; i + 1 < size; i += 2)
                    wave.samples.push_back(static_cast<float>(static_cast<int16_t>(u16(body + i))) / 32768.0f);
            }
            break;
        }
        // Chunks are padded to an even length: a body at 20 with size 5 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    if (wave.channels <= 0)
        wave.samples.clear();
    return wave;
}

namespace
{
// Every sample of the file, interleaved, and its channel count (0 when it is no Ogg Vorbis file).
std::vector<std::int16_t> Decode(const std::vector<unsigned char>& bytes, int& channels)
{
    channels = 0;
    struct Reader
    {
        const std::vector<unsigned char>* bytes;
        std::size_t position;
    } reader{&bytes, 0};
    ov_callbacks callbacks{};
    callbacks.read_func = [](void* out, std::size_t size, std::size_t count, void* source) -> std::size_t {
        auto* r = static_cast<Reader*>(source);
        // Capped at the bytes left, so at the end this returns 0, which vorbisfile takes as end of
        // file. The seek callback keeps position within the size, so the subtraction cannot wrap.
        std::size_t n = std::min(size * count, r->bytes->size() - r->position);
        std::memcpy(out, r->bytes->data() + r->position, n);
        r->position += n;
        return n;
    };
    callbacks.seek_func = [](void* source, ogg_int64_t offset, int whence) -> int {
        auto* r = static_cast<Reader*>(source);
        ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->position)
                                                                       : static_cast<ogg_int64_t>(r->bytes->size());
        ogg_int64_t target = base + offset;
        if (target < 0 || target > static_cast<ogg_int64_t>(r->bytes->size()))
            return -1;
        r->position = static_cast<std::size_t>(target);
        return 0;
    };
    callbacks.tell_func = [](void* source) -> long { return static_cast<long>(static_cast<Reader*>(source)->position); };
    std::vector<std::int16_t> out;
    OggVorbis_File file;
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0)
        return out;
    if (const vorbis_info* info = ov_info(&file, -1))
        channels = info->channels;
    char buffer[8192];
    int link = 0;
    for (;;)
    {
        long n = ov_read(&file, buffer, sizeof(buffer), 0, 2, 1, &link);
        // 0 is the end and a negative value an error; either way the samples decoded so far are
        // kept.
        if (n <= 0)
            break;
        std::size_t old = out.size();
        out.resize(old + static_cast<std::size_t>(n) / 2);
        std::memcpy(out.data() + old, buffer, static_cast<std::size_t>(n));
    }
    ov_clear(&file);
    return out;
}
} // namespace

std::vector<std::int16_t> DecodeReference(const std::vector<unsigned char>& bytes)
{
    int channels = 0;
    return Decode(bytes, channels);
}

std::vector<float> DecodeMono(const std::vector<unsigned char>& bytes, int* channelsOut)
{
    int channels = 0;
    const std::vector<std::int16_t> pcm = Decode(bytes, channels);
    if (channelsOut)
        *channelsOut = channels;
    // After a failed decode the count is 0 and the samples are empty, so the result is empty too.
    // A stereo frame of 16384 and 0 becomes 0.25.
    return GroupMeans<float>(pcm, static_cast<std::size_t>(std::max(channels, 1)), 1.0 / 32768.0);
}

namespace
{
// The correlation of the sound with the recording's stretch from `at`, and the fitted gain.
SSoundMatch MatchAt(const std::vector<double>& recording, const std::vector<double>& sound, const std::vector<double>& energy,
                    std::size_t at)
{
    SSoundMatch match;
    match.frame = at;
    double dot = 0.0, own = 0.0;
    for (std::size_t i = 0; i < sound.size(); ++i)
    {
        dot += recording[at + i] * sound[i];
        own += sound[i] * sound[i];
    }
    // The difference of two running sums gives the energy of the stretch without another loop; it
    // needs at + sound.size() to be within the recording.
    const double stretch = energy[at + sound.size()] - energy[at];
    // Silence on either side would divide by zero, so it counts as likeness 0.
    if (own <= 0.0 || stretch <= 1e-12)
        return match;
    // Dividing by both energies takes the volume out: a stretch that is the sound at half volume
    // has likeness 1 and gain 0.5.
    match.likeness = dot / std::sqrt(own * stretch);
    match.gain = dot / own;
    return match;
}

// Entry i is the sum of the squares before sample i, so {1, 2} gives {0, 1, 5}.
std::vector<double> Energies(const std::vector<double>& samples)
{
    std::vector<double> sums(samples.size() + 1, 0.0);
    for (std::size_t i = 0; i < samples.size(); ++i)
        sums[i + 1] = sums[i] + samples[i] * samples[i];
    return sums;
}
} // namespace

SSoundMatch FindSound(const std::vector<float>& recording, const std::vector<float>& sound, std::size_t from, std::size_t to)
{
    // A coarse search on every fourth frame's mean, then every frame near the best place, over
    // only the stretch of the recording that a start in [from, to] covers.
    constexpr std::size_t FACTOR = 4;
    SSoundMatch best;
    // At least 64 frames are needed, which leaves 16 values for the coarse comparison. The length
    // check also keeps the subtraction below from wrapping.
    if (sound.size() < FACTOR * 16 || recording.size() < sound.size())
        return best;
    to = std::min(to, recording.size() - sound.size());
    if (from > to)
        return best;
    const std::vector<float> part(recording.begin() + static_cast<long>(from),
                                  recording.begin() + static_cast<long>(to + sound.size()));
    const std::size_t last = to - from;
    const std::vector<double> coarse = GroupMeans<double>(part, FACTOR);
    const std::vector<double> coarseSound = GroupMeans<double>(sound, FACTOR);
    const std::vector<double> coarseEnergy = Energies(coarse);
    std::size_t bestCoarse = 0;
    double bestLikeness = -2.0;
    for (std::size_t at = 0; at <= last / FACTOR && at + coarseSound.size() <= coarse.size(); ++at)
    {
        const SSoundMatch match = MatchAt(coarse, coarseSound, coarseEnergy, at);
        if (match.likeness > bestLikeness)
        {
            bestLikeness = match.likeness;
            bestCoarse = at;
        }
    }
    const std::vector<double> fine(part.begin(), part.end());
    const std::vector<double> fineSound(sound.begin(), sound.end());
    const std::vector<double> fineEnergy = Energies(fine);
    const std::size_t centre = bestCoarse * FACTOR;
    // Two coarse steps are tried on either side: a coarse place of 10 means frames 32 to 48. The
    // test avoids an unsigned wrap near the start.
    const std::size_t first = centre > 2 * FACTOR ? centre - 2 * FACTOR : 0;
    for (std::size_t at = first; at <= std::min(centre + 2 * FACTOR, last); ++at)
    {
        SSoundMatch match = MatchAt(fine, fineSound, fineEnergy, at);
        // The best likeness starts at 0, so without a positive correlation the default match is
        // returned.
        if (match.likeness > best.likeness)
        {
            match.frame += from;
            best = match;
        }
    }
    return best;
}
