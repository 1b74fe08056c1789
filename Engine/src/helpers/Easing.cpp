/*
 * Computes the value of a tween at one moment from its elapsed time, start, change and duration,
 * with one function per curve. GetEasingFunction picks a curve by id from a table, and the caller
 * then calls it through the pointer. The curves do not clamp t, so callers must keep it within 0
 * to d and give a nonzero d. The InOut and OutIn curves pass through b + c / 2 at half time, which
 * is why they work with half the change.
 */
#include "helpers/Easing.h"

#include "core/SinTable.h"

#include <cmath>

namespace TVZ::tarvel::helpers
{
namespace
{
float Sin(float radians)
{
    return TVZ::TableSin(radians);
}

float Cos(float radians)
{
    return TVZ::TableCos(radians);
}

float Sqrt(float value)
{
    return static_cast<float>(std::sqrt(static_cast<double>(value)));
}

double Pow2(double exponent)
{
    return std::pow(2.0, exponent);
}

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
} // namespace

float EaseLinear(float t, float b, float c, float d)
{
    return t * c / d + b;
}

float EaseQuadIn(float t, float b, float c, float d)
{
    const float u = t / d;
    return u * c * u + b;
}

float EaseQuadOut(float t, float b, float c, float d)
{
    const float u = t / d;
    // Halfway, u is 0.5 and the result is b + 0.75c, so the larger part of the change comes early.
    return b - u * c * (u - 2.0f);
}

float EaseQuadInOut(float t, float b, float c, float d)
{
    const float h = c * 0.5f;
    const float u = t / (d * 0.5f);
    if (u < 1.0f)
        return h * u * u + b;
    // The second half mirrors the first: at t = 0.75d, v is 0.5 and the result is b + 0.875c.
    const float v = u - 1.0f;
    return b - h * (v * (v - 2.0f) - 1.0f);
}

float EaseQuadOutIn(float t, float b, float c, float d)
{
    const float h = c * 0.5f;
    if (t < d * 0.5f)
    {
        const float u = 2.0f * t / d;
        return b - h * u * (u - 2.0f);
    }
    // Here u starts again from 0 and h is added to the base, as the first half has covered half
    // the change. At t = 0.75d, u is 0.5 and the result is b + 0.625c.
    const float u = (2.0f * t - d) / d;
    return h * u * u + (h + b);
}

float EaseCubicIn(float t, float b, float c, float d)
{
    const float u = t / d;
    return u * c * u * u + b;
}

float EaseCubicOut(float t, float b, float c, float d)
{
    // u runs from -1 to 0, so its cube plus 1 climbs from 0 to 1; at half time that is 0.875.
    const float u = t / d - 1.0f;
    return (u * u * u + 1.0f) * c + b;
}

float EaseCubicInOut(float t, float b, float c, float d)
{
    const float h = c * 0.5f;
    const float u = t / (d * 0.5f);
    if (u < 1.0f)
        return h * u * u * u + b;
    const float v = u - 2.0f;
    return h * (v * v * v + 2.0f) + b;
}

float EaseCubicOutIn(float t, float b, float c, float d)
{
    const float h = c * 0.5f;
    if (t < d * 0.5f)
    {
        const float u = 2.0f * t / d - 1.0f;
        return (u * u * u + 1.0f) * h + b;
    }
    const float u = (2.0f * t - d) / d;
    return h * u * u * u + (h + b);
}

float EaseElasticIn(float t, float b, float c, float d)
{
    // The start returns early because the wave does not meet it exactly: at t = 0 the formula
    // would give about b - c / 2048.
    if (t == 0.0f)
        return b;
    const float u = t / d;
    if (u == 1.0f)
        return b + c;
    // Without a change there is nothing to swing. Written as a negation, the test also returns b
    // for a NaN change.
    if (!(std::fabs(c) > 0.0f))
        return b;
    const float p = d * 0.3f;
    const float a = c;
    // A quarter of the period p shifts the sine to -1 when v is 0, which brings the curve to b + c
    // at the end.
    const float s = p * 0.25f;
    const float v = u - 1.0f;
    const double power = Pow2(10.0 * static_cast<double>(v));
    const float wave = Sin((v * d - s) * kTwoPi / p);
    return static_cast<float>(static_cast<double>(b) - power * a * wave);
}

float EaseElasticOut(float t, float b, float c, float d)
{
    if (t == 0.0f)
        return b;
    const float u = t / d;
    if (u == 1.0f)
        return b + c;
    if (!(std::fabs(c) > 0.0f))
        return b;
    const float p = d * 0.3f;
    const float a = c;
    const float s = p * 0.25f;
    // The swing around b + c shrinks from its full size at u = 0 to 1/1024 of it at u = 1.
    const float power = static_cast<float>(Pow2(-10.0 * static_cast<double>(u)));
    return power * a * Sin((u * d - s) * kTwoPi / p) + c + b;
}

float EaseElasticInOut(float t, float b, float c, float d)
{
    if (t == 0.0f)
        return b;
    const float u = t / (d * 0.5f);
    if (u == 2.0f)
        return b + c;
    constexpr float p = 0.7f;
    float a = 1.5f;
    float s = 0.0f;
    // The amplitude is at least 1.5 in size. For a smaller change, s is shifted so that the halves
    // still meet at b + c / 2; the factor is p / (2 pi), so c = 0.75 gives asin(0.5) * 0.1114,
    // about 0.058.
    if (std::fabs(c) > 1.5f)
    {
        a = c;
        s = 0.175f;
    }
    else
    {
        s = static_cast<float>(std::asin(static_cast<double>(c / 1.5f)) * 0.11140846);
    }
    const float v = u - 1.0f;
    const float wave = Sin((v * d - s) * kTwoPi / p);
    if (u < 1.0f)
        return static_cast<float>(b - 0.5 * Pow2(10.0 * v) * a * wave);
    return static_cast<float>(0.5 * Pow2(-10.0 * v) * a * wave + c + b);
}

float EaseCircIn(float t, float b, float c, float d)
{
    const float u = t / d;
    // A t beyond d makes the root's argument negative and the result NaN. At u = 0.6 the root is
    // 0.8 and the result b + 0.2c.
    return b - (Sqrt(1.0f - u * u) - 1.0f) * c;
}

float EaseCircOut(float t, float b, float c, float d)
{
    const float u = t / d - 1.0f;
    return Sqrt(1.0f - u * u) * c + b;
}

float EaseCircInOut(float t, float b, float c, float d)
{
    const float h = c * 0.5f;
    const float u = t / (d * 0.5f);
    if (u < 1.0f)
        return b - h * (Sqrt(1.0f - u * u) - 1.0f);
    // v runs from -1 to 0 over the second half: at t = 0.7d it is -0.6, the root is 0.8 and the
    // result b + 0.9c.
    const float v = u - 2.0f;
    return (Sqrt(1.0f - v * v) + 1.0f) * h + b;
}

float EaseCircOutIn(float t, float b, float c, float d)
{
    const float h = c * 0.5f;
    if (t < d * 0.5f)
    {
        const float u = 2.0f * t / d - 1.0f;
        return Sqrt(1.0f - u * u) * h + b;
    }
    const float u = (2.0f * t - d) / d;
    return (h + b) - (Sqrt(1.0f - u * u) - 1.0f) * h;
}

float EaseSineIn(float t, float b, float c, float d)
{
    return c - Cos((t / d) * kHalfPi) * c + b;
}

float EaseSineOut(float t, float b, float c, float d)
{
    return Sin((t / d) * kHalfPi) * c + b;
}

float EaseSineOutIn(float t, float b, float c, float d)
{
    const float h = c * 0.5f;
    if (t < d * 0.5f)
        return h * Sin((2.0f * t / d) * kHalfPi) + b;
    const float u = (2.0f * t - d) / d;
    return h - Cos(u * kHalfPi) * h + (h + b);
}

float EaseSineInOut(float t, float b, float c, float d)
{
    const float h = c * 0.5f;
    // The cosine falls from 1 to -1 over the duration, so the bracket goes from 0 to -2 and half
    // the change is enough.
    return b - (Cos(t * kPi / d) - 1.0f) * h;
}

EasingFunction GetEasingFunction(int id)
{
    // The position in the table is the easing id, so the order must match EEasingType. The null
    // entry keeps slot 12 taken; without it CircIn and the entries after it would move down by
    // one.
    static constexpr EasingFunction kFunctions[] = {
        EaseLinear,     EaseQuadIn,      EaseQuadOut,       EaseQuadInOut,  EaseQuadOutIn,
        EaseCubicIn,    EaseCubicOut,    EaseCubicInOut,    EaseCubicOutIn, EaseElasticIn,
        EaseElasticOut, EaseElasticInOut, nullptr,          EaseCircIn,     EaseCircOut,
        EaseCircInOut,  EaseCircOutIn,   EaseSineIn,        EaseSineOut,    EaseSineOutIn,
        EaseSineInOut,
    };
    constexpr int count = static_cast<int>(sizeof(kFunctions) / sizeof(kFunctions[0]));
    if (id < 0 || id >= count)
        return nullptr;
    return kFunctions[id];
}
} // namespace TVZ::tarvel::helpers
