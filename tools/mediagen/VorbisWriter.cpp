/*
 * Encodes samples to an Ogg Vorbis stream in memory, headers before sound, and separately writes
 * byte buffers to disk.
 */
#include "VorbisWriter.h"

#include "OggPages.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <filesystem>

namespace MediaGen
{
std::vector<unsigned char> EncodeVorbis(const Pcm& pcm, float quality, int serial)
{
    std::vector<unsigned char> out;
    VorbisEncoder encoder;
    if (!encoder.Open(pcm.channels, pcm.rate, quality, serial))
        return out;
    encoder.WriteHeaders([&](const ogg_page& page) { AppendPage(out, page); });
    encoder.Encode(pcm, [&](const ogg_page& page, double) { AppendPage(out, page); });
    return out;
}

bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::error_code error;
    std::filesystem::path target(path);
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), error);
    // The bytes go to a neighbouring file that is renamed once complete, so a failed write leaves
    // no partial file under the final name.
    std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes buffered data and can fail too. fclose stands first so that it runs even
    // after a failed write.
    ok = std::fclose(file) == 0 && ok;
    if (ok)
        std::filesystem::rename(temporary, target, error);
    return ok && !error;
}
} // namespace MediaGen
