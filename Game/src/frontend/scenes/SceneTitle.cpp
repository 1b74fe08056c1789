/*
 * Builds the menu from a layout file and turns clicks into windows or scene changes. Init looks
 * widgets up by tag, starts the effects of the configured version as action queues, and fades out
 * the curtain, after which damaged profiles are reported. A click either shows a window moved
 * under this scene or closes the curtain and then calls a member function that plays comics or
 * changes the scene. The current player's flags choose between comics and map. Queue, window and
 * comics callbacks that capture this also carry the scene's life token, because the scene may be
 * gone when they fire.
 */
#include "frontend/scenes/SceneTitle.h"

#include "core/Config.h"
#include "core/Console.h"
#include "core/PlayersManager.h"
#include "core/ResourceManager.h"
#include "core/Random.h"
#include "core/StringUtils.h"
#include "frontend/MusicPlaylist.h"
#include "frontend/scenes/Comics.h"
#include "frontend/scenes/SceneButtons.h"
#include "frontend/scenes/SceneMap.h"
#include "frontend/windows/ExtraWindow.h"
#include "frontend/windows/GameModeWindow.h"
#include "frontend/windows/PlayersWindow.h"
#include "frontend/windows/TrophyListWindow.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "helpers/RateMyAppHelper.h"
#include "helpers/ScaleByAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "level/GameServices.h"
#include "managers/ScenesManager.h"
#include "objects/decor/DecorFactory.h"
#include "platform/Shell.h"
#include "profiles/RunnerPlayer.h"
#include "ui/AnimationType.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/SpriteAnimationWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"
#include "windows/ConfirmWindow.h"
#include "windows/KeptWindow.h"
#include "windows/OptionsWindow.h"

#include <cstdlib>
#include <sstream>

using namespace TVZ::tarvel;
using ui::CBaseWidget;

namespace
{
constexpr float CURTAIN_FADE = 0.3f;
constexpr float LEAVE_DELAY = 0.1f;
constexpr const char* MAP_SCENE = "map";
constexpr const char* TITLE_MUSIC = "title";
constexpr const char* TITLE_AMBIENCE = "ambience_title";
// The thunder: a wait of 7 to 10 s, the lightning flashing in and out.
constexpr float THUNDER_WAIT = 7.0f;
constexpr float THUNDER_SPREAD = 3.0f;
constexpr float FLASH_IN = 0.5f;
constexpr float FLASH_HOLD = 0.6f;
constexpr float FLASH_OUT = 0.3f;
constexpr float FLASH_REST = 0.3f;
// The pulse of the widget 250.
constexpr float PULSE_TIME = 1.2f;
constexpr float PULSE_GROWTH = 0.1f;
// The running lights and the falling leaves of the second content version.
constexpr float LIGHT_OUT = 0.4f;
constexpr float LIGHT_IN = 0.06f;
constexpr float LIGHT_SLOT = 0.03f;
constexpr const char* LEAF_FRAMES = "images/title/leaf.png";
constexpr int LEAF_FRAME_COUNT = 10;
constexpr float LEAF_INTERVAL = 0.14f;
constexpr float LEAF_SCALE = 0.7f;
constexpr const char* LEAF_MASK = "images/effects/mask_transparent.png";

// Callers treat null as a possible answer, and their fallbacks differ: Play goes to the comics
// without a player, PlayGV goes to the bonus map.
CRunnerPlayer* Player()
{
    return CRunnerPlayer::GetCurrent();
}
} // namespace

CSceneTitle::CSceneTitle()
{
    g_TitleScene = this;
}

CSceneTitle::~CSceneTitle()
{
    // A new title scene can be constructed before the old one is destroyed. The pointer then
    // already names the new scene, and clearing it without this test would lose it.
    if (g_TitleScene == this)
        g_TitleScene = nullptr;
}

