#include "play/SceneDuskhollow.h"

#include "core/Config.h"
#include "core/Console.h"
#include "core/InputState.h"
#include "core/NumberText.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/Easing.h"
#include "helpers/HideAction.h"
#include "helpers/ReplayHelper.h"
#include "helpers/ScaleByAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "level/BalanceConfig.h"
#include "level/GameServices.h"
#include "level/GameSounds.h"
#include "level/MusicPlayer.h"
#include "level/ObjectsConfig.h"
#include "managers/ScenesManager.h"
#include "objects/BasePathObject.h"
#include "objects/LevelLoader.h"
#include "objects/decor/DecorFactory.h"
#include "persons/Zarvokh.h"
#include "persons/orders/GameActionManager.h"
#include "platform/KeyMap.h"
#include "play/GameBonusManager.h"
#include "play/GameBoosterManager.h"
#include "play/GameCraftManager.h"
#include "play/GameInventoryManager.h"
#include "play/GameTasks.h"
#include "play/InfoPanel.h"
#include "play/LevelPreloader.h"
#include "play/PopUpManager.h"
#include "play/windows/CraftWindow.h"
#include "play/windows/DialogWindow.h"
#include "play/windows/PauseWindow.h"
#include "play/windows/TutorialWindow.h"
#include "play/windows/WinWindow.h"
#include "profiles/RunnerPlayer.h"
#include "script/LuaManager.h"
#include "ui/ButtonWidget.h"
#include "ui/SliderWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"
#include "windows/CreditsWindow.h"
#include "windows/GameWindow.h"
#include "windows/KeptWindow.h"

#include <cmath>
#include <cstdio>

using namespace TVZ::tarvel;
using ui::CBaseWidget;
using ui::ReturnCodes;

namespace
{
constexpr float COVER_FADE = 0.2f;
constexpr float LAYOUT_DELAY = 0.2f;
constexpr float REQUEST_DELAY = 0.1f;
constexpr float FINISH_DELAY = 0.1f;
constexpr float WIN_DELAY = 0.5f;
constexpr int NO_LEVEL = -1;
// The maps of the two chapters, where a level is left to.
constexpr const char* MAP_SCENE = "map";
constexpr const char* MAP_GV_SCENE = "map_gv";

const char* const UPDATE_LOG_START = "CSceneDuskhollow::Update - Start";
const char* const UPDATE_LOG_MUSIC = "CSceneDuskhollow::Update - After InGame music update";
const char* const UPDATE_LOG_CHILDREN = "CSceneDuskhollow::Update - After update all childs";
const char* const UPDATE_LOG_TIMER = "CSceneDuskhollow::Update - After timer update";
const char* const UPDATE_LOG_END = "CSceneDuskhollow::Update - End";

IGameSounds* Sounds()
{
    return CGameServices::GetSounds();
}

// A callback that runs only while its owner lives.
helpers::CCallbackAction* Guarded(const CBaseWidget& owner, std::function<void()> callback)
{
    auto* action = new helpers::CCallbackAction(std::move(callback));
    action->SetGuard(owner.GetLifeToken());
    return action;
}

// Takes a kept widget off the parent of a former scene and gives it its own colour again.
void Unlink(CBaseWidget* widget)
{
    if (!widget)
        return;
    if (CBaseWidget* parent = widget->GetParent())
        parent->RemoveChild(widget);
    widget->SetColor(widget->GetOwnColor(), true);
}
} // namespace

CSceneDuskhollow::CSceneDuskhollow() = default;

CSceneDuskhollow::~CSceneDuskhollow()
{
    if (!m_KeepGlobal && g_GameScene == this)
        g_GameScene = nullptr;
}

CSceneDuskhollow* CSceneDuskhollow::GetCurrent()
{
    return dynamic_cast<CSceneDuskhollow*>(g_GameScene);
}

// --- getters and setters of the level's parts ---

