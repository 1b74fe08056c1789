#pragma once

#include <string>

namespace pugi
{
class xml_node;
}

namespace TVZ::tarvel::ui
{
class CBaseWidget;

// Applies layout XML to widgets: the common attributes, templates and "object" children.
class CLayoutLoader
{
public:
    // Templates may nest this deep; a file already being applied is refused.
    static constexpr size_t kMaxTemplateDepth = 16;

    // Applies the root element of a layout file (through the resource cache) to the widget.
    static void LoadFile(CBaseWidget& widget, const std::string& path);
    // Applies one element to the widget and creates its "object" children.
    static void Apply(CBaseWidget& widget, const pugi::xml_node& element);

    // The leading decimal number of a text, 0 when there is none (never the locale's form).
    static float ReadLeadingFloat(const char* text);
    // A float as pugixml reads one (decimal or "0x" hexadecimal), independent of the locale.
    static float ReadFloat(const char* text);
};
} // namespace TVZ::tarvel::ui