// The layout must be loaded first, since the lookups by tag below search its widgets.
// ReadLightning must come before PlayThunder, which builds its flashes from m_Lightning, and the
// name label must be found before UpdatePlayerName can fill it.
void CSceneTitle::Init()
{
    m_Version = CGameServices::GetConfigInt("zarvokh_version", 1);
    CDecorFactory::GetInstance();
    const bool largerEdition = CGameServices::GetConfigBool("gv", false);
    const bool guideLink = !CGameServices::GetConfigString("sg_link", "").empty();
    // The guide layout needs both conditions: "gv" off and a non-empty "sg_link". With "gv" on,
    // the link is ignored here and the ordinary layout is used.
    LoadFromFile(!largerEdition && guideLink ? LAYOUT_STRATEGY_GUIDE : LAYOUT);

    m_Curtain.Reset(GetChildByTag(TAG_CURTAIN, true));
    if (CBaseWidget* curtain = m_Curtain.Get())
    {
        // The curtain catches touches from here until ShowProfileCorruptedDialog turns that off.
        // That call must therefore follow the fade even when no profile is damaged.
        curtain->SetCatchTouch(true);
        auto* queue = Create<helpers::CActionQueue>();
        queue->AddAction(new helpers::CHideAction(CURTAIN_FADE, curtain, helpers::EasingType_Linear, -1.0f));
        queue->AddAction(new helpers::CCallbackAction([this] { ShowProfileCorruptedDialog(); }, GetLifeToken()));
        AddChild(queue);
    }
    else
    {
        TVZ::PrintError("Title scene, the curtain (tag %d) can't find", TAG_CURTAIN);
        ShowProfileCorruptedDialog();
    }

    // Done for each version, although the thunder plays in version 1 alone: reading the list also
    // sets the lightning elements to opacity 0.
    ReadLightning();
    if (m_Version == 1)
        PlayThunder();
    BindButtons();
    CGameServices::PlaySound(TITLE_MUSIC);
    CGameServices::PlaySound(TITLE_AMBIENCE);
    if (m_Version == 1)
        StartPulse();
    m_NameLabel.Reset(dynamic_cast<ui::CTextWidget*>(GetChildByTag(TAG_NAME, true)));
    if (!m_NameLabel)
        TVZ::PrintError("Title scene, the player's name (tag %d) can't find", TAG_NAME);
    UpdatePlayerName();
    if (m_Version == 2)
    {
        StartLights();
        StartLeaves();
    }
    ShowRatePrompt();
}

// Each piece between commas goes through strtol, which skips leading blanks and stops at the first
// character that is no digit. "3, 12b,x" gives 3 and 12, with an error line for "x". Empty pieces
// are dropped without a message.
std::vector<int> CSceneTitle::ParseTags(const std::string& list)
{
    std::vector<int> tags;
    std::stringstream parts(list);
    std::string part;
    while (std::getline(parts, part, ','))
    {
        if (part.empty())
            continue;
        char* end = nullptr;
        const long tag = std::strtol(part.c_str(), &end, 10);
        if (end == part.c_str())
        {
            TVZ::PrintError("Title scene, \"lightning_elements\" holds \"%s\", no tag: skipped", part.c_str());
            continue;
        }
        tags.push_back(static_cast<int>(tag));
    }
    return tags;
}

void CSceneTitle::ReadLightning()
{
    m_Lightning.clear();
    TVZ::CConfig store;
    std::string list;
    // The list is read from LAYOUT even when the scene was built from the guide layout. Tags are
    // then looked up in the widgets actually loaded, and those not found are skipped without an
    // error line.
    if (TVZ::CResourceManager* cache = CGameServices::GetResources())
        store.LoadFromResource(*cache, LAYOUT);
    store.GetString("lightning_elements", list);
    for (int tag : ParseTags(list))
    {
        CBaseWidget* element = GetChildByTag(tag, true);
        if (!element)
            continue;
        element->SetOpacity(0.0f);
        m_Lightning.emplace_back(element);
    }
}

