// bench/widgets [N...]
// For each N (default 1000 10000 50000): adds, layer changes and removals of N children under
// one parent, each the best of three runs (one run above 20,000); then one frame's update and draw walk of a tree of
// 10,000 widgets drawn into a device that discards what it gets. Prints one line per case.
#include "platform/NullRenderDevice.h"
#include "render/Render.h"
#include "ui/BaseWidget.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using TVZ::tarvel::Create;
using TVZ::tarvel::ui::CBaseWidget;
using TVZ::tarvel::ui::CWidgetRegistry;

namespace
{
double NowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Takes every draw and keeps nothing, so that only the engine's own work is timed.
class CDiscardingDevice : public TVZ::CNullRenderDevice
{
public:
    void Draw(const TVZ::SDrawBatch& batch) override { indices += batch.indexCount; }

    // Adds up over all frames, warm-up included, so the average printed by BenchFrame divides by
    // the warm-up frames as well.
    long long indices = 0;
};

// A parent with n fresh children that are not added yet.
struct SFamily
{
    CBaseWidget* parent = nullptr;
    std::vector<CBaseWidget*> children;

    // Layers are set while the children have no parent, so this set-up causes no reordering in the
    // parent's list.
    SFamily(int n, int sortMode, const std::function<int(int)>& layerOf)
    {
        parent = Create<CBaseWidget>();
        parent->SetSortMode(sortMode);
        children.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
        {
            children.push_back(Create<CBaseWidget>());
            children.back()->SetLayer(layerOf(i));
        }
    }
    // Children still attached are left to the parent's Destroy; those never added or already
    // removed have no parent and must be destroyed one by one. The purge comes last, since the
    // loop still reads the children.
    ~SFamily()
    {
        for (CBaseWidget* child : children)
        {
            if (!child->GetParent() && !child->IsDestroyed())
                child->Destroy();
        }
        parent->Destroy();
        CWidgetRegistry::GetInstance().DeleteMarked();
    }
    // A copy would destroy the same widgets a second time.
    SFamily(const SFamily&) = delete;
    SFamily& operator=(const SFamily&) = delete;

