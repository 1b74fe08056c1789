#include "ui/BaseWidget.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace TVZ::tarvel;
using namespace TVZ::tarvel::ui;

namespace
{
// What a parent's child list must look like: every add and every layer change in sort mode 1
// stable-sorts the whole list by layer and renumbers every child; nothing else renumbers.
class CReferenceList
{
public:
    int mode = 1;
    int highest = 0;
    std::vector<CBaseWidget*> order;
    std::map<const CBaseWidget*, int> layer;
    std::map<const CBaseWidget*, int> index; // a widget starts with index 0

    bool Holds(const CBaseWidget* w) const { return std::find(order.begin(), order.end(), w) != order.end(); }

    void Sort()
    {
        std::stable_sort(order.begin(), order.end(),
                         [this](const CBaseWidget* a, const CBaseWidget* b) { return layer[a] < layer[b]; });
        for (size_t i = 0; i < order.size(); ++i)
            index[order[i]] = static_cast<int>(i);
    }
    void Add(CBaseWidget* w)
    {
        order.push_back(w);
        if (mode == 1)
        {
            highest = std::max(highest, layer[w]);
            Sort();
        }
    }
    void SetLayer(CBaseWidget* w, int value)
    {
        layer[w] = value;
        if (mode == 1 && Holds(w))
        {
            highest = std::max(highest, value);
            Sort();
        }
    }
    void Erase(CBaseWidget* w) { order.erase(std::find(order.begin(), order.end(), w)); }
    void Move(CBaseWidget* w, size_t position)
    {
        Erase(w);
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(position), w);
    }
};

enum class EScript
{
    LayersOnly,      // sort mode 1 from the start
    UnsortedFirst,   // a long stretch in sort mode 0, then sort mode 1
    SwitchingModes   // the mode changes now and then
};

struct SLayerOrderCase
{
    const char* label;
    EScript script;
    int layerSpread; // layers drawn from [-1, spread]; small spreads give many equal layers
};

// Runs random operations on a real parent and on the reference, comparing after every step.
void RunAgainstReference(const SLayerOrderCase& test, unsigned seed)
{
    std::mt19937 random(seed);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    CBaseWidget* root = Create<CBaseWidget>();
    CReferenceList reference;
    std::vector<CBaseWidget*> detached; // removed children, added again later with stale indices
    int rising = 0;
    auto newLayer = [&] {
        if (pick(0, 5) == 0)
            return rising += pick(0, 2); // equal or rising, as a level's objects come
        return pick(-1, test.layerSpread);
    };
    auto anyChild = [&] { return reference.order[static_cast<size_t>(pick(0, int(reference.order.size()) - 1))]; };
    auto setMode = [&](int mode) {
        root->SetSortMode(mode);
        reference.mode = mode;
    };
    setMode(test.script == EScript::LayersOnly ? 1 : 0);

    const int steps = 400;
    for (int step = 0; step < steps; ++step)
    {
        if (test.script == EScript::UnsortedFirst && step == steps / 2)
            setMode(1);
        if (test.script == EScript::SwitchingModes && pick(0, 40) == 0)
            setMode(1 - reference.mode);
        const int op = reference.order.size() < 3 ? 0 : pick(0, 11);
        std::string what;
        if (op <= 2 || (op == 3 && detached.empty()))
        {
            CBaseWidget* child = Create<CBaseWidget>();
            const int layer = newLayer();
            child->SetLayer(layer);
            reference.layer[child] = layer;
            reference.index[child] = 0;
            root->AddChild(child);
            reference.Add(child);
            what = "add layer " + std::to_string(layer);
        }
        else if (op == 3)
        {
            CBaseWidget* child = detached.back();
            detached.pop_back();
            if (pick(0, 1) == 0)
            {
                const int layer = newLayer();
                child->SetLayer(layer);
                reference.layer[child] = layer;
            }
            root->AddChild(child);
            reference.Add(child);
            what = "add again";
        }
        else if (op <= 6)
        {
            // A new layer, the same layer, or the layer of another child (among equal layers).
            CBaseWidget* child = anyChild();
            const int kind = pick(0, 2);
            const int layer = kind == 0 ? newLayer() : kind == 1 ? reference.layer[child] : reference.layer[anyChild()];
            child->SetLayer(layer);
            reference.SetLayer(child, layer);
            what = "set layer " + std::to_string(layer);
        }
        else if (op == 7)
        {
            CBaseWidget* child = anyChild();
            root->RemoveChild(child);
            reference.Erase(child);
            detached.push_back(child);
            what = "remove";
        }
        else if (op == 8)
        {
            CBaseWidget* child = anyChild();
            child->Destroy();
            root->UpdateChildList();
            reference.Erase(child);
            reference.layer.erase(child);
            reference.index.erase(child);
            what = "destroy";
        }
        else if (op == 9)
        {
            CBaseWidget* child = anyChild();
            const bool front = pick(0, 1) == 0;
            if (front)
                root->BringChildToFront(child);
            else
                root->SendChildToBack(child);
            if (reference.mode == 0)
                reference.Move(child, front ? reference.order.size() - 1 : 0);
            else
                reference.SetLayer(child, front ? reference.highest + 1 : 0);
            what = front ? "to front" : "to back";
        }
        else if (op == 10)
        {
            CBaseWidget* child = anyChild();
            CBaseWidget* other = anyChild();
            const bool below = pick(0, 1) == 0;
            if (below)
                root->PlaceChildBelow(child, other);
            else
                root->PlaceChildAbove(child, other);
            if (child != other && reference.mode == 0)
            {
                reference.Erase(child);
                const size_t at = static_cast<size_t>(
                    std::find(reference.order.begin(), reference.order.end(), other) - reference.order.begin());
                reference.order.insert(reference.order.begin() + static_cast<std::ptrdiff_t>(below ? at : at + 1),
                                       child);
            }
            else if (child != other)
                reference.SetLayer(child, reference.layer[other] + (below ? -1 : 1));
            what = below ? "below" : "above";
        }
        else
        {
            root->SortChildren(); // as a layout does after its children
            reference.Sort();
            what = "sort";
        }

        SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step) + " " + what + " mode " +
                     std::to_string(reference.mode));
        ASSERT_EQ(root->GetChildren(), reference.order);
        for (const CBaseWidget* child : reference.order)
            ASSERT_EQ(child->GetChildIndex(), reference.index[child]);
        ASSERT_EQ(root->GetHighestChildLayer(), reference.highest);
    }
    for (CBaseWidget* child : detached)
        child->Destroy();
    root->Destroy();
    CWidgetRegistry::GetInstance().DeleteMarked();
}
} // namespace

