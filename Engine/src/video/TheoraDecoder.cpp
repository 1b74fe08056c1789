/*
 * Turns an Ogg byte source into packed RGB pictures and interleaved float sound, using libogg for
 * pages and packets, libtheora for the picture and libvorbis for the sound. open reads the headers
 * into a fresh State and has to succeed before anything can be decoded. Both streams share one
 * page reader: a page read for one stream may belong to the other and is queued there. decodeFrame
 * delivers waiting sound on its way to the next picture, while decodeAudioAhead reads on for sound
 * and leaves picture packets queued. restart opens the source again from its beginning.
 */
#include "video/TheoraDecoder.h"

#include "video/TheoraDataSource.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// Bytes asked of the source at a time. Playback reads in small steps; the frame-count scan passes
// over the whole source and takes 16 times as much per read.
constexpr int READ_CHUNK = 4096;
constexpr int SCAN_CHUNK = 65536;
// Damaged packets in a row before the stream counts as ended.
constexpr int MAX_BAD_PACKETS = 64;
// Larger pictures are refused rather than allocated (the clip keeps several decoded frames).
constexpr std::uint32_t MAX_PICTURE_SIDE = 2048;
// Frame rates outside this range are taken for damage.
constexpr double MIN_FPS = 0.1;
constexpr double MAX_FPS = 1000.0;

// The length is tested first, which also guarantees that ReservedPixelFormat can read byte 41, the
// last of the 42.
bool IsTheoraIdentification(const ogg_packet& packet)
{
    return packet.bytes >= 42 && packet.packet[0] == 0x80 && std::memcmp(packet.packet + 1, "theora", 6) == 0;
}

// The two pixel-format bits of the identification header hold 1, a value no decoder knows.
bool ReservedPixelFormat(const ogg_packet& packet)
{
    // Bits 3 and 4 of the byte: 0x08 gives 1, the reserved value, while 0x18 gives 3, which is
    // 4:4:4. The packet must have passed IsTheoraIdentification.
    return ((packet.packet[41] >> 3) & 3) == 1;
}

// The conversion overshoots at both ends: with neutral chroma, luma 255 comes to 278 and luma 0 to
// -19, which would wrap around in a byte.
unsigned char ClampByte(int value)
{
    return static_cast<unsigned char>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

// Y'CbCr (studio range) to packed red, green, blue of the picture region.
bool ConvertToRgb(const th_ycbcr_buffer planes, const TheoraDecoder::Info& info, unsigned char* out)
{
    // Chroma planes are halved both ways in 4:2:0, only across in 4:2:2 and not at all in 4:4:4.
    // In 4:2:0 the pixel at column 101, row 51 takes its chroma from column 50, row 25.
    const int xShift = info.pixelFormat == TH_PF_444 ? 0 : 1;
    const int yShift = info.pixelFormat == TH_PF_420 ? 1 : 0;
    const int lastX = info.pictureX + info.pictureWidth - 1;
    const int lastY = info.pictureY + info.pictureHeight - 1;
    // Testing the last column and row once covers every access in the loops below, because both
    // coordinates only grow towards them. On failure nothing has been written to out.
    if (!planes[0].data || !planes[1].data || !planes[2].data || lastX >= planes[0].width || lastY >= planes[0].height ||
        (lastX >> xShift) >= planes[1].width || (lastY >> yShift) >= planes[1].height ||
        (lastX >> xShift) >= planes[2].width || (lastY >> yShift) >= planes[2].height)
        return false;

    for (int y = 0; y < info.pictureHeight; ++y)
    {
        const int fy = info.pictureY + y;
        // The offset is computed as a signed value because libtheora allows a negative stride, for
        // planes stored bottom up.
        const unsigned char* luma = planes[0].data + static_cast<std::ptrdiff_t>(fy) * planes[0].stride;
        const unsigned char* cb = planes[1].data + static_cast<std::ptrdiff_t>(fy >> yShift) * planes[1].stride;
        const unsigned char* cr = planes[2].data + static_cast<std::ptrdiff_t>(fy >> yShift) * planes[2].stride;
        // Output rows follow each other without padding: a picture 640 wide takes 1920 bytes per
        // row.
        unsigned char* row = out + static_cast<std::size_t>(y) * static_cast<std::size_t>(info.pictureWidth) * 3u;
        for (int x = 0; x < info.pictureWidth; ++x)
        {
            const int fx = info.pictureX + x;
            // Fixed-point arithmetic scaled by 256, where adding 128 before the shift rounds. Luma
            // 16 gives 0; luma 235 gives 298 * 219 = 65262 and, with neutral chroma, 255 in all
            // three channels.
            const int c = 298 * (luma[fx] - 16);
            const int d = cb[fx >> xShift] - 128;
            const int e = cr[fx >> xShift] - 128;
            row[x * 3 + 0] = ClampByte((c + 409 * e + 128) >> 8);
            row[x * 3 + 1] = ClampByte((c - 100 * d - 208 * e + 128) >> 8);
            row[x * 3 + 2] = ClampByte((c + 516 * d + 128) >> 8);
        }
    }
    return true;
}
} // namespace