void CSceneTitle::BindButtons()
{
    BindButton(TAG_PLAY, &CSceneTitle::OnPlayButton, true);
    BindButton(TAG_GAME_MODE, &CSceneTitle::ShowGameMode, true);
    BindButton(TAG_OPTIONS, &CSceneTitle::ShowOptions, true);
    BindButton(TAG_PLAYERS, &CSceneTitle::ShowPlayers, true);
    BindButton(TAG_TROPHIES, &CSceneTitle::ShowTrophies, false);
    BindButton(TAG_EXTRAS, &CSceneTitle::ShowExtras, false);
    BindButton(TAG_BONUS, &CSceneTitle::OnStrategyGuideLink, false);
    BindButton(TAG_EXIT, &CSceneTitle::OnExit, true);
}

// Wraps a member function pointer as the click handler of the button with this tag. A missing
// button is logged only when required, so a layout may leave out the trophies, extras or bonus
// button without an error line.
bool CSceneTitle::BindButton(int tag, void (CSceneTitle::*action)(), bool required)
{
    if (CSceneButtons::Bind(*this, tag, [this, action] { (this->*action)(); }))
        return true;
    if (required)
        TVZ::PrintError("Title scene, the button (tag %d) can't find", tag);
    return false;
}

void CSceneTitle::ShowWindowHere(CBaseWidget* window)
{
    // The cast gives null both for a null pointer and for a widget that is no window, so either is
    // ignored here and callers need not test what they pass.
    auto* shown = dynamic_cast<ui::CWindowWidget*>(window);
    if (!shown)
        return;
    CGameWindow::MoveUnder(shown, this);
    shown->Show();
}

void CSceneTitle::ShowGameMode()
{
    CGameModeWindow* window = CKeptWindow<CGameModeWindow>::GetOrCreate();
    // OnPlayButton uses the same kept window with Esc disabled and a close handler that starts
    // play. Both settings are put back here; otherwise closing the window after opening it from
    // the menu could start the game.
    window->SetCloseOnEsc(true);
    window->SetOnClose(nullptr);
    ShowWindowHere(window);
}

void CSceneTitle::ShowOptions()
{
    ShowWindowHere(CKeptWindow<COptionsWindow>::GetOrCreate());
}

void CSceneTitle::ShowPlayers()
{
    ShowWindowHere(CKeptWindow<CPlayersWindow>::GetOrCreate());
}

void CSceneTitle::ShowTrophies()
{
    ShowWindowHere(CTrophyListWindow::GetInstance());
}

void CSceneTitle::ShowExtras()
{
    ShowWindowHere(CKeptWindow<CExtraWindow>::GetOrCreate());
}

void CSceneTitle::ShowRatePrompt()
{
    auto* prompt = CKeptWindow<helpers::CRateMyAppHelper>::GetOrCreate();
    if (prompt && prompt->NeedToShow())
        ShowWindowHere(prompt);
}

void CSceneTitle::StartPulse()
{
    CBaseWidget* pulse = GetChildByTag(TAG_PULSE, true);
    if (!pulse)
        return;
    auto* queue = Create<helpers::CActionQueue>();
    queue->SetRepeatType(helpers::RepeatType_Unlimited, 0);
    // The two steps are equal and opposite, +0.1 and then -0.1, so a round ends at the scale it
    // started from. Unequal amounts would add up, as the queue repeats without limit.
    queue->AddAction(new helpers::CScaleByAction(PULSE_TIME, pulse, TVZ::Vector(PULSE_GROWTH, PULSE_GROWTH),
                                                 helpers::EasingType_SineOut, -1.0f));
    queue->AddAction(new helpers::CScaleByAction(PULSE_TIME, pulse, TVZ::Vector(-PULSE_GROWTH, -PULSE_GROWTH),
                                                 helpers::EasingType_SineOut, -1.0f));
    AddChild(queue);
}

