/*
 * Builds the crafting panel from its layout and the recipe data, opens it for one profession at a
 * time and turns stock into crafted items. Each level starts with RefreshPanel, which reloads
 * everything through LoadConfig and then decides which profession buttons show. A click on such a
 * button runs ShowPanel, which sets m_OpenIndex before Evaluate fills the shared rows, and a click
 * on a row runs Craft for that same index. Two action queues carry the motion and the dimming, and
 * StopQueues has to end the old ones before new ones are started. m_DimValue links the dimming
 * queue to Draw, while m_PanelOpen decides whether input is held back from what lies behind.
 */
#include "play/GameCraftManager.h"

#include "core/Config.h"
#include "core/Console.h"
#include "core/StringUtils.h"
#include "helpers/ActionQueue.h"
#include "helpers/AlphaToAction.h"
#include "helpers/CallbackAction.h"
#include "helpers/Easing.h"
#include "helpers/FloatToAction.h"
#include "helpers/MoveToAction.h"
#include "level/GameServices.h"
#include "particles/EmmiterWidget.h"
#include "play/SceneDuskhollow.h"
#include "profiles/RunnerPlayer.h"
#include "render/Render.h"
#include "script/LuaManager.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"
#include "windows/KeptWindow.h"

#include <algorithm>
#include <cmath>

using namespace TVZ::tarvel;
using ui::CBaseWidget;
using ui::CButtonWidget;
using ui::ReturnCodes;

namespace
{
// The _TIME values go in as the first argument of the queued actions and the _STEP values as the
// last, so the two have to be tuned together.
constexpr float SHOW_TIME = 0.2f;
constexpr float SHOW_STEP = 0.23f;
constexpr float ROW_FADE_TIME = 0.05f;
constexpr float ROW_MOVE_TIME = 0.1f;
constexpr float ROW_STEP = 0.05f;
constexpr float ROW_HIDE_TIME = 0.2f;
constexpr float ROW_HIDE_STEP = 0.1f;
constexpr float ROW_FADE_OUT_TIME = 0.1f;
constexpr float PANEL_HIDE_TIME = 0.4f;
constexpr float PANEL_HIDE_STEP = 0.43f;
constexpr float DIM_IN_TIME = 0.4f;
constexpr float DIM_OUT_TIME = 0.8f;
// The design area the dimming covers at least, around the screen centre.
constexpr float DIM_HALF_WIDTH = 684.0f;
// Both are half sizes, so the least area is 1368 by 770.
constexpr float DIM_HALF_HEIGHT = 385.0f;

// Ingredient image k of a row: a widget with tag k below the row, but not one of the row's own
// parts (its name, result and sparkle are direct children with tags of their own).
ui::CImageWidget* FindIngredientImage(const CBaseWidget& row, int k)
{
    // Tags overlap: ingredient 3 carries the same tag as the result. A direct child with tag 3 is
    // therefore taken for the result and passed over, and ingredient image 3 is found only when it
    // sits deeper, inside a child that is not an own part. Own parts are not searched inside
    // either.
    for (CBaseWidget* child : row.GetChildren())
    {
        const int tag = child->GetTag();
        const bool ownPart = tag == CGameCraftManager::TAG_ROW_NAME || tag == CGameCraftManager::TAG_ROW_RESULT ||
                             tag == CGameCraftManager::TAG_ROW_SPARKLE;
        if (!ownPart && tag == k)
        {
            if (auto* image = dynamic_cast<ui::CImageWidget*>(child))
                return image;
        }
        if (ownPart)
            continue;
        if (auto* below = FindTagged<ui::CImageWidget>(*child, k))
            return below;
    }
    return nullptr;
}

bool IsEnough(const SCraftIngredient& ingredient)
{
    // Without a scene or an id the answer is no, so a recipe with a blank ingredient id never
    // becomes ready. An id known as a resource is judged by the resources alone; the inventory is
    // asked only when FindIndex gives a negative index. Craft takes the goods in the same order,
    // and the two have to stay alike.
    if (!g_GameScene || ingredient.id.empty())
        return false;
    const int index = g_GameScene->GetResources().FindIndex(ingredient.id);
    if (index >= 0)
        return g_GameScene->GetResources().Get(index) >= ingredient.count;
    return g_GameScene->GetInventory().GetItemCount(ingredient.id) >= ingredient.count;
}

// The profession whose crafts count as potions.
int TrophyProfession()
{
    // Profession 0 also results when neither key is set, as the version then defaults to 1. The
    // trophy id is read only for other versions.
    if (CGameServices::GetConfigInt("zarvokh_version", 1) == 1)
        return 0;
    return CGameServices::GetConfigInt("trophy_profession_id", 0);
}
} // namespace

