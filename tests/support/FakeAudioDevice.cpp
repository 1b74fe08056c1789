/*
 * Imitates OpenAL's sources and buffers in memory, without sound or a clock of its own. A source
 * has a queue, the index of its current buffer and a frame position in it; Play, Pause and Stop
 * change its state, while Advance and RunDry move it through the samples and record what was
 * heard. Wrong calls are counted as errors instead of failing loudly. The public methods take the
 * mutex, which is not recursive, so they must not call each other; the helpers ending in Locked
 * expect it to be held.
 */
#include "FakeAudioDevice.h"

#include <algorithm>
#include <cstring>

using TVZ::AudioHandle;
using TVZ::AudioSourceState;

bool FakeAudioDevice::Open()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Open = !m_OpenFails;
    return m_Open;
}

void FakeAudioDevice::Close()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Open = false;
}

bool FakeAudioDevice::IsOpen() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Open;
}

AudioHandle FakeAudioDevice::CreateSource()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Open || static_cast<int>(m_Sources.size()) >= m_MaxSources)
        return 0;
    // Sources and buffers draw from the same counter, so a buffer's handle passed as a source is
    // not found and counts as an error. 0 is the answer for failure.
    AudioHandle id = m_Next++;
    m_Sources[id];
    return id;
}

void FakeAudioDevice::DeleteSource(AudioHandle source)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The source's queue goes with it, so buffers held by it alone can be deleted afterwards.
    if (!m_Sources.erase(source))
        ++m_Errors;
}

AudioHandle FakeAudioDevice::CreateBuffer()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Open)
        return 0;
    AudioHandle id = m_Next++;
    m_Buffers[id];
    return id;
}

// A buffer counts as used while it is in a source's queue, even if it has finished playing. It has
// to be unqueued or detached before it can be deleted or refilled.
bool FakeAudioDevice::InUseLocked(AudioHandle buffer) const
{
    for (const auto& entry : m_Sources)
        if (std::find(entry.second.info.queue.begin(), entry.second.info.queue.end(), buffer) != entry.second.info.queue.end())
            return true;
    return false;
}

void FakeAudioDevice::DeleteBuffer(AudioHandle buffer)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Buffers.count(buffer) || InUseLocked(buffer))
    {
        ++m_Errors;
        return;
    }
    m_Buffers.erase(buffer);
}

void FakeAudioDevice::SetBufferData(AudioHandle buffer, int channels, const void* data, std::size_t bytes, int frequency)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Buffers.find(buffer);
    // Samples are 16-bit, so a frame takes 2 bytes for each channel. In stereo, 6 bytes are
    // refused (6 % 4 = 2) and 8 bytes make two frames.
    if (it == m_Buffers.end() || InUseLocked(buffer) || (channels != 1 && channels != 2) || bytes % (2u * channels) != 0)
    {
        ++m_Errors;
        return;
    }
    it->second.channels = channels;
    it->second.frequency = frequency;
    it->second.samples.resize(bytes / 2);
    // With no bytes the data pointer may be null, which memcpy does not allow even for size 0.
    if (bytes)
        std::memcpy(it->second.samples.data(), data, bytes);
}

void FakeAudioDevice::SetGain(AudioHandle source, float gain)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Sources.find(source);
    if (it == m_Sources.end())
        ++m_Errors;
    else
        it->second.info.gain = gain;
}

void FakeAudioDevice::SetPitch(AudioHandle source, float pitch)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Sources.find(source);
    if (it == m_Sources.end())
        ++m_Errors;
    else
        it->second.info.pitch = pitch;
}

void FakeAudioDevice::SetLooping(AudioHandle source, bool looping)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Sources.find(source);
    if (it == m_Sources.end())
        ++m_Errors;
    else
        it->second.info.looping = looping;
}

void FakeAudioDevice::AttachBuffer(AudioHandle source, AudioHandle buffer)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Sources.find(source);
    // Buffer 0 is valid here and means detach.
    if (it == m_Sources.end() || (buffer && !m_Buffers.count(buffer)))
    {
        ++m_Errors;
        return;
    }
    SourceInfo& info = it->second.info;
    // Like OpenAL: a playing or paused source keeps what it holds.
    if (info.state == AudioSourceState::Playing || info.state == AudioSourceState::Paused)
    {
        ++m_Errors;
        return;
    }
    // The attached buffer replaces the whole queue and makes the source static, which closes it to
    // QueueBuffer. Attaching 0 empties it and opens it for queueing again. The state does not
    // change.
    info.queue.clear();
    info.current = 0;
    info.position = 0;
    info.isStatic = buffer != 0;
    if (buffer)
        info.queue.push_back(buffer);
}

