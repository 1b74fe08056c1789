#pragma once

// Internal to the writers: page helpers and the Vorbis encoder they share.
#include "Synth.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <functional>
#include <vector>

namespace MediaGen
{
inline void AppendPage(std::vector<unsigned char>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

class VorbisEncoder
{
public:
    using PageSink = std::function<void(const ogg_page& page)>;
    using TimedPageSink = std::function<void(const ogg_page& page, double time)>;

    VorbisEncoder() = default;
    ~VorbisEncoder();
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    bool Open(int channels, int rate, float quality, int serial);
    // The first page (identification header alone), then the others when all is true.
    void WriteFirstHeader(const PageSink& sink);
    void WriteOtherHeaders(const PageSink& sink);
    void WriteHeaders(const PageSink& sink)
    {
        WriteFirstHeader(sink);
        WriteOtherHeaders(sink);
    }
    // Encodes everything and ends the stream; each page comes with its end time in seconds.
    void Encode(const Pcm& pcm, const TimedPageSink& sink);

private:
    void Drain(const TimedPageSink& sink, bool flush);

    bool m_Open = false;
    vorbis_info m_Info{};
    vorbis_comment m_Comment{};
    vorbis_dsp_state m_Dsp{};
    vorbis_block m_Block{};
    ogg_stream_state m_Stream{};
    ogg_packet m_Headers[3]{};
    int m_Rate = 44100;
};
} // namespace MediaGen
