/*
 * Declares an audio backend that puts sources, buffers and playback control on OpenAL behind
 * integer-like or opaque handles. OpenAL works on the current context, so a successful Open comes
 * before the source and buffer calls. Sound reaches a source as one attached buffer or as a queue
 * refilled while it plays.
 */
#pragma once

#include "platform/AudioDevice.h"

#include <atomic>
#include <mutex>

namespace TVZ
{
// The audio device on OpenAL: the default output device with one current context.
class COpenALDevice : public IAudioDevice
{
public:
    COpenALDevice() = default;
    ~COpenALDevice() override;
    COpenALDevice(const COpenALDevice&) = delete;
    COpenALDevice& operator=(const COpenALDevice&) = delete;

    bool Open() override;
    void Close() override;
    bool IsOpen() const override;

    AudioHandle CreateSource() override;
    void DeleteSource(AudioHandle source) override;
    AudioHandle CreateBuffer() override;
    // OpenAL refuses to delete a buffer that a source still holds, so detach or unqueue it first.
    void DeleteBuffer(AudioHandle buffer) override;
    void SetBufferData(AudioHandle buffer, int channels, const void* data, std::size_t bytes, int frequency) override;

    void SetGain(AudioHandle source, float gain) override;
    void SetPitch(AudioHandle source, float pitch) override;
    void SetLooping(AudioHandle source, bool looping) override;

    void AttachBuffer(AudioHandle source, AudioHandle buffer) override;
    // OpenAL rejects queueing on a source that holds an attached buffer.
    void QueueBuffer(AudioHandle source, AudioHandle buffer) override;
    // Only processed buffers can leave the queue: with three queued and one processed, one can be
    // taken.
    AudioHandle UnqueueBuffer(AudioHandle source) override;
    int GetProcessedBuffers(AudioHandle source) override;
    int GetQueuedBuffers(AudioHandle source) override;

    AudioSourceState GetState(AudioHandle source) override;
    void Play(AudioHandle source) override;
    void Pause(AudioHandle source) override;
    void Stop(AudioHandle source) override;
    void Rewind(AudioHandle source) override;

    float GetSecondOffset(AudioHandle source) override;
    float GetGain(AudioHandle source) override;

private:
    // Opaque ALCdevice / ALCcontext, kept out of this header.
    void* m_Device = nullptr;
    // Belongs to m_Device, so it must be destroyed before the device is closed.
    void* m_Context = nullptr;
    // Atomic, so it can be read without taking m_Mutex.
    std::atomic<bool> m_Open{false};
    std::mutex m_Mutex; // guards open and close; AL calls are thread-safe themselves
};
} // namespace TVZ
