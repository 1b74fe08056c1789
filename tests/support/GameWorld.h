#pragma once

#include "RecordingSounds.h"
#include "TestApplication.h"

#include "objects/Field.h"
#include "play/SceneDuskhollow.h"

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace TVZ::tarvel::ui
{
class CBaseWidget;
}
class CBasePathObject;
class CGameBoosterManager;
class CInfoPanel;
class CRunnerPlayer;
struct PixelImage;

// A level's world for the game's tests: the application object on the built data folder (the
// shipped pictures, layouts and tables), a script state with the game's script API, a current
// player, and a game scene with its scene container (tag 300) holding an objects layer (tag 300),
// its arrow container (tag 301), its progress-bar layer (tag 304), a booster manager, a pop-up
// manager, an information panel and the tasks (g_Tasks) with their panel. The object table starts empty: tests load their own.
class GameWorld
{
public:
    // With shippedConfig the shipped "xml/config.xml" is read, else the configuration is empty.
    explicit GameWorld(bool shippedConfig = false);
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    TVZ::CGameApplication& App() { return m_App.App(); }
    TVZ::CConfig& Config();
    CSceneDuskhollow& Scene() { return *m_Scene; }
    CField& Field() { return m_Scene->GetField(); }
    TVZ::tarvel::ui::CBaseWidget& SceneContainer() { return *m_Container; }
    TVZ::tarvel::ui::CBaseWidget& Layer() { return *m_Layer; }
    TVZ::tarvel::ui::CBaseWidget& BarLayer() { return *m_BarLayer; }
    CGameBoosterManager& Boosters() { return *m_Boosters; }
    CInfoPanel& Panel() { return *m_Panel; }
    CRunnerPlayer& Player();

    // The object table from a document "<objects>...</objects>".
    void LoadObjects(const std::string& document);
    // The balance tables from documents ("" reads as empty).
    void LoadBalance(const std::string& main, const std::string& bonus = "");
    // Adds points at positions; returns the first new id.
    int AddPoints(const std::vector<TVZ::Vector>& positions);
    // Roads both ways between the points of the pairs.
    void Join(const std::vector<std::pair<int, int>>& pairs);
    // The road 0 - 1 - 2 along the x axis, 100 apart, with the house on point 0.
    void AddRoadOfThree();

    // A path object of a registered type made as the level loader makes one from an element
    // "<object .../>", bound to its record and added to the objects layer.
    CBasePathObject* Place(const std::string& element);
    // The same with an object of a class the test made (Create<T>).
    void Place(CBasePathObject* object, const std::string& element);

    // From now on the level folders ("xml/levels", "xml/levels_gv") are the test's own, empty
    // at first, beside the rest of the shipped data.
    void UseOwnLevels();
    // Writes a file of the test's own data (after UseOwnLevels), e.g. "xml/levels/1/path.xml";
    // a shipped file of that name is replaced for this test only, and the cache reads it anew.
    void WriteData(const std::string& relative, const std::string& content);
    // Removes a file from the test's own data (the shipped one stays).
    void RemoveData(const std::string& relative);

    // Frames of the scene (its update, then the child lists) for a time, in fixed steps.
    void Play(float seconds, float step = 0.02f);

    // The texts and fonts of the shipped data.
    void LoadTexts();
    // The scenes manager's scene "game", made as the program makes it (its layout, its preloader);
    // the scene then plays a level once frames run (level 15 when none is started).
    CSceneDuskhollow& OpenGameScene();
    // The scene the scenes manager shows.
    static TVZ::tarvel::ui::CBaseWidget* CurrentScene();
    // Program frames for a time, in fixed steps: the scenes manager's update, the child lists
    // and the purge of what was destroyed (the application's update and post-draw).
    void Frames(float seconds, float step = 0.02f);
    // Frames until a condition holds (at most a time); true when it held.
    bool FramesUntil(const std::function<bool()>& condition, float limit = 10.0f, float step = 0.02f);
    // Deletes what was destroyed, as the frame's purge does.
    static void Purge();
    // The windows the game keeps for the run are deleted (a test's program object goes with them).
    static void ForgetKeptWindows();
    // Draws the scene into a hidden 1024 x 768 window and reads the picture back; false when no
    // window or renderer could be made.
    bool DrawScene(PixelImage& image);
    // The same for any widget's subtree (a menu window's host, the scenes' root).
    static bool DrawWidgets(TVZ::tarvel::ui::CBaseWidget& root, PixelImage& image);

    // A "gv" (larger edition) switch for the trophies.
    void SetLargerEdition(bool on);
    // "cheats" and a held key.
    void SetKey(int key, bool down);

    // The element an object's Save writes, as text ("<object .../>").
    static std::string Saved(CBasePathObject& object);
    // A global of the script state as text: a string or number, "true"/"false", "" for nil.
    static std::string LuaGlobal(const char* name);
    // The resource pop-ups in the scene, in the order shown: (the icon's picture, its text).
    std::vector<std::pair<std::string, std::string>> PopUps();
    // The pop-ups' icons.
    std::vector<TVZ::tarvel::ui::CBaseWidget*> PopUpIcons();

    // Sounds played by name (the game's and the widgets'), in order.
    std::vector<std::string> sounds;
    // Sounds stopped by name, in order.
    std::vector<std::string> stoppedSounds;
    // Every sound call of the game code.
    RecordingSounds soundCalls{&sounds, &stoppedSounds};

private:
    // The folders on the way to a file of the test's own data become real folders (of links to
    // the shipped entries), so that the file can be written without touching the shipped data.
    void OwnFolders(const std::filesystem::path& relative);

    TestApplication m_App;
    std::filesystem::path m_Saves;
    std::filesystem::path m_Data;
    CSceneDuskhollow* m_Scene = nullptr;
    TVZ::tarvel::ui::CBaseWidget* m_Container = nullptr;
    TVZ::tarvel::ui::CBaseWidget* m_Layer = nullptr;
    TVZ::tarvel::ui::CBaseWidget* m_BarLayer = nullptr;
    CGameBoosterManager* m_Boosters = nullptr;
    CInfoPanel* m_Panel = nullptr;
};