CGameCraftManager& CGameCraftManager::GetInstance()
{
    if (CGameCraftManager* kept = CKeptWindow<CGameCraftManager>::Get())
        return *kept;
    auto* manager = TVZ::tarvel::Create<CGameCraftManager>();
    CKeptWindow<CGameCraftManager>::Set(manager);
    // Init follows the load and resets only the open state and the move queue reference, so the
    // panel and the slots just built stay in place.
    manager->LoadConfig();
    manager->Init();
    return *manager;
}

CGameCraftManager::~CGameCraftManager() = default;

void CGameCraftManager::Init()
{
    SetPersistent(true);
    m_PanelOpen = false;
    m_OpenIndex = -1;
    // This drops the reference and does not stop a running queue; StopQueues does that.
    m_MoveQueue.Reset(nullptr);
}

void CGameCraftManager::LoadConfig()
{
    // The panel and the queues go with the children.
    RemoveAllChildren();
    m_MoveQueue.Reset(nullptr);
    m_DimQueue.Reset(nullptr);
    SetPersistent(true);
    SetCatchTouch(true);
    // The ready flags go with the slots, so after a reload a recipe again needs two looks in a row
    // before its "_ready" hook runs.
    m_Slots.clear();

    auto* panel = TVZ::tarvel::Create<CBaseWidget>();
    panel->LoadFromFile(PANEL_LAYOUT);
    panel->SetVisible(false);
    panel->SetDisabled(true);
    // The layout file is read a second time, now as a store of keys, to get the two counter
    // colours.
    TVZ::CConfig colours;
    TVZ::CResourceManager* cache = CGameServices::GetResources();
    if (!cache || !colours.LoadFromResource(*cache, PANEL_LAYOUT))
        TVZ::PrintError("The craft panel %s cannot be read as a store: its counters keep one colour", PANEL_LAYOUT);
    std::string enough = "#FF70D060", notEnough = "#FFD9534F";
    colours.GetString("color_enough", enough);
    colours.GetString("color_not_enough", notEnough);
    TVZ::ParseColor(m_EnoughColor, enough);
    TVZ::ParseColor(m_NotEnoughColor, notEnough);
    // Position and scale are noted before anything moves the panel: ShowPanel slides it back to
    // this x, and HiddenPanelX works out the hidden place from both.
    m_PanelBase = panel->GetPosition();
    m_PanelScale = panel->GetLocalTransform().scale;
    m_Panel.Reset(panel);
    AddChild(panel);

    const bool gv = g_GameScene && g_GameScene->IsGVMode();
    m_Recipes.Load(gv ? CCraftRecipes::FILE_GV : CCraftRecipes::FILE);
    const CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    // The buttons belong to the scene's layout and the handlers hold a bare this. The token tells
    // a handler whether the manager still exists before it calls into it.
    const std::weak_ptr<const void> life = GetLifeToken();
    m_Slots.resize(static_cast<size_t>(m_Recipes.GetProfessionCount()));
    for (int p = 0; p < m_Recipes.GetProfessionCount(); ++p)
    {
        SProfessionSlot& slot = m_Slots[static_cast<size_t>(p)];
        // Without a current scene the slot keeps an empty button reference, yet its rows are still
        // bound. RefreshPanel reports such a button and leaves it out.
        if (CButtonWidget* button = scene ? scene->GetLayout().FindPart<CButtonWidget>(TAG_FIRST_PROFESSION + p) : nullptr)
        {
            slot.button.Reset(button);
            button->m_ClickHandler = [this, life](CButtonWidget* clicked, ui::CButtonWidget_EventType event) {
                if (!life.expired())
                    ShowPanel(clicked, event);
            };
        }
        const std::vector<SRecipe>& recipes = m_Recipes.GetRecipes(p);
        // One flag and one row per recipe, in recipe order: Evaluate uses a single index for the
        // recipes, the rows and the flags.
        slot.ready.assign(recipes.size(), false);
        for (size_t n = 0; n < recipes.size(); ++n)
        {
            SRecipeRow row;
            BindRow(row, recipes[n], static_cast<int>(n));
            slot.rows.push_back(std::move(row));
        }
    }
}