CGameBonusManager* CSceneDuskhollow::GetBonusManager() const { return m_BonusManager.Get(); }
void CSceneDuskhollow::SetBonusManager(CGameBonusManager* manager) { m_BonusManager.Reset(manager); }
CGameBoosterManager* CSceneDuskhollow::GetBoosterManager() const { return m_BoosterManager.Get(); }
void CSceneDuskhollow::SetBoosterManager(CGameBoosterManager* manager) { m_BoosterManager.Reset(manager); }
CGameCraftManager* CSceneDuskhollow::GetCraftManager() const { return m_CraftManager.Get(); }
void CSceneDuskhollow::SetCraftManager(CGameCraftManager* manager) { m_CraftManager.Reset(manager); }
CInfoPanel* CSceneDuskhollow::GetInfoPanel() const { return m_InfoPanel.Get(); }
void CSceneDuskhollow::SetInfoPanel(CInfoPanel* panel) { m_InfoPanel.Reset(panel); }
CDialogWindow* CSceneDuskhollow::GetDialogWindow() const { return m_DialogWindow.Get(); }
void CSceneDuskhollow::SetDialogWindow(CDialogWindow* window) { m_DialogWindow.Reset(window); }
CCraftWindow* CSceneDuskhollow::GetCraftWindow() const { return m_CraftWindow.Get(); }
void CSceneDuskhollow::SetCraftWindow(CCraftWindow* window) { m_CraftWindow.Reset(window); }
CPauseWindow* CSceneDuskhollow::GetPauseWindow() const { return m_PauseWindow.Get(); }
void CSceneDuskhollow::SetPauseWindow(CPauseWindow* window) { m_PauseWindow.Reset(window); }
CWinWindow* CSceneDuskhollow::GetWinWindow() const { return m_WinWindow.Get(); }
void CSceneDuskhollow::SetWinWindow(CWinWindow* window) { m_WinWindow.Reset(window); }
CTutorialWindow* CSceneDuskhollow::GetTutorialWindow() const { return m_TutorialWindow.Get(); }
void CSceneDuskhollow::SetTutorialWindow(CTutorialWindow* window) { m_TutorialWindow.Reset(window); }
CGameTasks* CSceneDuskhollow::GetTasks() const { return m_Tasks.Get(); }
void CSceneDuskhollow::SetTasks(CGameTasks* tasks) { m_Tasks.Reset(tasks); }
CBaseWidget* CSceneDuskhollow::GetPauseButton() const { return m_PauseButton.Get(); }
void CSceneDuskhollow::SetPauseButton(CBaseWidget* button) { m_PauseButton.Reset(button); }
CLevelPreloader* CSceneDuskhollow::GetPreloader() const { return m_Preloader.Get(); }

void CSceneDuskhollow::SetInventoryManager(CGameInventoryManager* manager)
{
    if (manager != m_InventoryManager.get())
        m_InventoryManager.reset(manager);
}

void CSceneDuskhollow::SetPopUpManager(CPopUpManager* manager)
{
    if (manager != m_PopUpManager.get())
        m_PopUpManager.reset(manager);
}

// --- creation and the start of a level ---

void CSceneDuskhollow::Init()
{
    // The scene becomes the current one, paused until the first click.
    m_PauseWindow.Reset(nullptr);
    m_Paused = true;
    m_KeepGlobal = false;
    g_GameScene = this;
    // Nothing of a former level stays.
    RemoveAllChildren();
    if (TVZ::CResourceManager* cache = CGameServices::GetResources())
        cache->UnloadUnused();
    // The level layouts name the decoration types.
    CDecorFactory::Register();
    LoadFromFile(LAYOUT);
    m_Timer.SetClock(nullptr);
    m_Layout.Clear();
    // The cover fades out, then the scene listens to keys.
    auto* fade = Create<helpers::CActionQueue>();
    if (CBaseWidget* cover = m_Layout.FindPart(TAG_COVER))
        fade->AddAction(new helpers::CHideAction(COVER_FADE, cover, helpers::EasingType_Linear, -1.0f));
    fade->AddAction(Guarded(*this, [this] { AfterInitFade(); }));
    AddChild(fade);
    // The preloader over everything until the player starts.
    CLevelPreloader* preloader = Create<CLevelPreloader>();
    preloader->SetLayer(PRELOADER_LAYER);
    AddChild(preloader);
    m_Preloader.Reset(preloader);
    m_ActionManager = nullptr;
    m_StartRequest = m_ExitRequest = false;
    m_Timer.ResetClockRefresh();
}

void CSceneDuskhollow::AfterInitFade()
{
    SetListener([this](CBaseWidget* widget, ui::CBaseWidget_EventType type, ui::CBaseWidget_EventData data) {
        return OnKeyEvent(widget, type, data);
    });
    m_Timer.SetClock(m_Layout.FindPart<ui::CTextWidget>(TAG_CLOCK));
    if (ui::CTextWidget* clock = m_Timer.GetClock())
        clock->SetVisible(CGameServices::GetConfigBool("cheats", false));
}

void CSceneDuskhollow::StartLevel(int level, bool gv)
{
    m_Level = level;
    m_GVMode = gv;
    if (CLevelPreloader* preloader = m_Preloader.Get())
        preloader->SetLevel(level, gv);
    auto* queue = Create<helpers::CActionQueue>();
    queue->AddAction(new helpers::CSleepAction(LAYOUT_DELAY));
    queue->AddAction(Guarded(*this, [this] { LoadLayout(); }));
    AddChild(queue);
}

