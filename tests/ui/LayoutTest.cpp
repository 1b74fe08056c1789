/*
 * Checks how XML layout elements turn into widget state: attribute parsing and defaults, creation
 * of children, hook order, placement, templates and refused input. One group of tests applies XML
 * text straight to a probe widget; the other writes files into a temporary data folder and loads
 * them by path. Widgets are made inside a CWidgetScope that lives for one test or one case, so
 * attributes set by one case do not reach the next. The widget factory is a shared instance, and
 * the types registered here are not taken out again.
 */
#include "ConsoleCapture.h"
#include "LayoutFiles.h"
#include "WidgetProbe.h"

#include "core/Resource.h"
#include "ui/BaseWidget.h"
#include "ui/LayoutLoader.h"
#include "ui/WidgetFactory.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <clocale>
#include <functional>

using namespace TVZ::tarvel;
using namespace TVZ::tarvel::ui;
using TVZ::Vector;

namespace
{
// Applies an element given as text to a fresh probe.
void ApplyText(CBaseWidget* widget, const std::string& xml)
{
    // ASSERT_TRUE returns from this helper alone, so after a parse failure the calling test
    // carries on with a widget to which nothing was applied.
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(xml.c_str())) << xml;
    widget->ApplyXml(document.document_element());
}

std::vector<std::string> Names(const CBaseWidget* parent)
{
    // Keeps the order of GetChildren(), which lets the tests compare sorting as well as
    // membership.
    std::vector<std::string> names;
    for (const CBaseWidget* child : parent->GetChildren())
        names.push_back(child->GetName());
    return names;
}

// A widget type that logs its layout hooks.
struct CHookWidget : CProbeWidget
{
    using CProbeWidget::CProbeWidget;
    // Static because the factory's creator function takes no arguments through which a log could
    // be handed over. The hooks dereference it unchecked, so it must be set before an element is
    // applied to a widget of this type.
    static std::vector<std::string>* s_Log;
    void LoadFromXml(const pugi::xml_node& element) override
    {
        // The child count in the entry shows whether the nested objects had been built when the
        // hook ran.
        s_Log->push_back("load " + std::string(element.attribute("name").value()) + " children " +
                         std::to_string(GetChildren().size()));
    }
    void OnXmlLoaded() override
    {
        s_Log->push_back("loaded " + GetName() + " children " + std::to_string(GetChildren().size()));
    }
    void OnBlendChanged() override { s_Log->push_back("blend " + std::to_string(GetBlendMode())); }
};
std::vector<std::string>* CHookWidget::s_Log = nullptr;
} // namespace

