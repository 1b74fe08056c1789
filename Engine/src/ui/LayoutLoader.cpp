/*
 * Turns pugixml elements into configured widgets. LoadFile takes a layout document from the
 * resource cache and hands its root to Apply, which sets the attributes, creates a widget for each
 * "object" child and calls itself on it. An element with a "template" attribute goes back through
 * LoadFile first, so the two recurse into each other, and a per-thread list of open files ends
 * loops. Floats are parsed with std::from_chars, which ignores the locale.
 */
#include "ui/LayoutLoader.h"

#include "core/Color.h"
#include "core/Console.h"
#include "core/ResourceManager.h"
#include "core/XMLResource.h"
#include "core/StringUtils.h"
#include "ui/BaseWidget.h"
#include "ui/WidgetFactory.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>
#include <vector>

namespace TVZ::tarvel::ui
{
namespace
{
// Files being applied on this thread, outermost first.
thread_local std::vector<std::string> t_openFiles;

// Keeps one path on t_openFiles for the length of a LoadFile call. The constructor only reports a
// refusal, so the caller must test Entered() and stop. A file may be applied again once its guard
// is gone, for example by two sibling elements.
class OpenFileGuard
{
public:
    explicit OpenFileGuard(const std::string& path)
    {
        if (std::find(t_openFiles.begin(), t_openFiles.end(), path) != t_openFiles.end())
        {
            TVZ::PrintError("Layout template refers to itself - %s", path.c_str());
            return;
        }
        // The 16th nested file still opens, because the list then holds 15; the 17th is refused.
        if (t_openFiles.size() >= CLayoutLoader::kMaxTemplateDepth)
        {
            TVZ::PrintError("Layout templates nested too deeply - %s", path.c_str());
            return;
        }
        t_openFiles.push_back(path);
        m_Entered = true;
    }
    ~OpenFileGuard()
    {
        // A refused guard pushed nothing, so popping here would remove the entry of a file that is
        // still being applied.
        if (m_Entered)
            t_openFiles.pop_back();
    }
    OpenFileGuard(const OpenFileGuard&) = delete;
    OpenFileGuard& operator=(const OpenFileGuard&) = delete;

