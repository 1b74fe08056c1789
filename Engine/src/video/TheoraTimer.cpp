/*
 * Adds scaled update steps into a time: at speed 2 a step of 0.5 adds 1.0. While paused, updates
 * add nothing, but seek still moves the time.
 */
#include "video/TheoraTimer.h"

float TheoraTimer::getTime()
{
    return mTime;
}

void TheoraTimer::update(float timeDelta)
{
    if (!mPaused)
        mTime += timeDelta * mSpeed;
}

void TheoraTimer::pause()
{
    mPaused = true;
}

void TheoraTimer::play()
{
    mPaused = false;
}

bool TheoraTimer::isPaused()
{
    return mPaused;
}

void TheoraTimer::stop()
{
    mPaused = true;
    mTime = 0.0f;
}

void TheoraTimer::setSpeed(float speed)
{
    mSpeed = speed;
}

float TheoraTimer::getSpeed()
{
    return mSpeed;
}

void TheoraTimer::seek(float time)
{
    mTime = time;
}
