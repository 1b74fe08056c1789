/*
 * Gives each particle test a temporary folder, a resource cache reading from it and one emitter.
 * SetUp puts the cache in place as the default, seeds the generator and initialises the emitter;
 * TearDown restores the former default and removes the folder. In between a test writes files with
 * Write, mostly from the ParticleFile template, and loads them by layout or by path.
 */
#pragma once

#include "core/FileSystem.h"
#include "core/Random.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "particles/EmmiterWidget.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// A data folder of its own with particle files written by the test, read through a resource
// cache of its own; the generator is seeded.
class ParticleTest : public testing::Test
{
private:
    std::filesystem::path m_Folder;
    // Declared before the cache, which holds a pointer to it, and therefore destroyed after it.
    TVZ::CFileSystem m_Files;
    TVZ::CResourceManager m_Cache;
    // The default cache from before the test, put back in TearDown so that later tests do not
    // reach a destroyed one.
    TVZ::CResourceManager* m_Previous = nullptr;

protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tvz_particles_XXXXXX").string();
        // mkdtemp creates the folder and writes its real name over the X characters, so it needs a
        // writable buffer, and the path is taken from the pattern afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Folder = pattern;
        m_Files.SetDataFolder(TVZ::Utf8ToWide(m_Folder.string() + "/"));
        m_Cache.SetFileSystem(&m_Files);
        m_Previous = TVZ::CResourceManager::GetDefault();
        TVZ::CResourceManager::SetDefault(&m_Cache);
        TVZ::SRand(1234);
        emitter.Init();
    }
    void TearDown() override
    {
        TVZ::CResourceManager::SetDefault(m_Previous);
        std::error_code error;
        // The overload with an error code does not throw, so a failed removal cannot break the
        // teardown.
        std::filesystem::remove_all(m_Folder, error);
    }

    void Write(const std::string& relative, const std::string& content)
    {
        const std::filesystem::path path = m_Folder / relative;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the content is on file
        // before the next call loads it. Binary mode keeps the line ends as given.
        std::ofstream(path, std::ios::binary) << content;
    }

    // A particle file with every group; the arguments replace parts of it.
    static std::string ParticleFile(const std::string& root = "count=\"20\"", const std::string& extra = "",
                                    const std::string& life = "time=\"10\" max_time=\"10\"",
                                    const std::string& rate = "10", const std::string& colors = "")
    {
        // Minimum and maximum are equal for most groups, which makes results predictable; the
        // direction is random, but speed 0 hides it. The size values x, y and z are the sizes at
        // the start, middle and end of life. The default colours fade to alpha 0 in the second
        // half.
        return "<particles texture=\"\" " + root +
               ">\n"
               "  <velocity velocity=\"0\" max_velocity=\"0\"/>\n"
               "  <angle angle=\"0\" max_angle=\"360\"/>\n"
               "  <size sizex=\"4\" maxsizex=\"4\" sizey=\"8\" maxsizey=\"8\" sizez=\"2\" maxsizez=\"2\"/>\n"
               "  <color>" +
               (colors.empty() ? "<start r=\"255\" g=\"255\" b=\"255\" a=\"255\"/><mid r=\"255\" g=\"255\" b=\"255\" "
                                 "a=\"255\"/><end r=\"255\" g=\"255\" b=\"255\" a=\"0\"/>"
                               : colors) +
               "</color>\n"
               "  <life_time " +
               life +
               "/>\n"
               "  <angular_velocity velocity=\"0\" max_velocity=\"0\"/>\n"
               "  <speed speed=\"0\" max_speed=\"0\"/>\n"
               "  <emission_rate rate=\"" +
               rate +
               "\"/>\n"
               "  <additive additive=\"false\"/>\n" +
               extra + "</particles>\n";
    }

    // Applies a layout element of type "particle" with the given attributes.
    void ApplyLayout(const std::string& attributes)
    {
        pugi::xml_document document;
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_TRUE(document.load_string(("<object type=\"particle\" " + attributes + "/>").c_str()));
        emitter.ApplyXml(document.document_element());
    }

    int CountAlive() const
    {
        // Counts from the particles' own state over the whole pool, as a check on the emitter's
        // live counter.
        int alive = 0;
        for (int i = 0; i < emitter.GetPoolSize(); ++i)
            alive += emitter.GetParticle(i).IsAlive() ? 1 : 0;
        return alive;
    }

    // Declared after the cache, so that it gives its texture back before the cache goes.
    TVZ::tarvel::particles::CEmmiterWidget emitter;
};
