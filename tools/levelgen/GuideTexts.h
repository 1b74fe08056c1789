#pragma once

// The strategy guide's texts of a made level, in English and German: the strategy
// ("sg_<n>_strategy", "sg_gv_<n>_strategy") walks through the plan with the letters of the guide's
// picture, the hints ("..._hints") explain the mechanic the level brings, or give a general tip.
#include "Model.h"

#include <pugixml.hpp>

#include <map>
#include <string>

// The captions of the information panel, by key and language, from the texts file.
class CCaptions
{
public:
    explicit CCaptions(const std::string& stringsXml);
    // The text of a key in a language ("#key" texts followed); the key itself when it is missing.
    std::string Get(const std::string& key, const std::string& language) const;

private:
    std::map<std::string, std::map<std::string, std::string>> m_Texts;
};

// Appends <s key=... en=... de=.../> elements to `strings`. `fresh` is the mechanic that the level
// shows first, or empty.
void WriteGuideTexts(pugi::xml_node& strings, const SLevel& level, const std::map<std::string, SObjectRecord>& records,
                     const CCaptions& captions, const std::string& fresh);