void CGameCraftManager::BindRow(SRecipeRow& row, const SRecipe& recipe, int n)
{
    // Row n of each profession binds to the same button, tag 100 + n, so several SRecipeRow
    // entries point at one widget. When the button is missing the entry stays empty but is still
    // stored by the caller, which keeps row numbers equal to recipe numbers.
    CBaseWidget* panel = m_Panel.Get();
    auto* button = panel ? dynamic_cast<CButtonWidget*>(panel->GetChildByTag(TAG_FIRST_ROW + n, true)) : nullptr;
    if (!button)
    {
        if (recipe.IsRecipe())
            TVZ::PrintError("%s has no recipe row %d (a button with tag %d)", PANEL_LAYOUT, n, TAG_FIRST_ROW + n);
        return;
    }
    row.row.Reset(button);
    row.position = button->GetPosition();
    for (int k = 1; k <= static_cast<int>(recipe.ingredients.size()); ++k)
    {
        ui::CImageWidget* image = FindIngredientImage(*button, k);
        if (!image)
            TVZ::PrintError("%s, row %d has no place for ingredient %d", PANEL_LAYOUT, n, k);
        // Empty references are stored too, so that images[k - 1] and counters[k - 1] belong to
        // ingredients[k - 1]. If image 2 is missing, images[1] is empty and images[2] still
        // belongs to the third ingredient; skipping the gap would shift the later ones.
        row.images.emplace_back(image);
        row.counters.emplace_back(image ? dynamic_cast<ui::CTextWidget*>(image->GetChildByTag(TAG_INGREDIENT_COUNTER, false)) : nullptr);
    }
    row.result.Reset(dynamic_cast<ui::CImageWidget*>(button->GetChildByTag(TAG_ROW_RESULT, false)));
    row.name.Reset(dynamic_cast<ui::CTextWidget*>(button->GetChildByTag(TAG_ROW_NAME, false)));
    row.sparkle.Reset(dynamic_cast<particles::CEmmiterWidget*>(button->GetChildByTag(TAG_ROW_SPARKLE, false)));
    const std::weak_ptr<const void> life = GetLifeToken();
    button->m_ClickHandler = [this, life](CButtonWidget* clicked, ui::CButtonWidget_EventType event) {
        if (!life.expired())
            Craft(clicked, event);
    };
}

void CGameCraftManager::RefreshPanel()
{
    LoadConfig();
    if (CBaseWidget* panel = m_Panel.Get())
        panel->SetOpacity(0.0f);
    m_PanelOpen = false;
    m_OpenIndex = -1;
    StopQueues();
    for (int p = 0; p < static_cast<int>(m_Slots.size()); ++p)
    {
        SProfessionSlot& slot = m_Slots[static_cast<size_t>(p)];
        CButtonWidget* button = slot.button.Get();
        if (!button)
        {
            TVZ::PrintError("%s has no button of profession %d (tag %d)", CSceneDuskhollow::LAYOUT, p, TAG_FIRST_PROFESSION + p);
            continue;
        }
        slot.sparkle.Reset(dynamic_cast<particles::CEmmiterWidget*>(button->GetChildByTag(TAG_PROFESSION_SPARKLE, false)));
        // Only the unlock level counts here, not m_Unlocked, so what an earlier level unlocked has
        // no say. With unlock levels 5 and 8, the button shows at level 5 and is hidden at level
        // 4.
        bool offered = false;
        const std::vector<SRecipe>& recipes = m_Recipes.GetRecipes(p);
        for (const SRecipe& recipe : recipes)
            offered = offered || (recipe.IsRecipe() && recipe.unlockLevel <= CurrentLevel());
        button->SetVisible(offered);
        button->SetDisabled(!offered);
        if (particles::CEmmiterWidget* sparkle = slot.sparkle.Get())
            sparkle->Stop();
    }
    if (CBaseWidget* panel = m_Panel.Get())
        panel->SetDisabled(true);
    // Draw goes by this value alone, so dimming left from the level before ends here.
    m_DimValue = 0.0f;
    // Unlocks last until the next call of this method, so UnlockRecipe has to come after it.
    m_Unlocked.clear();
    // Has to come last, since HasProfessions reads the visibility set in the loop above.
    ShowWindowButton();
}