// All library state for one pass over the source. open replaces the whole object, so nothing
// half-read survives a restart. The flags and null pointers record which parts were set up and so
// have to be released.
struct TheoraDecoder::State
{
    ogg_sync_state sync{};
    ogg_stream_state video{};
    ogg_stream_state audio{};
    bool videoStream = false;
    bool audioStream = false;
    int videoSerial = 0;
    int audioSerial = 0;
    // Header packets accepted so far; Theora and Vorbis streams each begin with three.
    int videoHeaders = 0;
    int audioHeaders = 0;

    th_info theoraInfo{};
    th_comment theoraComment{};
    // Filled while the Theora headers are read and needed until the decoder is allocated.
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;

    vorbis_info vorbisInfo{};
    vorbis_comment vorbisComment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    // True only while dsp and block are both initialised.
    bool dspReady = false;

    // Once set it stays set for this State, so the source is not read again after its end or a
    // failed read.
    bool sourceEnded = false;
    std::vector<float> interleaved;

    // The two stream states are not initialised here: open copies a ready one in when it finds a
    // stream, and videoStream and audioStream mark that.
    State()
    {
        ogg_sync_init(&sync);
        th_info_init(&theoraInfo);
        th_comment_init(&theoraComment);
        vorbis_info_init(&vorbisInfo);
        vorbis_comment_init(&vorbisComment);
    }

    ~State()
    {
        // The sound goes first, since dsp refers to vorbisInfo. DropAudio leaves the Vorbis
        // headers initialised but empty, and the next two calls clear them.
        DropAudio();
        vorbis_comment_clear(&vorbisComment);
        vorbis_info_clear(&vorbisInfo);
        if (decoder)
            th_decode_free(decoder);
        // Still set when open failed between reading the setup header and allocating the decoder.
        if (setup)
            th_setup_free(setup);
        th_comment_clear(&theoraComment);
        th_info_clear(&theoraInfo);
        if (videoStream)
            ogg_stream_clear(&video);
        ogg_sync_clear(&sync);
    }

    // A copy would share the libraries' buffers and free them twice.
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // The sound is given up (damaged or unsupported); the picture plays on.
    void DropAudio()
    {
        // The block is cleared before the dsp it was built on. The function can also be called
        // when no sound was set up. Afterwards HeadersMissing no longer waits for sound headers.
        if (dspReady)
        {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
            dspReady = false;
        }
        if (audioStream)
            ogg_stream_clear(&audio);
        audioStream = false;
        audioHeaders = 0;
        ResetVorbisHeaders();
    }

    // A rejected packet can leave the structs partly filled, so they are cleared and initialised
    // again before another stream is tried.
    void ResetVorbisHeaders()
    {
        vorbis_comment_clear(&vorbisComment);
        vorbis_info_clear(&vorbisInfo);
        vorbis_info_init(&vorbisInfo);
        vorbis_comment_init(&vorbisComment);
    }

    // Hands out the next whole page, reading more bytes only when the buffered ones hold none. The
    // page points into sync's buffer, so it must be queued before the next call.
    bool ReadPage(TheoraDataSource& source, ogg_page& page)
    {
        for (;;)
        {
            int result = ogg_sync_pageout(&sync, &page);
            if (result == 1)
                return true;
            if (result < 0)
                continue; // bytes skipped to find the next page
            if (sourceEnded)
                return false;
            char* buffer = ogg_sync_buffer(&sync, READ_CHUNK);
            int n = buffer ? source.read(buffer, READ_CHUNK) : 0;
            // A failed buffer request, the end of the source and a read error are all treated as
            // the end.
            if (n <= 0)
            {
                sourceEnded = true;
                return false;
            }
            ogg_sync_wrote(&sync, n);
        }
    }

    // Copies the page into the stream with the same serial number. Pages of other streams are
    // dropped.
    void QueuePage(ogg_page& page)
    {
        int serial = ogg_page_serialno(&page);
        if (videoStream && serial == videoSerial)
            ogg_stream_pagein(&video, &page);
        else if (audioStream && serial == audioSerial)
            ogg_stream_pagein(&audio, &page);
    }

