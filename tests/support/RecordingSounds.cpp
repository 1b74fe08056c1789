#include "RecordingSounds.h"

#include <algorithm>

void RecordingSounds::Play(const std::string& name)
{
    calls.push_back("play " + name);
    playing.push_back(name);
    if (m_Played)
        m_Played->push_back(name);
}

void RecordingSounds::Stop(const std::string& name)
{
    calls.push_back("stop " + name);
    std::erase(playing, name);
    if (m_Stopped)
        m_Stopped->push_back(name);
}

bool RecordingSounds::IsPlaying(const std::string& name)
{
    return std::find(playing.begin(), playing.end(), name) != playing.end();
}

void RecordingSounds::StopGroup(const std::string& group)
{
    calls.push_back("stop group " + group);
}

void RecordingSounds::SetGroupVolume(float volume, const std::string& group)
{
    calls.push_back("volume " + group + " " + std::to_string(volume).substr(0, 4));
}

void RecordingSounds::LoadSounds(const std::string& path)
{
    calls.push_back("load " + path);
}
