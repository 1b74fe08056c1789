/*
 * Plays keyframed clips loaded from a small animation file and compares their poses, times and
 * stop states with values worked out by hand. The fixture writes the file, and Load builds a root
 * clip from one of its animations, with a tree of part clips that carry keyframes and pictures. A
 * test then sets a moment directly with ApplyTime, or starts the clip with Play and moves it on
 * with Update, and reads the parts. Later tests cover reloading, missing names, layout attributes
 * and extreme input.
 */
#include "ConsoleCapture.h"
#include "LayoutFiles.h"
#include "WidgetProbe.h"

#include "helpers/BaseAction.h"
#include "helpers/Easing.h"
#include "ui/ClipWidget.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetFactory.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

using namespace TVZ::tarvel;
using namespace TVZ::tarvel::ui;
using TVZ::Vector;

namespace
{
// A box with a lid that opens along a line, a handle nested in the lid, and a shadow that
// fades in and out along a sine; a second animation with one part.
const char* kBoxClip = R"(<clip>
  <animation id="Idle_" time="1" modifier="3">
    <part name="lid" texture="images\clip\lid.png" centerX="4" centerY="6" moving_type="line" order="2">
      <key time="0" x="0" y="0" scaleX="1" scaleY="1" angle="0" alpha="1"/>
      <key time="1" x="100" y="40" scaleX="2" scaleY="3" angle="1.5707964" alpha="0.5" r="100" g="0" b="200"/>
      <movingPart name="handle" texture="images/clip/handle.png" order="1">
        <key time="0" x="10" y="-5" angle="-0.5235988" alpha="1"/>
      </movingPart>
    </part>
    <part name="shadow" texture="images/clip/shadow.png">
      <key time="0" x="0" y="20" alpha="0"/>
      <key time="0.5" x="0" y="20" alpha="1"/>
      <key time="1" x="0" y="20" alpha="0"/>
    </part>
  </animation>
  <animation id="Carry_" time="2">
    <part name="body" texture="images/clip/body.png">
      <key time="0" x="-20" y="0" alpha="1"/>
      <key time="1" x="20" y="0" alpha="1"/>
    </part>
  </animation>
</clip>)";

// Counts its starts in an int of the test, which can still be read after the action itself has
// been handed to the clip.
class CCountingAction : public helpers::CBaseAction
{
public:
    explicit CCountingAction(int* starts) : m_Starts(starts) {}
    void Start() override { ++*m_Starts; }

private:
    int* m_Starts;
};

class ClipTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Files.Write("animations/box.xml", kBoxClip); }

    CClipWidget* Load(const std::string& animation)
    {
        auto* clip = m_Scope.Root(Create<CClipWidget>());
        clip->LoadFromXML("animations/box.xml", animation);
        return clip;
    }

    // Runs updates of 0.04 s for the given time.
    static void Run(CClipWidget& clip, float seconds)
    {
        // The number of updates is rounded up: 0.5 s gives 13 updates, 0.52 s in total, so the
        // checks after a run use ranges or wait well past the end.
        for (float t = 0.0f; t < seconds; t += 0.04f)
            clip.Update(0.04f);
    }

    // Members are destroyed in reverse order, so the scope that holds the widgets goes before the
    // files.
    LayoutFiles m_Files;
    CWidgetScope m_Scope;
};
} // namespace

