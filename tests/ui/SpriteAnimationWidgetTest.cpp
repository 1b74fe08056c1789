/*
 * Checks the sprite animation widget: which frame it shows, when it moves on and which resources
 * it keeps. An animation is a list of frame numbers plus an index into it; Update gathers time and
 * turns it into steps, while Step moves the index directly, even without Play. Showing a frame
 * picks its image file and runs the callbacks set for that frame number. Tests set animations up
 * by call or from layout XML, then compare index, frame number and texture name. Frame files,
 * resources and widgets are tied by lifetime, so the files object is declared ahead of the widget
 * scope.
 */
#include "ConsoleCapture.h"
#include "LayoutFiles.h"
#include "WidgetProbe.h"

#include "core/Resource.h"
#include "helpers/BaseAction.h"
#include "ui/ImageWidget.h"
#include "ui/SpriteAnimationWidget.h"
#include "ui/WidgetFactory.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using namespace TVZ::tarvel;
using namespace TVZ::tarvel::ui;

namespace
{
// Gathers the four values that GetUV writes through its parameters, so that they can be compared
// in one go.
std::array<float, 4> UV(const CImageWidget& image)
{
    std::array<float, 4> uv{};
    image.GetUV(uv[0], uv[1], uv[2], uv[3]);
    return uv;
}

// An action that counts how often it was started.
class CCountingAction : public helpers::CBaseAction
{
public:
    // The counter belongs to the test, because the widget owns and deletes the action; the count
    // can still be read after the action has been replaced.
    explicit CCountingAction(int* starts) : m_Starts(starts) {}
    void Start() override { ++*m_Starts; }

private:
    int* m_Starts;
};

// The parsed document lives just for this call, so ApplyXml has to take what it needs before
// returning. A parse failure is reported with the XML text and the widget is still returned.
CSpriteAnimationWidget* LoadAnimation(CWidgetScope& scope, const std::string& xml)
{
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(xml.c_str())) << xml;
    auto* animation = scope.Root(Create<CSpriteAnimationWidget>());
    animation->ApplyXml(document.document_element());
    return animation;
}

// The frame numbers shown: the first after InitAnimation, then one per step.
std::vector<int> Sequence(CSpriteAnimationWidget& animation, int steps)
{
    // The result has steps + 1 entries, as the frame shown before the first step counts too.
    std::vector<int> shown{animation.GetFrameNumber()};
    for (int i = 0; i < steps; ++i)
    {
        animation.Step();
        shown.push_back(animation.GetFrameNumber());
    }
    return shown;
}
} // namespace