void FakeAudioDevice::QueueBuffer(AudioHandle source, AudioHandle buffer)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Sources.find(source);
    if (it == m_Sources.end() || !m_Buffers.count(buffer) || it->second.info.isStatic)
    {
        ++m_Errors;
        return;
    }
    SourceInfo& info = it->second.info;
    // Queueing does not start a source. On a stopped one the new buffer counts as processed at
    // once, until Play is called.
    info.queue.push_back(buffer);
}

// Decides whether a buffer may be unqueued. While playing or paused, those before the current one
// are done: with current at 2, indexes 0 and 1. Stopping finishes the whole queue, a source in its
// initial state has finished nothing, and a static buffer is not part of streaming at all.
bool FakeAudioDevice::IsProcessedLocked(const Source& source, std::size_t index) const
{
    const SourceInfo& info = source.info;
    if (info.isStatic)
        return false;
    if (info.state == AudioSourceState::Stopped)
        return true;
    if (info.state == AudioSourceState::Initial)
        return false;
    return index < info.current;
}

int FakeAudioDevice::ProcessedLocked(const Source& source) const
{
    int count = 0;
    for (std::size_t i = 0; i < source.info.queue.size(); ++i)
        count += IsProcessedLocked(source, i) ? 1 : 0;
    return count;
}

AudioHandle FakeAudioDevice::UnqueueBuffer(AudioHandle source)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Sources.find(source);
    // Buffers leave from the front only, so the first one must be processed.
    if (it == m_Sources.end() || it->second.info.queue.empty() || !IsProcessedLocked(it->second, 0))
    {
        ++m_Errors;
        return 0;
    }
    SourceInfo& info = it->second.info;
    AudioHandle buffer = info.queue.front();
    info.queue.erase(info.queue.begin());
    // The index moves down with the queue to stay on the same buffer: with five queued and current
    // at 2, removing one leaves current at 1.
    if (info.current > 0)
        --info.current;
    return buffer;
}

int FakeAudioDevice::GetProcessedBuffers(AudioHandle source)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Sources.find(source);
    // The queries answer an unknown source with zero or a default and, unlike the commands, count
    // no error.
    return it == m_Sources.end() ? 0 : ProcessedLocked(it->second);
}

int FakeAudioDevice::GetQueuedBuffers(AudioHandle source)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Sources.find(source);
    return it == m_Sources.end() ? 0 : static_cast<int>(it->second.info.queue.size());
}

AudioSourceState FakeAudioDevice::GetState(AudioHandle source)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Sources.find(source);
    return it == m_Sources.end() ? AudioSourceState::Initial : it->second.info.state;
}

void FakeAudioDevice::Play(AudioHandle source)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Sources.find(source);
    if (it == m_Sources.end())
    {
        ++m_Errors;
        return;
    }
    SourceInfo& info = it->second.info;
    // Counts each call for a known source, including a resume after a pause and a call with
    // nothing queued.
    ++it->second.plays;
    // A paused source goes on from where it was.
    if (info.state != AudioSourceState::Paused)
    {
        // From the start of what is queued (a playing source starts over).
        info.current = 0;
        info.position = 0;
    }
    info.state = info.queue.empty() ? AudioSourceState::Stopped : AudioSourceState::Playing;
}

void FakeAudioDevice::Pause(AudioHandle source)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Sources.find(source);
    if (it == m_Sources.end())
        ++m_Errors;
    else if (it->second.info.state == AudioSourceState::Playing)
        it->second.info.state = AudioSourceState::Paused;
}

void FakeAudioDevice::Stop(AudioHandle source)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Sources.find(source);
    if (it == m_Sources.end())
    {
        ++m_Errors;
        return;
    }
    SourceInfo& info = it->second.info;
    // A source that was not started stays in its initial state, so its buffers do not become
    // processed.
    if (info.state != AudioSourceState::Initial)
        info.state = AudioSourceState::Stopped;
    // Past the end, the index matches a finished queue, and each unqueued buffer then lowers it by
    // one.
    info.current = info.queue.size();
    info.position = 0;
}

void FakeAudioDevice::Rewind(AudioHandle source)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Sources.find(source);
    if (it == m_Sources.end())
    {
        ++m_Errors;
        return;
    }
    // The queue is kept, but its buffers no longer count as processed, so they cannot be unqueued
    // until the source plays again.
    it->second.info.state = AudioSourceState::Initial;
    it->second.info.current = 0;
    it->second.info.position = 0;
}