void CGameCraftManager::ShowPanel(CButtonWidget* button, int event)
{
    CBaseWidget* panel = m_Panel.Get();
    if (panel)
        panel->SetDisabled(false);
    if (event != ui::ButtonEvent_Clicked || !button || !panel)
        return;
    CGameServices::PlaySound("game_craft_show");
    // Queues still running would go on moving the same panel and rows and writing m_DimValue
    // against the new ones.
    StopQueues();
    const int p = button->GetTag() - TAG_FIRST_PROFESSION;
    SProfessionSlot* slot = GetSlot(p);
    if (!slot)
        return;
    // A second click on the open profession closes it. A click on another one does not close
    // first: the panel is put back at its hidden x and slides in beside the new button, while the
    // dimming goes on from its present value.
    if (p == m_OpenIndex)
    {
        HidePanel();
        return;
    }
    helpers::CActionQueue* dim = NewQueue(m_DimQueue);
    dim->AddAction(new helpers::CFloatToAction(DIM_IN_TIME, &m_DimValue, DIM_ALPHA, helpers::EasingType_QuadIn, -1.0f));
    // The queue destroys itself as its last action. It captures only its own pointer, so it needs
    // no guard on the manager.
    dim->AddAction(new helpers::CCallbackAction([dim] { dim->Destroy(); }));

    // The button's height in the panel's own frame: from the point of the manager's rectangle
    // that the panel is placed from (its anchor), not from the rectangle's corner.
    const float buttonY = WorldToLocal(button->GetWorldTransform().position).y - GetHotSpotOffset(panel->GetAnchor()).y;
    panel->SetVisible(true);
    panel->SetOpacity(0.0f);
    panel->SetPosition(TVZ::Vector(HiddenPanelX(), buttonY, 0.0f));
    // Set before RefreshRecipes, which evaluates this index. That call also sets row.shown, which
    // the loop over the rows below depends on.
    m_OpenIndex = p;
    RefreshRecipes();
    // The rows take no clicks while they move; EnableRecipeButtons turns them on again at the end
    // of the queue.
    for (SRecipeRow& row : slot->rows)
    {
        if (CButtonWidget* widget = row.row.Get())
            widget->SetCatchTouch(false);
    }

    helpers::CActionQueue* move = NewQueue(m_MoveQueue);
    move->AddAction(new helpers::CAlphaToAction(SHOW_TIME, panel, 255.0f, helpers::EasingType_SineOut, 0.0f));
    move->AddAction(new helpers::CMoveToAction(SHOW_TIME, panel, TVZ::Vector(m_PanelBase.x, buttonY, 0.0f),
                                               helpers::EasingType_SineOut, SHOW_STEP));
    // Row 0 rides in with the panel. The later rows start on top of it, transparent, and are
    // queued one after another to fade in and move to the places noted in BindRow, so the list
    // unfolds downwards from the first row's place.
    const TVZ::Vector first = slot->rows.empty() ? TVZ::Vector() : slot->rows.front().position;
    for (size_t n = 1; n < slot->rows.size(); ++n)
    {
        SRecipeRow& row = slot->rows[n];
        CButtonWidget* widget = row.row.Get();
        if (!widget || !row.shown)
            continue;
        widget->SetPosition(first);
        widget->SetOpacity(0.0f);
        widget->SetCatchTouch(false);
        move->AddAction(new helpers::CAlphaToAction(ROW_FADE_TIME, widget, 255.0f, helpers::EasingType_SineOut, 0.0f));
        move->AddAction(new helpers::CMoveToAction(ROW_MOVE_TIME, widget, row.position, helpers::EasingType_SineOut, ROW_STEP));
    }
    // EnableRecipeButtons clears m_MoveQueue, so the queue is destroyed through the captured
    // pointer. This callback uses the manager itself, hence the guard with the life token.
    auto* done = new helpers::CCallbackAction([this, move] {
        EnableRecipeButtons();
        move->Destroy();
    });
    done->SetGuard(GetLifeToken());
    move->AddAction(done);
    m_PanelOpen = true;
}