TEST(Layout, CommonAttributes)
{
    struct Case
    {
        const char* xml;
        std::function<void(CBaseWidget*)> check;
    };
    // The uniform "scale" wins over "sx": 2 and 3 together give (2, 2, 2). Without it a missing
    // axis is 1 and an unreadable one is 0. Integers may be hexadecimal, but a leading zero does
    // not mean octal: "0x10" is 16 and "010" is 10. An unreadable tag is 0, a missing one -1.
    // Angles wrap into positive degrees, -90 becoming 270. Floats are read up to the first
    // character that does not fit, so "12.5px" is 12.5 and "1,5" is 1. Four decimal colour parts
    // are alpha, red, green, blue: "255 0 128 64" packs to 0xFF008040.
    const std::vector<Case> cases = {
        {R"(<w scale="2" sx="3"/>)", [](CBaseWidget* w) { EXPECT_EQ(w->GetScale(), Vector(2, 2, 2)); }},
        {R"(<w sx="3" sz="0x2"/>)", [](CBaseWidget* w) { EXPECT_EQ(w->GetScale(), Vector(3, 1, 2)); }},
        {R"(<w sy="junk"/>)", [](CBaseWidget* w) { EXPECT_EQ(w->GetScale(), Vector(1, 0, 1)); }},
        {R"(<w tag="0x10"/>)", [](CBaseWidget* w) { EXPECT_EQ(w->GetTag(), 16); }},
        {R"(<w tag="010"/>)", [](CBaseWidget* w) { EXPECT_EQ(w->GetTag(), 10); }},
        {R"(<w tag="-5"/>)", [](CBaseWidget* w) { EXPECT_EQ(w->GetTag(), -5); }},
        {R"(<w tag="x"/>)", [](CBaseWidget* w) { EXPECT_EQ(w->GetTag(), 0); }},
        {R"(<w/>)", [](CBaseWidget* w) { EXPECT_EQ(w->GetTag(), -1); }},
        {R"(<w angle="-90"/>)", [](CBaseWidget* w) { EXPECT_FLOAT_EQ(w->GetRotation(), 270); }},
        {R"(<w angle="45deg"/>)", [](CBaseWidget* w) { EXPECT_FLOAT_EQ(w->GetRotation(), 45); }},
        {R"(<w x="12.5px" y=" -3e1" z="2"/>)",
         [](CBaseWidget* w) { EXPECT_EQ(w->GetPosition(), Vector(12.5f, -30, 2)); }},
        {R"(<w x="1,5" y="abc" z="nan"/>)", [](CBaseWidget* w) { EXPECT_EQ(w->GetPosition(), Vector(1, 0, 0)); }},
        {R"(<w width="64" height="32.5"/>)", [](CBaseWidget* w) { EXPECT_EQ(w->GetSize(), Vector(64, 32.5f, 0)); }},
        {R"(<w color="#80FF2000"/>)", [](CBaseWidget* w) { EXPECT_EQ(w->GetColor().GetPackedColor(), 0x80FF2000u); }},
        {R"(<w color="255 0 128 64"/>)",
         [](CBaseWidget* w) { EXPECT_EQ(w->GetOwnColor().GetPackedColor(), 0xFF008040u); }},
        {R"(<w color="1 2 3"/>)", [](CBaseWidget* w) { EXPECT_EQ(w->GetColor().GetPackedColor(), 0xFFFFFFFFu); }},
        {R"(<w blend="add"/>)", [](CBaseWidget* w) { EXPECT_EQ(w->GetBlendMode(), 0); }},
        {R"(<w blend="mod"/>)", [](CBaseWidget* w) { EXPECT_EQ(w->GetBlendMode(), 1); }},
        {R"(<w blend="screen"/>)", [](CBaseWidget* w) { EXPECT_EQ(w->GetBlendMode(), 2); }},
        {R"(<w blend="multiply"/>)", [](CBaseWidget* w) { EXPECT_EQ(w->GetBlendMode(), 3); }},
        {R"(<w hide="true"/>)", [](CBaseWidget* w) { EXPECT_FALSE(w->IsVisible()); }},
        {R"(<w hide="no"/>)", [](CBaseWidget* w) { EXPECT_TRUE(w->IsVisible()); }},
        {R"(<w hot_spot="HS_UL" anchor="HS_DR"/>)",
         [](CBaseWidget* w) {
             EXPECT_EQ(w->GetHotSpot(), HS_UL);
             EXPECT_EQ(w->GetAnchor(), HS_DR);
         }},
        {R"(<w hot_spot="bogus" anchor="hs_ul"/>)",
         [](CBaseWidget* w) {
             // Names are matched with their case, so "hs_ul" is as unknown as "bogus", and both
             // fall back to the middle.
             EXPECT_EQ(w->GetHotSpot(), HS_MID);
             EXPECT_EQ(w->GetAnchor(), HS_MID);
         }},
        {R"(<w disable="1" touch="y" updatable="f" cascade_opacity="N" debug="T" scale9="Yes"/>)",
         [](CBaseWidget* w) {
             // Flags are accepted in several spellings and in either case: 1, y, T and Yes read as
             // true, f and N as false.
             EXPECT_TRUE(w->IsDisabled());
             EXPECT_TRUE(w->GetCatchTouch());
             EXPECT_FALSE(w->GetUpdatable());
             EXPECT_FALSE(w->GetCascadeOpacity());
             EXPECT_TRUE(w->GetDebug());
             EXPECT_TRUE(w->GetScale9());
         }},
        {R"(<w name="panel" layer="7"/>)",
         [](CBaseWidget* w) {
             EXPECT_EQ(w->GetName(), "panel");
             EXPECT_EQ(w->GetLayer(), 7);
         }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.xml);
        // A new scope and probe for each case, so that a check sees the defaults plus the
        // attributes of its own element.
        CWidgetScope scope;
        CProbeWidget* w = scope.Root(scope.Probe(""));
        ApplyText(w, test.xml);
        test.check(w);
    }
}

// On a widget that is not white already: a colour that does not parse makes it white, a missing
// one leaves it.
TEST(Layout, AColourThatDoesNotParseIsWhiteAndAMissingOneKeepsTheColour)
{
    // An empty attribute counts as present but unreadable, so it gives white, while an element
    // without the attribute leaves 0x80102030 in place.
    const struct
    {
        const char* xml;
        uint32_t own;
    } cases[] = {
        {R"(<w color="1 2 3"/>)", 0xFFFFFFFFu},
        {R"(<w color="red"/>)", 0xFFFFFFFFu},
        {R"(<w color=""/>)", 0xFFFFFFFFu},
        {R"(<w/>)", 0x80102030u},
        {R"(<w color="#40A0B0C0"/>)", 0x40A0B0C0u},
    };
    for (const auto& c : cases)
    {
        CWidgetScope scope;
        CProbeWidget* w = scope.Root(scope.Probe(""));
        w->SetColor(TVZ::Color(0x80, 0x10, 0x20, 0x30), true);
        // Confirms that the starting colour is neither white nor any other expected result of a
        // parsed case; otherwise "kept" and "overwritten" could not be told apart.
        ASSERT_EQ(w->GetOwnColor().GetPackedColor(), 0x80102030u);
        ApplyText(w, c.xml);
        EXPECT_EQ(w->GetOwnColor().GetPackedColor(), c.own) << c.xml;
        EXPECT_EQ(w->GetColor().GetPackedColor(), c.own) << c.xml;
    }
}

TEST(Layout, DefaultedAttributesAreWrittenOnEveryApplication)
{
    // Attributes fall into two groups. Those with a default are written even when the element
    // lacks them; the rest are touched only when present. The first element moves both groups away
    // from their defaults, and the empty second one shows which values go back.
    CWidgetScope scope;
    CProbeWidget* w = scope.Root(scope.Probe("w"));
    ApplyText(w, R"(<w x="5" y="6" width="10" height="10" layer="3" angle="30" scale="2" hot_spot="HS_UL"
                      anchor="HS_UL" debug="1" color="#80FFFFFF" name="keep" hide="1"/>)");
    ApplyText(w, R"(<w/>)");
    EXPECT_EQ(w->GetPosition(), Vector(0, 0, 0));
    EXPECT_EQ(w->GetSize(), Vector(0, 0, 0));
    EXPECT_EQ(w->GetLayer(), 0);
    EXPECT_FLOAT_EQ(w->GetRotation(), 0);
    EXPECT_EQ(w->GetScale(), Vector(1, 1, 1));
    EXPECT_EQ(w->GetHotSpot(), HS_MID);
    EXPECT_EQ(w->GetAnchor(), HS_MID);
    EXPECT_FALSE(w->GetDebug());
    // The others change only when present.
    EXPECT_EQ(w->GetName(), "keep");
    // The alpha from "#80FFFFFF" is still there, and the widget stays hidden: a missing "hide"
    // does not mean "show".
    EXPECT_EQ(w->GetColor().GetA(), 0x80u);
    EXPECT_FALSE(w->IsVisible());
}

TEST(Layout, NumbersDoNotDependOnTheLocale)
{
    // A null locale only queries the current one. The returned text may be overwritten by a later
    // setlocale call, hence the copy.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    // A locale with a decimal comma, when the machine has one; the check holds in any locale.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"})
    {
        // Stops at the first locale the machine accepts; if none is installed, the current one
        // stays in force.
        if (std::setlocale(LC_NUMERIC, name))
            break;
    }
    // In a locale with a decimal comma, the C library's own conversion would read "2.5" as 2 and
    // "2,5" as 2.5. Here the point is the separator in both cases. "+.5e1x" is 0.5 times 10 with
    // the tail ignored, and a value too large for a float, such as 1e999, gives 0 instead of
    // infinity.
    EXPECT_FLOAT_EQ(CLayoutLoader::ReadLeadingFloat("2.5"), 2.5f);
    EXPECT_FLOAT_EQ(CLayoutLoader::ReadLeadingFloat("2,5"), 2.0f);
    EXPECT_FLOAT_EQ(CLayoutLoader::ReadFloat("0.75"), 0.75f);
    EXPECT_FLOAT_EQ(CLayoutLoader::ReadLeadingFloat("+.5e1x"), 5.0f);
    EXPECT_FLOAT_EQ(CLayoutLoader::ReadLeadingFloat(""), 0.0f);
    EXPECT_FLOAT_EQ(CLayoutLoader::ReadLeadingFloat("1e999"), 0.0f);
    // The locale belongs to the whole process, so later tests would inherit a changed one.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Layout, OnlyObjectElementsOfRegisteredTypesCreateWidgets)
{
    CWidgetScope scope;
    CProbeWidget* root = scope.Root(scope.Probe("root"));
    // Has to exist before the element is applied, because the errors are printed during that call.
    ConsoleCapture capture;
    ApplyText(root, R"(<screen>
        <Object type="container" name="wrong case"/>
        <item type="container" name="other element"/>
        <object type="container" name="a" layer="2"><object type="container" name="a1"/></object>
        <object type="no_such_type" name="unknown"><object type="container" name="lost"/></object>
        <object name="untyped"/>
        <object type="container" name="b" layer="1"/>
    </screen>)");
    // "a" comes first in the text, but "b" has the lower layer, 1 against 2, and children are kept
    // in layer order. The element name is compared with its case, so "Object" creates nothing.
    EXPECT_EQ(Names(root), (std::vector<std::string>{"b", "a"}));
    // With true the search goes below the direct children, which is needed to find "a1" inside
    // "a".
    EXPECT_EQ(root->GetChildByName("a1", true)->GetParent()->GetName(), "a");
    // An object of an unknown type takes its nested objects with it, although their own type is
    // registered.
    EXPECT_EQ(root->GetChildByName("lost", true), nullptr);
    EXPECT_TRUE(capture.Contains("ERROR: Widget type is not registered - no_such_type"));
    EXPECT_TRUE(capture.Contains("ERROR: Widget type is not registered - "));
    EXPECT_EQ(CWidgetFactory::GetInstance().CreateWidget("no_such_type"), nullptr);
}

TEST(Layout, HooksRunInTheirOrder)
{
    std::vector<std::string> log;
    // Set ahead of the scope and the widgets, whose hooks write through it.
    CHookWidget::s_Log = &log;
    CWidgetFactory::GetInstance().RegisterType("hook", [] { return Create<CHookWidget>(); });
    CWidgetScope scope;
    CHookWidget* root = scope.Root(Create<CHookWidget>());
    ApplyText(root, R"(<w name="root" blend="bogus">
        <object type="hook" name="child" blend="add"><object type="container"/></object>
    </w>)");
    // An element's blend mode is applied first, then LoadFromXml runs with no children yet, then
    // the nested objects are built, and OnXmlLoaded closes the element. The child therefore goes
    // through its whole sequence before the root's "loaded" entry. The unknown name "bogus"
    // results in mode 3, the same as "multiply", and still reports a blend change.
    EXPECT_EQ(log, (std::vector<std::string>{"blend 3", "load root children 0", "blend 0", "load child children 0",
                                             "loaded child children 1", "loaded root children 1"}));
    // The log is a local vector and the "hook" type stays registered, so the pointer must not
    // outlive this test.
    CHookWidget::s_Log = nullptr;
}

TEST(Layout, ChildrenArePlacedWhenAdded)
{
    CWidgetScope scope;
    CProbeWidget* root = scope.Root(scope.Probe("root"));
    ApplyText(root, R"(<w width="200" height="100" hot_spot="HS_UL">
        <object type="container" name="corner" anchor="HS_DR" x="-10" y="-10" width="20" height="20"/>
    </w>)");
    const CBaseWidget* corner = root->GetChildByName("corner", false);
    ASSERT_NE(corner, nullptr);
    // The root's upper left hot spot puts its rectangle at 0 to 200 across and 0 to 100 down. The
    // HS_DR anchor is then (200, 100), and the offset of -10 each way gives (190, 90). No update
    // runs in between, so the position must be resolved by the time loading ends.
    EXPECT_FLOAT_EQ(corner->GetResolvedPosition().x, 190);
    EXPECT_FLOAT_EQ(corner->GetResolvedPosition().y, 90);
    // The child's own hot spot is the middle, so its left edge lies half its width of 20 before
    // 190.
    EXPECT_NEAR(corner->GetCorners()[0].x, 180, 1e-4);
}

TEST(Layout, TemplatesComeFirst)
{
    LayoutFiles files;
    files.Write("xml/templates/panel.xml", R"(<panel x="100" color="#80FFFFFF" name="from template" width="50">
        <object type="container" name="t1" layer="5"/>
        <object type="container" name="t2" layer="0"/>
    </panel>)");
    files.Write("xml/screens/test.xml", R"(<screen>
        <object type="container" template="xml/templates/panel.xml" name="panel" y="7">
            <object type="container" name="own" layer="1"/>
        </object>
    </screen>)");

    // Mode 0 goes through "sorted_container" and mode.xml. Mode 1 loads test.xml, whose plain
    // container sorts by layer without being told to.
    for (int sortMode : {0, 1})
    {
        SCOPED_TRACE(sortMode);
        CWidgetScope scope;
        CProbeWidget* root = scope.Root(scope.Probe("root"));
        // Captures the mode by value, since the factory keeps the function after this round of the
        // loop has ended.
        CWidgetFactory::GetInstance().RegisterType("sorted_container", [sortMode] {
            CBaseWidget* w = Create<CBaseWidget>();
            w->SetSortMode(sortMode);
            return w;
        });
        files.Write("xml/screens/mode.xml", R"(<screen>
            <object type="sorted_container" template="xml/templates/panel.xml" name="panel">
                <object type="container" name="own" layer="1"/>
            </object>
        </screen>)");
        root->LoadFromFile(sortMode == 0 ? "xml/screens/mode.xml" : "xml/screens/test.xml");
        CBaseWidget* panel = root->GetChildByName("panel", false);
        ASSERT_NE(panel, nullptr);
        EXPECT_FLOAT_EQ(panel->GetPosition().x, 0); // "x" has a default: the template's 100 is overwritten
        // Same rule as for "x": the object gives no width, so its default 0 replaces the
        // template's 50.
        EXPECT_FLOAT_EQ(panel->GetSize().x, 0);
        EXPECT_EQ(panel->GetColor().GetA(), 0x80u); // colour has none: the template's survives
        // Unsorted, the order shows the build sequence: the template's t1 and t2, then the
        // object's own child. Sorted, layers 0, 1 and 5 give t2, own, t1.
        if (sortMode == 0)
            EXPECT_EQ(Names(panel), (std::vector<std::string>{"t1", "t2", "own"}));
        else
            EXPECT_EQ(Names(panel), (std::vector<std::string>{"t2", "own", "t1"}));
        // The layout's resources are released once applied.
        EXPECT_EQ(files.Cache().FindResource("xml/templates/panel.xml")->GetRefCount(), 0);
    }
}

TEST(Layout, TemplateCyclesAreRefused)
{
    // Covers a file naming itself, two files naming each other, a child whose template is the file
    // it stands in, and a long chain without any cycle.
    LayoutFiles files;
    files.Write("self.xml", R"(<w template="self.xml" name="self"><object type="container" name="c"/></w>)");
    files.Write("a.xml", R"(<w template="b.xml" name="a"/>)");
    files.Write("b.xml", R"(<w template="a.xml" name="b"><object type="container" template="a.xml"/></w>)");
    files.Write("nested.xml", R"(<w name="n"><object type="container" template="nested.xml"/></w>)");
    // Each file names the next one and carries its own number as tag. The error names chain16.xml,
    // the seventeenth file, so the depth limit is met before the chain runs out at the unwritten
    // chain20.xml.
    for (int i = 0; i < 20; ++i)
        files.Write("chain" + std::to_string(i) + ".xml",
                    "<w template=\"chain" + std::to_string(i + 1) + ".xml\" tag=\"" + std::to_string(i) + "\"/>");

    struct Case
    {
        const char* file;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"self.xml", "ERROR: Layout template refers to itself - self.xml"},
        {"a.xml", "ERROR: Layout template refers to itself - a.xml"},
        {"nested.xml", "ERROR: Layout template refers to itself - nested.xml"},
        {"chain0.xml", "ERROR: Layout templates nested too deeply - chain16.xml"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.file);
        CWidgetScope scope;
        CProbeWidget* root = scope.Root(scope.Probe("root"));
        ConsoleCapture capture;
        root->LoadFromFile(test.file);
        EXPECT_TRUE(capture.Contains(test.message));
    }

    CWidgetScope scope;
    CProbeWidget* root = scope.Root(scope.Probe("root"));
    root->LoadFromFile("self.xml");
    // Refusing the template does not refuse the file: its own name and child are still applied.
    EXPECT_EQ(root->GetName(), "self");
    EXPECT_EQ(Names(root), (std::vector<std::string>{"c"})); // applied once, not once per round
    root->LoadFromFile("chain0.xml");
    // The innermost template goes first and each outer file writes over it, so the tag of
    // chain0.xml is the one left.
    EXPECT_EQ(root->GetTag(), 0); // the outermost file is applied last
}

TEST(Layout, MissingAndMalformedFilesApplyNothing)
{
    LayoutFiles files;
    files.Write("broken.xml", "<w name=\"broken\"><object type=\"container\"");
    for (const char* path : {"missing.xml", "broken.xml"})
    {
        SCOPED_TRACE(path);
        CWidgetScope scope;
        CProbeWidget* root = scope.Root(scope.Probe("root"));
        // A position other than the default is what makes the check work: applying even an empty
        // element would reset it to 0.
        root->SetPositionF(3, 4, 0);
        ConsoleCapture capture;
        root->LoadFromFile(path);
        EXPECT_EQ(root->GetPosition(), Vector(3, 4, 0));
        EXPECT_TRUE(root->GetChildren().empty());
        EXPECT_TRUE(capture.HasErrors());
    }
}