void CSceneTitle::StartLights()
{
    CBaseWidget* holder = GetChildByTag(TAG_LIGHTS, true);
    if (!holder)
        return;
    std::vector<CBaseWidget*> blue;
    std::vector<CBaseWidget*> yellow;
    for (CBaseWidget* child : holder->GetChildren())
    {
        // The names are searched for these parts at any position, and blue is tested first, so a
        // child matching both goes to the blue group. Children matching neither are left as they
        // are.
        if (child->GetName().find("blue_light_") != std::string::npos)
            blue.push_back(child);
        else if (child->GetName().find("yellow_light") != std::string::npos)
            yellow.push_back(child);
    }
    // Each colour gets its own repeating queue, so the two groups run independently and may differ
    // in length. An empty group gets no queue at all.
    for (const std::vector<CBaseWidget*>* lights : {&blue, &yellow})
    {
        if (lights->empty())
            continue;
        auto* queue = Create<helpers::CActionQueue>();
        queue->SetRepeatType(helpers::RepeatType_Unlimited, 0);
        for (size_t i = 0; i < lights->size(); ++i)
        {
            CBaseWidget* light = (*lights)[i];
            light->SetOpacity(0.0f);
            queue->AddAction(new helpers::CHideAction(LIGHT_OUT, light, helpers::EasingType_Linear, LIGHT_SLOT));
            // The bounds test leaves the last light without a following show. Three lights give:
            // hide 0, show 1, hide 1, show 2, hide 2.
            if (i + 1 < lights->size())
                queue->AddAction(new helpers::CShowAction(LIGHT_IN, (*lights)[i + 1], helpers::EasingType_Linear, LIGHT_SLOT));
        }
        AddChild(queue);
    }
}

void CSceneTitle::StartLeaves()
{
    CBaseWidget* holder = GetChildByTag(TAG_LEAVES, true);
    if (!holder)
        return;
    for (CBaseWidget* child : holder->GetChildren())
    {
        if (child->GetName().find("leaf") == std::string::npos)
            continue;
        auto* leaf = Create<ui::CSpriteAnimationWidget>();
        leaf->InitAnimation(LEAF_FRAMES, LEAF_FRAME_COUNT, LEAF_INTERVAL, ui::AnimationType_BackwardLoop, 1);
        leaf->SetScaleF(LEAF_SCALE, LEAF_SCALE, LEAF_SCALE);
        leaf->Play();
        // The animation is added under the child and not under the holder, so the list this loop
        // walks does not change while it is being read.
        child->AddChild(leaf);
        if (auto* mask = dynamic_cast<ui::CImageWidget*>(child->GetChildByTag(TAG_LEAF_MASK, false)))
            mask->SetTexture(LEAF_MASK);
    }
}

void CSceneTitle::PlayThunder()
{
    for (const CWidgetRef<CBaseWidget>& element : m_Lightning)
    {
        if (CBaseWidget* lightning = element.Get())
            lightning->SetVisible(true);
    }
    // A new queue is built for each round, unlike the repeating one in StartPulse, because the
    // length of the sleep is fixed when the action is made. A repeating queue would keep the first
    // random wait for good.
    auto* queue = Create<helpers::CActionQueue>();
    // The random part runs from 0 to 3 s. A draw of half kRandMax gives 7 + 3 * 0.5 = 8.5 s.
    const float wait = THUNDER_WAIT + THUNDER_SPREAD * static_cast<float>(TVZ::Rand()) / static_cast<float>(TVZ::kRandMax);
    queue->AddAction(new helpers::CSleepAction(wait));
    // Played as the flashes begin (a step of time slot 0).
    queue->AddAction(new helpers::CCallbackAction([] { CGameServices::PlaySound("title_thunder"); }, GetLifeToken()));
    // Shows and hides are queued in separate loops with the hold between them, so the hold applies
    // to the lightning as a whole. Elements that no longer exist are skipped, and with none left
    // the round still waits and plays its sound.
    for (const CWidgetRef<CBaseWidget>& element : m_Lightning)
    {
        if (CBaseWidget* lightning = element.Get())
            queue->AddAction(new helpers::CShowAction(FLASH_IN, lightning, helpers::EasingType_ElasticInOut, 0.0f));
    }
    queue->AddAction(new helpers::CSleepAction(FLASH_HOLD));
    for (const CWidgetRef<CBaseWidget>& element : m_Lightning)
    {
        if (CBaseWidget* lightning = element.Get())
            queue->AddAction(new helpers::CHideAction(FLASH_OUT, lightning, helpers::EasingType_ElasticInOut, 0.0f));
    }
    queue->AddAction(new helpers::CSleepAction(FLASH_REST));
    // The round's queue goes with it; the next round has a queue of its own.
    queue->AddAction(new helpers::CCallbackAction([this, queue] {
        queue->Destroy();
        PlayThunder();
    }, GetLifeToken()));
    AddChild(queue);
}

