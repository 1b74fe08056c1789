#pragma once

#include <functional>
#include <memory>
#include <string>

class TheoraDataSource;

// Demuxes an Ogg file into its first Theora stream and, optionally, its first Vorbis stream,
// and decodes them one frame at a time. Used by the clip on the worker thread only.
class TheoraDecoder
{
public:
    struct Info
    {
        int frameWidth = 0;  // encoded size (multiples of 16)
        int frameHeight = 0;
        int pictureX = 0;    // offset of the displayed picture from the top left
        int pictureY = 0;
        int pictureWidth = 0;
        int pictureHeight = 0;
        int pixelFormat = 0; // 0 4:2:0, 2 4:2:2, 3 4:4:4
        double fps = 0.0;
        int frameCount = 0;  // from the last granule position; 0 when unknown
        bool hasAudio = false;
        int audioChannels = 0;
        int audioFrequency = 0;
    };

    // Interleaved float samples of the audio track.
    using AudioSink = std::function<void(const float* samples, int count)>;

    explicit TheoraDecoder(TheoraDataSource& source);
    ~TheoraDecoder();
    TheoraDecoder(const TheoraDecoder&) = delete;
    TheoraDecoder& operator=(const TheoraDecoder&) = delete;

    // Reads the headers from the first byte; false with a reason when the file cannot be played.
    bool open(bool withAudio, std::string& error);
    const Info& info() const { return mInfo; }

    // Decodes the next frame into rgb (picture width x height x 3, or null to skip the picture),
    // passing on the sound decoded on the way. False at the end of the data.
    bool decodeFrame(unsigned char* rgb, const AudioSink& audio);
    // Reads on for sound alone (the pictures wait in the stream); false once the data has ended.
    bool decodeAudioAhead(const AudioSink& audio);
    // Back to the first frame.
    bool restart();

private:
    struct State;

    TheoraDataSource& mSource;
    Info mInfo;
    bool mWithAudio = false;
    std::unique_ptr<State> mState;
};
