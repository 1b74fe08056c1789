#pragma once

#include "level/GameScene.h"
#include "level/WidgetRef.h"
#include "objects/Field.h"
#include "play/DeveloperKeys.h"
#include "play/GameBonusManager.h"
#include "play/GameBoosterManager.h"
#include "play/GameResources.h"
#include "play/InfoPanel.h"
#include "play/Inventory.h"
#include "play/LevelPictures.h"
#include "play/LevelTimer.h"
#include "play/PopUpManager.h"
#include "play/SceneLayout.h"
#include "ui/BaseWidget.h"

#include <ctime>
#include <memory>
#include <string>
#include <vector>

class CGameActionManager;
class CGameCraftManager;
class CGameInventoryManager;
class CGameTasks;
class CDialogWindow;
class CCraftWindow;
class CPauseWindow;
class CWinWindow;
class CTutorialWindow;
class CLevelPreloader;

// The in-game scene (the scene "game"): it plays one level, from its preloader through the first
// click to the win, and is the hub through which path objects, persons, windows and scripts reach
// the level field, the counters, the tasks and the level's managers (the world through the
// IGameScene it implements). Its clock is a CLevelTimer, the parts of its layout a CSceneLayout,
// its developer keys a CDeveloperKeys. A restart or the next level is played by a new scene that
// takes over the current-scene pointer.
class CSceneDuskhollow : public TVZ::tarvel::ui::CBaseWidget, public IGameScene
{
public:
    static constexpr const char* LAYOUT = CSceneLayout::LAYOUT;
    static constexpr const char* SURVEY_LAYOUT = "xml/screens/game/survey.xml";
    // The level a scene made without one plays.
    static constexpr int DEFAULT_LEVEL = 15;
    // The last level of each chapter; the level after it shows the credits.
    static constexpr int LAST_MAIN_LEVEL = 45;
    static constexpr int LAST_BONUS_LEVEL = 15;
    static constexpr int PRELOADER_LAYER = 100000;

    // The parts of the layout by tag (TAG_SCENE_CONTAINER, TAG_CLOCK, ...).
    using enum CSceneLayout::ETag;

    CSceneDuskhollow();
    // Leaves the current-scene pointer unless this scene handed over to a successor.
    ~CSceneDuskhollow() override;

    // The current game scene (g_GameScene) when it is one of these; null otherwise.
    static CSceneDuskhollow* GetCurrent();

    // Becomes the current game scene: the layout, the cover's fade, the preloader.
    void Init() override;
    // The debug reload: the data tables again, then the same level.
    void OnReload() override;
    // The HUD by the screen's width.
    void OnRenderChange(int changeType) override;
    // Losing the focus pauses the level.
    void OnFocusChange(int changeType) override;
    // A press ends the idle stretch.
    TVZ::tarvel::ui::ReturnCodes OnMouseDown(const TVZ::Vector& position, int button) override;
    // The frame: requests, the children, the timers, the order queue.
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;
    // In debug mode the hero follows the pointer.
    TVZ::tarvel::ui::ReturnCodes DrawDebug() override;