    bool HeadersMissing() const
    {
        // A stream that is not there counts as complete.
        return (videoStream && videoHeaders < 3) || (audioStream && audioHeaders < 3);
    }

    // Alternates between taking finished samples and feeding the next packet, until the audio
    // queue needs another page.
    void DrainAudio(const AudioSink& sink)
    {
        if (!dspReady)
            return;
        const int channels = vorbisInfo.channels;
        for (;;)
        {
            float** pcm = nullptr;
            int frames = vorbis_synthesis_pcmout(&dsp, &pcm);
            if (frames > 0)
            {
                interleaved.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
                // Vorbis keeps one array per channel, and the sink gets them interleaved: in
                // stereo, frame 3 lands at 6 and 7.
                for (int i = 0; i < frames; ++i)
                    for (int c = 0; c < channels; ++c)
                        interleaved[static_cast<std::size_t>(i * channels + c)] = pcm[c][i];
                // The count covers all channels, so 1024 stereo frames are passed as 2048. Without
                // a sink the samples are still consumed.
                if (sink)
                    sink(interleaved.data(), frames * channels);
                // Marks the samples as taken; otherwise the same ones would be returned again and
                // the loop would not end.
                vorbis_synthesis_read(&dsp, frames);
                continue;
            }
            ogg_packet packet;
            int result = ogg_stream_packetout(&audio, &packet);
            if (result == 0)
                break;
            // A negative result reports a gap in the stream; decoding goes on with the packet
            // after it.
            if (result < 0)
                continue;
            if (vorbis_synthesis(&block, &packet) == 0)
                vorbis_synthesis_blockin(&dsp, &block);
        }
    }
};

TheoraDecoder::TheoraDecoder(TheoraDataSource& source)
    : mSource(source)
{
}

TheoraDecoder::~TheoraDecoder() = default;