void CSceneDuskhollow::LoadLayout()
{
    TVZ::CConfig layout;
    if (!CSceneLayout::ReadConfig(layout))
        TVZ::PrintError("The layout keys of %s cannot be read: the HUD keeps its places", LAYOUT);
    layout.GetFloat("pause_button_offset_x_4x3", m_PauseOffset4x3);
    layout.GetFloat("pause_button_offset_x_16x9", m_PauseOffset16x9);
    layout.GetFloat("craft_button_offset_x_4x3", m_CraftOffset4x3);
    layout.GetFloat("craft_button_offset_x_16x9", m_CraftOffset16x9);
    layout.GetFloat("minimal_resolution_x", m_MinimalWideWidth);
    std::string wide;
    layout.GetString("wide_mode_layers_offs", wide);
    if (!wide.empty())
    {
        // Every piece, an empty one as 0.
        size_t start = 0;
        while (true)
        {
            const size_t comma = wide.find(',', start);
            const std::string piece = wide.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            m_WideModeLayers.push_back(piece.empty() ? 0 : TVZ::ParseIntText(piece.c_str()));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    }
    LoadLevel(m_Level);
    if (CLevelPreloader* preloader = m_Preloader.Get())
        preloader->SetBlocking(true);
}

void CSceneDuskhollow::LoadLevel(int level)
{
    // The level's balance record (an empty one when the tables lack it).
    CBalanceConfig& balance = CBalanceConfig::GetInstance();
    const bool known = (m_GVMode ? balance.GetBonusLevels() : balance.GetLevels()).count(level) != 0;
    const SLevelBalance record = balance.GetLevel(level, m_GVMode);
    // (A record with fewer start resources was reported when the table was read; the missing ones are 0.)
    if (!known)
        TVZ::PrintError("Level %d has no balance record: it starts without resources and with a time of 0", level);
    // The counters, the items, the field and the level's own parts start empty.
    m_Timer.SetTime(0.0f);
    m_ManualFinish = false;
    m_Level = level;
    m_Field.Clear();
    m_Resources.Reset();
    m_Inventory.Clear();
    m_Layout.Clear();
    RemoveLevelParts();
    // The level's updated parts go in the update container.
    CBaseWidget* updates = m_Layout.OrScene(m_Layout.GetUpdateContainer(), TAG_UPDATE_CONTAINER, "update container");
    m_Resources.InitHud();
    // The tasks, made before the scripts add theirs.
    CGameTasks* tasks = Create<CGameTasks>();
    m_Tasks.Reset(tasks);
    updates->AddChild(tasks);
    // The run's bonuses, set up for the level's bonus group.
    CGameBonusManager& bonuses = CGameBonusManager::GetInstance();
    m_BonusManager.Reset(&bonuses);
    bonuses.Init();
    bonuses.SetupLevel(record.bonus_type);
    // The level's boosters.
    CGameBoosterManager* boosters = Create<CGameBoosterManager>();
    m_BoosterManager.Reset(boosters);
    boosters->LoadLevel(level, m_GVMode);
    updates->AddChild(boosters);
    SetPopUpManager(new CPopUpManager());
    SetInventoryManager(new CGameInventoryManager());
    m_InventoryManager->Init();
    // Not complete; the start board's parts for the first click.
    m_LevelComplete = false;
    m_WinScheduled = false;
    m_StartPicture.Reset(m_Layout.FindPart(TAG_START_PICTURE));
    m_StartItemsA.Reset(m_Layout.FindPart(TAG_START_ITEMS_A));
    m_StartItemsB.Reset(m_Layout.FindPart(TAG_START_ITEMS_B));
    if (auto* number = m_Layout.FindPart<ui::CTextWidget>(TAG_LEVEL_NUMBER))
        number->SetText(ReplaceInWString(number->GetSourceText(), L"%s", IntToWString(level), false));
    // The stretches and the per-level trophies begin anew.
    m_Timer.ResetStretches();
    if (CRunnerPlayer* player = CRunnerPlayer::GetCurrent())
    {
        player->ResetTrophyProgress("trophy_17");
        player->ResetTrophyProgress("trophy_18");
    }
    // The bonus bar runs with the level.
    CGameWindow::MoveUnder(&bonuses, updates);
    // The kept windows and managers come over from the former scene.
    BindWindows();
    // The field: the level's layout, points, objects, persons and scripts.
    m_Field.LoadLevel(level, m_GVMode);
    // The run's order queue, empty, updated by this scene.
    CGameActionManager& orders = CGameActionManager::GetInstance();
    m_ActionManager = &orders;
    orders.Clear();
    m_Timer.SetBar(m_Layout.FindPart<ui::CSliderWidget>(TAG_TIME_BAR));
    // The start resources, the stars' limits and the first ready marks.
    m_Resources.Init(record.GetStartResource(E_RESOURCE_FOOD), record.GetStartResource(E_RESOURCE_WOOD),
                     record.GetStartResource(E_RESOURCE_STONE), record.GetStartResource(E_RESOURCE_IRON),
                     record.GetStartResource(E_RESOURCE_GOLD));
    m_Timer.SetLimits(CLevelTimer::GetStarLimits(record.time));
    m_Field.RefreshReadyMarks(false);
    CInfoPanel* panel = Create<CInfoPanel>();
    m_InfoPanel.Reset(panel);
    m_Layout.OrScene(m_Layout.FindPart(TAG_INFO_LAYER), TAG_INFO_LAYER, "info panel layer")->AddChild(panel);
    // The craft panel and the kept windows into their layers.
    CBaseWidget* windows = m_Layout.OrScene(m_Layout.GetWindowLayer(), TAG_WINDOW_LAYER, "window layer");
    CGameWindow::MoveUnder(m_CraftManager.Get(), m_Layout.OrScene(m_Layout.GetCraftLayer(), TAG_CRAFT_LAYER, "craft layer"));
    for (CBaseWidget* window : {static_cast<CBaseWidget*>(m_CraftWindow.Get()), static_cast<CBaseWidget*>(m_PauseWindow.Get()),
                                static_cast<CBaseWidget*>(m_WinWindow.Get())})
        CGameWindow::MoveUnder(window, windows);
    BindButtons();
    // The level's sounds and ambience.
    BindLevelAudio(level);
    // The HUD for the screen, then the preloader may let the player start.
    OnRenderChange(1);
    m_Pictures.Read(*this, m_Field);
    if (CLevelPreloader* preloader = m_Preloader.Get())
        preloader->ShowReady();
}

void CSceneDuskhollow::RemoveLevelParts()
{
    m_Pictures.Release();
    // Made per level: what a former level of this scene made goes (a reload, the level keys).
    if (CGameTasks* tasks = m_Tasks.Get())
    {
        tasks->RemoveLines();
        tasks->Destroy();
    }
    for (CBaseWidget* part : {static_cast<CBaseWidget*>(m_BoosterManager.Get()), static_cast<CBaseWidget*>(m_InfoPanel.Get()),
                              static_cast<CBaseWidget*>(m_DialogWindow.Get())})
    {
        if (part && part->GetParent())
            part->Destroy();
    }
}

void CSceneDuskhollow::BindWindows()
{
    // The craft window.
    CCraftWindow* craft = CKeptWindow<CCraftWindow>::GetOrCreate();
    m_CraftWindow.Reset(craft);
    Unlink(craft);
    craft->ResetPlaces();
    // The pause and win windows.
    CPauseWindow* pause = CKeptWindow<CPauseWindow>::GetOrCreate();
    m_PauseWindow.Reset(pause);
    Unlink(pause);
    CWinWindow* win = CKeptWindow<CWinWindow>::GetOrCreate();
    m_WinWindow.Reset(win);
    Unlink(win);
    // The tutorial window.
    CTutorialWindow* tutorial = CKeptWindow<CTutorialWindow>::GetOrCreate();
    m_TutorialWindow.Reset(tutorial);
    Unlink(tutorial);
    tutorial->Reset();
    // The craft manager.
    CGameCraftManager& crafting = CGameCraftManager::GetInstance();
    m_CraftManager.Reset(&crafting);
    Unlink(&crafting);
    crafting.RefreshPanel();
    // A dialog window for this level, which waits for the first click with its container.
    CDialogWindow* dialog = Create<CDialogWindow>();
    m_DialogWindow.Reset(dialog);
    CBaseWidget* blocked = m_Layout.OrScene(m_Layout.GetBlockedUpdateContainer(), TAG_BLOCKED_CONTAINER, "blocked update container");
    blocked->AddChild(dialog);
    if (blocked != this)
        blocked->SetUpdatable(false);
}

void CSceneDuskhollow::BindButtons()
{
    using ui::CButtonWidget;
    const auto bind = [this](int tag, void (CSceneDuskhollow::*show)()) {
        auto* button = m_Layout.FindPart<CButtonWidget>(tag);
        if (!button)
        {
            TVZ::PrintError("%s has no button with tag %d", LAYOUT, tag);
            return;
        }
        button->m_ClickHandler = [this, show, life = GetLifeToken()](CButtonWidget*, ui::CButtonWidget_EventType event) {
            if (!life.expired() && event == ui::ButtonEvent_Clicked)
                (this->*show)();
        };
    };
    bind(TAG_CRAFT_BUTTON, &CSceneDuskhollow::ShowCraftWindow);
    bind(TAG_PAUSE_BUTTON, &CSceneDuskhollow::ShowPauseWindow);
    if (CBaseWidget* overlay = m_Layout.GetStartOverlay())
    {
        overlay->SetCatchTouch(true);
        overlay->SetListener([this](CBaseWidget* widget, ui::CBaseWidget_EventType type, ui::CBaseWidget_EventData data) {
            return OnStartScreenEvent(widget, type, data);
        });
    }
    else if (m_Paused)
    {
        // Without the overlay nothing would ever start the level timer (a level built again
        // after its first click has none, and runs on).
        TVZ::PrintError("%s has no start overlay (tag %d): the level starts without the first click", LAYOUT,
                        TAG_START_OVERLAY);
        m_Paused = false;
    }
}

void CSceneDuskhollow::BindLevelAudio(int level)
{
    const SLevelBalance& record = CBalanceConfig::GetInstance().GetLevel(level, m_GVMode);
    IGameSounds* sounds = Sounds();
    if (!sounds)
        return;
    // The game's own list first, so that a level's list cannot take its names. The front end's
    // loader reads it at the start of the program; a level played without the front end (the
    // start scene "game", the level keys) would otherwise hear only its own list.
    sounds->LoadSounds(IGameSounds::GAME_LIST);
    // The level's own sounds; a level may have none.
    const std::string list = std::string(m_GVMode ? "xml/levels_gv/" : "xml/levels/") + std::to_string(level) + "/sounds.xml";
    if (ui::CWidgetServices::FileExists(list))
        sounds->LoadSounds(list);
    // Every group's volume from the profile, the sounds of both lists included (a group's volume
    // reaches only the sounds that are loaded when it is set).
    if (const CRunnerPlayer* player = CRunnerPlayer::GetCurrent())
    {
        sounds->SetGroupVolume(player->m_SoundVolume / 100.0f, "ambience");
        sounds->SetGroupVolume(player->m_SoundVolume / 100.0f, "sounds");
        sounds->SetGroupVolume(player->m_MusicVolume / 100.0f, "music");
    }
    // The former ambience stops, the level's starts.
    StopAmbience();
    m_Ambience = record.ambience;
    m_SecondAmbience = record.ambience_2;
    for (const std::string* name : {&m_Ambience, &m_SecondAmbience})
    {
        if (!name->empty())
            sounds->Play(*name);
    }
}

void CSceneDuskhollow::StopAmbience()
{
    IGameSounds* sounds = Sounds();
    for (const std::string* name : {&m_Ambience, &m_SecondAmbience})
    {
        if (sounds && !name->empty())
            sounds->Stop(*name);
    }
}

// --- the start overlay, the buttons, focus and layout ---

ReturnCodes CSceneDuskhollow::OnStartScreenEvent(CBaseWidget* widget, ui::CBaseWidget_EventType type,
                                                 const ui::CBaseWidget_EventData&)
{
    if (widget && widget->IsDisabled())
        return ui::RC_CONTINUE;
    if (type == ui::BW_MOUSE_DOWN)
        return ui::RC_CONSUMED;
    if (type != ui::BW_MOUSE_UP)
        return ui::RC_CONTINUE;
    if (!m_Paused)
        return ui::RC_CONSUMED;
    // The level starts: the start board goes and its items vanish in pairs.
    m_Paused = false;
    auto* queueA = Create<helpers::CActionQueue>();
    auto* queueB = Create<helpers::CActionQueue>();
    if (CBaseWidget* picture = m_StartPicture.Get())
        queueA->AddAction(new helpers::CHideAction(0.3f, picture, helpers::EasingType_SineOut, 0.0f));
    // The items of the two groups go in pairs.
    CBaseWidget* groupA = m_StartItemsA.Get();
    CBaseWidget* groupB = m_StartItemsB.Get();
    if (groupA && groupB)
    {
        const std::vector<CBaseWidget*>& itemsA = groupA->GetChildren();
        const std::vector<CBaseWidget*>& itemsB = groupB->GetChildren();
        const TVZ::Vector grow(0.2f, 0.2f, 0.0f);
        for (size_t i = 0; i < itemsA.size() && i < itemsB.size(); ++i)
        {
            CBaseWidget* a = itemsA[i];
            CBaseWidget* b = itemsB[i];
            if (!a->IsVisible())
                continue;
            queueB->AddAction(new helpers::CScaleByAction(0.015f, b, grow, helpers::EasingType_SineOut, 0.0f));
            queueB->AddAction(new helpers::CScaleByAction(0.015f, a, grow, helpers::EasingType_SineOut, -1.0f));
            queueB->AddAction(new helpers::CScaleToAction(0.015f, b, TVZ::Vector(), helpers::EasingType_SineIn, 0.0f));
            queueB->AddAction(new helpers::CScaleToAction(0.015f, a, TVZ::Vector(), helpers::EasingType_SineIn, 0.0f));
            queueA->AddAction(new helpers::CHideAction(0.05f, a, helpers::EasingType_SineOut, 0.0f));
            queueA->AddAction(new helpers::CHideAction(0.05f, b, helpers::EasingType_SineOut, 0.025f));
        }
    }
    AddChild(queueA);
    AddChild(queueB);
    if (widget)
        widget->Destroy();
    if (CBaseWidget* blocked = m_Layout.GetBlockedUpdateContainer())
        blocked->SetUpdatable(true);
    return ui::RC_CONSUMED;
}

void CSceneDuskhollow::OnStockChanged()
{
    m_Field.RefreshReadyMarks(true);
    if (CGameCraftManager* crafting = m_CraftManager.Get())
        crafting->RefreshAll();
}

void CSceneDuskhollow::ShowWindow(CBaseWidget* widget)
{
    auto* window = dynamic_cast<ui::CWindowWidget*>(widget);
    if (!window)
        return;
    if (!window->GetParent())
        CGameWindow::MoveUnder(window, m_Layout.OrScene(m_Layout.GetWindowLayer(), TAG_WINDOW_LAYER, "window layer"));
    window->Show();
    window->BringToFront();
}

void CSceneDuskhollow::ShowCraftWindow()
{
    ShowWindow(m_CraftWindow.Get());
}

void CSceneDuskhollow::ShowPauseWindow()
{
    if (CInfoPanel* panel = m_InfoPanel.Get())
        panel->Hide();
    ShowWindow(m_PauseWindow.Get());
}

void CSceneDuskhollow::AttachTutorialWindow()
{
    CTutorialWindow* tutorial = m_TutorialWindow.Get();
    CBaseWidget* windows = m_Layout.GetWindowLayer();
    if (tutorial && windows)
        CGameWindow::MoveUnder(tutorial, windows);
}

void CSceneDuskhollow::OnFocusChange(int changeType)
{
    CBaseWidget::OnFocusChange(changeType);
    if (changeType != 1)
        return;
    CPauseWindow* pause = m_PauseWindow.Get();
    CWinWindow* win = m_WinWindow.Get();
    if (pause && !pause->IsShown() && win && !win->IsShown())
        ShowPauseWindow();
}

ReturnCodes CSceneDuskhollow::OnMouseDown(const TVZ::Vector& position, int button)
{
    m_Timer.ResetIdle();
    return CBaseWidget::OnMouseDown(position, button);
}

void CSceneDuskhollow::OnRenderChange(int changeType)
{
    CBaseWidget::OnRenderChange(changeType);
    if (m_Level == NO_LEVEL)
        return;
    // The scene and its full-screen layer take the screen's size.
    const TVZ::Vector screen = ui::GetWidgetScreenSize();
    SetSize(screen);
    if (CGameCraftManager* crafting = m_CraftManager.Get())
        crafting->SetSize(screen);
    if (CBaseWidget* full = m_Layout.GetFullScreenLayer())
    {
        const float scaleX = full->GetScale().x;
        if (scaleX != 0.0f)
            full->SetSize(TVZ::Vector(screen.x / scaleX, screen.y / scaleX, 0.0f));
    }
    // The buttons and the wide-screen layers by the screen's width.
    CBaseWidget* pause = m_Layout.FindPart<ui::CButtonWidget>(TAG_PAUSE_BUTTON);
    m_PauseButton.Reset(pause);
    CBaseWidget* craft = m_Layout.FindPart<ui::CButtonWidget>(TAG_CRAFT_BUTTON);
    const bool wide = screen.x > m_MinimalWideWidth;
    const auto place = [](CBaseWidget* button, int hotSpot, float offset) {
        if (!button)
            return;
        button->SetAnchor(hotSpot);
        button->SetHotSpot(hotSpot);
        button->SetPositionX(offset);
        button->UpdatePlacement();
    };
    place(pause, wide ? HS_UL : HS_MU, wide ? m_PauseOffset16x9 : m_PauseOffset4x3);
    place(craft, wide ? HS_UR : HS_MU, wide ? m_CraftOffset16x9 : m_CraftOffset4x3);
    for (int tag : m_WideModeLayers)
    {
        if (CBaseWidget* layer = m_Layout.FindPart(tag))
            layer->SetVisible(wide);
    }
}

void CSceneDuskhollow::OnReload()
{
    if (TVZ::CResourceManager* cache = CGameServices::GetResources())
        cache->UnloadUnused();
    CObjectsConfig::GetInstance().Load();
    CBalanceConfig::GetInstance().Load();
    CGameBonusManager& bonuses = CGameBonusManager::GetInstance();
    bonuses.ClearGroups();
    bonuses.LoadConfig();
    StartLevel(m_Level, m_GVMode);
    if (CTutorialWindow* tutorial = CKeptWindow<CTutorialWindow>::GetOrCreate())
        tutorial->Init();
    OnRenderChange(1);
}

// --- the frame ---

ReturnCodes CSceneDuskhollow::Update(float dt)
{
    CGameServices::WriteLog(UPDATE_LOG_START);
    if (IMusicPlayer* music = CGameServices::GetMusic())
        music->KeepPlaying();
    CGameServices::WriteLog(UPDATE_LOG_MUSIC);
    // A start request ends the frame here; after an exit request the frame goes on.
    if (m_StartRequest)
    {
        ServeStartRequest();
        return ui::RC_CONTINUE;
    }
    if (m_ExitRequest)
        ServeExitRequest();
    if (m_Level == NO_LEVEL)
        StartLevel(DEFAULT_LEVEL, false);
    // The preloader and shown modal windows stop the walk: the level below them waits.
    const ReturnCodes children = CBaseWidget::Update(dt);
    CGameServices::WriteLog(UPDATE_LOG_CHILDREN);
    if (static_cast<int>(children) > 1)
        return children;
    // The clocks run while the level is played and no tutorial step is shown.
    const CTutorialWindow* tutorial = m_TutorialWindow.Get();
    if (!m_Paused && tutorial && !tutorial->IsShown())
        UpdateTimers(dt);
    CGameServices::WriteLog(UPDATE_LOG_TIMER);
    if (m_ActionManager)
        m_ActionManager->Update(dt);
    CGameServices::WriteLog(UPDATE_LOG_END);
    return ui::RC_CONTINUE;
}

void CSceneDuskhollow::ServeStartRequest()
{
    if (IGameSounds* sounds = Sounds())
        sounds->StopGroup("sounds");
    // The survey before the requested level.
    if (CGameServices::GetConfigBool("survey", false) && m_Level >= CGameServices::GetConfigInt("survey_level", 999))
    {
        m_StartRequest = false;
        ShowSurveyWindow();
        return;
    }
    // The credits after the last level of a chapter.
    if (m_Level > LAST_MAIN_LEVEL || (m_GVMode && m_Level > LAST_BONUS_LEVEL))
    {
        m_StartRequest = false;
        ShowCredits(!m_GVMode);
        return;
    }
    // A level that does not exist (after the last level made so far) leads back to the map.
    const std::string levelFile = CLevelLoader::GetFolder(m_Level, m_GVMode) + "path.xml";
    if (!ui::CWidgetServices::FileExists(levelFile))
    {
        TVZ::PrintError("There is no level %d (no %s): back to the map", m_Level, levelFile.c_str());
        m_StartRequest = false;
        m_ExitRequest = true;
        return;
    }
    // A new scene plays the level; this one keeps the pointer away from its own end.
    StopAmbience();
    CSceneDuskhollow* next = Create<CSceneDuskhollow>();
    next->StartLevel(m_Level, m_GVMode);
    g_GameScene = next;
    m_KeepGlobal = true;
    CGameServices::GetScenes().SetScene(next);
}

void CSceneDuskhollow::ShowCredits(bool announceBonusChapter)
{
    CCreditsWindow* credits = CKeptWindow<CCreditsWindow>::GetOrCreate();
    if (announceBonusChapter)
        credits->SetUnlockNoticePending(CGameServices::GetConfigBool("gv", false));
    CGameWindow::MoveUnder(credits, this);
    credits->SetOnClosed([this, life = GetLifeToken()] {
        if (!life.expired())
            m_ExitRequest = true;
    });
    credits->Show();
    credits->BringToFront();
}

std::string CSceneDuskhollow::GetReplayFileName(int level, const std::tm& localTime)
{
    char stamp[64] = {};
    std::strftime(stamp, sizeof(stamp), "%Y-%m-%d %H_%M_%S", &localTime);
    return "replay_level_" + std::to_string(level) + "_" + stamp + ".xml";
}

void CSceneDuskhollow::ServeExitRequest()
{
    // The recorded input (written only while recording is on).
    if (CGameServices::GetConfigBool("cheats", false))
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        helpers::CReplayHelper::GetInstance().Save(GetReplayFileName(m_Field.GetLevel(), local));
    }
    StopAmbience();
    if (IGameSounds* sounds = Sounds())
        sounds->StopGroup("sounds");
    // The map of the level's chapter.
    m_ExitRequest = false;
    CGameServices::GetScenes().ChangeScene(m_GVMode ? MAP_GV_SCENE : MAP_SCENE);
}

