/*
 * Builds the map for one of two chapters and leads from it to a level or back to the title. Build
 * computes the current level from the profile, loads the chapter's layout, and then binds markers,
 * curtain and buttons to it. Clicks change m_CurrentLevel, which the play button reads later. A
 * start or a return first closes the curtain through an action queue, whose last action calls the
 * method that changes the scene. Opening and closing share m_Curtain, and a failed start opens it
 * again.
 */
#include "frontend/scenes/SceneMap.h"

#include "core/Console.h"
#include "frontend/MusicPlaylist.h"
#include "frontend/scenes/MapMarker.h"
#include "frontend/scenes/SceneButtons.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "level/GameScene.h"
#include "level/GameServices.h"
#include "managers/ScenesManager.h"
#include "objects/LevelLoader.h"
#include "profiles/RunnerPlayer.h"
#include "ui/ButtonWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

#include <algorithm>

using namespace TVZ::tarvel;
using ui::CBaseWidget;
using ui::ReturnCodes;

namespace
{
constexpr float CURTAIN_FADE = 0.3f;
constexpr float START_DELAY = 0.1f;
constexpr const char* GAME_SCENE = "game";
constexpr const char* TITLE_SCENE = "title";
} // namespace

void CSceneMap::Init()
{
    // The chapter is noted before Build(false) clears it; OnReload reads the note to decide
    // whether the bonus map must come back.
    m_ReloadAsBonus = m_Chapter;
    Build(false);
}

void CSceneMap::OnReload()
{
    if (m_ReloadAsBonus)
        InitGV();
}

void CSceneMap::InitGV()
{
    Build(true);
}

void CSceneMap::Build(bool bonus)
{
    // The scene can be built more than once, so the old children, references and listener go
    // first. Otherwise a cheat listener from an earlier build would outlive a change of the
    // setting.
    RemoveAllChildren();
    m_SelectedLevel = -1;
    m_GameScene.Reset(nullptr);
    m_Chapter = bonus;
    m_Pointer.Reset(nullptr);
    m_Curtain.Reset(nullptr);
    SetListener(nullptr);

    const CRunnerPlayer* player = CRunnerPlayer::GetCurrent();
    bool locked = false;
    if (!bonus)
    {
        // The current level is the one after the last opened: 7 opened gives 8, and 45 stays at
        // 45. Without a player it is level 1.
        m_CurrentLevel = std::min((player ? player->GetLastOpenedLevel() : 0) + 1, MAIN_LEVELS);
        const int surveyLevel = CGameServices::GetConfigInt("survey_level", 999);
        // A survey stops short of its level: with "survey_level" 10, a player who has reached 10
        // or more gets 9.
        if (CGameServices::GetConfigBool("survey", false) && m_CurrentLevel >= surveyLevel)
            m_CurrentLevel = surveyLevel - 1;
    }
    else
    {
        m_CurrentLevel = std::min((player ? player->GetLastOpenedLevelGV() : 0) + 1, BONUS_LEVELS);
        // The bonus chapter opens with the main chapter's last level, in any game mode.
        locked = !player || !player->IsLastLevelOpenedInAnyMode();
        // Level 0 lies before every real level: BindMarkers then disables the markers from place 1
        // on, and LevelExists refuses the play button.
        if (locked)
            m_CurrentLevel = 0;
    }

    LoadFromFile(bonus ? LAYOUT_GV : LAYOUT);
    // The pointer's position in the layout serves as its offset from a marker, so it must be read
    // before BindMarkers moves the pointer.
    m_Pointer.Reset(GetChildByTag(TAG_POINTER, true));
    if (CBaseWidget* pointer = m_Pointer.Get())
        m_PointerOffset = pointer->GetPosition();
    else
        TVZ::PrintError("Map scene, the pointer (tag %d) can't find", TAG_POINTER);
    BindMarkers();

    if (bonus)
    {
        // A locked chapter keeps its lock picture on top to swallow pointer events; an open one
        // hides the picture and both texts.
        if (locked)
        {
            if (CBaseWidget* lock = GetChildByTag(TAG_LOCK, true))
            {
                lock->SetCatchTouch(true);
                lock->SetListener([](CBaseWidget*, ui::CBaseWidget_EventType type, const ui::CBaseWidget_EventData&) {
                    return BlockPointerInput(type);
                });
            }
            else
            {
                TVZ::PrintError("Map scene, the lock (tag %d) can't find", TAG_LOCK);
            }
        }
        else
        {
            for (int tag : {TAG_LOCK, TAG_LOCK_TEXT_A, TAG_LOCK_TEXT_B})
            {
                if (CBaseWidget* part = GetChildByTag(tag, true))
                    part->SetVisible(false);
            }
        }
    }

    if (CGameServices::GetConfigBool("cheats", false))
    {
        SetListener([this](CBaseWidget*, ui::CBaseWidget_EventType type, const ui::CBaseWidget_EventData& data) {
            return OnCheatKey(type, data);
        });
    }
    OpenCurtain();

    CGameServices::StopSound("title");
    CMusicPlaylist::GetInstance().PlayNext(-1);

    BindButton(TAG_PLAY, &CSceneMap::OnPlayButton);
    BindButton(TAG_BACK, &CSceneMap::OnBackButton);
}