void CGameCraftManager::HidePanel()
{
    m_PanelOpen = false;
    CGameServices::PlaySound("game_craft_show");
    CBaseWidget* panel = m_Panel.Get();
    if (panel)
        panel->SetDisabled(true);
    StopQueues();
    helpers::CActionQueue* dim = NewQueue(m_DimQueue);
    dim->AddAction(new helpers::CFloatToAction(DIM_OUT_TIME, &m_DimValue, 0.0f, helpers::EasingType_SineIn, -1.0f));
    dim->AddAction(new helpers::CCallbackAction([dim] { dim->Destroy(); }));

    helpers::CActionQueue* move = NewQueue(m_MoveQueue);
    // m_OpenIndex still names the rows to fold here, so it is reset only at the end. At -1 there
    // is no slot and the rows are left out.
    if (SProfessionSlot* slot = GetSlot(m_OpenIndex))
    {
        const TVZ::Vector first = slot->rows.empty() ? TVZ::Vector() : slot->rows.front().position;
        // Runs from the last row back to row 1, which folds the list in the reverse of its opening
        // order. With four rows n is 3, 2, 1; with one row or none the body does not run.
        for (size_t n = slot->rows.size(); n-- > 1;)
        {
            SRecipeRow& row = slot->rows[n];
            CButtonWidget* widget = row.row.Get();
            if (!widget || !row.shown)
                continue;
            widget->SetCatchTouch(false);
            move->AddAction(new helpers::CMoveToAction(ROW_HIDE_TIME, widget, first, helpers::EasingType_SineOut, ROW_HIDE_STEP));
            move->AddAction(new helpers::CAlphaToAction(ROW_FADE_OUT_TIME, widget, 0.0f, helpers::EasingType_SineOut, 0.0f));
        }
    }
    if (panel)
    {
        move->AddAction(new helpers::CAlphaToAction(PANEL_HIDE_TIME, panel, 0.0f, helpers::EasingType_SineOut, 0.0f));
        // The panel leaves at its present height, which ShowPanel took from the clicked button.
        move->AddAction(new helpers::CMoveToAction(PANEL_HIDE_TIME, panel, TVZ::Vector(HiddenPanelX(), panel->GetPosition().y, 0.0f),
                                                   helpers::EasingType_SineOut, PANEL_HIDE_STEP));
    }
    move->AddAction(new helpers::CCallbackAction([move] { move->Destroy(); }));
    m_OpenIndex = -1;
}

void CGameCraftManager::RefreshRecipes()
{
    // Does nothing while no profession is open. The result of Evaluate is dropped, so the sparkle
    // on the profession's button is left to RefreshAll.
    if (GetSlot(m_OpenIndex))
        Evaluate(m_OpenIndex, true);
}

void CGameCraftManager::RefreshAll()
{
    // Read once, because Evaluate runs script hooks: should one open or close a profession, this
    // pass still handles each slot once.
    const int open = m_OpenIndex;
    for (int p = 0; p < static_cast<int>(m_Slots.size()); ++p)
    {
        if (p == open)
            continue;
        UpdateProfessionSparkle(m_Slots[static_cast<size_t>(p)], Evaluate(p, false));
    }
    // The rows show the open profession, looked at last.
    if (SProfessionSlot* slot = GetSlot(open))
        UpdateProfessionSparkle(*slot, Evaluate(open, true));
}

bool CGameCraftManager::Evaluate(int profession, bool showRows)
{
    SProfessionSlot* slot = GetSlot(profession);
    if (!slot)
        return false;
    const std::vector<SRecipe>& recipes = m_Recipes.GetRecipes(profession);
    bool anyReady = false;
    std::vector<std::string> hooks;
    for (size_t n = 0; n < recipes.size() && n < slot->rows.size(); ++n)
    {
        const int r = static_cast<int>(n);
        // IsReady tests IsOffered itself, so a ready recipe is also a shown one.
        const bool shown = IsOffered(profession, r);
        const bool ready = IsReady(profession, r);
        if (showRows)
            ShowRow(slot->rows[n], recipes[n], shown, ready);
        // The hook needs two ready looks in a row. Ready on looks 1, 2 and 3 runs it on looks 2
        // and 3; one look that is not ready starts the count again. For a result "x" the key is
        // "x_ready".
        const bool wasReady = slot->ready[n];
        slot->ready[n] = ready;
        if (ready && wasReady)
            hooks.push_back(recipes[n].result + "_ready");
        anyReady = anyReady || ready;
    }
    // The hooks run once the looks are done: a hook that changes the stock looks again itself.
    for (const std::string& key : hooks)
        RunHook(key);
    // This answer dates from before the hooks ran.
    return anyReady;
}