bool TheoraDecoder::open(bool withAudio, std::string& error)
{
    // Frames are counted only by a call that finds no State yet; other calls carry the earlier
    // count over.
    const bool first = !mState;
    mWithAudio = withAudio;
    mState = std::make_unique<State>();
    State& s = *mState;
    mSource.seek(0);

    ogg_page page;
    ogg_packet packet;
    // The first pages of every stream: keep one Theora and one Vorbis stream, drop the others.
    while (s.ReadPage(mSource, page))
    {
        if (!ogg_page_bos(&page))
        {
            // The first page that does not begin a stream ends the search. It is queued because it
            // may already hold header packets.
            s.QueuePage(page);
            break;
        }
        ogg_stream_state test;
        // Each candidate is read through a temporary stream, as its codec is known only after its
        // first packet is seen.
        ogg_stream_init(&test, ogg_page_serialno(&page));
        ogg_stream_pagein(&test, &page);
        bool kept = false;
        if (ogg_stream_packetout(&test, &packet) == 1)
        {
            // Tested before libtheora sees the packet, so this case gets its own error text.
            if (!s.videoStream && IsTheoraIdentification(packet) && ReservedPixelFormat(packet))
            {
                ogg_stream_clear(&test);
                error = "unsupported pixel format";
                return false;
            }
            if (!s.videoStream && th_decode_headerin(&s.theoraInfo, &s.theoraComment, &s.setup, &packet) > 0)
            {
                // The plain copy takes over test's buffers. That is why a kept stream must not be
                // cleared below.
                s.video = test;
                s.videoStream = true;
                s.videoSerial = ogg_page_serialno(&page);
                s.videoHeaders = 1;
                kept = true;
            }
            else if (withAudio && !s.audioStream)
            {
                if (vorbis_synthesis_headerin(&s.vorbisInfo, &s.vorbisComment, &packet) == 0)
                {
                    s.audio = test;
                    s.audioStream = true;
                    s.audioSerial = ogg_page_serialno(&page);
                    s.audioHeaders = 1;
                    kept = true;
                }
                else
                {
                    s.ResetVorbisHeaders();
                }
            }
        }
        if (!kept)
            ogg_stream_clear(&test);
    }
    if (!s.videoStream)
    {
        error = "no Theora stream";
        return false;
    }

    // The remaining header packets, reading pages as they are needed.
    while (s.HeadersMissing())
    {
        while (s.videoStream && s.videoHeaders < 3)
        {
            int result = ogg_stream_packetout(&s.video, &packet);
            // Zero means that the queued pages are used up and another one has to be read.
            if (result == 0)
                break;
            // Damage in the picture headers fails the whole open, whereas damage in the sound
            // headers below costs only the sound.
            if (result < 0 || th_decode_headerin(&s.theoraInfo, &s.theoraComment, &s.setup, &packet) <= 0)
            {
                error = "damaged Theora headers";
                return false;
            }
            ++s.videoHeaders;
        }
        while (s.audioStream && s.audioHeaders < 3)
        {
            int result = ogg_stream_packetout(&s.audio, &packet);
            if (result == 0)
                break;
            if (result < 0 || vorbis_synthesis_headerin(&s.vorbisInfo, &s.vorbisComment, &packet) != 0)
            {
                s.DropAudio();
                break;
            }
            ++s.audioHeaders;
        }
        if (!s.HeadersMissing())
            break;
        if (s.ReadPage(mSource, page))
        {
            s.QueuePage(page);
        }
        else if (s.videoHeaders < 3)
        {
            error = "truncated Theora headers";
            return false;
        }
        else
        {
            // The source ended with the picture headers complete, so only sound headers are
            // lacking. Dropping the sound ends the loop.
            s.DropAudio();
        }
    }

    const th_info& ti = s.theoraInfo;
    if (ti.pixel_fmt != TH_PF_420 && ti.pixel_fmt != TH_PF_422 && ti.pixel_fmt != TH_PF_444)
    {
        error = "unsupported pixel format";
        return false;
    }
    // Coded frames are multiples of 16, so they may exceed the picture limit by 16, up to 2064.
    // The last two tests keep the picture region inside the coded frame, which ConvertToRgb
    // depends on.
    if (ti.pic_width == 0 || ti.pic_height == 0 || ti.pic_width > MAX_PICTURE_SIDE || ti.pic_height > MAX_PICTURE_SIDE ||
        ti.frame_width > MAX_PICTURE_SIDE + 16 || ti.frame_height > MAX_PICTURE_SIDE + 16 ||
        ti.pic_x + ti.pic_width > ti.frame_width || ti.pic_y + ti.pic_height > ti.frame_height)
    {
        error = "unsupported picture size";
        return false;
    }
    // A zero denominator gives 0.0 and is refused as too low, so the division for mInfo.fps below
    // cannot divide by zero. 30000 over 1001 gives about 29.97.
    const double fps = ti.fps_denominator ? static_cast<double>(ti.fps_numerator) / ti.fps_denominator : 0.0;
    if (fps < MIN_FPS || fps > MAX_FPS)
    {
        error = "unsupported frame rate";
        return false;
    }
    s.decoder = th_decode_alloc(&s.theoraInfo, s.setup);
    th_setup_free(s.setup);
    // Nulled so that the State destructor does not free it again.
    s.setup = nullptr;
    if (!s.decoder)
    {
        error = "damaged Theora headers";
        return false;
    }

    if (s.audioStream)
    {
        const vorbis_info& vi = s.vorbisInfo;
        // The dsp is initialised only if the limits hold: one or two channels and a rate up to
        // 192000. Otherwise the clip opens without sound.
        if (vi.channels < 1 || vi.channels > 2 || vi.rate <= 0 || vi.rate > 192000 ||
            vorbis_synthesis_init(&s.dsp, &s.vorbisInfo) != 0)
        {
            s.DropAudio();
        }
        else
        {
            vorbis_block_init(&s.dsp, &s.block);
            s.dspReady = true;
        }
    }

    // Saved before mInfo is reset, for the calls that do not count frames.
    int frameCount = mInfo.frameCount;
    mInfo = Info{};
    mInfo.frameWidth = static_cast<int>(ti.frame_width);
    mInfo.frameHeight = static_cast<int>(ti.frame_height);
    mInfo.pictureX = static_cast<int>(ti.pic_x);
    mInfo.pictureY = static_cast<int>(ti.pic_y);
    mInfo.pictureWidth = static_cast<int>(ti.pic_width);
    mInfo.pictureHeight = static_cast<int>(ti.pic_height);
    mInfo.pixelFormat = ti.pixel_fmt;
    mInfo.fps = static_cast<double>(ti.fps_numerator) / static_cast<double>(ti.fps_denominator);
    // Tells whether sound will be decoded: false for a silent source, for sound that was dropped
    // and when the caller asked for none.
    mInfo.hasAudio = s.dspReady;
    mInfo.audioChannels = s.dspReady ? s.vorbisInfo.channels : 0;
    mInfo.audioFrequency = s.dspReady ? static_cast<int>(s.vorbisInfo.rate) : 0;

    if (first)
    {
        // The last granule position of the picture stream gives the number of frames.
        const std::uint64_t resume = mSource.tell();
        mSource.seek(0);
        // The scan has a sync state of its own, so the bytes already buffered in s.sync stay
        // untouched. With the source position put back afterwards, decoding continues where the
        // headers ended.
        ogg_sync_state scan;
        ogg_sync_init(&scan);
        ogg_int64_t last = -1;
        for (;;)
        {
            int result = ogg_sync_pageout(&scan, &page);
            if (result == 1)
            {
                ogg_int64_t granule = ogg_page_granulepos(&page);
                // Pages on which no packet ends carry granule position -1 and are passed over.
                if (ogg_page_serialno(&page) == s.videoSerial && granule >= 0)
                    last = std::max<ogg_int64_t>(last, th_granule_frame(s.decoder, granule));
                continue;
            }
            if (result < 0)
                continue;
            char* buffer = ogg_sync_buffer(&scan, SCAN_CHUNK);
            int n = buffer ? mSource.read(buffer, SCAN_CHUNK) : 0;
            if (n <= 0)
                break;
            ogg_sync_wrote(&scan, n);
        }
        ogg_sync_clear(&scan);
        mSource.seek(resume);
        // Frame indexes start at 0, so a last index of 299 means 300 frames. Zero stands for a
        // count that could not be determined.
        frameCount = last >= 0 && last < INT32_MAX ? static_cast<int>(last + 1) : 0;
    }
    mInfo.frameCount = frameCount;
    return true;
}

