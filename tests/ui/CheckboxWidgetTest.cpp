/*
 * Scripted mouse steps drive one checkbox through its parent, and the resulting states, change
 * events and sounds are compared with expected values. Mouse events go in at the root widget and
 * reach the box from there; Run turns a string of step letters into a string of state letters,
 * while the change handler appends event numbers to a list. Further tests cover the disabled state
 * and the layout attributes. The table test reuses one box, so its pointer, press and check state
 * are put back before a case starts.
 */
#include "VisualFixture.h"

#include "ui/CheckboxWidget.h"
#include "ui/ImageWidget.h"

using namespace TVZ;
using namespace TVZ::tarvel::ui;

namespace
{
const Vector kInside(0, 0);
const Vector kOutside(100, 100);

char StateLetter(int state)
{
    // A letter's place in the string is the state's number, so the order has to follow the state
    // enum: 3 gives 'K'. A number out of range gives '?', which matches no expected string.
    static const char kLetters[] = "NOCKX"; // normal, over, clicked, clicked_over, disabled
    return state >= 0 && state < CCheckboxWidget::STATE_COUNT ? kLetters[state] : '?';
}
} // namespace

class CheckboxWidgetTest : public VisualTest
{
protected:
    void SetUp() override
    {
        VisualTest::SetUp();
        // No disabled.png is written here, so the disabled state has to fall back to normal.png.
        for (const char* name : {"normal", "over", "clicked", "clicked_over"})
            WriteFilledPng(std::string("boxes/music/") + name + ".png", 24, 24);
        root = Make<CBaseWidget>();
        root->SetCatchTouch(true);
        box = TVZ::tarvel::Create<CCheckboxWidget>();
        root->AddChild(box);
        Apply(*box, R"(<object type="checkbox" texture="boxes/music"/>)");
    }

    // I/O move inside/outside, D down inside, U/u up inside/outside; the state after each step.
    std::string Run(const std::string& steps)
    {
        std::string states;
        for (char step : steps)
        {
            const Vector& at = (step == 'I' || step == 'D' || step == 'U') ? kInside : kOutside;
            if (step == 'I' || step == 'O')
                root->OnMouseMove(at);
            else if (step == 'D')
                root->OnMouseDown(at, 0);
            else
                root->OnMouseUp(at, 0);
            states += StateLetter(box->GetState());
        }
        return states;
    }

    CBaseWidget* root = nullptr;
    CCheckboxWidget* box = nullptr;
    std::vector<int> changes;
};

TEST_F(CheckboxWidgetTest, ListenerTable)
{
    struct Case
    {
        const char* name;
        bool handler;
        const char* steps;
        const char* states;
        std::vector<int> changes;
        size_t sounds;
    };
    // In the first row the press leaves O unchanged and the release inside gives K, so the toggle
    // happens on release. Event 0 comes with checking and 1 with unchecking. In the third row the
    // box stays at O while the press is held outside, and the release there drops it to N without
    // a change. The click sound is expected with a handler and not without one.
    const Case cases[] = {
        {"check, leave, come back, uncheck", true, "IDUOIDUO", "OOKCKKON", {0, 1}, 2},
        {"toggle without a handler", false, "IDUO", "OOKC", {}, 0},
        {"press, leave, release outside", true, "IDOu", "OOON", {}, 0},
        {"release without a press", true, "IU", "OO", {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The second case ends checked, so without this reset the third would start from the wrong
        // state. The lists are cleared after the reset calls, which still run with the handler of
        // the case before.
        root->OnMouseMove(kOutside);
        root->OnMouseUp(kOutside, 0);
        box->SetChecked(false);
        changes.clear();
        sounds.clear();
        box->m_ChangeHandler = nullptr;
        if (c.handler)
            box->m_ChangeHandler = [this](CCheckboxWidget*, CCheckboxWidget_EventType type) { changes.push_back(type); };
        EXPECT_EQ(Run(c.steps), c.states);
        EXPECT_EQ(changes, c.changes);
        EXPECT_EQ(sounds.size(), c.sounds);
        for (const std::string& sound : sounds)
            EXPECT_EQ(sound, "checkbox_click");
    }
}

TEST_F(CheckboxWidgetTest, DisabledBoxTakesNoInputAndKeepsItsState)
{
    EXPECT_EQ(box->GetPicture(CCheckboxWidget::STATE_DISABLED)->GetTextureName(), "boxes/music/normal.png");
    box->m_ChangeHandler = [this](CCheckboxWidget*, CCheckboxWidget_EventType type) { changes.push_back(type); };
    box->SetChecked(true);
    EXPECT_TRUE(changes.empty()); // set without the handler
    box->SetDisabled(true);
    EXPECT_EQ(Run("IDU"), "XXX");
    EXPECT_TRUE(box->IsChecked());
    EXPECT_TRUE(changes.empty());
    // Enabled again, it shows the state it had.
    box->SetDisabled(false);
    EXPECT_EQ(StateLetter(box->GetState()), 'C');
    // A check mark changed while disabled is stored and shows once the box is enabled: C before, N
    // after.
    box->SetDisabled(true);
    box->SetChecked(false);
    box->SetDisabled(false);
    EXPECT_EQ(StateLetter(box->GetState()), 'N');
}

TEST_F(CheckboxWidgetTest, LayoutAttributes)
{
    WriteFilledPng("boxes/music/disabled.png", 24, 24);
    CCheckboxWidget* other = Make<CCheckboxWidget>();
    // The folder ends in a slash here and has none in the next layout; the picture name must come
    // out with a single slash.
    Apply(*other, R"(<object type="checkbox" texture="boxes/music/" sound="tick" use_alpha="T"/>)");
    EXPECT_EQ(other->GetSound(), "tick");
    EXPECT_TRUE(other->GetUseAlpha());
    EXPECT_EQ(other->GetSize().x, 24.0f);
    EXPECT_EQ(other->GetPicture(CCheckboxWidget::STATE_DISABLED)->GetTextureName(), "boxes/music/disabled.png");
    Apply(*other, R"(<object type="checkbox" texture="boxes/music" use_alpha="no"/>)");
    EXPECT_FALSE(other->GetUseAlpha());
}