TEST_F(ClipTest, PartsFollowTheFile)
{
    CClipWidget* clip = Load("Idle_");
    EXPECT_TRUE(clip->IsLoaded());
    EXPECT_TRUE(clip->IsStopped());
    EXPECT_EQ(clip->GetDuration(), 1.0f);
    EXPECT_EQ(clip->GetPlayMode(), AnimationType_ForwardLoop);
    ASSERT_EQ(clip->GetParts().size(), 2u);
    CClipWidget* lid = clip->GetParts()[0];
    EXPECT_EQ(lid->GetName(), "lid");
    // Depth grows by one per level: 1 for a part of the root, 2 for the handle inside the lid.
    EXPECT_EQ(lid->GetDepth(), 1);
    EXPECT_EQ(lid->GetLayer(), 2);
    EXPECT_EQ(lid->GetEasing(), &helpers::EaseLinear);
    EXPECT_EQ(clip->GetParts()[1]->GetEasing(), &helpers::EaseSineInOut);
    EXPECT_TRUE(lid->IsChildListFrozen());
    ASSERT_EQ(lid->GetKeyframes().size(), 2u);
    // centerX and centerY stand on the part, yet its keyframes carry them as the pivot. Angles in
    // the file are radians and alpha runs from 0 to 1; loaded, they are degrees and 0 to 255, so
    // 1.5707964 becomes 90 and 0.5 becomes 127.5.
    EXPECT_EQ(lid->GetKeyframes()[1].pivot, Vector(4, 6));
    EXPECT_NEAR(lid->GetKeyframes()[1].angle, 90.0f, 1e-3f);
    EXPECT_EQ(lid->GetKeyframes()[1].alpha, 127.5f);

    // The picture: tag 333, backslashes turned into slashes, the part takes its size.
    CImageWidget* picture = lid->GetPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetTag(), CClipWidget::kPictureTag);
    EXPECT_EQ(lid->GetChildByTag(333, false), picture);
    EXPECT_EQ(picture->GetTextureName(), "images/clip/lid.png");
    EXPECT_EQ(lid->GetSize(), picture->GetSize());

    ASSERT_EQ(lid->GetParts().size(), 1u);
    CClipWidget* handle = lid->GetParts()[0];
    EXPECT_EQ(handle->GetDepth(), 2);
    EXPECT_EQ(handle->GetAnchor(), HS_UL);
    EXPECT_EQ(lid->GetAnchor(), HS_MID);
    EXPECT_EQ(clip->FindPart("handle"), handle);
}

TEST_F(ClipTest, PosesBetweenKeyframes)
{
    CClipWidget* clip = Load("Idle_");
    CClipWidget* lid = clip->FindPart("lid");
    CClipWidget* shadow = clip->FindPart("shadow");
    CClipWidget* handle = clip->FindPart("handle");

    clip->ApplyTime(0.25f);
    EXPECT_EQ(clip->GetCurrentTime(), 0.25f);
    // Linear: a quarter of the way.
    EXPECT_EQ(lid->GetPosition(), Vector(25, 10));
    // The scales are 1 + (2 - 1) / 4 and 1 + (3 - 1) / 4, and the angle is 90 / 4.
    EXPECT_EQ(lid->GetScale().x, 1.25f);
    EXPECT_EQ(lid->GetScale().y, 1.5f);
    EXPECT_NEAR(lid->GetRotation(), 22.5f, 1e-3f);
    EXPECT_EQ(lid->GetHotSpot(), HS_CUSTOM);
    EXPECT_EQ(lid->GetCustomHotSpot(), Vector(4, 6));
    const TVZ::Color lidColor = lid->GetOwnColor();
    EXPECT_EQ(lidColor.GetA(), 223u); // 255 + (127.5 - 255) / 4
    EXPECT_EQ(lidColor.GetR(), 216u); // 255 + (100 - 255) / 4
    // The first key names no colour and counts as white, so green is 255 - 255 / 4 = 191.25 and
    // blue 255 - 55 / 4 = 241.25, both cut to whole numbers.
    EXPECT_EQ(lidColor.GetG(), 191u);
    EXPECT_EQ(lidColor.GetB(), 241u);

    // Sine in-out between 0 and 0.5: the alpha at 0.25 is the easing's middle.
    const float eased = helpers::EaseSineInOut(0.25f, 0.0f, 255.0f, 0.5f);
    EXPECT_EQ(shadow->GetOwnColor().GetA(), static_cast<unsigned>(eased));
    EXPECT_NEAR(eased, 127.5f, 1.0f);
    // At 0.125 a quarter of the first half is over. The sine has covered about 0.146 of its range
    // by then, an alpha near 37, where a straight line would be at 63.
    clip->ApplyTime(0.125f);
    EXPECT_LT(shadow->GetOwnColor().GetA(), static_cast<unsigned>(255 * 0.25f)) << "slow at the start";

    // One keyframe: its pose; without "r" the part stays white; -30 degrees shows as 330.
    EXPECT_EQ(handle->GetPosition(), Vector(10, -5));
    EXPECT_NEAR(handle->GetRotation(), 330.0f, 1e-3f);
    EXPECT_EQ(handle->GetOwnColor().GetPackedColor(), 0xFFFFFFFFu);

    // Past the last keyframe the last pose holds, colour included.
    clip->ApplyTime(1.0f);
    EXPECT_EQ(lid->GetPosition(), Vector(100, 40));
    // Packed as alpha, red, green, blue: 127.5 is cut to 0x7F, 100 is 0x64, 0 stays 0 and 200 is
    // 0xC8.
    EXPECT_EQ(lid->GetOwnColor().GetPackedColor(), 0x7F6400C8u);
    EXPECT_EQ(clip->GetCurrentTime(), 1.0f);
}

