#pragma once

#include <cstddef>
#include <vector>

// One decoded picture: width x height pixels of three bytes each, red, green, blue,
// top row first, rows packed without padding.
class TheoraVideoFrame
{
public:
    TheoraVideoFrame(int width, int height)
        : mWidth(width)
        , mHeight(height)
        , mBuffer(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3u)
    {
    }

    unsigned char* getBuffer() { return mBuffer.data(); }
    const unsigned char* getBuffer() const { return mBuffer.data(); }
    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }
    int getBytesPerPixel() const { return 3; }
    int getStride() const { return mWidth * 3; }
    // Number of the frame in the stream, from 0, and the clip time at which it is shown.
    long getFrameNumber() const { return mFrameNumber; }
    float getTimeToDisplay() const { return mTimeToDisplay; }

private:
    friend class TheoraVideoClip;

    int mWidth;
    int mHeight;
    std::vector<unsigned char> mBuffer;
    long mFrameNumber = 0;
    float mTimeToDisplay = 0.0f;
    int mIteration = 0; // which pass through the stream (auto-restart)
};