    int GetLevel() const override { return m_Level; }
    virtual void SetLevel(int level) { m_Level = level; }
    CGameActionManager* GetActionManager() const override { return m_ActionManager; }
    virtual void SetActionManager(CGameActionManager* manager) { m_ActionManager = manager; }
    CGameBonusManager* GetBonusManager() const override;
    virtual void SetBonusManager(CGameBonusManager* manager);
    CGameBoosterManager* GetBoosterManager() const override;
    virtual void SetBoosterManager(CGameBoosterManager* manager);
    virtual CGameCraftManager* GetCraftManager() const;
    virtual void SetCraftManager(CGameCraftManager* manager);
    virtual CGameInventoryManager* GetInventoryManager() const { return m_InventoryManager.get(); }
    // The scene owns the inventory bar it is given.
    virtual void SetInventoryManager(CGameInventoryManager* manager);
    CPopUpManager* GetPopUpManager() const override { return m_PopUpManager.get(); }
    // The scene owns the pop-up manager it is given.
    virtual void SetPopUpManager(CPopUpManager* manager);
    CInfoPanel* GetInfoPanel() const override;
    virtual void SetInfoPanel(CInfoPanel* panel);
    virtual CDialogWindow* GetDialogWindow() const;
    virtual void SetDialogWindow(CDialogWindow* window);
    virtual CCraftWindow* GetCraftWindow() const;
    virtual void SetCraftWindow(CCraftWindow* window);
    virtual CPauseWindow* GetPauseWindow() const;
    virtual void SetPauseWindow(CPauseWindow* window);
    virtual CWinWindow* GetWinWindow() const;
    virtual void SetWinWindow(CWinWindow* window);
    virtual CTutorialWindow* GetTutorialWindow() const;
    virtual void SetTutorialWindow(CTutorialWindow* window);
    virtual CGameTasks* GetTasks() const;
    virtual void SetTasks(CGameTasks* tasks);
    bool GetManualFinish() const override { return m_ManualFinish; }
    virtual void SetManualFinish(bool manual) { m_ManualFinish = manual; }
    bool IsLevelComplete() const override { return m_LevelComplete; }
    virtual void SetLevelComplete(bool complete) { m_LevelComplete = complete; }
    virtual TVZ::tarvel::ui::CBaseWidget* GetPauseButton() const;
    virtual void SetPauseButton(TVZ::tarvel::ui::CBaseWidget* button);
    virtual float GetLevelTime() const { return m_Timer.GetTime(); }
    virtual void SetLevelTime(float seconds) { m_Timer.SetTime(seconds); }
    bool IsPaused() const override { return m_Paused; }
    virtual void SetPaused(bool paused) { m_Paused = paused; }
    // True while a level of the bonus chapter ("xml/levels_gv/") is played.
    bool IsGVMode() const override { return m_GVMode; }
    virtual void SetGVMode(bool gv) { m_GVMode = gv; }

    CField& GetField() override { return m_Field; }
    const CField& GetField() const { return m_Field; }
    CGameResources& GetResources() override { return m_Resources; }
    CInventory& GetInventory() override { return m_Inventory; }
    TVZ::tarvel::ui::CBaseWidget* GetSceneWidget() override { return this; }
    CLevelPreloader* GetPreloader() const;

    // --- the level ---

    // Builds a level: 0.2 s later the layout keys are read and the level is loaded.
    void StartLevel(int level, bool gv) override;
    // The layout keys, then LoadLevel; the preloader then blocks until the player starts.
    void LoadLayout();
    // Builds the level: counters, tasks, managers, windows, the field with its scripts, the HUD.
    void LoadLevel(int level);
    // The start overlay's listener: the first click starts the level timer.
    TVZ::tarvel::ui::ReturnCodes OnStartScreenEvent(TVZ::tarvel::ui::CBaseWidget* widget,
                                                    TVZ::tarvel::ui::CBaseWidget_EventType type,
                                                    const TVZ::tarvel::ui::CBaseWidget_EventData& data);
    void ShowCraftWindow();
    void ShowPauseWindow();
    // Moves the tutorial window into the window layer when it is elsewhere.
    void AttachTutorialWindow();

    // The resources or items changed: the field's ready marks and the recipes are looked at again.
    void OnStockChanged();

    // --- the end of a level ---

    // The last task is done: the timer stops, the stars go into the profile, and 0.1 s later
    // the persons head for the finish. Only the first call acts.
    void CompleteLevel();
    // The hero reached the finish (force false) or a script or debug key finishes (force true).
    void FinishLevel(bool force) override;
    // The win window with its stars.
    void ShowWinWindow();
    // A fade, then a new scene plays the same level, the next one, or the map is shown.
    void RestartLevel();
    void NextLevel();
    void ExitToMap();
    // The survey: everything below waits; its button quits the program.
    void ShowSurveyWindow();
    // The scene's own key listener (key-up only): Escape pauses; with "cheats" the debug keys.
    TVZ::tarvel::ui::ReturnCodes OnKeyEvent(TVZ::tarvel::ui::CBaseWidget* widget, TVZ::tarvel::ui::CBaseWidget_EventType type,
                                            const TVZ::tarvel::ui::CBaseWidget_EventData& data);

    // Puts stars into the current profile's record of the level (the better count stays).
    void StoreStars(int stars);

    // --- timer and stars ---

    CLevelTimer& GetTimer() { return m_Timer; }
    const CLevelTimer& GetTimer() const { return m_Timer; }
    // The stars of the elapsed level time.
    int GetStarCount() const { return m_Timer.GetStarCount(); }
    const CLevelTimer::SStarLimits& GetStarLimits() const { return m_Timer.GetLimits(); }
    // The file the recorded input of a level is saved to, at a local time.
    static std::string GetReplayFileName(int level, const std::tm& localTime);

