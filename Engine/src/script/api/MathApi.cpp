/*
 * Exposes the vector and the two colour classes to Lua as values: their constructors return
 * objects, not pointers, so no ownership is stated as it is for actions.
 */
#include "script/api/EngineApi.h"

#include "core/Color.h"
#include "core/FloatColor.h"
#include "core/Vector.h"
#include "script/LuaBinder.h"

namespace TVZ::script::api
{
void RegisterMathTypes(CLuaBinder& binder)
{
    // Scripts give just x and y. The constructor sets z to 0, and a script that needs depth
    // assigns the z property afterwards.
    binder.Class<TVZ::Vector>("Vector")
        .Constructor([](float x, float y) { return TVZ::Vector(x, y, 0.0f); })
        .Method("Normalize", &TVZ::Vector::Normalize)
        .Method("DotProduct", &TVZ::Vector::DotProduct)
        .Method("GetLength", &TVZ::Vector::GetLength)
        .Property("x", &TVZ::Vector::x)
        .Property("y", &TVZ::Vector::y)
        .Property("z", &TVZ::Vector::z);

    // The channels are plain properties here, while Color below offers them through getters and
    // setters. Normalize is accepted on both colour classes and leaves the colour as it is.
    binder.Class<TVZ::FloatColor>("FloatColor")
        .Constructor([](const std::string& text) {
            // The colour is returned whatever the text held; a script gets no error from here for
            // text that does not parse.
            TVZ::FloatColor color;
            color.Parse(text);
            return color;
        })
        .Method("SetColor", &TVZ::FloatColor::SetColor)
        .Method("Normalize", [](TVZ::FloatColor&) {})
        .Method("GetPackedColor", &TVZ::FloatColor::GetPackedColor)
        .Property("a", &TVZ::FloatColor::a)
        .Property("r", &TVZ::FloatColor::r)
        .Property("g", &TVZ::FloatColor::g)
        .Property("b", &TVZ::FloatColor::b);

    binder.Class<TVZ::Color>("Color")
        .Constructor([](const std::string& text) {
            TVZ::Color color;
            // Color is parsed by a free function, unlike FloatColor, which parses itself.
            TVZ::ParseColor(color, text);
            return color;
        })
        .Method("SetColor", &TVZ::Color::SetColor)
        .Method("Normalize", [](TVZ::Color&) {})
        .Method("GetPackedColor", &TVZ::Color::GetPackedColor)
        .Method("GetA", &TVZ::Color::GetA)
        .Method("GetR", &TVZ::Color::GetR)
        .Method("GetG", &TVZ::Color::GetG)
        .Method("GetB", &TVZ::Color::GetB)
        .Method("SetA", &TVZ::Color::SetA)
        .Method("SetR", &TVZ::Color::SetR)
        .Method("SetG", &TVZ::Color::SetG)
        .Method("SetB", &TVZ::Color::SetB);
}
} // namespace TVZ::script::api
