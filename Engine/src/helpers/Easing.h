#pragma once

namespace TVZ::tarvel::helpers
{
// Easing ids given to tween constructors. 12 and anything above 20 select no function.
enum EEasingType
{
    EasingType_Linear = 0,
    EasingType_QuadIn = 1,
    EasingType_QuadOut = 2,
    EasingType_QuadInOut = 3,
    EasingType_QuadOutIn = 4,
    EasingType_CubicIn = 5,
    EasingType_CubicOut = 6,
    EasingType_CubicInOut = 7,
    EasingType_CubicOutIn = 8,
    EasingType_ElasticIn = 9,
    EasingType_ElasticOut = 10,
    EasingType_ElasticInOut = 11,
    EasingType_None = 12,
    EasingType_CircIn = 13,
    EasingType_CircOut = 14,
    EasingType_CircInOut = 15,
    EasingType_CircOutIn = 16,
    EasingType_SineIn = 17,
    EasingType_SineOut = 18,
    EasingType_SineOutIn = 19,
    EasingType_SineInOut = 20
};

// f(t, b, c, d): t elapsed, b start, c change, d duration; f(0) = b and f(d) = b + c.
using EasingFunction = float (*)(float t, float b, float c, float d);

// The function an easing id selects, or null for 12, negative ids and ids above 20.
EasingFunction GetEasingFunction(int id);

float EaseLinear(float t, float b, float c, float d);
float EaseQuadIn(float t, float b, float c, float d);
float EaseQuadOut(float t, float b, float c, float d);
float EaseQuadInOut(float t, float b, float c, float d);
float EaseQuadOutIn(float t, float b, float c, float d);
float EaseCubicIn(float t, float b, float c, float d);
float EaseCubicOut(float t, float b, float c, float d);
float EaseCubicInOut(float t, float b, float c, float d);
float EaseCubicOutIn(float t, float b, float c, float d);
float EaseElasticIn(float t, float b, float c, float d);
float EaseElasticOut(float t, float b, float c, float d);
float EaseElasticInOut(float t, float b, float c, float d);
float EaseCircIn(float t, float b, float c, float d);
float EaseCircOut(float t, float b, float c, float d);
float EaseCircInOut(float t, float b, float c, float d);
float EaseCircOutIn(float t, float b, float c, float d);
float EaseSineIn(float t, float b, float c, float d);
float EaseSineOut(float t, float b, float c, float d);
float EaseSineOutIn(float t, float b, float c, float d);
float EaseSineInOut(float t, float b, float c, float d);
} // namespace TVZ::tarvel::helpers
