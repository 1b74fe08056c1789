#pragma once

#include "frontend/TitleScene.h"
#include "level/WidgetRef.h"
#include "ui/BaseWidget.h"

#include <string>
#include <vector>

namespace TVZ::tarvel::ui
{
class CTextWidget;
}
class CComics;

// The main menu (the scene "title"): the title picture with its effects, the title music and
// ambience, the current player's name, and the ways to play (through the opening comics on a new
// player's first play), to the game mode, options, players, trophies, extras, the bonus chapter
// and out of the game. Scene changes go through its curtain.
class CSceneTitle : public TVZ::tarvel::ui::CBaseWidget, public ITitleScene
{
public:
    static constexpr const char* LAYOUT = "xml/screens/title/title.xml";
    static constexpr const char* LAYOUT_STRATEGY_GUIDE = "xml/screens/title/title_sg_qxm.xml";
    static constexpr const char* COMICS = "xml/comics/start.xml";
    static constexpr const char* COMICS_GV = "xml/comics/start_gv.xml";
    enum ETag
    {
        TAG_PLAY = 100,
        TAG_GAME_MODE = 101,
        TAG_OPTIONS = 102,
        TAG_TROPHIES = 103,
        TAG_EXIT = 104,
        TAG_PLAYERS = 105,
        TAG_EXTRAS = 106,
        TAG_BONUS = 107,
        TAG_CURTAIN = 200,
        TAG_PULSE = 250,
        TAG_NAME = 400,
        TAG_LIGHTS = 1500,
        TAG_LEAVES = 1600,
        TAG_LEAF_MASK = 333
    };

    // Becomes the title scene in existence (g_TitleScene).
    CSceneTitle();
    // Leaves g_TitleScene unless a newer title scene took it.
    ~CSceneTitle() override;

    // The layout, the curtain, the effects of the content version, the buttons, the sounds, the
    // player's name and, when due, the rate prompt.
    void Init() override;

    TVZ::tarvel::ui::CBaseWidget* GetSceneWidget() override { return this; }
    void UpdatePlayerName() override;

    void OnPlayButton();
    void OnStrategyGuideLink();
    void OnExit();
    // The curtain closes, then Play.
    void BeginPlay();
    // The opening comics on the first play, otherwise the map.
    void Play();
    void OnComicsFinished();
    // The bonus chapter: its comics the first time it is open, otherwise its map.
    void PlayGV();
    void OnGVComicsFinished();
    // After the curtain has opened: the players whose files were damaged are told so.
    void ShowProfileCorruptedDialog();
    // One round of the thunder: a random wait, the sound, the lightning; then the next round.
    void PlayThunder();

    int GetVersion() const { return m_Version; }
    const std::vector<CWidgetRef<TVZ::tarvel::ui::CBaseWidget>>& GetLightning() const { return m_Lightning; }
    TVZ::tarvel::ui::CBaseWidget* GetCurtain() const { return m_Curtain.Get(); }
    TVZ::tarvel::ui::CTextWidget* GetNameLabel() const { return m_NameLabel.Get(); }
    // The tags of "lightning_elements" ("3,5,,7": 3, 5 and 7).
    static std::vector<int> ParseTags(const std::string& list);

private:
    void ReadLightning();
    void BindButtons();
    // A button of the layout (a direct child) acting on a normal click; false when it is absent.
    bool BindButton(int tag, void (CSceneTitle::*action)(), bool required);
    void ShowGameMode();
    void ShowOptions();
    void ShowPlayers();
    void ShowTrophies();
    void ShowExtras();
    void ShowWindowHere(TVZ::tarvel::ui::CBaseWidget* window);
    void ShowRatePrompt();
    void StartPulse();
    void StartLights();
    void StartLeaves();
    // The curtain closes (0.3 s), then after 0.1 s the continuation runs.
    void CloseCurtainThen(void (CSceneTitle::*next)());
    // A comics over the title; the title's sounds stop and the in-game music starts.
    void ShowComics(const char* path, void (CSceneTitle::*finished)());
    void OpenBonusMap();
    void StopTitleSounds();

    int m_Version = 1;
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> m_Curtain;
    CWidgetRef<TVZ::tarvel::ui::CTextWidget> m_NameLabel;
    std::vector<CWidgetRef<TVZ::tarvel::ui::CBaseWidget>> m_Lightning;
};