    // --- requests and layout ---

    bool HasStartRequest() const { return m_StartRequest; }
    bool HasExitRequest() const { return m_ExitRequest; }
    float GetIdleTime() const { return m_Timer.GetIdleTime(); }
    float GetMinuteTime() const { return m_Timer.GetMinuteTime(); }
    const std::vector<int>& GetWideModeLayers() const { return m_WideModeLayers; }
    const std::string& GetAmbience() const { return m_Ambience; }
    const std::string& GetSecondAmbience() const { return m_SecondAmbience; }
    // The parts of the scene's own layout and its containers.
    CSceneLayout& GetLayout() { return m_Layout; }
    const CSceneLayout& GetLayout() const { return m_Layout; }
    TVZ::tarvel::ui::CBaseWidget* GetSceneContainer() override { return m_Layout.GetSceneContainer(); }
    TVZ::tarvel::ui::CBaseWidget* GetArrowContainer() override { return m_Layout.GetArrowContainer(); }
    TVZ::tarvel::ui::CBaseWidget* GetProgressBarLayer() override { return m_Layout.GetProgressBarLayer(); }

    // Set when the scene hands the current-scene pointer over to a new game scene.
    bool GetKeepGlobal() const { return m_KeepGlobal; }
    void SetKeepGlobal(bool keep) { m_KeepGlobal = keep; }

private:
    using WidgetRef = CWidgetRef<TVZ::tarvel::ui::CBaseWidget>;

    void AfterInitFade();
    // LoadLevel's parts, in their order.
    void RemoveLevelParts();
    void BindWindows();
    void BindLevelAudio(int level);
    void BindButtons();
    // Frame steps.
    void ServeStartRequest();
    void ServeExitRequest();
    void UpdateTimers(float dt);
    // Stops the level's ambience sounds.
    void StopAmbience();
    // A fade of the cover, then a request.
    void FadeOutTo(bool* request);
    // The credits after the last level of a chapter; their closing leaves to the map.
    void ShowCredits(bool announceBonusChapter);
    // Shows a window of the window layer in front, the info panel hidden.
    void ShowWindow(TVZ::tarvel::ui::CBaseWidget* window);
    void RunHook(const char* key);

    CField m_Field;
    CGameResources m_Resources;
    CInventory m_Inventory;
    WidgetRef m_StartPicture;
    WidgetRef m_StartItemsA;
    WidgetRef m_StartItemsB;
    int m_Level = -1;
    CGameActionManager* m_ActionManager = nullptr;
    CWidgetRef<CGameBonusManager> m_BonusManager;
    CWidgetRef<CGameBoosterManager> m_BoosterManager;
    CWidgetRef<CGameCraftManager> m_CraftManager;
    std::unique_ptr<CGameInventoryManager> m_InventoryManager;
    std::unique_ptr<CPopUpManager> m_PopUpManager;
    CWidgetRef<CInfoPanel> m_InfoPanel;
    CWidgetRef<CDialogWindow> m_DialogWindow;
    CWidgetRef<CCraftWindow> m_CraftWindow;
    CWidgetRef<CPauseWindow> m_PauseWindow;
    CWidgetRef<CWinWindow> m_WinWindow;
    CWidgetRef<CTutorialWindow> m_TutorialWindow;
    CWidgetRef<CGameTasks> m_Tasks;
    bool m_ManualFinish = false;
    bool m_LevelComplete = false;
    WidgetRef m_PauseButton;
    bool m_Paused = true;
    bool m_GVMode = false;
    // Set once the win window is on its way: it is shown once.
    bool m_WinScheduled = false;

    CSceneLayout m_Layout{*this};
    CLevelTimer m_Timer;
    CDeveloperKeys m_DeveloperKeys{*this};
    CWidgetRef<CLevelPreloader> m_Preloader;
    // Read while the preloader shows, kept for the level.
    CLevelPictures m_Pictures;
    bool m_StartRequest = false;
    bool m_ExitRequest = false;
    float m_PauseOffset4x3 = 0.0f;
    float m_PauseOffset16x9 = 0.0f;
    float m_CraftOffset4x3 = 0.0f;
    float m_CraftOffset16x9 = 0.0f;
    float m_MinimalWideWidth = 0.0f;
    std::vector<int> m_WideModeLayers;
    std::string m_Ambience;
    std::string m_SecondAmbience;
    bool m_KeepGlobal = false;
};