void CSceneDuskhollow::UpdateTimers(float dt)
{
    if (CPopUpManager* popUps = m_PopUpManager.get())
        popUps->Update(dt);
    // The clock stands still under the timer bonus, once the level is complete, and in relaxed mode.
    const CGameBonusManager* bonuses = m_BonusManager.Get();
    const bool timerStopped = bonuses && bonuses->IsWorking(CGameBonusManager::KIND_TIMER);
    const CRunnerPlayer* player = CRunnerPlayer::GetCurrent();
    const bool relaxed = player && player->GetMode() == GAME_MODE_RELAXED;
    m_Timer.Update(dt, !timerStopped && !m_LevelComplete && !relaxed);
}

// --- the end of a level ---

void CSceneDuskhollow::StoreStars(int stars)
{
    CRunnerPlayer* player = CRunnerPlayer::GetCurrent();
    if (!player)
        return;
    if (m_GVMode)
        player->SetLevelStarsGV(m_Level, stars);
    else
        player->SetLevelStars(m_Level, stars);
}

void CSceneDuskhollow::CompleteLevel()
{
    // Once: a task added and done after the win would send the persons off and store again.
    if (m_LevelComplete)
        return;
    // From now on the objects take no input: the panel of the one under the pointer goes.
    if (CBasePathObject* selected = m_Field.GetSelectedObject())
        selected->Deselect(false);
    else if (CInfoPanel* panel = m_InfoPanel.Get())
        panel->Hide();
    auto* queue = Create<helpers::CActionQueue>();
    queue->AddAction(new helpers::CSleepAction(FINISH_DELAY));
    queue->AddAction(Guarded(*this, [this] { m_Field.GetPersons().SendPersonsToFinish(); }));
    AddChild(queue);
    m_LevelComplete = true;
    StoreStars(GetStarCount());
}

