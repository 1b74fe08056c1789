/*
 * Runs the crafting window: recipe rows for the chosen profession, the player's items in numbered
 * places, and the crafting itself. ShowProfession fills the rows and RefreshRecipes then colours
 * the counts and enables the buttons by the current stock. Craft spends the ingredients, closes
 * the gaps in the places, sends the result's picture flying to its place and calls a script hook.
 * The place records change at once while the pictures catch up through action queues, so the
 * records, not the images, tell what a place holds.
 */
#include "play/windows/CraftWindow.h"

#include "core/StringUtils.h"
#include "helpers/ActionQueue.h"
#include "helpers/AlphaToAction.h"
#include "helpers/CallbackAction.h"
#include "helpers/Easing.h"
#include "helpers/MoveToBezierAction.h"
#include "level/GameServices.h"
#include "play/SceneDuskhollow.h"
#include "script/LuaManager.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

#include <algorithm>

using namespace TVZ::tarvel;
using ui::CBaseWidget;
using ui::CButtonWidget;

namespace
{
const TVZ::Color ENOUGH(255, 0, 255, 0);
const TVZ::Color NOT_ENOUGH(255, 255, 0, 0);
// Added to the flight's end to get the other point of the Bezier move: an end at (200, 300) gives
// (200, 250).
const TVZ::Vector FLIGHT_BEND(0.0f, -50.0f, 0.0f);

// An id is looked up among the resource counters first and in the inventory only if no counter has
// it. Craft spends by the same rule, and the two must agree, or the check would look at one stock
// and the payment at another.
int Have(const std::string& id)
{
    if (!g_GameScene || id.empty())
        return 0;
    const int index = g_GameScene->GetResources().FindIndex(id);
    if (index >= 0)
        return g_GameScene->GetResources().Get(index);
    return g_GameScene->GetInventory().GetItemCount(id);
}

bool IsEnough(const SCraftIngredient& ingredient)
{
    // The empty id is refused separately: Have gives 0 for it, which would satisfy an ingredient
    // with a count of 0.
    return !ingredient.id.empty() && Have(ingredient.id) >= ingredient.count;
}

// A point of a widget in the space of another one.
TVZ::Vector PlaceIn(const CBaseWidget& widget, CBaseWidget& space)
{
    // Going through world coordinates lets the two widgets have different parents.
    return space.WorldToLocal(widget.GetWorldTransform().position);
}

// Runs once the animation is over, while the window lives.
helpers::CCallbackAction* Guarded(std::function<void()> callback, const std::weak_ptr<const void>& life)
{
    auto* action = new helpers::CCallbackAction(std::move(callback));
    action->SetGuard(life);
    return action;
}
// An item's picture shown at its place at once.
void ShowAtOnce(CCraftWindow::SInventoryItem& place, const std::string& id)
{
    // The record is filled even if the place has no image. Opacity is set back to full because an
    // earlier compaction may have faded this image to 0.
    place.id = id;
    place.empty = false;
    place.texture = CCraftRecipes::BigIconPath(id);
    if (ui::CImageWidget* image = place.image.Get())
    {
        image->SetTexture(place.texture);
        image->SetOpacity(255.0f);
        image->SetVisible(true);
    }
}
} // namespace

// The layout is loaded before any part is looked up, and the recipes before their counts size the
// places, tabs and rows.
void CCraftWindow::Init()
{
    InitFromLayout(LAYOUT, "Craft window");
    m_Recipes.Load(CCraftRecipes::FILE);
    m_Places.clear();
    for (int i = 0; i < m_Recipes.GetInventoryCount(); ++i)
    {
        SInventoryItem item;
        CBaseWidget* place = FindPart<CBaseWidget>(TAG_FIRST_PLACE + i, "inventory place");
        item.place.Reset(place);
        if (place)
        {
            auto* image = TVZ::tarvel::Create<ui::CImageWidget>();
            image->SetVisible(false);
            place->AddChild(image);
            item.image.Reset(image);
        }
        // A place missing from the layout still gets a record, so that index i keeps matching
        // TAG_FIRST_PLACE + i.
        m_Places.push_back(std::move(item));
    }
    const int places = CCraftRecipes::ReadMaxPlaces();
    for (int p = 0; p < m_Recipes.GetProfessionCount(); ++p)
        BindButton(TAG_FIRST_TAB + p, [this, p] { ShowProfession(p); }, "profession tab");
    // No profession yet: the first ShowProfession then counts as a change and fills the rows.
    m_Current = -1;
    BindRows(m_Recipes.GetRecipeCount(), places);
    BindButton(TAG_CLOSE, [this] { Hide(); }, "close button");
}

