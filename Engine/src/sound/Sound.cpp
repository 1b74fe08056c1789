/*
 * Plays one Ogg Vorbis sound on a source borrowed from the sound manager's pool, either decoded
 * whole into one buffer or streamed through several. Init loads the file into memory and opens a
 * decoder over it, and Play takes a source and fills it. UpdateStream must then be called
 * repeatedly, to refill a stream and to give back the source of a sound that ended. m_Source is
 * non-zero just while a source is held. Playback methods take the manager's recursive lock, so one
 * can call another, as UpdateStream does with Stop.
 */
#include "sound/Sound.h"

#include "core/Console.h"
#include "core/StringUtils.h"
#include "sound/SoundManager.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace TVZ
{
namespace
{
// A damaged stream keeps reporting holes; after this many in a row it counts as ended.
constexpr int MAX_READ_ERRORS = 16;
// A whole decoded sound never takes more than this (a damaged header may claim any length).
constexpr std::size_t MAX_DECODED_BYTES = 64u * 1024u * 1024u;

// The bytes belong to the sound and not to the decoder, so there is nothing to close.
int CloseCallback(void*)
{
    return 0;
}
} // namespace

// vorbisfile keeps the address of source, so an open decoder must not be moved or copied; CSound
// holds it through a pointer.
struct CSound::SDecoder
{
    OggVorbis_File file{};
    SMemorySource source;
    bool open = false;

    ~SDecoder() { Close(); }

    bool Open(const unsigned char* data, std::size_t size)
    {
        Close();
        source.start = data;
        source.position = data;
        source.size = size;
        ov_callbacks callbacks{&CSound::ReadCallback, &CSound::SeekCallback, &CloseCallback, &CSound::TellCallback};
        // vorbisfile clears the state itself when the open fails.
        open = ov_open_callbacks(&source, &file, nullptr, 0, callbacks) == 0;
        return open;
    }

    void Close()
    {
        if (open)
            ov_clear(&file);
        open = false;
    }
};

CSound::CSound(CSoundManager& manager)
    : m_Manager(manager)
{
}

CSound::~CSound()
{
    // Stop takes this lock again on the same thread, which works because the mutex is recursive.
    // It runs before the buffers are deleted, since a buffer still attached to a source cannot be.
    std::lock_guard<std::recursive_mutex> lock(m_Manager.GetLock());
    if (m_Source)
        Stop();
    IAudioDevice* device = m_Manager.GetDevice();
    for (AudioHandle buffer : m_StreamBuffers)
        device->DeleteBuffer(buffer);
    if (m_Buffer)
        device->DeleteBuffer(m_Buffer);
}

bool CSound::Init(const std::string& path, bool looped, bool streamed, float volume)
{
    m_Looped = looped;
    m_Streamed = streamed;
    m_Volume = volume;
    m_Source = 0;
    m_Path = path;
    if (GetExtension(path) != "ogg")
        return false;
    return LoadOGG(path, streamed);
}

bool CSound::LoadOGG(const std::string& path, bool streamed)
{
    // Replacing the decoder first closes the old one before the bytes it reads are replaced.
    m_Decoder = std::make_unique<SDecoder>();
    m_Data = m_Manager.LoadData(path);
    if (!m_Data.data || m_Data.size == 0)
        return false;

    if (!m_Decoder->Open(m_Data.data, m_Data.size))
    {
        PrintNote("Error: this is not OGG file! %s", path.c_str());
        return false;
    }
    vorbis_info* info = ov_info(&m_Decoder->file, -1);
    ogg_int64_t frames = ov_pcm_total(&m_Decoder->file, -1);
    // A damaged file can open and still hold no samples at all.
    if (!info || frames <= 0 || info->rate <= 0)
    {
        m_Decoder->Close();
        PrintNote("Error: this is not OGG file! %s", path.c_str());
        return false;
    }
    if (info->channels < 1 || info->channels > 2)
    {
        // Copied before Close, which frees the memory info points into.
        const int channels = info->channels;
        m_Decoder->Close();
        PrintError("Unsupported channel count %d in %s", channels, path.c_str());
        return false;
    }
    m_Channels = info->channels;
    m_Frequency = static_cast<int>(info->rate);

    if (!streamed)
    {
        m_Buffer = m_Manager.GetDevice()->CreateBuffer();
        // Two bytes per sample: ten seconds of 44100 Hz stereo is 441000 * 2 * 2 = 1764000 bytes.
        // Anything past MAX_DECODED_BYTES is cut off, which at that format is about 380 seconds.
        std::size_t bytes = static_cast<std::size_t>(frames) * static_cast<std::size_t>(m_Channels) * 2u;
        FillBuffer(m_Buffer, std::min(bytes, MAX_DECODED_BYTES), nullptr);
    }
    m_Loaded = true;
    return true;
}

// Decodes up to the given number of bytes and uploads what it got. The result tells whether the
// last read still gave data; when it did not, m_EndOfData is set. A looped stream wraps inside
// this loop, so the end and the start can share one buffer without a gap.
bool CSound::FillBuffer(AudioHandle buffer, std::size_t bytes, std::size_t* filled)
{
    std::vector<char>& pcm = m_Scratch;
    pcm.resize(bytes);
    std::size_t total = 0;
    long last = 0;
    int errors = 0;
    bool wrapped = false;
    while (total < bytes && m_Decoder && m_Decoder->open)
    {
        int link = 0;
        int want = static_cast<int>(std::min<std::size_t>(bytes - total, INT_MAX));
        // One call returns far less than a buffer, hence the loop. The output is signed 16-bit
        // little-endian, matching the two bytes per sample counted in LoadOGG.
        long n = ov_read(&m_Decoder->file, pcm.data() + total, want, 0, 2, 1, &link);
        if (n < 0)
        {
            // A gap in the data: skipped, but not forever.
            last = n;
            if (++errors < MAX_READ_ERRORS)
                continue;
            n = 0;
        }
        if (n > 0)
        {
            vorbis_info* info = ov_info(&m_Decoder->file, link);
            if (!info || info->channels != m_Channels || info->rate != m_Frequency)
                n = 0; // a chained stream of another layout ends the sound
        }
        last = n;
        if (n == 0)
        {
            // A looped stream goes on from the start, unless the start gives nothing either.
            if (m_Streamed && m_Looped && !wrapped)
            {
                // Set until data arrives again, so a stream whose start is empty too ends the loop
                // instead of rewinding forever.
                wrapped = true;
                errors = 0;
                RewindDecoder();
                continue;
            }
            break;
        }
        errors = 0;
        // Cleared after each good read, so a short loop may wrap several times: 3000 bytes of
        // sound fill an 8000-byte buffer as 3000, 3000 and 2000.
        wrapped = false;
        total += static_cast<std::size_t>(n);
    }
    if (last <= 0)
        m_EndOfData = true;
    if (total > 0)
        m_Manager.GetDevice()->SetBufferData(buffer, m_Channels, pcm.data(), total, m_Frequency);
    if (filled)
        *filled = total;
    // A whole sound is decoded once, so its scratch memory is released; the swap frees what clear
    // would keep. A stream reuses it at each refill.
    if (!m_Streamed)
        std::vector<char>().swap(m_Scratch);
    return last > 0;
}

void CSound::RewindDecoder()
{
    // Cleared even without a decoder; if reopening fails, the next FillBuffer finds the decoder
    // closed and sets it again.
    m_EndOfData = false;
    if (!m_Decoder)
        return;
    if (m_Decoder->open && ov_pcm_seek(&m_Decoder->file, 0) == 0)
        return;
    // A stream that cannot seek back is opened again from its first byte.
    if (!m_Decoder->Open(m_Data.data, m_Data.size))
        m_Decoder->Close();
}

void CSound::Play()
{
    std::lock_guard<std::recursive_mutex> lock(m_Manager.GetLock());
    if (!m_Loaded)
        return;
    IAudioDevice* device = m_Manager.GetDevice();
    if (!m_Source)
    {
        AudioHandle source = m_Manager.AcquireSource();
        if (!source)
            return;
        m_Source = source;
        // A pooled source may carry its last user's settings, so pitch, gain and looping are all
        // set anew.
        device->SetPitch(source, 1.0f);
        device->SetGain(source, Gain());
        if (m_Streamed)
        {
            // Looping is done by FillBuffer. A source that looped by itself would repeat its queue
            // and never report buffers as processed.
            device->SetLooping(source, false);
            m_EndOfData = false;
            for (int i = 0; i < STREAM_BUFFER_COUNT; ++i)
            {
                AudioHandle buffer = device->CreateBuffer();
                if (!buffer)
                    continue;
                // Listed even if it stays empty, because Stop and the destructor delete buffers
                // from this list.
                m_StreamBuffers.push_back(buffer);
                std::size_t filled = 0;
                if (!m_EndOfData)
                    FillBuffer(buffer, STREAM_BUFFER_BYTES, &filled);
                // A buffer that received nothing is kept aside, never queued.
                if (filled > 0)
                    device->QueueBuffer(source, buffer);
            }
        }
        else
        {
            device->SetLooping(source, m_Looped);
            device->AttachBuffer(source, m_Buffer);
        }
    }
    device->SetGain(m_Source, Gain());
    if (m_Streamed)
    {
        // A stream that is already going is left alone, while a whole sound that is playing starts
        // over.
        if (m_Playing)
            return;
        device->Stop(m_Source);
        device->Rewind(m_Source);
    }
    device->Play(m_Source);
    m_Playing = true;
}

void CSound::Stop()
{
    std::lock_guard<std::recursive_mutex> lock(m_Manager.GetLock());
    IAudioDevice* device = m_Manager.GetDevice();
    if (m_Streamed && m_Source)
    {
        // Buffers can be unqueued only from a stopped source, and deleted only once it has let go
        // of them.
        device->Stop(m_Source);
        for (int i = device->GetQueuedBuffers(m_Source); i > 0; --i)
            if (!device->UnqueueBuffer(m_Source))
                break;
        device->AttachBuffer(m_Source, 0);
        for (AudioHandle buffer : m_StreamBuffers)
            device->DeleteBuffer(buffer);
        m_StreamBuffers.clear();
        // The next Play then begins at the start of the sound.
        RewindDecoder();
    }
    if (m_Source)
    {
        m_Manager.ReleaseSource(m_Source);
        device->Stop(m_Source);
        device->AttachBuffer(m_Source, 0);
        m_Source = 0;
    }
    m_Playing = false;
    m_PausedByFocus = false;
    m_EndOfData = false;
}

void CSound::UpdateStream()
{
    std::lock_guard<std::recursive_mutex> lock(m_Manager.GetLock());
    if (!m_Loaded || !m_Source)
        return;
    IAudioDevice* device = m_Manager.GetDevice();
    // The state is read before refilling, so a source that ran dry is told apart from one that was fed.
    AudioSourceState state = device->GetState(m_Source);
    // Paused counts as neither finished nor dry. Initial counts as finished, which covers a stream
    // that had nothing to queue.
    bool finished = state == AudioSourceState::Stopped || state == AudioSourceState::Initial;
    if (!m_Streamed)
    {
        // A paused source is kept: the focus watch plays it again.
        if (finished)
        {
            device->AttachBuffer(m_Source, 0);
            m_Manager.ReleaseSource(m_Source);
            m_Source = 0;
        }
        return;
    }

    bool refilled = false;
    for (int processed = device->GetProcessedBuffers(m_Source); processed > 0; --processed)
    {
        AudioHandle buffer = device->UnqueueBuffer(m_Source);
        if (!buffer)
            break;
        // With no data left the buffer is just taken out of the queue; it stays in m_StreamBuffers
        // for Stop to delete.
        if (m_EndOfData)
            continue;
        std::size_t filled = 0;
        FillBuffer(buffer, STREAM_BUFFER_BYTES, &filled);
        if (filled > 0)
        {
            device->QueueBuffer(m_Source, buffer);
            refilled = true;
        }
    }
    // If the source ran dry and this refill brought the last piece, both conditions could apply.
    // Playing comes first, so that piece is heard and a later call does the Stop.
    if (state == AudioSourceState::Stopped && refilled)
        device->Play(m_Source); // ran dry before this refill: go on with what was queued now
    else if (m_EndOfData && finished)
        Stop();
}

bool CSound::IsPlaying() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Manager.GetLock());
    if (!m_Source)
        return false;
    AudioSourceState state = m_Manager.GetDevice()->GetState(m_Source);
    // Paused counts as playing, so a sound held by the loss of focus is not taken for a finished
    // one.
    return state == AudioSourceState::Playing || state == AudioSourceState::Paused;
}