void CSceneDuskhollow::RunHook(const char* key)
{
    TVZ::CLuaManager& lua = CGameServices::GetScripts();
    if (lua.IsStarted())
        lua.CallHook(static_cast<CBaseWidget*>(this), key);
}

void CSceneDuskhollow::FinishLevel(bool force)
{
    if (m_ManualFinish && !force)
    {
        const std::string script = m_Field.GetFinishScript();
        TVZ::CLuaManager& lua = CGameServices::GetScripts();
        if (!script.empty() && lua.IsStarted())
            lua.RunWithThis(nullptr, script);
        return;
    }
    // The win window comes once, however often the level is finished.
    if (m_WinScheduled)
        return;
    m_WinScheduled = true;
    if (m_ManualFinish)
    {
        ShowWinWindow();
        RunHook("before_win");
        return;
    }
    auto* queue = Create<helpers::CActionQueue>();
    queue->AddAction(new helpers::CSleepAction(WIN_DELAY));
    queue->AddAction(Guarded(*this, [this] { ShowWinWindow(); }));
    AddChild(queue);
    RunHook("before_win");
}

void CSceneDuskhollow::ShowWinWindow()
{
    if (CInfoPanel* panel = m_InfoPanel.Get())
        panel->Hide();
    CWinWindow* win = m_WinWindow.Get();
    if (!win)
        return;
    ShowWindow(win);
    win->ShowStars(GetStarCount());
}

