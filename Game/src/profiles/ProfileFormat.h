#pragma once

namespace pugi
{
class xml_node;
}
class CRunnerPlayer;
struct SSkipped;

// The game's part of a profile file, the element "runner" beside the engine's "system": the
// first-time flags, the current mode, the trophy total, per mode the stars of both chapters,
// the trophies, craft potions and finds, and the worn boosters. Reading keeps what the profile
// can hold; the entries it cannot (levels beyond the counts, star counts outside -1 to 3, unknown
// potions, repeated finds, boosters beyond the slots) are left out and told once per kind.
class CProfileFormat
{
public:
    // Appends the element "runner" of a profile to its document.
    static void Write(const CRunnerPlayer& player, pugi::xml_node document);
    // Adds what the document's "runner" holds to a profile.
    static void Read(CRunnerPlayer& player, pugi::xml_node document);

private:
    static void WriteMode(const CRunnerPlayer& player, pugi::xml_node runner, int mode);
    static void ReadMode(CRunnerPlayer& player, pugi::xml_node runner, int mode, SSkipped& skipped);
};