void CSceneTitle::UpdatePlayerName()
{
    ui::CTextWidget* label = m_NameLabel.Get();
    TVZ::CPlayersManager* players = CGameServices::GetPlayers();
    const TVZ::CBasePlayer* player = players ? players->GetCurrentPlayer() : nullptr;
    // Without a label, a players manager or a current player the old text stays.
    if (label && player)
        label->SetText(player->GetName());
}

void CSceneTitle::OnPlayButton()
{
    const CRunnerPlayer* player = Player();
    // Without a current player there is no first start to handle, so play begins directly, as it
    // does for a returning player.
    if (!player || !player->IsFirstStart())
    {
        BeginPlay();
        return;
    }
    // A new player chooses the game mode first.
    CGameModeWindow* window = CKeptWindow<CGameModeWindow>::GetOrCreate();
    window->SetCloseOnEsc(false);
    // Closing the window is what continues to the game, so Esc is switched off above. The window
    // is kept outside this scene's control and may be closed after the scene is gone; the expired
    // token then stops the call through this.
    window->SetOnClose([this, life = GetLifeToken()] {
        if (!life.expired())
            BeginPlay();
    });
    ShowWindowHere(window);
}

// Without a curtain the delay and the continuation are still queued, so leaving the menu does not
// depend on the layout having one. The member pointer is copied into the callback and stays valid
// after this function returns.
void CSceneTitle::CloseCurtainThen(void (CSceneTitle::*next)())
{
    auto* queue = Create<helpers::CActionQueue>();
    if (CBaseWidget* curtain = m_Curtain.Get())
        queue->AddAction(new helpers::CShowAction(CURTAIN_FADE, curtain, helpers::EasingType_Linear, -1.0f));
    queue->AddAction(new helpers::CSleepAction(LEAVE_DELAY));
    queue->AddAction(new helpers::CCallbackAction([this, next] { (this->*next)(); }, GetLifeToken()));
    AddChild(queue);
}

void CSceneTitle::BeginPlay()
{
    CloseCurtainThen(&CSceneTitle::Play);
}

void CSceneTitle::Play()
{
    const CRunnerPlayer* player = Player();
    if (player && player->IsFirstComicsShowed())
    {
        CGameServices::GetScenes().ChangeScene(MAP_SCENE);
        StopTitleSounds();
        return;
    }
    ShowComics(COMICS, &CSceneTitle::OnComicsFinished);
}

void CSceneTitle::ShowComics(const char* path, void (CSceneTitle::*finished)())
{
    CComics* comics = Create<CComics>();
    comics->Show(path);
    comics->SetFinishCallback([this, finished, life = GetLifeToken()] {
        if (!life.expired())
            (this->*finished)();
    });
    AddChild(comics);
    // Stopped here for both comics, which is why OnComicsFinished and OnGVComicsFinished change
    // the scene without stopping the title sounds themselves.
    StopTitleSounds();
    CMusicPlaylist::GetInstance().PlayNext(-1);
}

