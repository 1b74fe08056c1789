#pragma once

#include "platform/AudioDevice.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

// An audio device in memory for logic tests: sources play their buffers when the test
// advances time, and everything a source played is kept for inspection. Mistakes that
// OpenAL refuses (detaching from a playing source, deleting a queued buffer, ...) are counted.
class FakeAudioDevice : public TVZ::IAudioDevice
{
public:
    struct SourceInfo
    {
        TVZ::AudioSourceState state = TVZ::AudioSourceState::Initial;
        bool looping = false;
        float gain = 1.0f;
        float pitch = 1.0f;
        bool isStatic = false;
        std::vector<TVZ::AudioHandle> queue;
        std::size_t current = 0;  // index of the playing buffer in the queue
        std::size_t position = 0; // frame inside it
    };

    // Settings made before Open.
    void SetOpenFails(bool fails) { m_OpenFails = fails; }
    void SetMaxSources(int count) { m_MaxSources = count; }

    bool Open() override;
    void Close() override;
    bool IsOpen() const override;

    TVZ::AudioHandle CreateSource() override;
    void DeleteSource(TVZ::AudioHandle source) override;
    TVZ::AudioHandle CreateBuffer() override;
    void DeleteBuffer(TVZ::AudioHandle buffer) override;
    void SetBufferData(TVZ::AudioHandle buffer, int channels, const void* data, std::size_t bytes, int frequency) override;

    void SetGain(TVZ::AudioHandle source, float gain) override;
    void SetPitch(TVZ::AudioHandle source, float pitch) override;
    void SetLooping(TVZ::AudioHandle source, bool looping) override;

    void AttachBuffer(TVZ::AudioHandle source, TVZ::AudioHandle buffer) override;
    void QueueBuffer(TVZ::AudioHandle source, TVZ::AudioHandle buffer) override;
    TVZ::AudioHandle UnqueueBuffer(TVZ::AudioHandle source) override;
    int GetProcessedBuffers(TVZ::AudioHandle source) override;
    int GetQueuedBuffers(TVZ::AudioHandle source) override;

    TVZ::AudioSourceState GetState(TVZ::AudioHandle source) override;
    void Play(TVZ::AudioHandle source) override;
    void Pause(TVZ::AudioHandle source) override;
    void Stop(TVZ::AudioHandle source) override;
    void Rewind(TVZ::AudioHandle source) override;

    float GetSecondOffset(TVZ::AudioHandle source) override;
    float GetGain(TVZ::AudioHandle source) override;

    // Plays every playing source on by this many sample frames.
    void Advance(std::size_t frames);
    // Runs every playing source to the end of what it has queued (a looping source is left alone).
    void RunDry();

    SourceInfo GetSourceInfo(TVZ::AudioHandle source);
    // Everything a source has played so far, interleaved as it was buffered.
    std::vector<std::int16_t> GetPlayed(TVZ::AudioHandle source);
    void ClearPlayed(TVZ::AudioHandle source);
    std::vector<std::int16_t> GetBufferSamples(TVZ::AudioHandle buffer);
    int GetBufferChannels(TVZ::AudioHandle buffer);
    std::vector<TVZ::AudioHandle> GetSources();
    int GetLiveBufferCount();
    int GetErrorCount();
    int GetPlayCount(TVZ::AudioHandle source);

private:
    struct Buffer
    {
        int channels = 1;
        int frequency = 44100;
        std::vector<std::int16_t> samples;
        std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    };
    struct Source
    {
        SourceInfo info;
        std::vector<std::int16_t> played;
        int plays = 0;
    };

    bool IsProcessedLocked(const Source& source, std::size_t index) const;
    int ProcessedLocked(const Source& source) const;
    bool InUseLocked(TVZ::AudioHandle buffer) const;
    void AdvanceLocked(Source& source, std::size_t frames);

    mutable std::mutex m_Mutex;
    bool m_Open = false;
    bool m_OpenFails = false;
    int m_MaxSources = 256;
    TVZ::AudioHandle m_Next = 1;
    std::map<TVZ::AudioHandle, Source> m_Sources;
    std::map<TVZ::AudioHandle, Buffer> m_Buffers;
    int m_Errors = 0;
};
