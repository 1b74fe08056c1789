#pragma once

#include "FakeAudioDevice.h"
#include "Synth.h"
#include "VorbisWriter.h"
#include "sound/SoundManager.h"

#include <pugixml.hpp>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

// In-memory files for the sound manager: sounds lists as XML text and Ogg files as bytes.
struct SoundFiles
{
    std::map<std::string, std::vector<unsigned char>> data;
    std::map<std::string, std::string> lists;

    void Install(TVZ::CSoundManager& manager)
    {
        manager.SetDataLoader([this](const std::string& path) {
            TVZ::SSoundData result;
            auto it = data.find(path);
            if (it == data.end())
                return result;
            auto bytes = std::make_shared<std::vector<unsigned char>>(it->second);
            result.data = bytes->data();
            result.size = bytes->size();
            result.holder = bytes;
            return result;
        });
        manager.SetListLoader([this](const std::string& path) -> std::shared_ptr<const pugi::xml_document> {
            auto document = std::make_shared<pugi::xml_document>();
            auto it = lists.find(path);
            if (it != lists.end())
                document->load_string(it->second.c_str());
            return document;
        });
    }
};

// What vorbisfile decodes from a file: interleaved 16-bit samples.
inline std::vector<std::int16_t> DecodeReference(const std::vector<unsigned char>& bytes)
{
    struct Reader
    {
        const std::vector<unsigned char>* bytes;
        std::size_t position;
    } reader{&bytes, 0};
    ov_callbacks callbacks{};
    callbacks.read_func = [](void* out, std::size_t size, std::size_t count, void* source) -> std::size_t {
        auto* r = static_cast<Reader*>(source);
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
    char buffer[8192];
    int link = 0;
    for (;;)
    {
        long n = ov_read(&file, buffer, sizeof(buffer), 0, 2, 1, &link);
        if (n <= 0)
            break;
        std::size_t old = out.size();
        out.resize(old + static_cast<std::size_t>(n) / 2);
        std::memcpy(out.data() + old, buffer, static_cast<std::size_t>(n));
    }
    ov_clear(&file);
    return out;
}

inline std::vector<unsigned char> EncodedTone(float frequency, float seconds, int channels, int rate = 44100)
{
    return MediaGen::EncodeVorbis(MediaGen::Tone(frequency, seconds, rate, channels, 0.5f), 0.3f);
}