void CSceneTitle::OnComicsFinished()
{
    // Play reads this flag, so the next click on play goes straight to the map.
    if (CRunnerPlayer* player = Player())
        player->SetFirstComicsShowed(true);
    CGameServices::GetScenes().ChangeScene(MAP_SCENE);
}

void CSceneTitle::PlayGV()
{
    const CRunnerPlayer* player = Player();
    // Both parts are needed. A player who has not yet opened the last level goes to the bonus map
    // with the flag still false, so the comics remain to be shown once that level is open.
    if (player && !player->IsFirstGVComicsShowed() && player->IsLastLevelOpenedInAnyMode())
    {
        ShowComics(COMICS_GV, &CSceneTitle::OnGVComicsFinished);
        return;
    }
    OpenBonusMap();
    StopTitleSounds();
}

void CSceneTitle::OnGVComicsFinished()
{
    if (CRunnerPlayer* player = Player())
        player->SetFirstGVComicsShowed(true);
    OpenBonusMap();
}

void CSceneTitle::OpenBonusMap()
{
    CSceneMap* map = Create<CSceneMap>();
    // InitGV has to be called on the map object itself, so the map is made here and handed over
    // with SetScene instead of being requested by name as the ordinary map is.
    map->InitGV();
    CGameServices::GetScenes().SetScene(map);
}

void CSceneTitle::StopTitleSounds()
{
    CGameServices::StopSound(TITLE_MUSIC);
    CGameServices::StopSound(TITLE_AMBIENCE);
}

void CSceneTitle::OnStrategyGuideLink()
{
    // One button serves two purposes: with "gv" on it leads to the bonus chapter through the
    // curtain, otherwise it opens the link and the title scene stays.
    if (CGameServices::GetConfigBool("gv", false))
    {
        CloseCurtainThen(&CSceneTitle::PlayGV);
        return;
    }
    // Only a web link is opened (anything else with an error line), without a shell.
    TVZ::OpenLink(CGameServices::GetConfigString("sg_link", ""));
}

void CSceneTitle::OnExit()
{
    CConfirmWindow* box = CKeptWindow<CConfirmWindow>::GetOrCreate();
    // The damaged-profile message uses the same kept box, so the mode, handlers and texts must all
    // be set again before each showing. The quit handler captures nothing of the scene and needs
    // no life token.
    box->Setup(CConfirmWindow::MODE_YES_NO, [] { CGameServices::Quit(); }, nullptr);
    box->SetTexts("dialog_exit_title", "dialog_exit_text");
    ShowWindowHere(box);
}

void CSceneTitle::ShowProfileCorruptedDialog()
{
    if (CBaseWidget* curtain = m_Curtain.Get())
        curtain->SetCatchTouch(false);
    TVZ::CPlayersManager* players = CGameServices::GetPlayers();
    if (!players)
        return;
    bool shown = false;
    const int created = players->GetCreatedCount();
    for (int i = 0; i < created; ++i)
    {
        TVZ::CBasePlayer* profile = players->GetProfile(i);
        if (!profile || !profile->m_Corrupted)
            continue;
        // Told once: the profile is saved whole below.
        profile->m_Corrupted = false;
        std::wstring text = ui::CWidgetServices::GetText("dialog_profile_corrupted_text");
        // Only the first "%s" is replaced, by its two characters: "Profile %s reset" with the name
        // Ann becomes "Profile Ann reset". A text without the mark is shown unchanged.
        if (const size_t at = text.find(L"%s"); at != std::wstring::npos)
            text.replace(at, 2, profile->GetName());
        CConfirmWindow* box = CKeptWindow<CConfirmWindow>::GetOrCreate();
        box->Setup(CConfirmWindow::MODE_ONE_ANSWER, nullptr, nullptr);
        box->SetWideTexts(ui::CWidgetServices::GetText("dialog_profile_corrupted_title"), text);
        ShowWindowHere(box);
        shown = true;
    }
    // One save after the loop covers all the flags cleared in it, and a start with no damaged
    // profile writes nothing.
    if (shown)
        players->SaveAll();
}
