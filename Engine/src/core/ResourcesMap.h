#pragma once

#include <map>
#include <string>

namespace TVZ
{
class CResourceManager;

// The edition in use and its redirects of logical paths. Both files are read from the disk
// before the pack is opened.
class CResourcesMap
{
public:
    static constexpr const char* kDefaultEdition = "desktop_paid";

    // Reads the edition name (string "edition" of the edition file, in the configuration form;
    // "desktop_paid" when missing or empty), then the edition's redirects.
    void Init(CResourceManager& cache, const std::string& editionFile, const std::string& editionsFolder);
    // Reads editions folder + "/" + edition + "/resources_map.xml"; later "path"s replace earlier ones.
    void Load(CResourceManager& cache);

    // The redirect target of the path (exact match, applied once), else the path itself.
    std::string GetRealPath(const std::string& path) const;

    const std::string& GetEditionName() const { return m_Edition; }
    const std::string& GetEditionsFolder() const { return m_EditionsFolder; }
    const std::map<std::string, std::string>& GetRedirects() const { return m_Redirects; }
    // Adds or replaces one redirect.
    void SetRedirect(const std::string& path, const std::string& realPath) { m_Redirects[path] = realPath; }

private:
    std::map<std::string, std::string> m_Redirects;
    std::string m_Edition;
    std::string m_EditionsFolder;
};
} // namespace TVZ