// Row r answers to the tags offset by r, and its button crafts recipe r of whichever profession is
// current at the click. A missing part leaves an empty reference, which later code tests before
// use.
void CCraftWindow::BindRows(int rows, int places)
{
    m_Rows.clear();
    for (int r = 0; r < rows; ++r)
    {
        SRow row;
        row.row.Reset(FindPart<CBaseWidget>(TAG_FIRST_ROW + r, "recipe row"));
        row.name.Reset(FindPart<ui::CTextWidget>(TAG_FIRST_NAME + r, "recipe name"));
        // Ingredient tags run on through the rows: with 4 places a row, place 1 of row 2 is
        // TAG_FIRST_INGREDIENT + 9. The layout must therefore be numbered with the same number of
        // places a row.
        for (int j = 0; j < places; ++j)
            row.ingredients.emplace_back(FindPart<CBaseWidget>(TAG_FIRST_INGREDIENT + r * places + j, "ingredient place"));
        row.result.Reset(FindPart<CBaseWidget>(TAG_FIRST_RESULT + r, "result place"));
        row.button.Reset(FindPart<CButtonWidget>(TAG_FIRST_CRAFT_BUTTON + r, "craft button"));
        BindButton(TAG_FIRST_CRAFT_BUTTON + r, [this, r] { Craft(r); }, "craft button", false);
        m_Rows.push_back(std::move(row));
    }
}

// Empties the records together with the images, so no stale id is found later by FindPlaceFor or a
// compaction. The window is left disabled and transparent. The rows and the current profession
// stay as they are.
void CCraftWindow::ResetPlaces()
{
    SetDisabled(true);
    SetOpacity(0.0f);
    for (SInventoryItem& place : m_Places)
    {
        place.empty = true;
        place.id.clear();
        place.texture.clear();
        if (ui::CImageWidget* image = place.image.Get())
            image->SetVisible(false);
    }
}

void CCraftWindow::OnShow()
{
    // On the first opening -1 becomes 0, the first profession; later the last one chosen is shown
    // again. The stock may have changed while the window was closed, and ShowProfession refreshes
    // the counts and buttons even if the profession is the same.
    ShowProfession(std::max(m_Current, 0));
    RefreshInventoryPlaces(true);
}

void CCraftWindow::ShowProfession(int profession)
{
    const int previous = m_Current;
    m_Current = profession;
    for (int p = 0; p < m_Recipes.GetProfessionCount(); ++p)
    {
        // The selected tab shows its disabled look.
        if (auto* tab = dynamic_cast<CButtonWidget*>(GetChildByTag(TAG_FIRST_TAB + p, true)))
            tab->SetDisabled(p == profession);
    }
    // Icons, names and numbers depend on the profession alone, so they are rebuilt only when it
    // changes. Colours and buttons depend on the stock and are refreshed below in either case.
    if (profession != previous)
    {
        const std::vector<SCraftRecipe>& recipes = m_Recipes.GetRecipes(profession);
        for (size_t r = 0; r < m_Rows.size(); ++r)
        {
            SRow& row = m_Rows[r];
            // Rows past the end of the recipe list, and entries that are not recipes, get null
            // here and are hidden and cleared.
            const SCraftRecipe* recipe = r < recipes.size() && recipes[r].IsRecipe() ? &recipes[r] : nullptr;
            if (CBaseWidget* widget = row.row.Get())
                widget->SetVisible(recipe != nullptr);
            for (size_t j = 0; j < row.ingredients.size(); ++j)
            {
                CBaseWidget* place = row.ingredients[j].Get();
                if (!place)
                    continue;
                // Places beyond this recipe's ingredients keep nothing of the former profession.
                const SCraftIngredient* ingredient = recipe && j < recipe->ingredients.size() ? &recipe->ingredients[j] : nullptr;
                place->SetVisible(ingredient != nullptr);
                PutIcon(place->GetChildByTag(TAG_PLACE_ICON, false), ingredient ? CCraftRecipes::BigIconPath(ingredient->id) : "");
                if (auto* count = dynamic_cast<ui::CTextWidget*>(place->GetChildByTag(TAG_PLACE_COUNT, false)))
                    count->SetText(ingredient ? IntToWString(ingredient->count) : L"");
            }
            PutIcon(row.result.Get(), recipe ? CCraftRecipes::BigIconPath(recipe->result) : "");
            if (ui::CTextWidget* name = row.name.Get())
                name->SetText(recipe ? ui::CWidgetServices::GetText("locale_" + recipe->result) : L"");
        }
    }
    RefreshRecipes();
}