void CGameCraftManager::ShowRow(SRecipeRow& row, const SRecipe& recipe, bool shown, bool ready)
{
    // Recorded even when the row has no widget; ShowPanel and HidePanel use it to choose the rows
    // they move.
    row.shown = shown;
    CButtonWidget* button = row.row.Get();
    if (!button)
        return;
    if (ui::CTextWidget* name = row.name.Get())
        name->SetText(ui::CWidgetServices::GetText("locale_" + recipe.result));
    button->SetVisible(shown);
    for (size_t k = 0; k < row.images.size(); ++k)
    {
        ui::CImageWidget* image = row.images[k].Get();
        if (!image)
            continue;
        const SCraftIngredient& ingredient = recipe.ingredients[k];
        image->SetVisible(true);
        image->SetTexture(CCraftRecipes::IconPath(ingredient.id));
        if (ui::CTextWidget* counter = row.counters[k].Get())
        {
            counter->SetText(IntToWString(ingredient.count));
            // Each counter is coloured by its own ingredient, so a row that is not ready still
            // shows which need is missing.
            counter->SetColor(IsEnough(ingredient) ? m_EnoughColor : m_NotEnoughColor, true);
        }
    }
    // The places beyond this recipe's ingredients show nothing (the rows serve every profession).
    for (int k = static_cast<int>(row.images.size()) + 1; k <= CCraftRecipes::MAX_INGREDIENTS; ++k)
    {
        ui::CImageWidget* image = FindIngredientImage(*button, k);
        if (!image)
            break;
        image->SetVisible(false);
    }
    button->SetDisabled(!ready);
    // Started only when stopped, so that repeated looks do not restart an effect already playing.
    if (particles::CEmmiterWidget* sparkle = row.sparkle.Get())
    {
        if (!ready)
            sparkle->Stop();
        else if (sparkle->IsStopped())
            sparkle->Play(0.0f);
    }
    if (ui::CImageWidget* result = row.result.Get())
        result->SetTexture(CCraftRecipes::BigIconPath(recipe.result));
}

void CGameCraftManager::UpdateProfessionSparkle(SProfessionSlot& slot, bool anyReady)
{
    particles::CEmmiterWidget* sparkle = slot.sparkle.Get();
    if (!sparkle)
        return;
    if (!anyReady)
    {
        sparkle->Stop();
        return;
    }
    // The sound marks the change from stopped to playing. Further looks while the sparkle runs
    // stay silent, which matters as RefreshAll is called after each stock change.
    if (sparkle->IsStopped())
    {
        sparkle->Play(0.0f);
        CGameServices::PlaySound("game_craft_activated");
    }
}

void CGameCraftManager::Craft(CButtonWidget* button, int event)
{
    if (event != ui::ButtonEvent_Clicked || !button || !g_GameScene)
        return;
    // The button knows only its row, as the rows are shared; the profession comes from
    // m_OpenIndex. Tag 102 with profession 1 open means recipe 2 of profession 1.
    const int profession = m_OpenIndex;
    const int r = button->GetTag() - TAG_FIRST_ROW;
    const SRecipe* found = m_Recipes.Find(profession, r);
    if (!found)
        return;
    // What the row showed may be older than the stock: the needs are looked at again.
    if (!IsReady(profession, r))
    {
        RefreshRecipes();
        return;
    }
    // A copy, because found points into m_Recipes and the hook below may lead to a reload, after
    // which the pointer could not be used.
    const SRecipe recipe = *found;
    for (const SCraftIngredient& ingredient : recipe.ingredients)
    {
        // Resources first and the inventory second, as in IsEnough, so that the goods are taken
        // from where they were counted.
        const int index = g_GameScene->GetResources().FindIndex(ingredient.id);
        if (index >= 0)
            g_GameScene->GetResources().Spend(index, ingredient.count);
        else if (!ingredient.id.empty())
            g_GameScene->GetInventory().GetItem(ingredient.id, ingredient.count);
    }
    if (TrophyProfession() == profession)
    {
        if (CRunnerPlayer* player = CRunnerPlayer::GetCurrent())
            player->CompleteCraftPotion(static_cast<unsigned>(r));
    }
    // The token is taken before the hook, since the script may end the manager or the scene. In
    // that case the method returns at once and touches no member.
    const std::weak_ptr<const void> life = GetLifeToken();
    RunHook(recipe.result);
    if (life.expired() || !g_GameScene)
        return;
    const int index = g_GameScene->GetResources().FindIndex(recipe.result);
    if (index >= 0)
        g_GameScene->GetResources().Add(index, recipe.resultCount);
    else
        g_GameScene->GetInventory().AddItem(recipe.result, recipe.resultCount);
    // Comes after both the spending and the adding, so that the counters and the ready state show
    // the final stock, including a result that is itself an ingredient.
    RefreshRecipes();
    CGameServices::PlaySound("game_craft_create");
}

