/*
 * Drives a button through its root widget with mouse moves, presses and releases, and checks its
 * state, the click handler's calls, the dispatched events and the sounds. The fixture writes the
 * pictures, attaches the button and registers the listeners; Run then turns a string of step
 * letters into a string of state letters for comparison. Further tests cover which picture is
 * shown, hits by alpha, sizes, and a button whose pictures are missing or deleted.
 */
#include "VisualFixture.h"

#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"

using namespace TVZ;
using namespace TVZ::tarvel::ui;

namespace
{
// The pictures are 40 x 20 and centred on the origin, so (0, 0) is on the button and (100, 100) is
// well off it.
const Vector kInside(0, 0);
const Vector kOutside(100, 100);

// A value outside the four states becomes '?', which shows up as a mismatch in the compared
// string.
char StateLetter(int state)
{
    switch (state)
    {
    case CButtonWidget::STATE_NORMAL:
        return 'N';
    case CButtonWidget::STATE_OVER:
        return 'O';
    case CButtonWidget::STATE_CLICKED:
        return 'C';
    case CButtonWidget::STATE_DISABLED:
        return 'X';
    default:
        return '?';
    }
}
} // namespace

class ButtonWidgetTest : public VisualTest
{
protected:
    void SetUp() override
    {
        VisualTest::SetUp();
        // This folder gets no disabled.png, so the button's disabled picture is its normal.png.
        WriteFilledPng("buttons/ok/normal.png", 40, 20, 0xFFFF0000);
        WriteFilledPng("buttons/ok/over.png", 40, 20, 0xFF00FF00);
        WriteFilledPng("buttons/ok/clicked.png", 40, 20, 0xFF0000FF);
        root = Make<CBaseWidget>();
        root->SetCatchTouch(true);
        button = TVZ::tarvel::Create<CButtonWidget>();
        root->AddChild(button);
        button->SetTexture("buttons/ok");
        // Event 0 is a click on an enabled button, event 1 a click on a disabled one that is set
        // clickable. They are recorded apart from the handler's calls because they are sent even
        // when no handler is set.
        button->AddEventListener(0, [this](const SDispatcherEvent& e) {
            events.push_back(0);
            EXPECT_EQ(e.sender, button);
        });
        button->AddEventListener(1, [this](const SDispatcherEvent&) { events.push_back(1); });
    }

    // Runs input steps: I/O move inside/outside, D/d down inside/outside, U/u up inside/outside.
    // Returns the state letter after each step.
    std::string Run(const std::string& steps)
    {
        std::string states;
        for (char step : steps)
        {
            // A press or release does not move the pointer first: after 'I', a 'd' presses outside
            // while the button still counts as over. A letter not listed above would run as a
            // release outside.
            const Vector& at = (step == 'I' || step == 'D' || step == 'U') ? kInside : kOutside;
            if (step == 'I' || step == 'O')
                root->OnMouseMove(at);
            else if (step == 'D' || step == 'd')
                root->OnMouseDown(at, 0);
            else
                root->OnMouseUp(at, 0);
            states += StateLetter(button->GetState());
        }
        return states;
    }

    CBaseWidget* root = nullptr;
    CButtonWidget* button = nullptr;
    std::vector<int> events;
    std::vector<int> calls;
};

