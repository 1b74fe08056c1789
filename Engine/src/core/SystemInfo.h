#pragma once

#include "core/Vector.h"

#include <string>

namespace TVZ
{
// The data folder and the fit of the design size to the output.
class CSystemInfo
{
public:
    // Data folder from the executable's path ("Resources/" beside it, else "../../Resources/";
    // the other order with a debugger attached) and the primary screen's size as output size.
    void Init(const std::wstring& executablePath, bool debuggerAttached);

    // Fits the design size to the output: scale, scaled design size, view size and offsets.
    // The design size is written into `design`.
    void FitViewport(const Vector& output, Vector& design);

    // The part of design space the output shows, in design units.
    Vector GetScreenSize() const { return m_ViewSize; }
    std::wstring GetDataFolder() const { return m_DataFolder; }
    // The design size times the fit scale, in pixels.
    Vector GetFittedSize() const { return m_ScaledDesignSize; }
    Vector GetViewScale() const { return m_Scale; }

    Vector m_OutputSize;
    Vector m_Scale;
    Vector m_ScaledDesignSize;
    Vector m_ViewSize;
    float m_OffsetX = 0.0f;
    float m_OffsetY = 0.0f;
    std::wstring m_DataFolder; // ends with "/"
    std::string m_Language;
};
} // namespace TVZ