void CSound::SetGroupVolume(float volume)
{
    std::lock_guard<std::recursive_mutex> lock(m_Manager.GetLock());
    // Stored without a source too; Play sets the gain on whichever source it takes.
    m_GroupVolume = volume;
    if (m_Source)
        m_Manager.GetDevice()->SetGain(m_Source, Gain());
}

void CSound::PauseByFocus()
{
    std::lock_guard<std::recursive_mutex> lock(m_Manager.GetLock());
    if (!m_Source)
        return;
    IAudioDevice* device = m_Manager.GetDevice();
    // Just a sound that is really playing gets the flag, so ResumeFromFocus does not start one
    // that was paused or stopped already. Stop clears the flag as well.
    if (device->GetState(m_Source) == AudioSourceState::Playing)
    {
        m_PausedByFocus = true;
        device->Pause(m_Source);
    }
}

void CSound::ResumeFromFocus()
{
    std::lock_guard<std::recursive_mutex> lock(m_Manager.GetLock());
    if (!m_PausedByFocus)
        return;
    m_PausedByFocus = false;
    if (m_Source)
        m_Manager.GetDevice()->Play(m_Source);
}

// Returns bytes, which equals the item count vorbisfile expects because it reads with size 1. At
// position 900 of 1000, a request for 8192 gives 100 and the next gives 0, the end of the data.
std::size_t CSound::ReadCallback(void* buffer, std::size_t size, std::size_t count, void* source)
{
    auto* memory = static_cast<SMemorySource*>(source);
    if (!memory || !buffer || size == 0 || count == 0)
        return 0;
    std::size_t left = memory->size - static_cast<std::size_t>(memory->position - memory->start);
    // Saturates instead of overflowing; the result is then limited to what is left.
    std::size_t wanted = count > SIZE_MAX / size ? SIZE_MAX : size * count;
    std::size_t n = std::min(wanted, left);
    if (n > 0)
        std::memcpy(buffer, memory->position, n);
    memory->position += n;
    return n;
}

