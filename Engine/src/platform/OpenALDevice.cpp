/*
 * Implements the audio device on OpenAL, with one device and one context. Open has to succeed
 * first: it makes the context current, which the al* calls work on, and sets m_Open. The other
 * operations test that flag and turn into no-ops or return neutral values while it is false.
 * Handles are OpenAL's own source and buffer names, passed through unchanged, with 0 meaning none.
 * Open and Close share a mutex, so they cannot overlap.
 */
#include "platform/OpenALDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace TVZ
{
std::unique_ptr<IAudioDevice> CreateOpenALDevice()
{
    return std::make_unique<COpenALDevice>();
}

COpenALDevice::~COpenALDevice()
{
    // Close returns at once if the device is not open, so an earlier explicit Close does no harm.
    Close();
}

bool COpenALDevice::Open()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A repeated Open counts as success and keeps the existing context, so sources and buffers
    // already made stay valid.
    if (m_Open)
        return true;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device)
        return false;
    ALCcontext* context = alcCreateContext(device, nullptr);
    // A failure at this point undoes the steps already taken, context before device, and leaves
    // the members untouched, so Open can be tried again.
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE)
    {
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    m_Device = device;
    m_Context = context;

    // The first three numbers are the direction the listener faces (-Z), the last three its up
    // direction (+Y).
    const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alListenerfv(AL_ORIENTATION, orientation);
    alGetError();
    // Set only once the context is current and the listener is placed, because the other methods
    // take this flag as leave to call OpenAL.
    m_Open = true;
    return true;
}

void COpenALDevice::Close()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Open)
        return;
    m_Open = false;
    // The order matters: a context should not be current when it is destroyed, and a device cannot
    // be closed while it still has contexts.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(m_Context));
    alcCloseDevice(static_cast<ALCdevice*>(m_Device));
    m_Context = nullptr;
    m_Device = nullptr;
}

bool COpenALDevice::IsOpen() const
{
    return m_Open;
}

AudioHandle COpenALDevice::CreateSource()
{
    if (!m_Open)
        return 0;
    // OpenAL holds an error until it is read. Clearing it here ensures that the check below
    // reports on alGenSources and not on some earlier call.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR)
        return 0;
    return source;
}

void COpenALDevice::DeleteSource(AudioHandle source)
{
    if (m_Open && source)
        alDeleteSources(1, &source);
}

AudioHandle COpenALDevice::CreateBuffer()
{
    if (!m_Open)
        return 0;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR)
        return 0;
    return buffer;
}

void COpenALDevice::DeleteBuffer(AudioHandle buffer)
{
    if (m_Open && buffer)
        alDeleteBuffers(1, &buffer);
}

void COpenALDevice::SetBufferData(AudioHandle buffer, int channels, const void* data, std::size_t bytes, int frequency)
{
    if (!m_Open || !buffer)
        return;
    // Any channel count other than 1 is treated as stereo.
    ALenum format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    alBufferData(buffer, format, data, static_cast<ALsizei>(bytes), frequency);
}

void COpenALDevice::SetGain(AudioHandle source, float gain)
{
    if (m_Open && source)
        alSourcef(source, AL_GAIN, gain);
}

void COpenALDevice::SetPitch(AudioHandle source, float pitch)
{
    if (m_Open && source)
        alSourcef(source, AL_PITCH, pitch);
}

void COpenALDevice::SetLooping(AudioHandle source, bool looping)
{
    if (m_Open && source)
        alSourcei(source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

void COpenALDevice::AttachBuffer(AudioHandle source, AudioHandle buffer)
{
    // Only the source is checked, because buffer 0 is a valid argument here: it detaches.
    if (m_Open && source)
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
}

void COpenALDevice::QueueBuffer(AudioHandle source, AudioHandle buffer)
{
    if (m_Open && source && buffer)
        alSourceQueueBuffers(source, 1, &buffer);
}

AudioHandle COpenALDevice::UnqueueBuffer(AudioHandle source)
{
    // Asking OpenAL to unqueue when nothing has finished is an error, so the count is checked
    // first. With three buffers queued and one finished, the first call returns that one and the
    // next returns 0.
    if (!m_Open || !source || GetProcessedBuffers(source) <= 0)
        return 0;
    alGetError();
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source, 1, &buffer);
    if (alGetError() != AL_NO_ERROR)
        return 0;
    return buffer;
}

int COpenALDevice::GetProcessedBuffers(AudioHandle source)
{
    if (!m_Open || !source)
        return 0;
    // Starts at 0 so that a failed query, which writes nothing, reads as no finished buffers.
    ALint count = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &count);
    return count;
}

int COpenALDevice::GetQueuedBuffers(AudioHandle source)
{
    if (!m_Open || !source)
        return 0;
    ALint count = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &count);
    return count;
}

AudioSourceState COpenALDevice::GetState(AudioHandle source)
{
    if (!m_Open || !source)
        return AudioSourceState::Initial;
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    switch (state)
    {
    case AL_PLAYING: return AudioSourceState::Playing;
    case AL_PAUSED: return AudioSourceState::Paused;
    case AL_STOPPED: return AudioSourceState::Stopped;
    default: return AudioSourceState::Initial;
    }
}

void COpenALDevice::Play(AudioHandle source)
{
    if (m_Open && source)
        alSourcePlay(source);
}

void COpenALDevice::Pause(AudioHandle source)
{
    if (m_Open && source)
        alSourcePause(source);
}

void COpenALDevice::Stop(AudioHandle source)
{
    if (m_Open && source)
        alSourceStop(source);
}

void COpenALDevice::Rewind(AudioHandle source)
{
    if (m_Open && source)
        alSourceRewind(source);
}

float COpenALDevice::GetSecondOffset(AudioHandle source)
{
    if (!m_Open || !source)
        return 0.0f;
    ALfloat offset = 0.0f;
    alGetSourcef(source, AL_SEC_OFFSET, &offset);
    return offset;
}

float COpenALDevice::GetGain(AudioHandle source)
{
    // A closed device or handle 0 reads as gain 0, the same as a silent source.
    if (!m_Open || !source)
        return 0.0f;
    ALfloat gain = 0.0f;
    alGetSourcef(source, AL_GAIN, &gain);
    return gain;
}
} // namespace TVZ