void CCraftWindow::RefreshRecipes()
{
    const std::vector<SCraftRecipe>& recipes = m_Recipes.GetRecipes(m_Current);
    for (size_t r = 0; r < m_Rows.size(); ++r)
    {
        SRow& row = m_Rows[r];
        const SCraftRecipe* recipe = r < recipes.size() && recipes[r].IsRecipe() ? &recipes[r] : nullptr;
        // Starts true for a recipe and false for an unused row, whose button therefore stays
        // disabled.
        bool all = recipe != nullptr;
        if (recipe)
        {
            for (size_t j = 0; j < recipe->ingredients.size(); ++j)
            {
                // The loop goes on after a shortage so that the later counts are coloured too.
                // With 5 held of 3 needed and 1 held of 2 needed, the first count gets ENOUGH, the
                // second NOT_ENOUGH, and the button is disabled. An ingredient without a count
                // widget still takes part in the decision.
                const bool enough = IsEnough(recipe->ingredients[j]);
                all = all && enough;
                if (ui::CTextWidget* count = GetIngredientCount(static_cast<int>(r), static_cast<int>(j)))
                    count->SetColor(enough ? ENOUGH : NOT_ENOUGH, true);
            }
        }
        if (CButtonWidget* button = row.button.Get())
            button->SetDisabled(!all);
    }
}

// With fullFill the places are cleared and filled at once, as on opening. Without it the items
// already shown move up to close gaps, with fades, as after crafting.
void CCraftWindow::RefreshInventoryPlaces(bool fullFill)
{
    if (!g_GameScene)
        return;
    // Holds names and counts copied from the inventory, in its order. Without a current Duskhollow
    // scene it stays empty, and so the places are emptied.
    std::vector<std::pair<std::string, int>> held;
    if (CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent())
    {
        for (const CInventory::SItem& item : scene->GetInventory().GetItems())
            held.emplace_back(item.name, item.count);
    }
    if (fullFill)
    {
        size_t next = 0;
        for (SInventoryItem& place : m_Places)
        {
            place.empty = true;
            place.id.clear();
            place.texture.clear();
            if (ui::CImageWidget* image = place.image.Get())
                image->SetVisible(false);
        }
        for (const auto& [id, count] : held)
        {
            // A used-up item takes no place: counts 2, 0, 1 fill places 0 and 1. Items beyond the
            // last place are not shown.
            if (count <= 0 || next >= m_Places.size())
                continue;
            ShowAtOnce(m_Places[next++], id);
        }
        return;
    }
    // Compaction: item k of the inventory belongs in place k.
    for (SInventoryItem& place : m_Places)
        place.empty = true;
    auto* queue = TVZ::tarvel::Create<helpers::CActionQueue>();
    AddChild(queue);
    const std::weak_ptr<const void> life = GetLifeToken();
    // Suppose places show A, B, C and B has run out, leaving A, C. A is found at 0 and stays. C is
    // found at 2, so place 1 takes over its id and texture, and place 2 is cleared. The queue
    // fades image 2 out, gives image 1 the new picture and fades it in.
    for (size_t k = 0; k < held.size() && k < m_Places.size(); ++k)
    {
        const std::string& id = held[k].first;
        SInventoryItem& target = m_Places[k];
        target.empty = false;
        const auto found = std::find_if(m_Places.begin(), m_Places.end(), [&id](const SInventoryItem& place) { return place.id == id; });
        if (found == m_Places.end())
        {
            // Not shown yet: it shows at its place at once.
            ShowAtOnce(target, id);
            continue;
        }
        const size_t at = static_cast<size_t>(found - m_Places.begin());
        if (at <= k)
            continue;
        SInventoryItem& old = *found;
        // The records move now, ahead of the animation, so the next turns of this loop and
        // FindPlaceFor already see the new arrangement.
        target.id = old.id;
        target.texture = old.texture;
        old.id.clear();
        old.texture.clear();
        ui::CImageWidget* from = old.image.Get();
        ui::CImageWidget* to = target.image.Get();
        if (from)
            queue->AddAction(new helpers::CAlphaToAction(FADE_TIME, from, 0.0f, helpers::EasingType_Linear, -1.0f));
        // Copied for the callback, because the record may describe another item by the time the
        // queue reaches it. The image is held by CWidgetRef for the same reason: it is looked up
        // again when the step runs.
        const std::string texture = target.texture;
        queue->AddAction(Guarded([to = CWidgetRef<ui::CImageWidget>(to), texture] {
            if (ui::CImageWidget* image = to.Get())
            {
                image->SetTexture(texture);
                image->SetOpacity(0.0f);
                image->SetVisible(true);
            }
        }, life));
        if (to)
            queue->AddAction(new helpers::CAlphaToAction(FADE_TIME, to, 255.0f, helpers::EasingType_Linear, -1.0f));
    }
    // The places behind the items held show nothing (the last item's place after it ran out).
    for (size_t k = held.size(); k < m_Places.size(); ++k)
    {
        SInventoryItem& place = m_Places[k];
        if (place.id.empty())
            continue;
        place.id.clear();
        place.texture.clear();
        if (ui::CImageWidget* image = place.image.Get())
            queue->AddAction(new helpers::CAlphaToAction(FADE_TIME, image, 0.0f, helpers::EasingType_Linear, 0.0f));
    }
    // A new queue is added to the window at each compaction, so its last step removes it;
    // otherwise finished queues would pile up as children.
    queue->AddAction(Guarded([queue] { queue->Destroy(); }, life));
}