// The insertion and layer moves give exactly the order and child indices of a stable sort of the
// whole list, also on lists that sort mode 0 left out of layer order.
TEST(LayerOrder, MatchesAStableSortOfTheWholeList)
{
    const std::vector<SLayerOrderCase> cases = {
        {"layers only, many equal", EScript::LayersOnly, 2},
        {"layers only, spread", EScript::LayersOnly, 40},
        {"unsorted by mode 0 first", EScript::UnsortedFirst, 3},
        {"unsorted by mode 0 first, spread", EScript::UnsortedFirst, 40},
        {"switching modes", EScript::SwitchingModes, 3},
    };
    for (const SLayerOrderCase& test : cases)
    {
        SCOPED_TRACE(test.label);
        for (unsigned seed = 1; seed <= 6; ++seed)
        {
            RunAgainstReference(test, seed);
            if (HasFatalFailure())
                return;
        }
    }
}

// A layer change among children of equal layers moves the child to where the stable sort puts it:
// it keeps its place among its new equals, and the others keep theirs.
TEST(LayerOrder, SetLayerAmongEqualLayers)
{
    struct SCase
    {
        std::vector<int> layers; // in the order added
        size_t moved;
        int layer;
        std::vector<size_t> expected; // positions of the added children
    };
    const std::vector<SCase> cases = {
        {{1, 1, 1, 1}, 2, 1, {0, 1, 2, 3}},       // the same layer: nothing moves
        {{1, 1, 1, 1}, 0, 2, {3, 0, 1, 2}},
        {{1, 1, 1, 1}, 3, 0, {1, 2, 3, 0}},
        {{0, 1, 1, 1, 2}, 2, 0, {0, 2, 1, 3, 4}}, // after the 0 that stood before it
        {{0, 0, 1, 2, 2}, 2, 2, {0, 1, 2, 3, 4}}, // before the 2s that stood after it
        {{0, 0, 1, 2, 2}, 0, 2, {2, 0, 1, 3, 4}},
        {{0, 0, 1, 2, 2}, 4, 0, {0, 1, 3, 4, 2}},
        {{2, 0, 2, 1}, 3, 2, {2, 0, 3, 1}},       // by its place in the list, not by when it was added
    };
    for (const SCase& test : cases)
    {
        CBaseWidget* root = Create<CBaseWidget>();
        std::vector<CBaseWidget*> children;
        for (int layer : test.layers)
        {
            children.push_back(Create<CBaseWidget>());
            children.back()->SetLayer(layer);
            root->AddChild(children.back());
        }
        children[test.moved]->SetLayer(test.layer);
        std::vector<size_t> positions;
        for (CBaseWidget* child : children)
        {
            const auto& list = root->GetChildren();
            positions.push_back(static_cast<size_t>(std::find(list.begin(), list.end(), child) - list.begin()));
            EXPECT_EQ(child->GetChildIndex(), static_cast<int>(positions.back()));
        }
        EXPECT_EQ(positions, test.expected) << "moved " << test.moved << " to layer " << test.layer;
        root->Destroy();
        CWidgetRegistry::GetInstance().DeleteMarked();
    }
}
