#pragma once

#include "ImageFiles.h"
#include "RecordingRenderDevice.h"
#include "WidgetProbe.h"

#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "core/StringsManager.h"
#include "core/TextureResource.h"
#include "render/AtlasManager.h"
#include "render/FontManager.h"
#include "render/Render.h"
#include "render/TextureManager.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// The services of the visual widgets for one test: a data folder of its own in a temporary
// directory with its resource cache, the texture decoder, a renderer on a recording device,
// atlases, fonts, texts and a sound player that writes down what it plays.
class VisualTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tvz_visual_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Folder = pattern;
        m_Files.SetDataFolder(TVZ::Utf8ToWide(m_Folder.string() + "/"));
        m_Cache.SetFileSystem(&m_Files);
        m_PreviousCache = TVZ::CResourceManager::GetDefault();
        TVZ::CResourceManager::SetDefault(&m_Cache);
        // One decoder for the whole run: the shared placeholder keeps the record it was given.
        static TVZ::CTextureManager* textures = new TVZ::CTextureManager();
        TVZ::CTextureResource::SetLoader(textures);

        auto device = std::make_unique<RecordingRenderDevice>();
        record = device.get();
        render.Init(std::move(device));
        strings.SetLanguage("en");

        using Services = TVZ::tarvel::ui::CWidgetServices;
        Services::SetResources(&m_Cache);
        Services::SetRender(&render);
        Services::SetAtlases(&atlases);
        Services::SetFonts(&fonts);
        Services::SetStrings(&strings);
        Services::SetSoundPlayer([this](const std::string& name) { sounds.push_back(name); });
    }

    void TearDown() override
    {
        DeleteWidgets();
        TVZ::tarvel::ui::CWidgetServices::Reset();
        TVZ::CResourceManager::SetDefault(m_PreviousCache);
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }

    // A registered widget that is destroyed (with its subtree) at the end of the test.
    template <class T>
    T* Make()
    {
        T* widget = TVZ::tarvel::Create<T>();
        m_Roots.push_back(widget);
        return widget;
    }

    // Destroys what the test made and deletes it, as the frame's purge does.
    void DeleteWidgets()
    {
        for (TVZ::tarvel::ui::CBaseWidget* root : m_Roots)
        {
            root->SetPersistent(false);
            root->Destroy();
        }
        m_Roots.clear();
        TVZ::tarvel::ui::CWidgetRegistry::GetInstance().DeleteMarked();
    }

    void Write(const std::string& relative, const std::string& content)
    {
        const std::filesystem::path path = m_Folder / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    // A PNG with alpha from pixels 0xAARRGGBB, rows top first.
    void WritePng(const std::string& relative, int width, int height, const std::vector<uint32_t>& argb)
    {
        std::vector<uint16_t> samples;
        for (uint32_t p : argb)
            for (int shift : {16, 8, 0, 24})
                samples.push_back(static_cast<uint16_t>((p >> shift) & 0xFF));
        const std::vector<uint8_t> png = ImageFiles::Png(width, height, 6, 8, samples);
        Write(relative, std::string(png.begin(), png.end()));
    }

    // A PNG of one colour.
    void WriteFilledPng(const std::string& relative, int width, int height, uint32_t argb = 0xFFFFFFFF)
    {
        WritePng(relative, width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, argb));
    }

    // Applies a layout element to a widget.
    static void Apply(TVZ::tarvel::ui::CBaseWidget& widget, const std::string& element)
    {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(element.c_str())) << element;
        widget.ApplyXml(document.document_element());
    }

    // Gives the texts a strings file's content.
    void LoadTexts(const std::string& stringsXml)
    {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(stringsXml.c_str())) << stringsXml;
        strings.LoadStringsXml(document);
    }

    // Draws a widget tree and hands back the draw calls it made.
    const std::vector<RecordedDraw>& DrawTree(TVZ::tarvel::ui::CBaseWidget& root)
    {
        record->Reset();
        render.BeginFrame();
        root.DrawChildren();
        render.Flush(true);
        return record->draws;
    }

    const std::string& Folder() const { return m_FolderText = m_Folder.string(); }

    RecordingRenderDevice* record = nullptr;
    TVZ::CRender render;
    TVZ::CAtlasManager atlases;
    TVZ::CFontManager fonts;
    TVZ::CStringsManager strings;
    std::vector<std::string> sounds;

private:
    std::filesystem::path m_Folder;
    mutable std::string m_FolderText;
    TVZ::CFileSystem m_Files;
    TVZ::CResourceManager m_Cache;
    TVZ::CResourceManager* m_PreviousCache = nullptr;
    std::vector<TVZ::tarvel::ui::CBaseWidget*> m_Roots;
};