    bool Entered() const { return m_Entered; }

private:
    bool m_Entered = false;
};

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads the number at the start of the text and ignores what follows, so " 12.5px" gives 12.5.
// Null, text without a number, and out-of-range or non-finite values give 0.
float ParseNumber(const char* text, bool allowHex)
{
    if (!text)
        return 0.0f;
    while (IsSpace(*text))
        ++text;
    bool negative = false;
    // from_chars accepts neither a leading plus nor "0x", so the sign is consumed here and the
    // prefix below. With allowHex "-0x10" gives -16; without it the parse stops at the x and gives
    // zero.
    if (*text == '+' || *text == '-')
    {
        negative = *text == '-';
        ++text;
    }
    const char* end = text + std::strlen(text);
    float value = 0.0f;
    std::from_chars_result result;
    if (allowHex && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        result = std::from_chars(text + 2, end, value, std::chars_format::hex);
    else
        result = std::from_chars(text, end, value, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0f;
    return negative ? -value : value;
}

bool IsWholeDocument(const void* data, size_t size)
{
    pugi::xml_document probe;
    return static_cast<bool>(probe.load_buffer(data, size, pugi::parse_minimal));
}

int ParseBlend(const char* text)
{
    if (std::strcmp(text, "add") == 0)
        return 0;
    if (std::strcmp(text, "mod") == 0)
        return 1;
    if (std::strcmp(text, "screen") == 0)
        return 2;
    return -1;
}
} // namespace

float CLayoutLoader::ReadLeadingFloat(const char* text)
{
    return ParseNumber(text, false);
}

float CLayoutLoader::ReadFloat(const char* text)
{
    return ParseNumber(text, true);
}

void CLayoutLoader::LoadFile(CBaseWidget& widget, const std::string& path)
{
    // The guard has to live until Apply returns, since a nested template enters LoadFile again
    // from inside it.
    OpenFileGuard guard(path);
    if (!guard.Entered())
        return;
    TVZ::CResourceManager* cache = TVZ::CResourceManager::GetDefault();
    if (!cache)
    {
        TVZ::PrintError("No resource cache to load a layout - %s", path.c_str());
        return;
    }
    TVZ::CXMLResource* resource = cache->GetXMLResource(path);
    if (!resource)
        return; // the cache printed why
    // A missing or malformed file applies nothing (the cache keeps what part of it parsed).
    const pugi::xml_document* document = resource->GetDocument();
    if (document && resource->GetData() && IsWholeDocument(resource->GetData(), resource->GetSize()))
        Apply(widget, document->document_element());
    cache->ReleaseResource(resource);
}

// A template is applied as a complete element of its own: its children are added before those of
// this element, and LoadFromXml and OnXmlLoaded run for it and then again here.
void CLayoutLoader::Apply(CBaseWidget& w, const pugi::xml_node& e)
{
    if (!e)
        return;
    w.SetLayoutLocked(true);
    w.SetGeometryLocked(true);

    if (pugi::xml_attribute t = e.attribute("template"))
    {
        LoadFile(w, t.value());
        // The template's own application ends with the locks cleared; the rest is applied locked.
        w.SetLayoutLocked(true);
        w.SetGeometryLocked(true);
    }

    if (pugi::xml_attribute a = e.attribute("name"))
        w.SetName(a.value());
    if (pugi::xml_attribute a = e.attribute("tag"))
        w.SetTag(a.as_int());
    // A missing attribute reads as empty text and so as 0. Position, size, scale, angle and layer
    // are set below without a presence check, so they replace a template's values even where this
    // element is silent; name, tag and colour do not.
    const float x = ReadLeadingFloat(e.attribute("x").value());
    const float y = ReadLeadingFloat(e.attribute("y").value());
    const float z = ReadLeadingFloat(e.attribute("z").value());
    const float width = ReadLeadingFloat(e.attribute("width").value());
    const float height = ReadLeadingFloat(e.attribute("height").value());
    const int layer = e.attribute("layer").as_int(0);
    const float angle = ReadLeadingFloat(e.attribute("angle").value());
    TVZ::Vector scale(1.0f, 1.0f);
    scale.z = 1.0f;
    // A uniform "scale" wins: sx, sy and sz are read only when it is absent.
    if (pugi::xml_attribute a = e.attribute("scale"))
    {
        const float s = ReadLeadingFloat(a.value());
        scale = TVZ::Vector(s, s);
        scale.z = s;
    }
    else
    {
        if (pugi::xml_attribute a = e.attribute("sx"))
            scale.x = ReadFloat(a.value());
        if (pugi::xml_attribute a = e.attribute("sy"))
            scale.y = ReadFloat(a.value());
        if (pugi::xml_attribute a = e.attribute("sz"))
            scale.z = ReadFloat(a.value());
    }
    if (pugi::xml_attribute a = e.attribute("color"))
    {
        TVZ::Color color; // white unless the text parses
        TVZ::ParseColor(color, a.value());
        w.SetColor(color, true);
    }
    if (pugi::xml_attribute a = e.attribute("blend"))
    {
        const int blend = ParseBlend(a.value());
        if (blend >= 0)
            w.SetBlendMode(blend);
        else
            w.OnBlendChanged();
    }
    if (pugi::xml_attribute a = e.attribute("hide"))
        w.SetVisible(!a.as_bool());

    TVZ::Vector position(x, y);
    position.z = z;
    w.SetPosition(position);
    w.SetSize(TVZ::Vector(width, height));
    w.SetScale(scale);
    w.SetRotation(angle);
    w.SetLayer(layer);

    if (pugi::xml_attribute a = e.attribute("scale9"))
        w.SetScale9(a.as_bool());
    w.SetHotSpot(TVZ::ParseHotSpot(e.attribute("hot_spot").value()), TVZ::Vector());
    w.SetAnchor(TVZ::ParseHotSpot(e.attribute("anchor").value()));
    w.UpdatePlacement();

    w.SetLayoutLocked(false);
    w.SetGeometryLocked(false);
    w.UpdatePlacement();

    // Comes after the common attributes, so a widget can override them; a slider replaces width
    // and height with the size of its fill.
    w.LoadFromXml(e);

    if (pugi::xml_attribute a = e.attribute("disable"))
        w.SetDisabled(a.as_bool());
    if (pugi::xml_attribute a = e.attribute("touch"))
        w.SetCatchTouch(a.as_bool());
    if (pugi::xml_attribute a = e.attribute("updatable"))
        w.SetUpdatable(a.as_bool());
    if (pugi::xml_attribute a = e.attribute("cascade_opacity"))
        w.SetCascadeOpacity(a.as_bool());
    w.SetDebug(e.attribute("debug").as_bool(false));

    for (pugi::xml_node child = e.child("object"); child; child = child.next_sibling("object"))
    {
        CBaseWidget* widget = CWidgetFactory::GetInstance().CreateWidget(child.attribute("type").value());
        if (!widget)
            continue; // the element and its subtree create nothing
        // The child's subtree is built before the child is attached, so OnXmlLoaded reaches inner
        // widgets before outer ones.
        Apply(*widget, child);
        w.AddChild(widget);
    }

    w.OnXmlLoaded();
    if (w.GetSortMode() == 1)
        w.SortChildren();
    w.UpdatePlacement();
}
} // namespace TVZ::tarvel::ui