void CGameCraftManager::UnlockRecipe(int profession, int recipe)
{
    SProfessionSlot* slot = GetSlot(profession);
    // A number within range can still be an empty entry of the table; IsOffered keeps refusing
    // that one even when it is unlocked.
    if (!slot || recipe < 0 || recipe >= m_Recipes.GetRecipeCount())
    {
        TVZ::PrintError("UnlockCraft: no recipe %d of profession %d (%d professions of %d recipes)", recipe, profession,
                        m_Recipes.GetProfessionCount(), m_Recipes.GetRecipeCount());
        return;
    }
    if (CButtonWidget* button = slot->button.Get())
    {
        // The button may have been hidden by RefreshPanel for want of level. It has to be visible
        // before ShowWindowButton, which counts visible buttons.
        button->SetVisible(true);
        button->SetDisabled(false);
    }
    if (particles::CEmmiterWidget* sparkle = slot->sparkle.Get())
        sparkle->Play(UNLOCK_SPARKLE_TIME);
    // Unlocking the same recipe twice changes nothing in the set. The row itself appears with the
    // next evaluation.
    m_Unlocked.insert({profession, recipe});
    ShowWindowButton();
}

void CGameCraftManager::ShowWindowButton() const
{
    CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    if (CButtonWidget* button = scene ? scene->GetLayout().FindPart<CButtonWidget>(CSceneDuskhollow::TAG_CRAFT_BUTTON) : nullptr)
        button->SetVisible(HasProfessions());
}

void CGameCraftManager::EnableRecipeButtons()
{
    // All slots are walked, although they share widgets, because professions may have different
    // numbers of rows; setting one widget several times has no further effect.
    for (SProfessionSlot& slot : m_Slots)
    {
        for (SRecipeRow& row : slot.rows)
        {
            if (CButtonWidget* widget = row.row.Get())
                widget->SetCatchTouch(true);
        }
    }
    m_MoveQueue.Reset(nullptr);
}

ReturnCodes CGameCraftManager::OnMouseMove(const TVZ::Vector& position)
{
    CBaseWidget::OnMouseMove(position);
    // The children see the event first, then an open panel keeps it from going further, whatever
    // they answered. OnMouseDown does the same.
    return m_PanelOpen ? ui::RC_CONSUMED : ui::RC_CONTINUE;
}

ReturnCodes CGameCraftManager::OnMouseDown(const TVZ::Vector& position, int button)
{
    CBaseWidget::OnMouseDown(position, button);
    return m_PanelOpen ? ui::RC_CONSUMED : ui::RC_CONTINUE;
}

ReturnCodes CGameCraftManager::OnMouseUp(const TVZ::Vector& position, int button)
{
    const ReturnCodes code = CBaseWidget::OnMouseUp(position, button);
    // Tested after the children had the event, so a handler that closed the panel is taken into
    // account.
    if (!m_PanelOpen)
        return ui::RC_CONTINUE;
    // A release that no child took, such as one beside the panel, closes it. One that a child took
    // leaves it open.
    if (!ui::StopsWalk(code))
        HidePanel();
    return ui::RC_CONSUMED;
}

ReturnCodes CGameCraftManager::Update(float dt)
{
    CBaseWidget::Update(dt);
    return m_PanelOpen ? ui::RC_CONSUMED : ui::RC_CONTINUE;
}

ReturnCodes CGameCraftManager::Draw()
{
    // The test is on the dimming value and not on m_PanelOpen, since the screen still brightens
    // for a while after HidePanel has cleared that flag.
    if (m_DimValue <= 0.0f)
        return ui::RC_CONTINUE;
    TVZ::CRender* render = ui::GetWidgetRender();
    if (!render)
        return ui::RC_CONTINUE;
    // A window wider than the design area is dimmed to its edges too.
    const TVZ::Vector screen = ui::GetWidgetScreenSize();
    // A 1920 by 1080 screen gives halves of 960 and 540; a 1024 by 768 one falls back to 684 and
    // 385.
    const float halfWidth = std::max(DIM_HALF_WIDTH, screen.x * 0.5f);
    const float halfHeight = std::max(DIM_HALF_HEIGHT, screen.y * 0.5f);
    const TVZ::Vector at = GetWorldTransform().position;
    TVZ::Color black(0, 0, 0, 0);
    // Clamped before the cast, as a negative float has no defined value as an unsigned. Fully
    // dimmed, the alpha is DIM_ALPHA, 120 of 255.
    black.SetA(static_cast<unsigned>(std::clamp(m_DimValue, 0.0f, 255.0f)));
    // The dimming is a single horizontal line through the centre, with halfHeight handed over as
    // its thickness.
    render->DrawLine(TVZ::Vector(at.x - halfWidth, at.y, 0.0f), TVZ::Vector(at.x + halfWidth, at.y, 0.0f), halfHeight, black);
    return ui::RC_CONTINUE;
}

