/*
 * Encodes generated pictures, with optional sound, into one Ogg byte stream held in memory.
 * EncodeTheora asks the callback for each RGB frame, converts it to studio-range YCbCr planes and
 * hands those to libtheora, keeping the finished pages with their times. Sound is encoded only
 * after the pictures, into a list of its own. The two lists are then merged by time behind the
 * stream headers, which have to come first in a fixed order.
 */
#include "TheoraWriter.h"

#include "OggPages.h"

#include <theora/theoraenc.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace MediaGen
{
namespace
{
// An ogg_page only points into memory owned by its stream state, which later calls on that stream
// may reuse. Pages that wait for the merge therefore need their own bytes.
struct TimedPage
{
    double time = 0.0;
    std::vector<unsigned char> bytes;
};

TimedPage Copy(const ogg_page& page, double time)
{
    TimedPage copy;
    copy.time = time;
    AppendPage(copy.bytes, page);
    return copy;
}

// Rounds to the nearest integer before clamping, so 254.6 gives 255 and 256.2 is held at 255
// instead of wrapping to 0. The bounds are long because std::lround returns long and std::clamp
// needs a single type.
unsigned char ToByte(float value)
{
    return static_cast<unsigned char>(std::clamp(std::lround(value), 0L, 255L));
}

// Theora frames are made of whole 16-pixel blocks. A height of 120 becomes (120 + 15) & ~15 = 128,
// while 160 stays 160.
int RoundUp16(int value)
{
    return (value + 15) & ~15;
}
} // namespace

// The rectangle is half open: x1 and y1 are not painted. Parts outside the image are cut off, and
// an empty or reversed rectangle paints nothing.
void RgbImage::Fill(int x0, int y0, int x1, int y1, unsigned char r, unsigned char g, unsigned char b)
{
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
            Set(x, y, r, g, b);
}

void RgbImage::Set(int x, int y, unsigned char r, unsigned char g, unsigned char b)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    // Three bytes per pixel, rows without padding: in an image 160 wide, pixel (2, 1) starts at
    // (160 + 2) * 3 = 486. This relies on pixels holding width * height * 3 bytes.
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3u;
    pixels[i] = r;
    pixels[i + 1] = g;
    pixels[i + 2] = b;
}

// Luma runs from 16 to 235 and chroma from 16 to 240 around 128. Black gives 16, 128, 128; white
// gives 16 + 219.859 * 255 / 256 = 235 with both chroma values at 128, as their weights sum to
// zero.
void RgbToYCbCr(unsigned char r, unsigned char g, unsigned char b, unsigned char& y, unsigned char& cb, unsigned char& cr)
{
    y = ToByte(16.0f + (65.738f * r + 129.057f * g + 25.064f * b) / 256.0f);
    cb = ToByte(128.0f + (-37.945f * r - 74.494f * g + 112.439f * b) / 256.0f);
    cr = ToByte(128.0f + (112.439f * r - 94.154f * g - 18.285f * b) / 256.0f);
}

