/*
 * Turns float samples into the Ogg pages of a Vorbis stream and hands them to a callback. Open
 * must succeed first, then the headers go out in order, then Encode runs once, because it ends the
 * stream. These steps share one Ogg stream state, which numbers the pages and holds packets until
 * a page takes them.
 */
#include "OggPages.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace MediaGen
{
VorbisEncoder::~VorbisEncoder()
{
    // A failed Open has already released what it set up. The states go in reverse order of setup,
    // because the later ones point to the earlier ones.
    if (!m_Open)
        return;
    ogg_stream_clear(&m_Stream);
    vorbis_block_clear(&m_Block);
    vorbis_dsp_clear(&m_Dsp);
    vorbis_comment_clear(&m_Comment);
    vorbis_info_clear(&m_Info);
}

bool VorbisEncoder::Open(int channels, int rate, float quality, int serial)
{
    vorbis_info_init(&m_Info);
    if (vorbis_encode_init_vbr(&m_Info, channels, rate, quality) != 0)
    {
        vorbis_info_clear(&m_Info);
        return false;
    }
    vorbis_comment_init(&m_Comment);
    vorbis_comment_add_tag(&m_Comment, "ENCODER", "stonewake mediagen");
    vorbis_analysis_init(&m_Dsp, &m_Info);
    vorbis_block_init(&m_Dsp, &m_Block);
    ogg_stream_init(&m_Stream, serial);
    vorbis_analysis_headerout(&m_Dsp, &m_Comment, &m_Headers[0], &m_Headers[1], &m_Headers[2]);
    m_Rate = rate;
    m_Open = true;
    return true;
}

void VorbisEncoder::WriteFirstHeader(const PageSink& sink)
{
    ogg_page page;
    ogg_stream_packetin(&m_Stream, &m_Headers[0]);
    // Flushing instead of waiting for a full page keeps this header alone on its page, as Ogg
    // Vorbis requires.
    while (ogg_stream_flush(&m_Stream, &page))
        sink(page);
}

void VorbisEncoder::WriteOtherHeaders(const PageSink& sink)
{
    ogg_page page;
    ogg_stream_packetin(&m_Stream, &m_Headers[1]);
    ogg_stream_packetin(&m_Stream, &m_Headers[2]);
    while (ogg_stream_flush(&m_Stream, &page))
        sink(page);
}

void VorbisEncoder::Drain(const TimedPageSink& sink, bool flush)
{
    ogg_page page;
    ogg_packet packet;
    while (vorbis_analysis_blockout(&m_Dsp, &m_Block) == 1)
    {
        vorbis_analysis(&m_Block, nullptr);
        vorbis_bitrate_addblock(&m_Block);
        while (vorbis_bitrate_flushpacket(&m_Dsp, &packet))
        {
            ogg_stream_packetin(&m_Stream, &packet);
            // A page comes out here once enough packets have gathered. Its granule position counts
            // samples up to its last finished packet, so 22050 at a rate of 44100 gives 0.5
            // seconds.
            while (ogg_stream_pageout(&m_Stream, &page))
                sink(page, static_cast<double>(ogg_page_granulepos(&page)) / m_Rate);
        }
    }
    if (flush)
        while (ogg_stream_flush(&m_Stream, &page))
            sink(page, static_cast<double>(ogg_page_granulepos(&page)) / m_Rate);
}

void VorbisEncoder::Encode(const Pcm& pcm, const TimedPageSink& sink)
{
    const std::size_t frames = pcm.Frames();
    const std::size_t channels = static_cast<std::size_t>(pcm.channels);
    const std::size_t chunk = 1024;
    for (std::size_t start = 0; start < frames; start += chunk)
    {
        // 2500 frames go in as 1024, 1024 and 452; a count of 0 must not occur here, since it
        // means the end.
        const std::size_t n = std::min(chunk, frames - start);
        float** buffer = vorbis_analysis_buffer(&m_Dsp, static_cast<int>(n));
        for (std::size_t c = 0; c < channels; ++c)
            for (std::size_t i = 0; i < n; ++i)
                buffer[c][i] = pcm.samples[(start + i) * channels + c];
        vorbis_analysis_wrote(&m_Dsp, static_cast<int>(n));
        Drain(sink, false);
    }
    // Zero samples tells the encoder that the input is over, so the last drain gets the remaining
    // blocks and flushes the partly filled page.
    vorbis_analysis_wrote(&m_Dsp, 0);
    Drain(sink, true);
}
} // namespace MediaGen
