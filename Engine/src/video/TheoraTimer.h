#pragma once

// The clock of a video clip: the time whose frame is shown. The plain timer advances by
// speed x the update step while not paused; an audio output replaces it with the played time.
class TheoraTimer
{
public:
    TheoraTimer() = default;
    virtual ~TheoraTimer() = default;

    virtual float getTime();
    virtual void update(float timeDelta);
    virtual void pause();
    virtual void play();
    virtual bool isPaused();
    // Pauses and goes back to 0.
    virtual void stop();
    virtual void setSpeed(float speed);
    virtual float getSpeed();
    virtual void seek(float time);

protected:
    float mTime = 0.0f;
    float mSpeed = 1.0f;
    bool mPaused = false;
};