// Decodes up to the next picture and returns false at the end of the source or after too many bad
// packets. A non-null rgb must hold pictureWidth * pictureHeight * 3 bytes. With null the frame is
// decoded but not converted, which skips it while keeping the decoder ready for the frames that
// build on it.
bool TheoraDecoder::decodeFrame(unsigned char* rgb, const AudioSink& audio)
{
    if (!mState || !mState->decoder)
        return false;
    State& s = *mState;
    ogg_page page;
    ogg_packet packet;
    int bad = 0;
    for (;;)
    {
        s.DrainAudio(audio);
        int result = ogg_stream_packetout(&s.video, &packet);
        if (result > 0)
        {
            ogg_int64_t granule = 0;
            int decoded = th_decode_packetin(s.decoder, &packet, &granule);
            // A duplicate packet repeats the previous picture and still counts as a frame, so
            // timing by frame number holds.
            if (decoded == 0 || decoded == TH_DUPFRAME)
            {
                if (rgb)
                {
                    th_ycbcr_buffer planes;
                    // If the planes cannot be fetched or do not fit, the frame is filled with
                    // zeros and still reported as decoded.
                    if (th_decode_ycbcr_out(s.decoder, planes) != 0 || !ConvertToRgb(planes, mInfo, rgb))
                        std::fill_n(rgb, static_cast<std::size_t>(mInfo.pictureWidth) * mInfo.pictureHeight * 3u, 0);
                }
                return true;
            }
            // Gaps and undecodable packets share this count, which starts at 0 in each call: 64
            // are skipped and the 65th gives up.
            if (++bad > MAX_BAD_PACKETS)
                return false;
            continue;
        }
        if (result < 0)
        {
            if (++bad > MAX_BAD_PACKETS)
                return false;
            continue;
        }
        if (!s.ReadPage(mSource, page))
        {
            s.DrainAudio(audio);
            return false;
        }
        s.QueuePage(page);
    }
}

// Reads on until some sound comes out, with picture packets met on the way kept for decodeFrame.
// False means that there is no sound or the source has ended. True can also mean that 64 pages
// passed without sound, so the caller may try again.
bool TheoraDecoder::decodeAudioAhead(const AudioSink& audio)
{
    if (!mState || !mState->dspReady)
        return false;
    State& s = *mState;
    bool produced = false;
    // Wraps the caller's sink to note that samples arrived, even when that sink is empty.
    auto sink = [&](const float* samples, int count) {
        produced = true;
        if (audio)
            audio(samples, count);
    };
    ogg_page page;
    for (int pages = 0; pages < 64; ++pages)
    {
        s.DrainAudio(sink);
        if (produced)
            return true;
        if (!s.ReadPage(mSource, page))
            return false;
        s.QueuePage(page);
    }
    return true;
}

// Uses the same sound choice as the last open and keeps the known frame count. The error text is
// dropped; the caller gets only success or failure.
bool TheoraDecoder::restart()
{
    std::string error;
    return open(mWithAudio, error);
}
