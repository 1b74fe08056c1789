/*
 * Feeds a sound manager from memory. Install gives it two loaders that look each path up in the
 * maps at the time of the load, so entries can still be added after Install. EncodedTone makes
 * bytes fit for the data map. Both loaders keep a pointer to the SoundFiles, which must stay in
 * place and outlive the loads.
 */
#pragma once

#include "FakeAudioDevice.h"
#include "Synth.h"
#include "VorbisWriter.h"
#include "WaveFile.h"
#include "sound/SoundManager.h"

#include <pugixml.hpp>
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
            // The shared copy, kept alive by holder, stays valid if the map's entry is replaced
            // later.
            auto bytes = std::make_shared<std::vector<unsigned char>>(it->second);
            result.data = bytes->data();
            result.size = bytes->size();
            result.holder = bytes;
            return result;
        });
        manager.SetListLoader([this](const std::string& path) -> std::shared_ptr<const pugi::xml_document> {
            auto document = std::make_shared<pugi::xml_document>();
            auto it = lists.find(path);
            // An unknown path gives an empty document, not a null pointer.
            if (it != lists.end())
                document->load_string(it->second.c_str());
            return document;
        });
    }
};

inline std::vector<unsigned char> EncodedTone(float frequency, float seconds, int channels, int rate = 44100)
{
    return MediaGen::EncodeVorbis(MediaGen::Tone(frequency, seconds, rate, channels, 0.5f), 0.3f);
}
