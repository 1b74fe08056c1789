#pragma once

#include "core/Color.h"
#include "core/FloatColor.h"
#include "core/Vector.h"
#include "ui/BaseWidget.h"

namespace TVZ::tarvel::helpers
{
// A float channel as a byte: clamped to 0-255 first, then truncated (NaN gives 0).
inline unsigned int ChannelToByte(float value)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= 255.0f)
        return 255;
    return static_cast<unsigned int>(value);
}

inline TVZ::FloatColor ToFloatColor(const TVZ::Color& color)
{
    TVZ::FloatColor result;
    result.r = static_cast<float>(color.GetR());
    result.g = static_cast<float>(color.GetG());
    result.b = static_cast<float>(color.GetB());
    result.a = static_cast<float>(color.GetA());
    return result;
}

inline TVZ::Color ToColor(float a, float r, float g, float b)
{
    unsigned int ca = ChannelToByte(a), cr = ChannelToByte(r), cg = ChannelToByte(g), cb = ChannelToByte(b);
    return TVZ::Color(ca, cr, cg, cb);
}

// The widget's alpha as SetOpacity sets it, from a value clamped to 0-255.
inline void SetAlpha(ui::CBaseWidget* widget, float alpha)
{
    widget->SetOpacity(static_cast<float>(ChannelToByte(alpha)));
}

// Component-wise v / scale; a zero scale component leaves that component undivided.
inline TVZ::Vector DivideByScale(const TVZ::Vector& v, const TVZ::Vector& scale)
{
    TVZ::Vector result = v;
    if (scale.x != 0.0f)
        result.x = v.x / scale.x;
    if (scale.y != 0.0f)
        result.y = v.y / scale.y;
    if (scale.z != 0.0f)
        result.z = v.z / scale.z;
    return result;
}
} // namespace TVZ::tarvel::helpers