TEST_F(ButtonWidgetTest, ListenerTable)
{
    struct Case
    {
        const char* name;
        bool handler;
        bool disabled;
        bool disabledClickable;
        bool handlerDisables;
        const char* steps;
        const char* states;
        std::vector<int> calls;
        std::vector<std::string> sounds;
        std::vector<int> events;
    };
    // A handled click ends in normal though the pointer is still inside; without a handler it ends
    // in over. A press keeps the clicked state while the pointer is away ("OCC") and gives no
    // click when released there. A clickable disabled button reports type 1 without a sound and
    // stays X. When the handler disables the button, that state outlasts the end of the click, so
    // the last letter is X and not N.
    const Case cases[] = {
        {"click with a handler", true, false, false, false, "IDU", "OCN", {0}, {"button_click"}, {0}},
        {"click without a handler", false, false, false, false, "IDU", "OCO", {}, {"button_click"}, {0}},
        {"press, leave, release outside", true, false, false, false, "IDOu", "OCCN", {}, {}, {}},
        {"release without a press", true, false, false, false, "IdU", "OOO", {}, {}, {}},
        {"leave without a press", true, false, false, false, "IOI", "ONO", {}, {}, {}},
        {"disabled", true, true, false, false, "IDU", "XXX", {}, {}, {}},
        {"disabled but clickable", true, true, true, false, "IDU", "XXX", {1}, {}, {1}},
        {"handler disables the button", true, false, false, true, "IDU", "OCX", {0}, {"button_click"}, {0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Back to a fresh state: outside, released, enabled.
        button->SetDisabled(false);
        root->OnMouseMove(kOutside);
        root->OnMouseUp(kOutside, 0);
        // The records are cleared after the reset input, not before it, so nothing that input
        // causes is counted for this row.
        calls.clear();
        events.clear();
        sounds.clear();
        button->m_ClickHandler = nullptr;
        if (c.handler)
            button->m_ClickHandler = [this, &c](CButtonWidget* b, CButtonWidget_EventType type) {
                EXPECT_EQ(b, button);
                calls.push_back(type);
                if (c.handlerDisables)
                    b->SetDisabled(true);
            };
        button->SetDisabledClickable(c.disabledClickable);
        if (c.disabled)
            button->SetDisabled(true);
        EXPECT_EQ(Run(c.steps), c.states);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(sounds, c.sounds);
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(ButtonWidgetTest, PressIsConsumedAndOnlyOnePictureShows)
{
    root->OnMouseMove(kInside);
    EXPECT_EQ(root->OnMouseDown(kInside, 0), RC_CONSUMED);
    int visible = 0;
    for (int state = 0; state < CButtonWidget::STATE_COUNT; ++state)
        visible += button->GetPicture(state)->IsVisible() ? 1 : 0;
    EXPECT_EQ(visible, 1);
    EXPECT_TRUE(button->GetPicture(CButtonWidget::STATE_CLICKED)->IsVisible());
    // A disabled button keeps the base flag clear and answers through IsDisabled.
    button->SetDisabled(true);
    EXPECT_TRUE(button->IsDisabled());
    EXPECT_TRUE(button->GetPicture(CButtonWidget::STATE_DISABLED)->IsVisible());
    button->SetDisabledClickable(true);
    // IsDisabled tells whether clicks are turned away, so it becomes false here although
    // SetDisabled(true) still holds.
    EXPECT_FALSE(button->IsDisabled());
}

TEST_F(ButtonWidgetTest, DisabledPictureFallsBackToNormal)
{
    WriteFilledPng("buttons/full/normal.png", 30, 10);
    WriteFilledPng("buttons/full/disabled.png", 30, 10);
    WriteFilledPng("atlases/buttons.png", 64, 64);
    // The packed folder has no loose files, only image ids in this atlas, so the search for
    // disabled.png has to find atlas images too.
    Write("atlases/buttons.xml", R"(<atlas width="64" height="64">
  <image id="buttons/packed/normal.png" width="20" height="10" u1="0" v1="0" u2="0.3" v2="0.15" atlas="buttons.png" bwidth="20" bheight="10"/>
  <image id="buttons/packed/disabled.png" width="20" height="10" u1="0" v1="0.5" u2="0.3" v2="0.65" atlas="buttons.png" bwidth="20" bheight="10"/>
</atlas>)");
    atlases.LoadAtlases("atlases");
    struct Case
    {
        const char* folder;
        const char* disabled;
    };
    // The first folder lacks disabled.png and falls back to normal.png. The second ends in a
    // slash, which must not be doubled in the picture's name.
    for (const Case& c : {Case{"buttons/ok", "buttons/ok/normal.png"}, Case{"buttons/full/", "buttons/full/disabled.png"},
                          Case{"buttons/packed", "buttons/packed/disabled.png"}})
    {
        button->SetTexture(c.folder);
        EXPECT_EQ(button->GetPicture(CButtonWidget::STATE_DISABLED)->GetTextureName(), c.disabled) << c.folder;
        button->SetDisabled(true);
        EXPECT_TRUE(button->GetPicture(CButtonWidget::STATE_DISABLED)->IsVisible());
        button->SetDisabled(false);
        EXPECT_TRUE(button->GetPicture(CButtonWidget::STATE_NORMAL)->IsVisible());
    }
}

TEST_F(ButtonWidgetTest, ShapedButtonHitsOnlyItsOpaquePixels)
{
    std::vector<uint32_t> pixels;
    // Rows run left to right, with columns 0..19 clear and 20..39 opaque. A point at x = -10 falls
    // on column 10 and misses; x = 10 falls on column 30 and hits.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            pixels.push_back(x < 20 ? 0x00000000u : 0xFFFFFFFFu);
    WritePng("buttons/shape/normal.png", 40, 20, pixels);
    WritePng("buttons/shape/over.png", 40, 20, pixels);
    WritePng("buttons/shape/clicked.png", 40, 20, pixels);
    Apply(*button, R"(<object type="button" texture="buttons/shape" use_alpha="yes" sound="ding"/>)");
    EXPECT_TRUE(button->GetUseAlpha());
    EXPECT_EQ(button->GetSound(), "ding");
    // The button spans -20..20; its left half is transparent.
    EXPECT_FALSE(button->HitTest(Vector(-10, 0)));
    EXPECT_TRUE(button->HitTest(Vector(10, 0)));
    EXPECT_FALSE(button->HitTest(Vector(30, 0)));
    // Each picture builds its own mask once, when it is asked.
    EXPECT_TRUE(button->GetPicture(CButtonWidget::STATE_NORMAL)->GetUseAlphaMask());
    EXPECT_FALSE(button->GetPicture(CButtonWidget::STATE_OVER)->GetUseAlphaMask());

    // A press on the transparent half reaches nothing.
    button->m_ClickHandler = [this](CButtonWidget*, CButtonWidget_EventType type) { calls.push_back(type); };
    root->OnMouseMove(Vector(-10, 0));
    root->OnMouseDown(Vector(-10, 0), 0);
    root->OnMouseUp(Vector(-10, 0), 0);
    EXPECT_TRUE(calls.empty());
    root->OnMouseMove(Vector(10, 0));
    root->OnMouseDown(Vector(10, 0), 0);
    root->OnMouseUp(Vector(10, 0), 0);
    // One call and one sound after two clicks: the click on the clear half left neither.
    EXPECT_EQ(calls, std::vector<int>{0});
    EXPECT_EQ(sounds, std::vector<std::string>{"ding"});
}

TEST_F(ButtonWidgetTest, SizeFromThePictureOrFromANineSliceLayout)
{
    // Without scale9 the given 120 x 60 gives way to the picture's own 40 x 20; with it, as below,
    // the given size holds.
    Apply(*button, R"(<object type="button" texture="buttons/ok" width="120" height="60"/>)");
    EXPECT_EQ(button->GetSize().x, 40.0f);
    EXPECT_EQ(button->GetSize().y, 20.0f);
    EXPECT_EQ(button->GetSound(), "button_click");

    WriteFilledPng("buttons/frame/normal.png", 16, 16);
    WriteFilledPng("buttons/frame/over.png", 16, 16);
    WriteFilledPng("buttons/frame/clicked.png", 16, 16);
    CButtonWidget* framed = Make<CButtonWidget>();
    Apply(*framed, R"(<object type="button" texture="buttons/frame" scale9="1" width="120" height="40"/>)");
    EXPECT_EQ(framed->GetSize().x, 120.0f);
    EXPECT_EQ(framed->GetSize().y, 40.0f);
    // Hidden pictures take the size as well, so a change of state does not change how large the
    // button looks.
    for (int state = 0; state < CButtonWidget::STATE_COUNT; ++state)
    {
        EXPECT_EQ(framed->GetPicture(state)->GetSize().x, 120.0f);
        EXPECT_TRUE(framed->GetPicture(state)->GetScale9());
    }
    // Only the shown picture's pieces are drawn: one batch of nine.
    const auto& draws = DrawTree(*framed);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].Quads(), 9);
}

TEST_F(ButtonWidgetTest, MissingFolderShowsPlaceholders)
{
    Apply(*button, R"(<object type="button"/>)");
    EXPECT_EQ(button->GetSize().x, 32.0f);
    // With no texture given the folder part is empty, which leaves only "/normal.png". The
    // placeholder can still be clicked.
    EXPECT_EQ(button->GetPicture(CButtonWidget::STATE_DISABLED)->GetTextureName(), "/normal.png");
    EXPECT_EQ(Run("IDU"), "OCO");
}

// Pictures taken away from the button by other code: it goes on without them.
TEST_F(ButtonWidgetTest, PicturesDeletedFromOutside)
{
    // Removal followed by DeleteMarked ends the pictures while the button lives on, so it must not
    // keep pointers to them. The setters below then run with no picture to act on.
    button->RemoveAllChildren();
    TVZ::tarvel::ui::CWidgetRegistry::GetInstance().DeleteMarked();
    EXPECT_EQ(button->GetCurrent(), nullptr);
    button->SetTexture("buttons/ok");
    button->SetScale9(true);
    button->SetSize(Vector(50, 50));
    button->SetDisabled(true);
    button->SetDisabled(false);
    // The states do not depend on the pictures: these are the letters of a click without a handler
    // in the table.
    EXPECT_EQ(Run("IDU"), "OCO");
    DrawTree(*root);
}