void CSceneDuskhollow::FadeOutTo(bool* request)
{
    auto* queue = Create<helpers::CActionQueue>();
    if (CBaseWidget* cover = m_Layout.FindPart(TAG_COVER))
        queue->AddAction(new helpers::CShowAction(COVER_FADE, cover, helpers::EasingType_Linear, -1.0f));
    queue->AddAction(new helpers::CSleepAction(REQUEST_DELAY));
    queue->AddAction(Guarded(*this, [request] { *request = true; }));
    AddChild(queue);
}

void CSceneDuskhollow::RestartLevel()
{
    FadeOutTo(&m_StartRequest);
}

void CSceneDuskhollow::NextLevel()
{
    ++m_Level;
    RunHook("before_next_level");
    FadeOutTo(&m_StartRequest);
}

void CSceneDuskhollow::ExitToMap()
{
    FadeOutTo(&m_ExitRequest);
}

void CSceneDuskhollow::ShowSurveyWindow()
{
    CBaseWidget* survey = Create<CBaseWidget>();
    survey->LoadFromFile(SURVEY_LAYOUT);
    survey->SetCatchTouch(true);
    survey->SetBaseEventListener();
    if (auto* quit = dynamic_cast<ui::CButtonWidget*>(survey->GetChildByTag(100, true)))
    {
        quit->m_ClickHandler = [](ui::CButtonWidget*, ui::CButtonWidget_EventType event) {
            if (event == ui::ButtonEvent_Clicked)
                CGameServices::Quit();
        };
    }
    else
    {
        TVZ::PrintError("%s has no quit button (tag 100)", SURVEY_LAYOUT);
    }
    AddChild(survey);
    survey->BringToFront();
}