// Works on a copy of the child list in two passes: the first sets up each marker by its place, the
// second gives out the layers. Keeping the layers for last means that no place is read after a
// layer has changed.
void CSceneMap::BindMarkers()
{
    CBaseWidget* labels = GetChildByTag(TAG_LABEL_HOLDER, true);
    if (!labels)
        TVZ::PrintError("Map scene, the number holder (tag %d) can't find: the numbers stay on their markers",
                        TAG_LABEL_HOLDER);
    const bool bonus = m_Chapter;
    // Markers are told apart by their place among the scene's children, which equals their level.
    const std::vector<CBaseWidget*> children = GetChildren();
    for (size_t position = 0; position < children.size(); ++position)
    {
        CBaseWidget* child = children[position];
        if (child->GetTag() != TAG_MARKER)
            continue;
        auto* marker = dynamic_cast<CMapMarker*>(child);
        if (!marker)
        {
            TVZ::PrintError("Map scene, the child %zu with the marker tag %d is no map marker", position, TAG_MARKER);
            continue;
        }
        const int level = marker->GetLevel();
        if (level <= 0)
            TVZ::PrintError("Map scene, the marker at %zu has no level (its \"text\")", position);
        // The marker still refers to its label after the move, so disabling the marker below hides
        // the number too.
        if (ui::CTextWidget* label = marker->GetLabel(); label && labels)
            label->MoveToParent(labels, true);
        if (ui::CButtonWidget* button = marker->GetButton())
        {
            // The level is captured by value, and the life token is tested before the scene is
            // touched, since the button could call after the scene has gone.
            button->m_ClickHandler = [this, level, life = GetLifeToken()](ui::CButtonWidget* clicked,
                                                                         ui::CButtonWidget_EventType event) {
                if (!life.expired())
                    OnMarkerClicked(clicked, event, level);
            };
        }
        // With current level 8, the marker at place 8 stays enabled and the one at place 9 is
        // disabled, without stars or pointer.
        if (static_cast<int>(position) > m_CurrentLevel)
        {
            marker->SetDisabled(true);
            continue;
        }
        const CRunnerPlayer* player = CRunnerPlayer::GetCurrent();
        // No player gives -1, which the next line turns into zero stars.
        const int stars = player ? (bonus ? player->GetLevelStarsGV(level) : player->GetLevelStars(level)) : -1;
        marker->SetStars(std::max(stars, 0));
        if (level == m_CurrentLevel)
            PlacePointerAt(*marker);
    }
    for (CBaseWidget* child : children)
    {
        if (auto* marker = dynamic_cast<CMapMarker*>(child); marker && marker->GetParent() == this)
            marker->SetLayer(marker->GetMarkerLayer());
    }
}