// The offset runs from the start of the queue, not of the current buffer: two finished buffers of
// 4410 frames and 2205 in the third give 11025 / 44100 = 0.25 s. It therefore drops when finished
// buffers are unqueued, and callers have to count those themselves.
float FakeAudioDevice::GetSecondOffset(AudioHandle source)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Sources.find(source);
    if (it == m_Sources.end())
        return 0.0f;
    const SourceInfo& info = it->second.info;
    if (info.state != AudioSourceState::Playing && info.state != AudioSourceState::Paused)
        return 0.0f;
    std::size_t frames = info.position;
    int frequency = 44100;
    for (std::size_t i = 0; i < info.queue.size() && i <= info.current; ++i)
    {
        const Buffer& buffer = m_Buffers.at(info.queue[i]);
        // The current buffer's rate ends up dividing all the frames, so the result is exact only
        // when the queued buffers share one rate.
        frequency = buffer.frequency;
        if (i < info.current)
            frames += buffer.Frames();
    }
    return static_cast<float>(frames) / static_cast<float>(frequency);
}

float FakeAudioDevice::GetGain(AudioHandle source)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Sources.find(source);
    return it == m_Sources.end() ? 0.0f : it->second.info.gain;
}

// Plays up to the given number of frames, buffer by buffer. With two buffers of 4410 frames, 5000
// frames take all of the first and 590 of the second.
void FakeAudioDevice::AdvanceLocked(Source& source, std::size_t frames)
{
    SourceInfo& info = source.info;
    std::size_t emptyInARow = 0;
    while (frames > 0 && info.state == AudioSourceState::Playing)
    {
        if (info.current >= info.queue.size())
        {
            info.state = AudioSourceState::Stopped;
            break;
        }
        const Buffer& buffer = m_Buffers.at(info.queue[info.current]);
        // The inner minimum keeps the unsigned subtraction from wrapping around.
        const std::size_t available = buffer.Frames() - std::min(buffer.Frames(), info.position);
        const std::size_t n = std::min(frames, available);
        const std::size_t channels = static_cast<std::size_t>(buffer.channels);
        // Positions are in frames and samples are interleaved, hence the factor of the channel
        // count.
        source.played.insert(source.played.end(), buffer.samples.begin() + static_cast<std::ptrdiff_t>(info.position * channels),
                             buffer.samples.begin() + static_cast<std::ptrdiff_t>((info.position + n) * channels));
        info.position += n;
        frames -= n;
        // Empty buffers use up no frames, so a looping queue made of them would keep this loop
        // running forever. More of them in a row than the queue holds stops the source: a single
        // empty buffer wraps once and stops on the second pass.
        emptyInARow = n == 0 ? emptyInARow + 1 : 0;
        if (info.position < buffer.Frames())
            continue;
        info.position = 0;
        // The source stops as soon as its last frame is consumed: exactly 4410 frames of a single
        // 4410-frame buffer already leave it stopped, without a further call.
        ++info.current;
        if (info.current >= info.queue.size())
        {
            if (info.looping && emptyInARow <= info.queue.size())
                info.current = 0;
            else
                info.state = AudioSourceState::Stopped;
        }
    }
}

void FakeAudioDevice::Advance(std::size_t frames)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (auto& entry : m_Sources)
        AdvanceLocked(entry.second, frames);
}

void FakeAudioDevice::RunDry()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Looping sources are left out, because they would not run out before the huge frame count is
    // used up, and all of it would be recorded.
    for (auto& entry : m_Sources)
        if (!entry.second.info.looping)
            AdvanceLocked(entry.second, SIZE_MAX);
}

FakeAudioDevice::SourceInfo FakeAudioDevice::GetSourceInfo(AudioHandle source)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Sources.find(source);
    return it == m_Sources.end() ? SourceInfo{} : it->second.info;
}

// Returns the interleaved samples heard since the source was created or last cleared, joined
// across buffers and loops.
std::vector<std::int16_t> FakeAudioDevice::GetPlayed(AudioHandle source)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Sources.find(source);
    return it == m_Sources.end() ? std::vector<std::int16_t>{} : it->second.played;
}

void FakeAudioDevice::ClearPlayed(AudioHandle source)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Sources.find(source);
    if (it != m_Sources.end())
        it->second.played.clear();
}

std::vector<std::int16_t> FakeAudioDevice::GetBufferSamples(AudioHandle buffer)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Buffers.find(buffer);
    return it == m_Buffers.end() ? std::vector<std::int16_t>{} : it->second.samples;
}

int FakeAudioDevice::GetBufferChannels(AudioHandle buffer)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Buffers.find(buffer);
    return it == m_Buffers.end() ? 0 : it->second.channels;
}

std::vector<AudioHandle> FakeAudioDevice::GetSources()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<AudioHandle> ids;
    for (const auto& entry : m_Sources)
        ids.push_back(entry.first);
    return ids;
}

int FakeAudioDevice::GetLiveBufferCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Counts buffers created and not yet deleted, whether queued or not, so a leaked buffer shows
    // up here.
    return static_cast<int>(m_Buffers.size());
}

int FakeAudioDevice::GetErrorCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Errors;
}

int FakeAudioDevice::GetPlayCount(AudioHandle source)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Sources.find(source);
    return it == m_Sources.end() ? 0 : it->second.plays;
}
