/*
 * Turns each sound call into a line of text and keeps a list of names that count as playing. Play
 * checks the name first, against a set filled from the sounds lists and from allowed names, but
 * only once CheckNames has been called.
 */
#include "RecordingSounds.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>

void RecordingSounds::Play(const std::string& name)
{
    ExpectKnown(name);
    calls.push_back("play " + name);
    playing.push_back(name);
    if (m_Played)
        m_Played->push_back(name);
}

void RecordingSounds::Stop(const std::string& name)
{
    calls.push_back("stop " + name);
    // Removes every entry of the name, so one stop ends several plays.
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
    // Only written down: the names in playing stay there.
    calls.push_back("stop group " + group);
}

void RecordingSounds::SetGroupVolume(float volume, const std::string& group)
{
    // Cut to four characters, so 0.5 is recorded as "0.50".
    calls.push_back("volume " + group + " " + std::to_string(volume).substr(0, 4));
}

void RecordingSounds::LoadSounds(const std::string& path)
{
    calls.push_back("load " + path);
    KnowList(path);
}

void RecordingSounds::KnowList(const std::string& path)
{
    pugi::xml_document list;
    // An unreadable list adds no names and does not fail the test by itself.
    if (!list.load_file((std::string(TVZ_TEST_DATA_DIR) + "/" + path).c_str()))
        return;
    for (pugi::xml_node sound : list.document_element().children("sound"))
        m_Known.insert(sound.attribute("name").value());
}

void RecordingSounds::Allow(const std::string& name)
{
    m_Known.insert(name);
}

void RecordingSounds::CheckNames()
{
    m_CheckNames = true;
}

void RecordingSounds::ExpectKnown(const std::string& name) const
{
    if (m_CheckNames && !name.empty())
    {
        EXPECT_TRUE(m_Known.count(name)) << "a sound \"" << name << "\" is played that no sounds list has";
    }
}