void CSceneMap::PlacePointerAt(const CMapMarker& marker)
{
    CBaseWidget* pointer = m_Pointer.Get();
    if (!pointer)
        return;
    // The offset is added to the marker's position: a marker at x = 100 with an offset of 10 puts
    // the pointer at x = 110.
    pointer->SetPosition(marker.GetPosition() + m_PointerOffset);
    pointer->SetLayer(marker.GetLayer());
}

void CSceneMap::OpenCurtain()
{
    m_Curtain.Reset(GetChildByTag(TAG_CURTAIN, true));
    CBaseWidget* curtain = m_Curtain.Get();
    if (!curtain)
    {
        TVZ::PrintError("Map scene, the curtain (tag %d) can't find", TAG_CURTAIN);
        return;
    }
    // The curtain takes the clicks while it fades, so nothing can be started before the map is
    // visible. The callback lets them through again, and asks the reference anew because the
    // curtain may have been deleted meanwhile.
    curtain->SetCatchTouch(true);
    auto* queue = Create<helpers::CActionQueue>();
    queue->AddAction(new helpers::CHideAction(CURTAIN_FADE, curtain, helpers::EasingType_Linear, CURTAIN_FADE));
    queue->AddAction(new helpers::CCallbackAction(
        [this] {
            if (CBaseWidget* opened = m_Curtain.Get())
                opened->SetCatchTouch(false);
        },
        GetLifeToken()));
    AddChild(queue);
}

// The next step runs after the fade of 0.3 seconds and the pause of 0.1, about 0.4 seconds in all.
// If the curtain is missing, only the pause is left and the step still runs.
void CSceneMap::CloseCurtainThen(void (CSceneMap::*next)())
{
    auto* queue = Create<helpers::CActionQueue>();
    if (CBaseWidget* curtain = m_Curtain.Get())
        queue->AddAction(new helpers::CShowAction(CURTAIN_FADE, curtain, helpers::EasingType_Linear, -1.0f));
    queue->AddAction(new helpers::CSleepAction(START_DELAY));
    queue->AddAction(new helpers::CCallbackAction([this, next] { (this->*next)(); }, GetLifeToken()));
    AddChild(queue);
}

ReturnCodes CSceneMap::Draw()
{
    CMusicPlaylist::GetInstance().KeepPlaying();
    return ui::RC_CONTINUE;
}

void CSceneMap::OnMarkerClicked(ui::CButtonWidget* button, int event, int level)
{
    if (event != ui::ButtonEvent_Clicked)
        return;
    if (CBaseWidget* curtain = m_Curtain.Get())
        curtain->SetCatchTouch(true);
    m_SelectedLevel = level;
    // With the pointer on level 8, a click on 5 makes 5 current and moves the pointer; another
    // click on 5 arrives here and starts it.
    if (level == m_CurrentLevel)
    {
        BeginStart(level, &CSceneMap::StartSelectedLevel);
        return;
    }
    m_CurrentLevel = level;
    if (const auto* marker = dynamic_cast<const CMapMarker*>(button ? button->GetParent() : nullptr))
        PlacePointerAt(*marker);
}

void CSceneMap::OnPlayButton()
{
    // StartLevel reads m_CurrentLevel again once the curtain has closed, whereas a start by marker
    // uses m_SelectedLevel.
    BeginStart(m_CurrentLevel, &CSceneMap::StartLevel);
}

void CSceneMap::OnBackButton()
{
    CMusicPlaylist::GetInstance().StopAll();
    CloseCurtainThen(&CSceneMap::BackToTitle);
}

