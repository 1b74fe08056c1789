/*
 * Finds the data folder and fits the design size to an output. Init sets the folder and takes the
 * primary screen as output size; FitViewport replaces that size with its argument and derives the
 * scale, scaled size, view size and offsets from it. The fit values therefore mean something only
 * after FitViewport has run.
 */
#include "core/SystemInfo.h"

#include "core/GameApplication.h"
#include "core/StringUtils.h"
#include "platform/OperatingSystem.h"

#include <filesystem>
#include <system_error>

namespace TVZ
{
namespace
{
bool IsFolder(const std::wstring& path)
{
    // With an error_code the check gives false on a file system error instead of throwing.
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::path(WideToUtf8(path)), error);
}
} // namespace

void CSystemInfo::Init(const std::wstring& executablePath, bool debuggerAttached)
{
    m_Language.clear();
    m_DataFolder.clear();

    const size_t slash = executablePath.find_last_of(L'/');
    const std::wstring folder = slash == std::wstring::npos ? L"./" : executablePath.substr(0, slash + 1);
    // Beside the program, or two levels up (a build tree); a debugger tries the second first.
    std::wstring first = folder + L"Resources/";
    std::wstring second = folder + L"../../Resources/";
    if (debuggerAttached)
        std::swap(first, second);
    // The second candidate is not tested, so when neither folder exists m_DataFolder still names
    // it.
    m_DataFolder = IsFolder(first) ? first : second;

    const SScreenInfo screen = QueryPrimaryScreen();
    m_OutputSize = Vector(static_cast<float>(screen.width), static_cast<float>(screen.height));
}

void CSystemInfo::FitViewport(const Vector& output, Vector& design)
{
    const Vector d = GetDesignSize();
    design = d;
    m_OutputSize = output;
    if (output.x <= 0.0f || output.y <= 0.0f || d.x <= 0.0f || d.y <= 0.0f)
    {
        // No output to fit to (no screen): show the design at scale 1.
        m_Scale = Vector(1.0f, 1.0f);
        m_ScaledDesignSize = Vector(d.x, d.y);
        m_ViewSize = Vector(d.x, d.y);
        m_OffsetX = m_OffsetY = 0.0f;
        return;
    }

    // The height sets the scale: a 2000 × 1000 design on a 3000 × 2000 output gives s = 2, a
    // scaled size of 4000 × 2000 and a view of 1500 × 1000.
    const float s = output.y / d.y;
    m_Scale = Vector(s, s);
    m_ScaledDesignSize = Vector(s * d.x, s * d.y);
    m_ViewSize = Vector(output.x / m_Scale.x, output.y / m_Scale.y);
    // Dividing by the rounded scale can land slightly above the design height.
    if (m_ViewSize.y > d.y)
        m_ViewSize.y = d.y;

    if (output.x / output.y == 1.25f)
    {
        // 5:4 shows the whole design, stretched unequally.
        m_Scale = Vector(output.x / d.x, output.y / d.y);
        m_ScaledDesignSize = Vector(d.x * m_Scale.x, d.y * m_Scale.y);
        m_ViewSize = Vector(m_ScaledDesignSize.x / m_Scale.x, m_ScaledDesignSize.y / m_Scale.y);
    }
    else if (m_ViewSize.x < 1024.0f)
    {
        // Narrower than 4:3: the design letter-boxed at the width's scale.
        const float w = output.x / d.x;
        m_Scale = Vector(w, w);
        // A 2000 × 1000 design on a 1000 × 1000 output gets w = 0.5 and a scaled size of 1000 ×
        // 500.
        m_ScaledDesignSize = Vector(d.x * w, d.y * w);
        m_ViewSize = Vector(m_ScaledDesignSize.x / m_Scale.x, m_ScaledDesignSize.y / m_Scale.y);
    }

    // Half the overhang on each axis: positive where the design is cut off, negative where a bar
    // is left. 4000 scaled on 3000 gives 500; 500 scaled on 1000 gives -250.
    m_OffsetX = (m_ScaledDesignSize.x - output.x) * 0.5f;
    m_OffsetY = (m_ScaledDesignSize.y - output.y) * 0.5f;
}
} // namespace TVZ
