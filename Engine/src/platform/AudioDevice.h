#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace TVZ
{
// Name of a source or a buffer on the audio device; 0 is none.
using AudioHandle = std::uint32_t;

enum class AudioSourceState
{
    Initial,
    Playing,
    Paused,
    Stopped
};

// The few audio-device operations the engine uses: one output device with one context,
// sources that play a buffer or a queue of buffers, and 16-bit PCM buffers.
// Every operation is safe to call from any thread, and does nothing on a device that is not open.
class IAudioDevice
{
public:
    virtual ~IAudioDevice() = default;

    // Opens the default output, makes its context current and places the listener at the origin.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // A new source or buffer; 0 when the device refuses one.
    virtual AudioHandle CreateSource() = 0;
    virtual void DeleteSource(AudioHandle source) = 0;
    virtual AudioHandle CreateBuffer() = 0;
    virtual void DeleteBuffer(AudioHandle buffer) = 0;

    // Fills a buffer with interleaved signed 16-bit samples (1 or 2 channels).
    virtual void SetBufferData(AudioHandle buffer, int channels, const void* data, std::size_t bytes, int frequency) = 0;

    virtual void SetGain(AudioHandle source, float gain) = 0;
    virtual void SetPitch(AudioHandle source, float pitch) = 0;
    virtual void SetLooping(AudioHandle source, bool looping) = 0;

    // Attaches one whole buffer to a source; buffer 0 detaches whatever the source holds.
    virtual void AttachBuffer(AudioHandle source, AudioHandle buffer) = 0;
    virtual void QueueBuffer(AudioHandle source, AudioHandle buffer) = 0;
    // Takes the oldest finished buffer off a source's queue; 0 when none has finished.
    virtual AudioHandle UnqueueBuffer(AudioHandle source) = 0;
    virtual int GetProcessedBuffers(AudioHandle source) = 0;
    virtual int GetQueuedBuffers(AudioHandle source) = 0;

    virtual AudioSourceState GetState(AudioHandle source) = 0;
    virtual void Play(AudioHandle source) = 0;
    virtual void Pause(AudioHandle source) = 0;
    virtual void Stop(AudioHandle source) = 0;
    virtual void Rewind(AudioHandle source) = 0;

    // Playing position in seconds from the start of what is still queued (or of the buffer).
    virtual float GetSecondOffset(AudioHandle source) = 0;
    virtual float GetGain(AudioHandle source) = 0;
};

// The system's output device (OpenAL).
std::unique_ptr<IAudioDevice> CreateOpenALDevice();
} // namespace TVZ