std::vector<unsigned char> EncodeTheora(const VideoSpec& spec, const FrameFunction& frameFunction, const Pcm* audio,
                                        float audioQuality)
{
    std::vector<unsigned char> out;
    // The coded frame has to hold the offset as well as the picture. The default 160 x 120 picture
    // without an offset is coded as 160 x 128.
    const int frameWidth = RoundUp16(spec.width + spec.offsetX);
    const int frameHeight = RoundUp16(spec.height + spec.offsetY);
    // Shifts from luma to chroma coordinates: 4:2:0 halves both directions, 4:2:2 only the width,
    // 4:4:4 neither.
    const int xShift = spec.pixelFormat == TH_PF_444 ? 0 : 1;
    const int yShift = spec.pixelFormat == TH_PF_420 ? 1 : 0;

    th_info info;
    th_info_init(&info);
    info.frame_width = static_cast<ogg_uint32_t>(frameWidth);
    info.frame_height = static_cast<ogg_uint32_t>(frameHeight);
    info.pic_width = static_cast<ogg_uint32_t>(spec.width);
    info.pic_height = static_cast<ogg_uint32_t>(spec.height);
    info.pic_x = static_cast<ogg_uint32_t>(spec.offsetX);
    info.pic_y = static_cast<ogg_uint32_t>(spec.offsetY);
    info.fps_numerator = static_cast<ogg_uint32_t>(spec.fpsNumerator);
    info.fps_denominator = static_cast<ogg_uint32_t>(spec.fpsDenominator);
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = static_cast<th_pixel_fmt>(spec.pixelFormat);
    // With no target bitrate the encoder works at constant quality, taken from the next field.
    info.target_bitrate = 0;
    info.quality = spec.quality;
    // The low 6 bits of a granule position count the frames since the last keyframe, which limits
    // the keyframe distance to 64. The clamp on the interval below uses the same limit, so change
    // both together.
    info.keyframe_granule_shift = 6;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    if (!encoder)
        return out;
    ogg_uint32_t keyframes = static_cast<ogg_uint32_t>(std::clamp(spec.keyframeInterval, 1, 64));
    th_encode_ctl(encoder, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &keyframes, sizeof(keyframes));

    ogg_stream_state video;
    // The serial number tells the streams of one Ogg file apart, so it must differ from the one
    // given to the Vorbis encoder below.
    ogg_stream_init(&video, 0x5457);
    ogg_page page;
    ogg_packet packet;
    th_comment comment;
    th_comment_init(&comment);

    std::vector<TimedPage> videoPages;
    std::vector<TimedPage> audioPages;
    std::vector<unsigned char> headers;
    std::vector<unsigned char> laterHeaders;

    // Identification headers first (one page each), then the other headers of both streams.
    if (th_encode_flushheader(encoder, &comment, &packet) > 0)
    {
        ogg_stream_packetin(&video, &packet);
        // Flushing forces the small header onto a page of its own; ogg_stream_pageout would wait
        // for more data.
        while (ogg_stream_flush(&video, &page))
            AppendPage(headers, page);
    }
    VorbisEncoder vorbis;
    // Open is tried only when there are samples. If it fails, the clip is written without sound.
    const bool withAudio = audio && !audio->samples.empty() && vorbis.Open(audio->channels, audio->rate, audioQuality, 0x4155);
    if (withAudio)
        vorbis.WriteFirstHeader([&](const ogg_page& p) { AppendPage(headers, p); });
    // libtheora wants all its headers fetched, until this returns 0, before it takes the first
    // picture.
    while (th_encode_flushheader(encoder, &comment, &packet) > 0)
        ogg_stream_packetin(&video, &packet);
    while (ogg_stream_flush(&video, &page))
        AppendPage(headers, page);
    if (withAudio)
        vorbis.WriteOtherHeaders([&](const ogg_page& p) { AppendPage(headers, p); });
    th_comment_clear(&comment);

    // The pictures.
    std::vector<unsigned char> planeY(static_cast<std::size_t>(frameWidth * frameHeight));
    // For a 160 x 128 frame the chroma planes are 80 x 64 in 4:2:0 and 80 x 128 in 4:2:2.
    const int chromaWidth = frameWidth >> xShift;
    const int chromaHeight = frameHeight >> yShift;
    std::vector<unsigned char> planeCb(static_cast<std::size_t>(chromaWidth * chromaHeight));
    std::vector<unsigned char> planeCr(planeCb.size());
    RgbImage image;
    image.width = spec.width;
    image.height = spec.height;
    image.pixels.assign(static_cast<std::size_t>(spec.width * spec.height * 3), 0);
    for (int f = 0; f < spec.frames; ++f)
    {
        // Each frame starts black, so the callback can't build on the previous picture. It must
        // leave the size of the pixel buffer alone, because the loop below indexes it by the
        // spec's dimensions.
        std::fill(image.pixels.begin(), image.pixels.end(), 0);
        frameFunction(f, image);
        std::vector<float> sumCb(planeCb.size(), 0.0f);
        std::vector<float> sumCr(planeCr.size(), 0.0f);
        std::vector<int> count(planeCb.size(), 0);
        for (int y = 0; y < frameHeight; ++y)
        {
            for (int x = 0; x < frameWidth; ++x)
            {
                // Outside the picture the edge pixels are repeated.
                int px = std::clamp(x - spec.offsetX, 0, spec.width - 1);
                int py = std::clamp(y - spec.offsetY, 0, spec.height - 1);
                const unsigned char* rgb = &image.pixels[(static_cast<std::size_t>(py) * spec.width + px) * 3];
                unsigned char ly, lcb, lcr;
                RgbToYCbCr(rgb[0], rgb[1], rgb[2], ly, lcb, lcr);
                planeY[static_cast<std::size_t>(y * frameWidth + x)] = ly;
                // Pixels that share a chroma sample add up in one cell, which is averaged
                // afterwards. In 4:2:0 with a chroma width of 80, pixel (5, 3) goes to 1 * 80 + 2
                // = 82, together with three neighbours.
                std::size_t c = static_cast<std::size_t>((y >> yShift) * chromaWidth + (x >> xShift));
                sumCb[c] += lcb;
                sumCr[c] += lcr;
                ++count[c];
            }
        }
        for (std::size_t c = 0; c < planeCb.size(); ++c)
        {
            planeCb[c] = ToByte(sumCb[c] / static_cast<float>(std::max(1, count[c])));
            planeCr[c] = ToByte(sumCr[c] / static_cast<float>(std::max(1, count[c])));
        }
        th_ycbcr_buffer buffer;
        buffer[0] = {frameWidth, frameHeight, frameWidth, planeY.data()};
        buffer[1] = {chromaWidth, chromaHeight, chromaWidth, planeCb.data()};
        buffer[2] = {chromaWidth, chromaHeight, chromaWidth, planeCr.data()};
        if (th_encode_ycbcr_in(encoder, buffer) != 0)
            break;
        // Tells the encoder that no more frames follow, so that it marks the final packet as the
        // end of the stream.
        const int last = f == spec.frames - 1 ? 1 : 0;
        while (th_encode_packetout(encoder, last, &packet) > 0)
        {
            ogg_stream_packetin(&video, &packet);
            while (ogg_stream_pageout(&video, &page))
                videoPages.push_back(Copy(page, th_granule_time(encoder, ogg_page_granulepos(&page))));
        }
    }
    // Collects the last, partly filled page. This has to happen before the stream is cleared and
    // the encoder freed, since th_granule_time still needs the encoder.
    while (ogg_stream_flush(&video, &page))
        videoPages.push_back(Copy(page, th_granule_time(encoder, ogg_page_granulepos(&page))));
    ogg_stream_clear(&video);
    th_encode_free(encoder);

    if (withAudio)
        vorbis.Encode(*audio, [&](const ogg_page& p, double time) { audioPages.push_back(Copy(p, time)); });

    // Pages in time order, sound before the picture of the same time.
    out = std::move(headers);
    std::size_t a = 0;
    std::size_t v = 0;
    while (a < audioPages.size() || v < videoPages.size())
    {
        // A two-way merge that keeps each stream's own page order. Sound at 0.1 and 0.5 with
        // pictures at 0.2 and 0.5 comes out as sound 0.1, picture 0.2, sound 0.5, picture 0.5. The
        // size checks come first so that neither list is read past its end.
        bool takeAudio = v >= videoPages.size() || (a < audioPages.size() && audioPages[a].time <= videoPages[v].time);
        const TimedPage& next = takeAudio ? audioPages[a++] : videoPages[v++];
        out.insert(out.end(), next.bytes.begin(), next.bytes.end());
    }
    return out;
}
} // namespace MediaGen