void CSceneMap::BeginStart(int level, void (CSceneMap::*next)())
{
    // The check comes before the sound and the curtain, so a missing level leaves the map open.
    // The curtain must then let clicks through again, because OnMarkerClicked has made it catch
    // them.
    if (!LevelExists(level))
    {
        TVZ::PrintError("There is no level %d of the %s chapter (no %spath.xml): the map stays", level,
                        m_Chapter ? "bonus" : "main", CLevelLoader::GetFolder(level, m_Chapter).c_str());
        if (CBaseWidget* curtain = m_Curtain.Get())
            curtain->SetCatchTouch(false);
        return;
    }
    CGameServices::PlaySound("map_play");
    CloseCurtainThen(next);
}

bool CSceneMap::LevelExists(int level) const
{
    // A level counts as present when its chapter's folder holds path.xml. Zero and negative
    // numbers are turned down before any folder name is built.
    return level > 0 && ui::CWidgetServices::FileExists(CLevelLoader::GetFolder(level, m_Chapter) + "path.xml");
}

void CSceneMap::StartLevel()
{
    StartGameScene(m_CurrentLevel);
}

void CSceneMap::StartSelectedLevel()
{
    StartGameScene(m_SelectedLevel);
}

void CSceneMap::StartGameScene(int level)
{
    managers::CScenesManager& scenes = CGameServices::GetScenes();
    CBaseWidget* scene = scenes.CreateScene(GAME_SCENE);
    auto* game = dynamic_cast<IGameScene*>(scene);
    // This covers both no scene at all and a scene of another kind. The unusable scene is
    // destroyed here as it was never handed over, and the curtain, closed by now, has to open
    // again.
    if (!game)
    {
        TVZ::PrintError("Map scene, the scene \"%s\" plays no level: the map stays", GAME_SCENE);
        if (scene)
            scene->Destroy();
        OpenCurtain();
        return;
    }
    m_GameScene.Reset(scene);
    // The level is started before the scene is made current.
    game->StartLevel(level, m_Chapter);
    scenes.SetScene(scene);
}

void CSceneMap::BackToTitle()
{
    CGameServices::GetScenes().ChangeScene(TITLE_SCENE);
}

ReturnCodes CSceneMap::OnCheatKey(ui::CBaseWidget_EventType type, const ui::CBaseWidget_EventData& data)
{
    // The key's release is what counts, and the event is passed on whether or not it was used.
    if (type != ui::BW_KEY_UP || data.key != KEY_CHEAT_STARS)
        return ui::RC_CONTINUE;
    for (CBaseWidget* child : GetChildren())
    {
        auto* marker = dynamic_cast<CMapMarker*>(child);
        if (!marker || marker->GetTag() != TAG_MARKER)
            continue;
        marker->SetDisabled(false);
        marker->SetStars(CMapMarker::STAR_COUNT);
        // The main chapter has no lock to remove, so its markers are done here.
        if (!m_Chapter)
            continue;
        if (CBaseWidget* lock = GetChildByTag(TAG_LOCK, true))
        {
            lock->SetVisible(false);
            lock->SetCatchTouch(false);
        }
        for (int tag : {TAG_LOCK_TEXT_A, TAG_LOCK_TEXT_B})
        {
            if (CBaseWidget* part = GetChildByTag(tag, true))
                part->SetVisible(false);
        }
    }
    return ui::RC_CONTINUE;
}

ReturnCodes CSceneMap::BlockPointerInput(ui::CBaseWidget_EventType type)
{
    return type == ui::BW_KEY_DOWN || type == ui::BW_KEY_UP ? ui::RC_CONTINUE : ui::RC_CONSUMED;
}

void CSceneMap::BindButton(int tag, void (CSceneMap::*handler)())
{
    // Bind tests the scene's life before it calls the action, so this lambda can use the scene
    // without a test of its own.
    if (!CSceneButtons::Bind(*this, tag, [this, handler] { (this->*handler)(); }))
        TVZ::PrintError("Map scene, the button (tag %d) can't find", tag);
}
