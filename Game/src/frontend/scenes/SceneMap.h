#pragma once

#include "core/Vector.h"
#include "level/WidgetRef.h"
#include "platform/KeyMap.h"
#include "ui/BaseWidget.h"

#include <string>

namespace TVZ::tarvel::ui
{
class CButtonWidget;
}
class CMapMarker;

// The map of levels between the title and a level (the scene "map"): a marker per level with
// its number and the stars earned in the current game mode, markers beyond the player's progress
// disabled, a pointer on the current level. A click on a marker moves the pointer there, a click
// on the marker under the pointer (or the play button) starts its level; the back button returns
// to the title. The in-game music plays while the map shows. InitGV rebuilds it as the map of
// the bonus chapter, locked until the main chapter's last level is reached.
class CSceneMap : public TVZ::tarvel::ui::CBaseWidget
{
public:
    static constexpr const char* LAYOUT = "xml/screens/map/map.xml";
    static constexpr const char* LAYOUT_GV = "xml/screens/map/map_gv.xml";
    static constexpr int MAIN_LEVELS = 45;
    static constexpr int BONUS_LEVELS = 15;
    static constexpr int KEY_CHEAT_STARS = TVZ::LetterKey('S');

    enum ETag
    {
        TAG_MARKER = 100,
        TAG_CURTAIN = 200,
        TAG_LABEL_HOLDER = 300,
        TAG_LOCK_TEXT_A = 314,
        TAG_LOCK_TEXT_B = 315,
        TAG_PLAY = 400,
        TAG_BACK = 401,
        TAG_POINTER = 500,
        TAG_LOCK = 600
    };

    // Builds the main chapter's map.
    void Init() override;
    // A hot reload rebuilds the bonus chapter's map when that was shown.
    void OnReload() override;
    // Rebuilds the scene as the bonus chapter's map.
    void InitGV();
    // The music keeps playing: another track when the current one has ended.
    TVZ::tarvel::ui::ReturnCodes Draw() override;

    // A marker's click: the first one moves the pointer, a click on the pointer's marker starts
    // its level.
    void OnMarkerClicked(TVZ::tarvel::ui::CButtonWidget* button, int event, int level);
    // The play (400) and back (401) buttons' clicks.
    void OnPlayButton();
    void OnBackButton();
    // Continuations after the curtain has closed.
    void StartLevel();
    void StartSelectedLevel();
    void BackToTitle();
    // With "cheats": S opens every marker with three stars (the profile is not changed).
    TVZ::tarvel::ui::ReturnCodes OnCheatKey(TVZ::tarvel::ui::CBaseWidget_EventType type,
                                            const TVZ::tarvel::ui::CBaseWidget_EventData& data);
    // The lock overlay's listener: every pointer event is consumed, keys pass.
    static TVZ::tarvel::ui::ReturnCodes BlockPointerInput(TVZ::tarvel::ui::CBaseWidget_EventType type);

    int GetCurrentLevel() const { return m_CurrentLevel; }
    int GetSelectedLevel() const { return m_SelectedLevel; }
    bool IsBonusChapter() const { return m_Chapter; }
    const TVZ::Vector& GetPointerOffset() const { return m_PointerOffset; }
    TVZ::tarvel::ui::CBaseWidget* GetPointer() const { return m_Pointer.Get(); }
    TVZ::tarvel::ui::CBaseWidget* GetCurtain() const { return m_Curtain.Get(); }
    // The game scene the last start made (null once it is gone).
    TVZ::tarvel::ui::CBaseWidget* GetGameScene() const { return m_GameScene.Get(); }

private:
    void Build(bool bonus);
    void BindMarkers();
    void PlacePointerAt(const CMapMarker& marker);
    void OpenCurtain();
    // The curtain closes, then the continuation runs.
    void CloseCurtainThen(void (CSceneMap::*next)());
    // A level's start: the "map_play" sound and the curtain, unless the level is not there.
    void BeginStart(int level, void (CSceneMap::*next)());
    void StartGameScene(int level);
    void BindButton(int tag, void (CSceneMap::*handler)());
    bool LevelExists(int level) const;

    int m_SelectedLevel = -1;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_Pointer;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_Curtain;
    TVZ::Vector m_PointerOffset;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_GameScene;
    int m_CurrentLevel = 0;
    bool m_Chapter = false;
    bool m_ReloadAsBonus = false;
};
