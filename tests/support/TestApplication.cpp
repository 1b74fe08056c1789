/*
 * Sets up an application object whose time and screen come from members of the test object, and
 * swaps it in as the global application until destruction. Turn drives it one step at a time, and
 * UseExecutable replaces its file system.
 */
#include "TestApplication.h"

#include "core/FileSystem.h"
#include "core/StringUtils.h"

namespace
{
// Changes only the reported executable path; all else is inherited.
class CFileSystemAt : public TVZ::CFileSystem
{
public:
    explicit CFileSystemAt(std::wstring executable) : m_Executable(std::move(executable)) {}
    std::wstring GetExecutablePath() override { return m_Executable; }

private:
    std::wstring m_Executable;
};
} // namespace

TestApplication::TestApplication()
    : m_Previous(g_Application)
{
    // Kept for the process's life, like the program's own application object.
    m_App = new TVZ::CGameApplication();
    g_Application = m_App;
    m_Os = static_cast<TVZ::COperatingSystem*>(m_App->m_OperatingSystem);
    // The clock is read from m_Now on demand, so time stands still until Advance is called.
    m_App->m_TimeManager = new TVZ::CTimeManager([this] { return m_Now; });
    m_App->m_TimeManager->Init();
    SetScreen(1920, 1080);
    // Queried afresh each time, so a later SetScreen shows at the next query.
    m_Os->m_ScreenQuery = [this] { return m_Screen; };

    m_App->m_FullscreenSize = TVZ::Vector(1366.0f, 768.0f);
    m_App->m_DesignSize = TVZ::Vector(1024.0f, 768.0f);
    m_App->m_WindowSize = TVZ::Vector(1366.0f, 768.0f);
    m_App->m_CurrentSize = m_App->m_WindowSize;
    m_App->m_SystemInfo.FitViewport(m_App->m_WindowSize, m_App->m_CurrentSize);
}

TestApplication::~TestApplication()
{
    g_Application = m_Previous;
}

void TestApplication::SetScreen(int width, int height, float dpi)
{
    m_Screen.width = width;
    m_Screen.height = height;
    m_Screen.horizontalDpi = dpi;
    m_Screen.verticalDpi = dpi;
}

void TestApplication::Turn(int64_t milliseconds)
{
    // The clock moves first so that Update already sees the new time.
    Advance(milliseconds);
    m_App->Update();
    m_App->Draw();
}

void TestApplication::UseExecutable(const std::string& path)
{
    auto* files = new CFileSystemAt(TVZ::Utf8ToWide(path));
    files->SetResourcesMap(&m_App->m_ResourcesMap);
    m_App->m_FileSystem = files;
    // The resource manager and the strings hold their own file system setting, so all three must
    // be switched together.
    m_App->m_ResourceManager.SetFileSystem(files);
    m_App->m_Strings.SetFileSystem(files);
}