TEST(SpriteAnimation, PlayModesStepThroughTheirFrames)
{
    // Declared before the scope and so destroyed after it: the widgets are released while the
    // cache in files still exists.
    LayoutFiles files;
    CWidgetScope scope;
    struct Case
    {
        const char* name;
        int mode;
        int count;
        // Backward modes begin on the last entry, so 4 frames from 10 begin at 13. The once modes
        // stay on their final frame when stepped further. Ping-pong shows each end twice, as in
        // 12, 12 and 10, 10, because the turn itself takes a step.
        std::vector<int> shown; // frame numbers; the run starts at 10
        bool finished;
    } cases[] = {
        {"forward once", AnimationType_ForwardOnce, 3, {10, 11, 12, 12}, true},
        {"backward once", AnimationType_BackwardOnce, 3, {12, 11, 10, 10}, true},
        {"forward loop", AnimationType_ForwardLoop, 3, {10, 11, 12, 10, 11}, false},
        {"backward loop", AnimationType_BackwardLoop, 4, {13, 12, 11, 10, 13, 12}, false},
        {"ping-pong", AnimationType_PingPong, 3, {10, 11, 12, 12, 11, 10, 10, 11}, false},
        {"unknown mode", AnimationType_Unknown, 3, {10, 10, 10}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* animation = scope.Root(Create<CSpriteAnimationWidget>());
        animation->InitAnimation("fx/fire.png", c.count, 0.1f, c.mode, 10);
        animation->Play();
        // The frame before the first step is already in the list, so one step fewer than the
        // expected entries is taken.
        EXPECT_EQ(Sequence(*animation, static_cast<int>(c.shown.size()) - 1), c.shown);
        EXPECT_EQ(animation->IsFinished(), c.finished);
    }
}

TEST(SpriteAnimation, FramesAreFilesOfTheTexturesFolder)
{
    LayoutFiles files;
    CWidgetScope scope;
    auto* animation = scope.Root(Create<CSpriteAnimationWidget>());
    animation->InitAnimation("fx/fire.png", 4, 0.1f, AnimationType_ForwardLoop, 0);
    // The path is the texture name without its extension as a folder, then the frame number as the
    // file name.
    EXPECT_EQ(animation->GetFramePath(3), "fx/fire/3.png");
    EXPECT_EQ(animation->GetFrameImage()->GetTextureName(), "fx/fire/0.png");
    animation->Step();
    EXPECT_EQ(animation->GetFrameImage()->GetTextureName(), "fx/fire/1.png");
    // A missing frame shows the 32 x 32 placeholder, and the widget takes the picture's size.
    EXPECT_EQ(animation->GetSize().x, 32.0f);
    EXPECT_EQ(animation->GetSize().y, 32.0f);
}

TEST(SpriteAnimation, UpdateCatchesUpSeveralSteps)
{
    LayoutFiles files;
    CWidgetScope scope;
    auto* animation = scope.Root(Create<CSpriteAnimationWidget>());
    animation->InitAnimation("fx/fire.png", 8, 0.1f, AnimationType_ForwardLoop, 0);
    // Time passed while stopped must not be saved up either: with it, the next update would have
    // 0.7 s to spend and run well past index 3.
    animation->Update(0.35f);
    EXPECT_EQ(animation->GetIndex(), 0) << "stopped until Play";
    animation->Play();
    animation->Update(0.35f);
    EXPECT_EQ(animation->GetIndex(), 3);
    // 0.35 s pays for three steps of 0.1 s, and the rest is kept for the next update.
    EXPECT_NEAR(animation->GetTime(), 0.05f, 1e-5f);
    // A speed of 2 gathers twice the time.
    animation->SetSpeed(2.0f);
    // The time gathered is 0.05 + 2 * 0.1 = 0.25 s, which is two more steps, from 3 to 5.
    animation->Update(0.1f);
    EXPECT_EQ(animation->GetIndex(), 5);
    // Disabled or not updatable: the animation waits.
    animation->SetDisabled(true);
    // Were it to run, 2 s of gathered time would be 20 steps and the index would go from 5 to 25 %
    // 8 = 1, so the check would notice.
    animation->Update(1.0f);
    EXPECT_EQ(animation->GetIndex(), 5);
    animation->SetDisabled(false);
    animation->SetUpdatable(false);
    animation->Update(1.0f);
    EXPECT_EQ(animation->GetIndex(), 5);
}

TEST(SpriteAnimation, ForwardOnceStopsUntilStoppedAndPlayedAgain)
{
    LayoutFiles files;
    CWidgetScope scope;
    auto* animation = scope.Root(Create<CSpriteAnimationWidget>());
    animation->InitAnimation("fx/flag.png", 3, 0.25f, AnimationType_ForwardOnce, 0);
    animation->Play();
    // Two seconds cover eight intervals of 0.25 s, far more than three frames need; the surplus
    // must not move the index past 2.
    animation->Update(2.0f);
    EXPECT_TRUE(animation->IsFinished());
    EXPECT_EQ(animation->GetIndex(), 2);
    animation->Update(1.0f);
    EXPECT_EQ(animation->GetIndex(), 2);

    // Play alone: the next step finishes again on the last frame.
    animation->Play();
    // Play clears the finished state but leaves the index on the last frame, so there is nothing
    // further to show and one step ends the run.
    EXPECT_FALSE(animation->IsFinished());
    animation->Update(0.3f);
    EXPECT_TRUE(animation->IsFinished());
    EXPECT_EQ(animation->GetIndex(), 2);

    // Stop goes back to the first frame; Play then runs the frames again.
    animation->Stop();
    EXPECT_TRUE(animation->IsStopped());
    EXPECT_EQ(animation->GetIndex(), 0);
    EXPECT_EQ(animation->GetFrameImage()->GetTextureName(), "fx/flag/0.png");
    animation->Play();
    // One step of 0.25 s, starting from index 0 again.
    animation->Update(0.3f);
    EXPECT_EQ(animation->GetIndex(), 1);
    EXPECT_FALSE(animation->IsFinished());
}

TEST(SpriteAnimation, LastFrameAndRandomFrameStayInTheList)
{
    LayoutFiles files;
    CWidgetScope scope;
    auto* animation = scope.Root(Create<CSpriteAnimationWidget>());
    animation->InitAnimation("fx/fire.png", 4, 0.1f, AnimationType_ForwardLoop, 0);
    animation->ShowLastFrame();
    EXPECT_EQ(animation->GetIndex(), 3);
    // The last frame is the one the play mode ends on, so for a backward run it is entry 0.
    animation->SetPlayMode(AnimationType_BackwardOnce);
    animation->ShowLastFrame();
    EXPECT_EQ(animation->GetIndex(), 0);
    animation->SetPlayMode(AnimationType_ForwardLoop);
    // The pick is random, so it is repeated to give an index outside 0 to 3 a chance to appear.
    for (int i = 0; i < 50; ++i)
    {
        animation->RandomFrame();
        ASSERT_GE(animation->GetIndex(), 0);
        ASSERT_LT(animation->GetIndex(), 4);
    }
}

TEST(SpriteAnimation, CallbacksAreKeyedByFrameNumber)
{
    LayoutFiles files;
    CWidgetScope scope;
    auto* animation = scope.Root(Create<CSpriteAnimationWidget>());
    // Frame 5 is in the list twice, at positions 0 and 2, which tells a callback keyed by frame
    // number from one keyed by position.
    animation->InitAnimationFromMap("fx/fire.png", {5, 3, 5}, 0.1f, AnimationType_ForwardLoop);
    std::vector<int> calls;
    animation->AddFrameCallback(5, [&] { calls.push_back(5); });
    animation->AddFrameCallback(3, [&] { calls.push_back(3); });
    animation->AddFrameCallback(0, [&] { calls.push_back(0); }); // position 0 is not frame 0
    int scriptStarts = 0;
    // An action and a function can be set for the same frame; both run when frame 3 is shown.
    animation->SetCallback(3, new CCountingAction(&scriptStarts));

    EXPECT_EQ(animation->GetFrameImage()->GetTextureName(), "fx/fire/5.png");
    animation->Step(); // frame 3
    EXPECT_EQ(animation->GetFrameImage()->GetTextureName(), "fx/fire/3.png");
    animation->Step(); // frame 5
    animation->Step(); // frame 5 again, at position 0
    // The steps show 3, 5 and 5. Frame 5 was also on show when its callback was added, but adding
    // does not call it.
    EXPECT_EQ(calls, (std::vector<int>{3, 5, 5}));
    EXPECT_EQ(scriptStarts, 1);

    // Replacing a frame's callback; one action handed to two frames is shared, deleted once.
    auto* shared = new CCountingAction(&scriptStarts);
    animation->SetCallback(3, shared);
    animation->SetCallback(5, shared);
    animation->Step();
    animation->Step();
    // One start from before, plus one each for frames 3 and 5. The replaced action no longer runs,
    // or the count would be 4.
    EXPECT_EQ(scriptStarts, 3);
}

TEST(SpriteAnimation, CallbackMayShortenTheFrameList)
{
    LayoutFiles files;
    CWidgetScope scope;
    auto* animation = scope.Root(Create<CSpriteAnimationWidget>());
    animation->InitAnimation("fx/fire.png", 6, 0.1f, AnimationType_ForwardLoop, 0);
    // The list is replaced while the step that reached frame 4 is still running. Index 4 is
    // outside the new list of two, so the step can't go on with the index it had before the
    // callback.
    animation->AddFrameCallback(4, [&] { animation->SetFramesMap("7,8"); });
    for (int i = 0; i < 6; ++i)
        animation->Step();
    // The fourth step swaps the list and the last two run on the new one, so the frame number has
    // to be 7 or 8.
    EXPECT_EQ(animation->GetFrames(), (std::vector<int>{7, 8}));
    EXPECT_GE(animation->GetFrameNumber(), 7);
    animation->SetFramesMap(",,2,,"); // empty pieces are dropped
    EXPECT_EQ(animation->GetFrames(), (std::vector<int>{2}));
    EXPECT_EQ(animation->GetIndex(), 0);
}

TEST(SpriteAnimation, LayoutAttributes)
{
    LayoutFiles files;
    CWidgetScope scope;
    auto* mapped = LoadAnimation(scope, R"(<object type="sprite_animation" texture="fx/fire.png" frames_count="9"
        start_frame="4" interval="0.125" frames_map="5,3,5" play_from_start="yes" tag="7"/>)");
    // frames_map wins over frames_count and start_frame: there are three entries, not nine, and
    // they don't begin at 4.
    EXPECT_EQ(mapped->GetFrames(), (std::vector<int>{5, 3, 5}));
    EXPECT_EQ(mapped->GetFramesCount(), 3);
    EXPECT_EQ(mapped->GetPlayMode(), AnimationType_ForwardOnce) << "no animation_type: forward once";
    EXPECT_FALSE(mapped->IsStopped());
    EXPECT_EQ(mapped->GetFrameImage()->GetTag(), 7);
    mapped->Update(0.25f);
    // 0.25 s is exactly two intervals of 0.125 s, both exact in binary, yet one step is taken.
    // That fits a step needing more time than the interval, with the remaining 0.125 s kept
    // waiting.
    EXPECT_EQ(mapped->GetIndex(), 1);

    auto* numbered = LoadAnimation(scope, R"(<object type="sprite_animation" texture="fx/flag.png" frames_count="3"
        start_frame="1" interval="0.1" animation_type="ping_pong"/>)");
    // Without a map the list counts up from start_frame, here 1, 2, 3.
    EXPECT_EQ(numbered->GetFrames(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(numbered->GetPlayMode(), AnimationType_PingPong);
    EXPECT_TRUE(numbered->IsStopped());

    auto* other = LoadAnimation(scope, R"(<object type="sprite_animation" texture="fx/flag.png" frames_count="3"
        interval="0.1" animation_type="sideways" play_from_start="1"/>)");
    other->Update(1.0f);
    EXPECT_EQ(other->GetIndex(), 0) << "an unknown mode never advances";

    // The factory knows the type.
    CBaseWidget* made = CWidgetFactory::GetInstance().CreateWidget("sprite_animation");
    ASSERT_NE(dynamic_cast<CSpriteAnimationWidget*>(made), nullptr);
    // Handed to the scope so that it is released with the other widgets.
    scope.Root(made);
}

TEST(SpriteAnimation, CustomUVHoldsUntilTheNextStep)
{
    LayoutFiles files;
    CWidgetScope scope;
    // The two spaces after 0.25 are deliberate test data: a run of spaces must count as one
    // separator.
    auto* animation = LoadAnimation(scope, R"(<object type="sprite_animation" texture="fx/fire.png"
        frames_count="3" interval="0.1" animation_type="forward_loop" uv="0.25  0 0.5 1"/>)");
    ASSERT_TRUE(animation->HasCustomUV());
    const std::array<float, 4> custom{0.25f, 0.0f, 0.5f, 1.0f};
    EXPECT_EQ(UV(*animation->GetFrameImage()), custom);
    animation->Step();
    // The step shows the next frame with that frame's own coordinates.
    EXPECT_NE(UV(*animation->GetFrameImage()), custom);
    // Setting a texture directly applies the custom coordinates again, so they were put aside by
    // the step and not lost.
    animation->SetTexture("fx/fire/2.png");
    EXPECT_EQ(UV(*animation->GetFrameImage()), custom);

    auto* shortUV = LoadAnimation(scope, R"(<object type="sprite_animation" texture="fx/fire.png"
        frames_count="3" interval="0.1" uv="0.25 0 0.5"/>)");
    EXPECT_FALSE(shortUV->HasCustomUV()) << "fewer than four numbers are ignored";
}

// Bad data: no interval, no frames, a huge speed. Nothing hangs and the index names an entry.
TEST(SpriteAnimation, BadDataNeitherHangsNorLeavesTheList)
{
    LayoutFiles files;
    CWidgetScope scope;
    auto* noInterval = LoadAnimation(scope, R"(<object type="sprite_animation" texture="fx/fire.png"
        frames_count="3" animation_type="forward_loop" play_from_start="true"/>)");
    // With no interval there is nothing to divide the time by, so the length of the update doesn't
    // matter and two updates make two steps.
    noInterval->Update(0.016f);
    noInterval->Update(0.016f);
    EXPECT_EQ(noInterval->GetIndex(), 2) << "one step per update without an interval";

    auto* empty = scope.Root(Create<CSpriteAnimationWidget>());
    // With no entries there is no valid index. The calls below must each cope with that, and the
    // frame number reads -1 at the end.
    empty->InitAnimation("fx/fire.png", 0, 0.1f, AnimationType_PingPong, 0);
    empty->Play();
    empty->Update(1.0f);
    empty->Step();
    empty->RandomFrame();
    empty->ShowLastFrame();
    empty->Stop();
    EXPECT_EQ(empty->GetFrameNumber(), -1);
    EXPECT_FALSE(empty->GetFrameImage()->IsVisible()) << "an empty list shows nothing";

    auto* fast = scope.Root(Create<CSpriteAnimationWidget>());
    fast->InitAnimation("fx/fire.png", 3, 1e-9f, AnimationType_ForwardLoop, 0);
    // The update gathers 0.04 * 1e9 = 4e7 s against an interval of 1e-9 s. Taking steps one by one
    // would not end: at that size a float does not change when 1e-9 is subtracted.
    fast->SetSpeed(1e9f);
    fast->Play();
    fast->Update(0.04f);
    EXPECT_GE(fast->GetIndex(), 0);
    EXPECT_LT(fast->GetIndex(), 3);

    auto* counted = scope.Root(Create<CSpriteAnimationWidget>());
    counted->InitAnimation("fx/fire.png", 5, 0.1f, AnimationType_ForwardLoop, 0);
    counted->ShowLastFrame();
    counted->SetFramesCount(2);
    // The index was 4 and the list now has two entries, so it is pulled back to the last one.
    EXPECT_EQ(counted->GetIndex(), 1);
    counted->SetFramesCount(-4);
    // A negative count must not lead to a negative index.
    EXPECT_EQ(counted->GetIndex(), 0);
}

// Counts and start frames from a layout or a script are bounded: a count near 2^31 would push
// two billion frames, a start near the largest int would overflow the frame numbers.
TEST(SpriteAnimation, HugeCountsAndStartsAreBoundedWithAnError)
{
    const struct
    {
        const char* counts; // frames_count and start_frame attributes
        // The list is cut to 10000 entries, and further if the numbers would pass the largest int.
        // From -5 the last is -5 + 9999 = 9994. From 2147483647 one number fits, so a count of 3
        // becomes 1 and is an error, while a count of 1 is not. From 2147483645 three fit exactly.
        size_t frames;
        int first, last;
        bool error;
    } cases[] = {
        {R"(frames_count="2147483647")", 10000, 0, 9999, true},
        {R"(frames_count="2147483000" start_frame="-5")", 10000, -5, 9994, true},
        {R"(frames_count="10000" start_frame="7")", 10000, 7, 10006, false},
        {R"(frames_count="3" start_frame="2147483647")", 1, 2147483647, 2147483647, true},
        {R"(frames_count="3" start_frame="2147483645")", 3, 2147483645, 2147483647, false},
        {R"(frames_count="1" start_frame="2147483647")", 1, 2147483647, 2147483647, false},
    };
    LayoutFiles files;
    for (const auto& c : cases)
    {
        CWidgetScope scope;
        // Has to exist before the animation loads, as the error is written during loading.
        ConsoleCapture console;
        auto* animation = LoadAnimation(scope, std::string(R"(<object type="sprite_animation" texture="fx/fire.png" )") +
                                                   c.counts + R"( interval="0.1" animation_type="forward_loop"/>)");
        const std::vector<int>& frames = animation->GetFrames();
        // Fatal on a mismatch, so front and back are not called on an empty list.
        ASSERT_EQ(frames.size(), c.frames) << c.counts;
        EXPECT_EQ(frames.front(), c.first) << c.counts;
        EXPECT_EQ(frames.back(), c.last) << c.counts;
        EXPECT_LE(animation->GetFramesCount(), static_cast<int>(c.frames)) << c.counts;
        const std::vector<std::string> lines = console.Lines();
        const bool error = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            // rfind from position 0 matches just at the start of the line. Naming the texture
            // keeps other console lines, even other errors, from counting.
            return line.rfind("ERROR: Sprite animation fx/fire.png: ", 0) == 0;
        });
        EXPECT_EQ(error, c.error) << c.counts;
        // Stepping past the end wraps to the first frame, with no number past the largest int.
        animation->ShowLastFrame();
        // For a list ending at 2147483647 the wrap has to come from the index, because that frame
        // number plus one would overflow.
        animation->Step();
        EXPECT_EQ(animation->GetFrameNumber(), c.first) << c.counts;
    }
}

// Holding the frames reads them all at once, without the wrapping that "repeated" brings; holding
// them again after the list changed lets the former ones go.
TEST(SpriteAnimation, HeldFramesAreReadAtOnceAndKeptWhileHeld)
{
    LayoutFiles files;
    CWidgetScope scope;
    auto* animation = LoadAnimation(scope, R"(<object type="sprite_animation" texture="fx/fire.png"
        frames_count="3" interval="0.1"/>)");
    // A resource counts as held when the cache knows it and something refers to it; one that is
    // cached without a reference does not.
    auto held = [&](const char* path) {
        TVZ::IResource* resource = files.Cache().FindResource(path);
        return resource != nullptr && resource->GetRefCount() >= 1;
    };
    EXPECT_FALSE(held("fx/fire/2.png")); // shown later, read then
    animation->HoldFrames();
    for (const char* path : {"fx/fire/0.png", "fx/fire/1.png", "fx/fire/2.png"})
        EXPECT_TRUE(held(path)) << path;
    EXPECT_FALSE(animation->GetFrameImage()->GetWrapAddressing());

    // The new list has one frame, so frames 1 and 2 are no longer part of it when HoldFrames runs
    // again.
    animation->InitAnimation("fx/fire.png", 1, 0.1f, AnimationType_ForwardLoop, 0);
    animation->HoldFrames();
    EXPECT_TRUE(held("fx/fire/0.png"));
    EXPECT_FALSE(held("fx/fire/2.png"));
}

// "repeated" keeps every frame loaded while the widget lives, and no longer.
TEST(SpriteAnimation, RepeatedFramesAreReleasedWithTheWidget)
{
    // Outside the inner block, so the cache can still be asked about the frames after the widget
    // is gone.
    LayoutFiles files;
    {
        CWidgetScope scope;
        auto* animation = LoadAnimation(scope, R"(<object type="sprite_animation" texture="fx/fire.png"
            frames_count="3" interval="0.1" repeated=""/>)");
        EXPECT_TRUE(animation->GetFrameImage()->GetWrapAddressing());
        // The animation has shown frame 0 alone so far, so references to frames 1 and 2 come from
        // holding and not from display.
        for (const char* path : {"fx/fire/0.png", "fx/fire/1.png", "fx/fire/2.png"})
        {
            TVZ::IResource* resource = files.Cache().FindResource(path);
            ASSERT_NE(resource, nullptr) << path;
            EXPECT_GE(resource->GetRefCount(), 1) << path;
        }
    }
    for (const char* path : {"fx/fire/1.png", "fx/fire/2.png"})
    {
        TVZ::IResource* resource = files.Cache().FindResource(path);
        // The cache may drop an unused resource or keep it without references; both count as
        // released.
        EXPECT_TRUE(resource == nullptr || resource->GetRefCount() == 0) << path;
    }
}