// Moves within the loaded bytes. For 1000 bytes, SEEK_END with -200 lands on 800, while SEEK_CUR
// with 200 from 900 stops at 1000 and returns -1.
int CSound::SeekCallback(void* source, std::int64_t offset, int origin)
{
    auto* memory = static_cast<SMemorySource*>(source);
    if (!memory)
        return -1;
    const std::int64_t size = static_cast<std::int64_t>(memory->size);
    const std::int64_t current = memory->position - memory->start;
    std::int64_t base = 0;
    switch (origin)
    {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = current; break;
    case SEEK_END: base = size; break;
    default: return -1;
    }
    // Offsets far outside the data end up clamped as well.
    std::int64_t target = 0;
    // On overflow the target becomes a value just outside the data, so the range checks below
    // handle it.
    if (__builtin_add_overflow(base, offset, &target))
        target = offset < 0 ? -1 : size + 1;
    if (target < 0)
    {
        memory->position = memory->start;
        return -1;
    }
    // A target equal to size is allowed: vorbisfile seeks to the end and asks TellCallback for the
    // position to learn the length.
    if (target > size)
    {
        memory->position = memory->start + size;
        return -1;
    }
    memory->position = memory->start + target;
    return 0;
}

long CSound::TellCallback(void* source)
{
    auto* memory = static_cast<SMemorySource*>(source);
    if (!memory)
        return -1;
    return static_cast<long>(memory->position - memory->start);
}
} // namespace TVZ