TEST_F(ClipTest, ForwardOnceStopsAtTheEndOnce)
{
    CClipWidget* clip = Load("Idle_");
    // The end is reported in two ways, through a callback and by starting an action. The last run,
    // after the stop, checks that neither fires again.
    int callbacks = 0;
    int actions = 0;
    clip->SetEndCallback([&] { ++callbacks; });
    clip->SetAnimationType(AnimationType_ForwardOnce, new CCountingAction(&actions));
    clip->Play(true);
    Run(*clip, 0.5f);
    EXPECT_FALSE(clip->IsStopped());
    EXPECT_GT(clip->GetCurrentTime(), 0.4f);
    EXPECT_LT(clip->GetCurrentTime(), 0.6f);
    Run(*clip, 1.0f);
    EXPECT_TRUE(clip->IsStopped());
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(clip->FindPart("lid")->GetPosition(), Vector(100, 40)) << "the end pose";
    Run(*clip, 1.0f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(actions, 1);
}

TEST_F(ClipTest, PingPongTurnsAtBothEnds)
{
    CClipWidget* clip = Load("Idle_");
    clip->SetAnimationType(AnimationType_PingPong, nullptr);
    clip->Play(true);
    // Steps of 1/30 s one by one: up to the end, down to the start, up again.
    std::string directions;
    float highest = 0.0f;
    float lowest = 1.0f;
    for (int step = 0; step < 80; ++step) // about 2.7 s
    {
        // One percent more than a step, so that rounding does not leave an update just short of
        // one.
        clip->Update(CClipWidget::kStep * 1.01f);
        const float now = clip->GetCurrentTime();
        ASSERT_GE(now, 0.0f);
        ASSERT_LE(now, 1.0f);
        highest = std::max(highest, now);
        // The clip starts at 0, so the low mark is followed from the moment the end has been
        // reached; otherwise the start itself would satisfy the check.
        if (highest == 1.0f)
            lowest = std::min(lowest, now);
        // A sign is added when the direction changes, so three signs mean two turns, at about 1 s
        // and 2 s.
        const char direction = clip->IsForward() ? '+' : '-';
        if (directions.empty() || directions.back() != direction)
            directions += direction;
    }
    EXPECT_EQ(highest, 1.0f);
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_EQ(directions, "+-+");
    EXPECT_FALSE(clip->IsStopped());
}

TEST_F(ClipTest, BackwardOnceRunsFromTheEndToTheStart)
{
    CClipWidget* clip = Load("Idle_");
    clip->SetAnimationType(AnimationType_BackwardOnce, nullptr);
    clip->Play(true);
    CClipWidget* lid = clip->FindPart("lid");
    // Play(true) already puts a backward clip on its end pose, before an update has run.
    EXPECT_EQ(lid->GetPosition(), Vector(100, 40));
    EXPECT_EQ(clip->GetCurrentTime(), 1.0f);
    Run(*clip, 0.5f);
    EXPECT_FALSE(clip->IsStopped());
    EXPECT_LT(lid->GetPosition().x, 100.0f);
    Run(*clip, 1.0f);
    EXPECT_TRUE(clip->IsStopped());
    EXPECT_EQ(lid->GetPosition(), Vector(0, 0));
    EXPECT_EQ(clip->GetCurrentTime(), 0.0f);
}

TEST_F(ClipTest, StopShowsTheRestPoseOfTheMode)
{
    CClipWidget* clip = Load("Idle_");
    CClipWidget* lid = clip->FindPart("lid");
    // Modes that run once rest where they finish and looping ones where they begin, so
    // BackwardOnce rests at 0 and BackwardLoop at 100. PingPong rests at the start.
    struct Case
    {
        int mode;
        float x;
    } cases[] = {{AnimationType_ForwardOnce, 100}, {AnimationType_BackwardLoop, 100},
                 {AnimationType_ForwardLoop, 0},   {AnimationType_BackwardOnce, 0},
                 {AnimationType_PingPong, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        clip->SetAnimationType(c.mode, nullptr);
        // Half way x is 50, which no row expects, so the pose checked below has to come from Stop.
        clip->ApplyTime(0.5f);
        clip->Stop();
        EXPECT_EQ(lid->GetPosition().x, c.x);
    }
}

TEST_F(ClipTest, ASecondLoadReplacesTheParts)
{
    CClipWidget* clip = Load("Idle_");
    CClipWidget* oldLid = clip->FindPart("lid");
    clip->LoadFromXML("animations/box.xml", "Carry_");
    ASSERT_EQ(clip->GetParts().size(), 1u);
    EXPECT_EQ(clip->GetParts()[0]->GetName(), "body");
    EXPECT_EQ(clip->GetDuration(), 2.0f);
    // The old part is marked but not yet deleted, so its pointer may still be read here; after
    // DeleteMarked it may not.
    EXPECT_TRUE(oldLid->IsDestroyed());
    clip->UpdateChildList();
    EXPECT_EQ(clip->GetChildren().size(), 1u);
    CWidgetRegistry::GetInstance().DeleteMarked();
    EXPECT_EQ(clip->GetChildren().size(), 1u);
    clip->Play(true);
    Run(*clip, 1.0f);
    // Key times are fractions of the duration: 1 s of 2 is 0.5, the middle between -20 and 20. One
    // update too many moves x by about 1.3, which the tolerance covers.
    EXPECT_NEAR(clip->GetParts()[0]->GetPosition().x, 0.0f, 2.0f) << "half way through 2 s";
}

TEST_F(ClipTest, AMissingAnimationBuildsNothing)
{
    ConsoleCapture console;
    CClipWidget* clip = Load("Jump_");
    EXPECT_TRUE(clip->GetParts().empty());
    EXPECT_EQ(clip->GetDuration(), 0.0f);
    EXPECT_TRUE(console.HasErrors());
    // Playing and stopping must cope with a clip that has no parts and a duration of 0.
    clip->Play(true);
    Run(*clip, 1.0f);
    clip->Stop();

    console.Clear();
    auto* missing = m_Scope.Root(Create<CClipWidget>());
    missing->LoadFromXML("animations/none.xml", "");
    EXPECT_TRUE(missing->GetParts().empty());
    EXPECT_TRUE(console.HasErrors());
}

TEST_F(ClipTest, UnnamedAnimationIsTheFirst)
{
    CClipWidget* clip = Load("");
    ASSERT_EQ(clip->GetParts().size(), 2u);
    EXPECT_EQ(clip->GetParts()[0]->GetName(), "lid");
}

TEST_F(ClipTest, LayoutAttributes)
{
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(
        R"(<object type="clip" path="animations/box.xml" animation="Carry_" anim_type="ping_pong" play_from_start="T"/>)"));
    CBaseWidget* made = CWidgetFactory::GetInstance().CreateWidget("clip");
    auto* clip = dynamic_cast<CClipWidget*>(made);
    ASSERT_NE(clip, nullptr);
    m_Scope.Root(clip);
    clip->ApplyXml(document.document_element());
    EXPECT_EQ(clip->GetParts().size(), 1u);
    EXPECT_EQ(clip->GetPlayMode(), AnimationType_PingPong);
    EXPECT_FALSE(clip->IsStopped());

    ASSERT_TRUE(document.load_string(R"(<object type="clip" path="animations/box.xml" anim_type="bouncing"/>)"));
    auto* other = m_Scope.Root(Create<CClipWidget>());
    other->ApplyXml(document.document_element());
    // An unknown anim_type falls back to the forward loop, and without play_from_start the clip
    // stays stopped.
    EXPECT_EQ(other->GetPlayMode(), AnimationType_ForwardLoop);
    EXPECT_TRUE(other->IsStopped());
}

// Bad data: a huge speed, a zero duration, nesting beyond reason. Nothing hangs or crashes.
TEST_F(ClipTest, BadDataIsBounded)
{
    CClipWidget* clip = Load("Idle_");
    clip->SetSpeed(1e12f);
    clip->Play(false);
    // At this speed 0.04 s become 4e10 s, far beyond the 1 s clip; the time must still land in its
    // range.
    clip->Update(0.04f);
    EXPECT_GE(clip->GetCurrentTime(), 0.0f);
    EXPECT_LE(clip->GetCurrentTime(), 1.0f);
    // NaN is neither below 0 nor above 1, so a plain range check lets it through; the clip has to
    // treat it as 0.
    clip->ApplyTime(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(clip->GetCurrentTime(), 0.0f);

    std::string deep = "<clip><a time=\"1\">";
    for (int i = 0; i < 200; ++i)
        deep += "<movingPart texture=\"x.png\">";
    for (int i = 0; i < 200; ++i)
        deep += "</movingPart>";
    deep += "</a></clip>";
    m_Files.Write("animations/deep.xml", deep);
    ConsoleCapture console;
    auto* nested = m_Scope.Root(Create<CClipWidget>());
    nested->LoadFromXML("animations/deep.xml", "");
    EXPECT_TRUE(console.HasErrors());
    nested->Play(true);
    Run(*nested, 0.2f);
}