// Works in a fixed order: check the stock, spend, compact the places, then hand over the result. A
// result that is a resource goes to its counter and ends there, with no flight and no script hook.
void CCraftWindow::Craft(int row)
{
    const SCraftRecipe* found = m_Recipes.Find(m_Current, row);
    if (!found || !found->IsRecipe() || !g_GameScene)
        return;
    // The stock may have changed since the button was enabled.
    if (!std::all_of(found->ingredients.begin(), found->ingredients.end(), IsEnough))
    {
        RefreshRecipes();
        return;
    }
    // A copy, since the script hook below may bring the window down, and the recipe list with it,
    // while the result's name is still in use.
    const SCraftRecipe recipe = *found;
    for (const SCraftIngredient& ingredient : recipe.ingredients)
    {
        const int index = g_GameScene->GetResources().FindIndex(ingredient.id);
        if (index >= 0)
            g_GameScene->GetResources().Spend(index, ingredient.count);
        else
            g_GameScene->GetInventory().GetItem(ingredient.id, ingredient.count);
    }
    // Runs after spending, so that places freed by used-up ingredients are available, and before
    // AddItem. With the result already in the inventory, a new item would be shown at its place at
    // once, before its picture had flown there.
    RefreshInventoryPlaces(false);
    const int index = g_GameScene->GetResources().FindIndex(recipe.result);
    if (index >= 0)
    {
        g_GameScene->GetResources().Add(index, recipe.resultCount);
        RefreshRecipes();
        return;
    }
    // With no place left there is no flight, but the item is still added to the inventory below.
    if (SInventoryItem* place = FindPlaceFor(recipe.result))
    {
        // Filled before the flight starts, so that another craft during it finds the place taken,
        // or matches it by id if the result is the same.
        place->id = recipe.result;
        place->texture = CCraftRecipes::BigIconPath(recipe.result);
        place->empty = false;
        FlyToPlace(*place, row);
    }
    g_GameScene->GetInventory().AddItem(recipe.result, recipe.resultCount);
    const std::weak_ptr<const void> life = GetLifeToken();
    TVZ::CLuaManager& lua = CGameServices::GetScripts();
    // The hook is named after the crafted item and runs once the inventory has received it.
    if (lua.IsStarted())
        lua.CallHook(nullptr, recipe.result);
    // The script may have destroyed the window. The token was taken before the call, so this test
    // touches no member of a dead object.
    if (!life.expired())
        RefreshRecipes();
}

// Gives the first place that is empty or already shows the item. After a compaction the items held
// fill the places from the front, so with A, B shown, B gives place 1 and a new item place 2. Null
// means that the places are full.
CCraftWindow::SInventoryItem* CCraftWindow::FindPlaceFor(const std::string& id)
{
    for (SInventoryItem& place : m_Places)
    {
        if (place.empty || place.id == id)
            return &place;
    }
    return nullptr;
}