    void AddAll()
    {
        for (CBaseWidget* child : children)
            parent->AddChild(child);
    }
};

struct SResult
{
    // Larger than any real run, so the first run always replaces it.
    double ms = 1e300;
    double slowestMs = 0.0; // of one operation, in the best run
};

void Print(const char* name, int n, const SResult& result)
{
    // Converts from milliseconds: 50 ms for 10,000 operations prints as 5000.0 ns each, and a
    // slowest operation of 0.2 ms as 200.0 us.
    std::printf("peer=engine case=%s n=%d ms=%.3f ns_per_op=%.1f slowest_op_us=%.1f\n", name, n, result.ms,
                result.ms * 1e6 / n, result.slowestMs * 1e3);
}

int Runs(int n)
{
    return n > 20000 ? 1 : 3;
}

// Best of the runs: set-up (untimed), then n operations each timed on its own.
void Run(const char* name, int n, int sortMode, const std::function<int(int)>& layerOf, bool addFirst,
         const std::function<void(SFamily&, int)>& operation)
{
    SResult best;
    for (int run = 0; run < Runs(n); ++run)
    {
        // Each run gets a fresh family because the operations change the list. It is torn down at
        // the end of the loop body, after the time has been taken.
        SFamily family(n, sortMode, layerOf);
        if (addFirst)
            family.AddAll();
        double slowest = 0.0;
        const double start = NowMs();
        for (int i = 0; i < n; ++i)
        {
            // The clock readings around each operation fall within the run's total, so they are
            // part of the printed time per operation.
            const double before = NowMs();
            operation(family, i);
            slowest = std::max(slowest, NowMs() - before);
        }
        const double ms = NowMs() - start;
        // The slowest operation is kept from the run with the best total, even if another run had
        // a smaller peak.
        if (ms < best.ms)
            best = {ms, slowest};
    }
    Print(name, n, best);
}

void BenchChildren(int n)
{
    // A fixed seed, so repeated runs of one build use the same layers and picks.
    std::mt19937 random(7);
    std::vector<int> randomLayers(static_cast<size_t>(n));
    for (int& layer : randomLayers)
        layer = std::uniform_int_distribution<int>(0, 99)(random);
    std::vector<size_t> picks(static_cast<size_t>(n));
    // Drawn with repetition: one child may be picked several times and another not at all.
    for (size_t& pick : picks)
        pick = std::uniform_int_distribution<size_t>(0, static_cast<size_t>(n) - 1)(random);
    // Four neighbours share each layer and it never falls: 0, 0, 0, 0, 1 and so on, up to 249 for
    // n = 1000.
    auto rising = [](int i) { return i / 4; };
    auto equal = [](int) { return 0; };
    auto scattered = [&](int i) { return randomLayers[static_cast<size_t>(i)]; };
    auto add = [](SFamily& f, int i) { f.parent->AddChild(f.children[static_cast<size_t>(i)]); };

    Run("add_rising_layers", n, 1, rising, false, add);
    Run("add_equal_layers", n, 1, equal, false, add);
    Run("add_random_layers", n, 1, scattered, false, add);
    // Same layers as the case before but sort mode 0, so the two differ only in how the parent
    // orders its children.
    Run("add_insertion_order", n, 0, scattered, false, add);
    // New layers are the random ones read from the back: with n = 1000, operation 0 gives child
    // picks[0] the layer at index 999.
    Run("set_layer_random", n, 1, scattered, true, [&](SFamily& f, int i) {
        f.children[picks[static_cast<size_t>(i)]]->SetLayer(randomLayers[static_cast<size_t>(n - 1 - i)]);
    });
    Run("bring_to_front_random", n, 1, scattered, true,
        [&](SFamily& f, int i) { f.parent->BringChildToFront(f.children[picks[static_cast<size_t>(i)]]); });
    // RemoveChild leaves the family's own vector as it is, so the index has to step back with i.
    Run("remove_newest_first", n, 1, rising, true,
        [](SFamily& f, int i) { f.parent->RemoveChild(f.children[f.children.size() - 1 - static_cast<size_t>(i)]); });
    Run("remove_oldest_first", n, 1, rising, true,
        [](SFamily& f, int i) { f.parent->RemoveChild(f.children[static_cast<size_t>(i)]); });

    // Destroy every child, then the child-list pass and the purge after the frame, as one step.
    SResult best;
    for (int run = 0; run < Runs(n); ++run)
    {
        SFamily family(n, 1, rising);
        family.AddAll();
        const double start = NowMs();
        for (CBaseWidget* child : family.children)
            child->Destroy();
        family.parent->UpdateChildList();
        CWidgetRegistry::GetInstance().DeleteMarked();
        best.ms = std::min(best.ms, NowMs() - start);
        // The purge has dealt with these widgets, so the pointers must be dropped before the
        // family's destructor would look at them. The parent is still its to destroy.
        family.children.clear();
    }
    // The whole step is timed as one, so its total also stands as the slowest operation.
    best.slowestMs = best.ms;
    Print("destroy_all_and_purge", n, best);
}

// 100 containers of 99 untextured image widgets each, under one root: 10,001 widgets.
void BenchFrame()
{
    TVZ::CRender render;
    auto owned = std::make_unique<CDiscardingDevice>();
    // The renderer owns the device from Init on; this pointer serves to read the index count at
    // the end.
    CDiscardingDevice* device = owned.get();
    render.Init(std::move(owned));
    TVZ::tarvel::ui::CWidgetServices::SetRender(&render);

    CBaseWidget* root = Create<CBaseWidget>();
    int widgets = 1;
    for (int c = 0; c < 100; ++c)
    {
        CBaseWidget* container = Create<CBaseWidget>();
        // A grid of ten by ten: container 37 is in column 7 and row 3, hence at (180, -140).
        container->SetPositionF(static_cast<float>(c % 10 * 90 - 450), static_cast<float>(c / 10 * 70 - 350), 0.0f);
        for (int i = 0; i < 99; ++i)
        {
            auto* image = Create<TVZ::tarvel::ui::CImageWidget>();
            image->SetSize(TVZ::Vector(8.0f, 8.0f));
            // Nine rows of eleven images, 8 units apart and 8 units wide, so neighbours touch
            // without overlapping.
            image->SetPositionF(static_cast<float>(i % 11 * 8), static_cast<float>(i / 11 * 8), 0.0f);
            image->SetLayer(i % 3);
            container->AddChild(image);
        }
        root->AddChild(container);
        widgets += 100;
    }

    const int frames = 200;
    double updateMs = 0.0;
    double drawMs = 0.0;
    for (int frame = -10; frame < frames; ++frame) // ten frames of warm-up
    {
        const double start = NowMs();
        root->Update(0.016f);
        const double updated = NowMs();
        render.BeginFrame();
        root->DrawChildren();
        render.EndFrame();
        const double drawn = NowMs();
        // Done every frame but after the last time stamp, so it counts in neither the update nor
        // the draw time.
        root->UpdateChildList();
        if (frame >= 0)
        {
            updateMs += updated - start;
            drawMs += drawn - updated;
        }
    }
    // Sums over the 200 timed frames become averages: 400 ms of updates and 600 ms of drawing give
    // 2 ms and 3 ms per frame, about 500 ns for each of the 10,001 widgets.
    std::printf("peer=engine case=frame_walks widgets=%d update_ms=%.3f draw_ms=%.3f ns_per_widget=%.1f "
                "indices_per_frame=%lld\n",
                widgets, updateMs / frames, drawMs / frames, (updateMs + drawMs) * 1e6 / frames / widgets,
                device->indices / (frames + 10));
    // The tree is destroyed and purged while the renderer is still registered. The registration is
    // then cleared because the renderer is a local that ends with this function.
    root->Destroy();
    CWidgetRegistry::GetInstance().DeleteMarked();
    TVZ::tarvel::ui::CWidgetServices::SetRender(nullptr);
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
    {
        const int n = std::atoi(argv[i]);
        // Also catches text that is not a number, for which atoi gives 0. All arguments are
        // checked before the first case runs, so a bad one leaves no partial output.
        if (n <= 0)
        {
            std::fprintf(stderr, "usage: widgets [N...] (N a positive number of children)\n");
            return 2;
        }
        counts.push_back(n);
    }
    if (counts.empty())
        counts = {1000, 10000, 50000};
    for (int n : counts)
        BenchChildren(n);
    BenchFrame();
    return 0;
}