bool CGameCraftManager::IsOffered(int profession, int recipe) const
{
    const SRecipe* found = m_Recipes.Find(profession, recipe);
    if (!found || !found->IsRecipe())
        return false;
    // A recipe of unlock level 7 is offered at level 5 only if its pair is in m_Unlocked, and from
    // level 7 on in either case.
    return found->unlockLevel <= CurrentLevel() || IsRecipeUnlocked(profession, recipe);
}

bool CGameCraftManager::IsReady(int profession, int recipe) const
{
    if (!IsOffered(profession, recipe))
        return false;
    const SRecipe* found = m_Recipes.Find(profession, recipe);
    // The pointer needs no test, because IsOffered has already refused a missing recipe. A recipe
    // without ingredients passes, as all_of is true for an empty range.
    return std::all_of(found->ingredients.begin(), found->ingredients.end(), IsEnough);
}

bool CGameCraftManager::HasProfessions() const
{
    for (const SProfessionSlot& slot : m_Slots)
    {
        // Goes by the buttons' visibility, so it gives the level's answer only once RefreshPanel
        // has set them.
        const CButtonWidget* button = slot.button.Get();
        if (button && button->IsVisible())
            return true;
    }
    return false;
}

CGameCraftManager::SProfessionSlot* CGameCraftManager::GetSlot(int profession)
{
    // The value -1, used for no open profession, gives null here. A pointer returned earlier is
    // invalid once LoadConfig has rebuilt m_Slots.
    if (profession < 0 || profession >= static_cast<int>(m_Slots.size()))
        return nullptr;
    return &m_Slots[static_cast<size_t>(profession)];
}

void CGameCraftManager::StopQueues()
{
    for (CWidgetRef<helpers::CActionQueue>* ref : {&m_MoveQueue, &m_DimQueue})
    {
        helpers::CActionQueue* queue = ref->Get();
        // The reference is cleared first, so the member no longer names a queue that is being
        // destroyed. m_DimValue keeps the value the stopped fade had reached.
        ref->Reset(nullptr);
        if (!queue)
            continue;
        queue->Stop();
        queue->Destroy();
    }
}

helpers::CActionQueue* CGameCraftManager::NewQueue(CWidgetRef<helpers::CActionQueue>& ref)
{
    auto* queue = TVZ::tarvel::Create<helpers::CActionQueue>();
    // The reference is simply overwritten, so callers run StopQueues first; otherwise an older
    // queue would run on with nothing left to stop it by. The queue becomes a child and goes with
    // the children on a reload.
    ref.Reset(queue);
    AddChild(queue);
    return queue;
}

float CGameCraftManager::HiddenPanelX() const
{
    const CBaseWidget* panel = m_Panel.Get();
    // The layout size is scaled, as the panel is drawn scaled. With a base x of -300, a width of
    // 200 and a scale of 1.5 the hidden x is 300 + 300 = 600. Without a panel only the base part
    // remains.
    const float width = panel ? panel->GetSize().x * m_PanelScale.x : 0.0f;
    return std::fabs(m_PanelBase.x) + width;
}

int CGameCraftManager::CurrentLevel()
{
    // Level 0 without a scene, so that only recipes with an unlock level of 0 or below count as
    // reached.
    return g_GameScene ? g_GameScene->GetLevel() : 0;
}

void CGameCraftManager::RunHook(const std::string& key)
{
    TVZ::CLuaManager& lua = CGameServices::GetScripts();
    // Keys are a recipe's result id for a craft and the same id with "_ready" from Evaluate. While
    // scripts are not started the call is dropped, not kept for later.
    if (lua.IsStarted())
        lua.CallHook(nullptr, key);
}