// --- keys ---

ReturnCodes CSceneDuskhollow::OnKeyEvent(CBaseWidget*, ui::CBaseWidget_EventType type, const ui::CBaseWidget_EventData& data)
{
    if (type != ui::BW_KEY_UP)
        return ui::RC_CONTINUE;
    if (CGameServices::GetConfigBool("cheats", false) && m_DeveloperKeys.Handle(data.key))
        return ui::RC_CONTINUE;
    if (data.key == TVZ::VK_ESCAPE)
    {
        CPauseWindow* pause = m_PauseWindow.Get();
        if (pause && !pause->IsShown())
            ShowPauseWindow();
    }
    return ui::RC_CONTINUE;
}

ReturnCodes CSceneDuskhollow::DrawDebug()
{
    if (!GetDebug())
        return ui::RC_CONTINUE;
    CZarvokh* hero = m_Field.GetPersons().GetZarvokh();
    const TVZ::CInputState* input = CGameServices::GetInput();
    if (!hero || !input)
        return ui::RC_CONTINUE;
    hero->SetPosition(input->m_MousePosition);
    hero->SetLayer(static_cast<int>(input->m_MousePosition.y));
    if (CBaseWidget* parent = hero->GetParent())
        parent->SortChildrenByLayer(hero);
    return ui::RC_CONTINUE;
}
