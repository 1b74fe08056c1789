#pragma once

class CSceneDuskhollow;

// The developer's keys of the game scene, with "cheats" on and on key release: F3 the level
// editor, F5 the script console, Page Up and Page Down the nearest level made before or after,
// M 500 of each resource, Y and I a food and a stone item into the inventory bar, H, J and K a
// food, wood and stone item out of it, B the HUD hidden and shown, U the level won with three
// stars.
class CDeveloperKeys
{
public:
    explicit CDeveloperKeys(CSceneDuskhollow& scene) : m_Scene(scene) {}

    // Acts on a released key; false for a key that is none of these.
    bool Handle(int key);

private:
    // Plays the nearest level made in that direction; without one, the next number as asked.
    void ChangeLevelBy(int step);
    // Hides and shows the HUD's parts.
    void ToggleHud();

    CSceneDuskhollow& m_Scene;
};
