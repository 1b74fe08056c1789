#pragma once

#include "platform/AudioDevice.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TVZ
{
class CSoundManager;

// The bytes of one Ogg Vorbis file, and whatever keeps them alive while the sound lives.
struct SSoundData
{
    std::shared_ptr<const void> holder;
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

// One named sound: decoded whole into one buffer, or streamed through ten queued buffers.
class CSound
{
public:
    static constexpr int STREAM_BUFFER_COUNT = 10;
    static constexpr std::size_t STREAM_BUFFER_BYTES = 128000;

    // The decoder's view of the file in memory.
    struct SMemorySource
    {
        const unsigned char* position = nullptr;
        const unsigned char* start = nullptr;
        std::size_t size = 0;
    };

    explicit CSound(CSoundManager& manager);
    virtual ~CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // Stores the flags and loads the file when its extension is "ogg"; other files stay silent.
    bool Init(const std::string& path, bool looped, bool streamed, float volume);
    // Opens the decoder over the file's bytes; a sound that is not streamed is decoded whole.
    bool LoadOGG(const std::string& path, bool streamed);

    // Starts the sound on a free source of the pool (a playing stream is not restarted).
    void Play();
    // Stops the sound, gives its source back and rewinds a stream.
    void Stop();
    // Refills a stream's finished buffers; gives back the source of a finished sound.
    void UpdateStream();

    // True while the sound's source is playing or paused.
    bool IsPlaying() const;
    bool IsLoaded() const { return m_Loaded; }
    bool IsStreamed() const { return m_Streamed; }
    bool IsLooped() const { return m_Looped; }
    bool IsPausedByFocus() const { return m_PausedByFocus; }
    AudioHandle GetSource() const { return m_Source; }
    int GetChannels() const { return m_Channels; }
    int GetFrequency() const { return m_Frequency; }

    const std::string& GetGroup() const { return m_Group; }
    void SetGroup(const std::string& group) { m_Group = group; }
    float GetVolume() const { return m_Volume; }
    float GetGroupVolume() const { return m_GroupVolume; }
    // Sets the group volume and the gain of a playing source (volume x group volume).
    void SetGroupVolume(float volume);

    // Focus watch: pauses a playing source / plays again what the watch paused.
    void PauseByFocus();
    void ResumeFromFocus();

    // Memory callbacks of the decoder (the close callback does nothing).
    static std::size_t ReadCallback(void* buffer, std::size_t size, std::size_t count, void* source);
    static int SeekCallback(void* source, std::int64_t offset, int origin);
    static long TellCallback(void* source);

private:
    struct SDecoder;

    // Decodes up to the byte count into the buffer; true when the last read returned data.
    bool FillBuffer(AudioHandle buffer, std::size_t bytes, std::size_t* filled);
    // One stream buffer: a looped sound wraps to the start to fill it; returns the bytes filled.
    std::size_t FillStreamBuffer(AudioHandle buffer);
    void RewindDecoder();
    float Gain() const { return m_Volume * m_GroupVolume; }

    CSoundManager& m_Manager;
    bool m_Looped = false;
    std::vector<AudioHandle> m_StreamBuffers;
    AudioHandle m_Source = 0;
    AudioHandle m_Buffer = 0;
    int m_Channels = 0;
    int m_Frequency = 0;
    bool m_Streamed = false;
    bool m_Loaded = false;
    bool m_Playing = false;
    bool m_PausedByFocus = false;
    bool m_EndOfData = false;
    std::string m_Group;
    float m_Volume = 1.0f;
    float m_GroupVolume = 1.0f;
    std::string m_Path;
    SSoundData m_Data;
    std::vector<char> m_Scratch;
    std::unique_ptr<SDecoder> m_Decoder;
};
} // namespace TVZ