void CCraftWindow::FlyToPlace(SInventoryItem& place, int row)
{
    CBaseWidget* layer = GetChildByTag(TAG_FLIGHT_LAYER, true);
    CBaseWidget* target = place.place.Get();
    CBaseWidget* start = row >= 0 && row < static_cast<int>(m_Rows.size()) ? m_Rows[static_cast<size_t>(row)].result.Get() : nullptr;
    const std::string texture = place.texture;
    // The image reference and the texture are taken by value, because landing happens after this
    // method has returned and the place record may have changed by then.
    CWidgetRef<ui::CImageWidget> image = place.image;
    const auto land = [image, texture] {
        if (ui::CImageWidget* shown = image.Get())
        {
            shown->SetTexture(texture);
            shown->SetOpacity(255.0f);
            shown->SetVisible(true);
        }
    };
    // If the layer, the place or the row's result is missing, the flight is left out and the
    // picture appears at its place immediately.
    if (!layer || !target || !start)
    {
        land();
        return;
    }
    auto* flying = TVZ::tarvel::Create<ui::CImageWidget>();
    flying->SetTexture(texture);
    // Start and end are both expressed in the layer's own space, since the flying picture is the
    // layer's child.
    flying->SetPosition(PlaceIn(*start, *layer));
    layer->AddChild(flying);
    const TVZ::Vector end = PlaceIn(*target, *layer);
    auto* queue = TVZ::tarvel::Create<helpers::CActionQueue>();
    queue->AddAction(new helpers::CMoveToBezierAction(FLIGHT_TIME, flying, end, end + FLIGHT_BEND, helpers::EasingType_Linear, -1.0f));
    // The still picture is shown before the flying one is destroyed, so the item does not vanish
    // in between. The window's life token guards the step, and the queue removes itself last.
    queue->AddAction(Guarded([land, flying = CWidgetRef<ui::CImageWidget>(flying), queue] {
        land();
        if (ui::CImageWidget* done = flying.Get())
            done->Destroy();
        queue->Destroy();
    }, GetLifeToken()));
    layer->AddChild(queue);
}

CButtonWidget* CCraftWindow::GetCraftButton(int row) const
{
    return row >= 0 && row < static_cast<int>(m_Rows.size()) ? m_Rows[static_cast<size_t>(row)].button.Get() : nullptr;
}

// Null for a row or place out of range. RefreshRecipes depends on this, as it counts by the
// recipe's ingredients, which may outnumber the places in a row.
ui::CTextWidget* CCraftWindow::GetIngredientCount(int row, int place) const
{
    if (row < 0 || row >= static_cast<int>(m_Rows.size()))
        return nullptr;
    const SRow& entry = m_Rows[static_cast<size_t>(row)];
    if (place < 0 || place >= static_cast<int>(entry.ingredients.size()))
        return nullptr;
    CBaseWidget* widget = entry.ingredients[static_cast<size_t>(place)].Get();
    return widget ? dynamic_cast<ui::CTextWidget*>(widget->GetChildByTag(TAG_PLACE_COUNT, false)) : nullptr;
}

// The icon holder of an ingredient place, with the same range checks as GetIngredientCount.
// PutIcon makes the picture itself a child of this holder.
CBaseWidget* CCraftWindow::GetIngredientIcon(int row, int place) const
{
    if (row < 0 || row >= static_cast<int>(m_Rows.size()))
        return nullptr;
    const SRow& entry = m_Rows[static_cast<size_t>(row)];
    if (place < 0 || place >= static_cast<int>(entry.ingredients.size()))
        return nullptr;
    CBaseWidget* widget = entry.ingredients[static_cast<size_t>(place)].Get();
    return widget ? widget->GetChildByTag(TAG_PLACE_ICON, false) : nullptr;
}

// Replaces whatever the holder contains, so a holder must have no other children worth keeping. An
// empty picture name just clears it.
void CCraftWindow::PutIcon(CBaseWidget* holder, const std::string& picture)
{
    if (!holder)
        return;
    // A copy of the list, so that destroying a child cannot disturb the loop if the holder's own
    // list changes.
    const std::vector<CBaseWidget*> children = holder->GetChildren();
    for (CBaseWidget* child : children)
        child->Destroy();
    if (picture.empty())
        return;
    auto* icon = TVZ::tarvel::Create<ui::CImageWidget>();
    icon->SetTexture(picture);
    holder->AddChild(icon);
}
