/*
 * Drives a resource cache over files in a temporary folder and checks what it hands out, counts,
 * reports and frees. The usual path is to write files, request them by path, then compare
 * pointers, reference counts and captured console lines. A request adds a reference, a release
 * takes one away, and at zero the entry stays cached until UnloadUnused. The texture loader and
 * the sound hook are static state, so a test that installs one must remove it before it ends.
 */
#include "Concat.h"
#include "ConsoleCapture.h"
#include "DataFixtures.h"
#include "core/FileSystem.h"
#include "core/OGGResource.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "core/TextureResource.h"
#include "core/XMLResource.h"

#include <gtest/gtest.h>

#include <thread>

using namespace TVZ;

namespace
{
// Members are destroyed bottom up, so the cache goes before the file system it points to, and the
// folder goes last.
struct DataFolder
{
    fixtures::TempFolder temp;
    CFileSystem files;
    CResourceManager cache{&files};
    DataFolder() { files.SetDataFolder(Utf8ToWide(temp.Path().string() + "/")); }
};

// Stands in for the render layer's texture record.
struct FakeRecord
{
    int width = 0;
    int height = 0;
};

// The result is only a handle: it must be cast back to FakeRecord before use, as DestroyTexture
// does, and not read as an STextureInfo.
STextureInfo* AsRecord(FakeRecord* record)
{
    return reinterpret_cast<STextureInfo*>(record);
}

// A texture decoder that reads "WxH" as the image size and refuses "bad".
class FakeTextureLoader : public ITextureLoader
{
public:
    bool LoadTexture(CTextureResource& resource) override
    {
        // The bytes come with a size, so they are copied to give sscanf a terminated string. "8x4"
        // fills both numbers, while "bad" fills none and returns before a record is made.
        std::string text(reinterpret_cast<const char*>(resource.GetData()), resource.GetSize());
        int w = 0, h = 0;
        if (std::sscanf(text.c_str(), "%dx%d", &w, &h) != 2)
        {
            std::fprintf(stderr, "cannot decode\n");
            return false;
        }
        resource.SetTexture(AsRecord(new FakeRecord{w, h}));
        resource.SetSize(w, h);
        resource.FreeData();
        ++made;
        return true;
    }
    void DestroyTexture(STextureInfo* record) override
    {
        delete reinterpret_cast<FakeRecord*>(record);
        ++destroyed;
    }
    // The placeholder is a member, not a heap object, so it must not be passed to DestroyTexture,
    // which deletes.
    STextureInfo* GetPlaceholder() override { return AsRecord(&placeholder); }

    FakeRecord placeholder{32, 32};
    int made = 0;
    int destroyed = 0;
};

// Keeps a loader installed for one test. The destructor body runs before the member is destroyed,
// so the static pointer is cleared while the loader still exists. Declare it before DataFolder:
// locals are destroyed in reverse order, so the cache is torn down while the loader can still take
// records back.
struct ScopedLoader
{
    FakeTextureLoader loader;
    ScopedLoader() { CTextureResource::SetLoader(&loader); }
    ~ScopedLoader() { CTextureResource::SetLoader(nullptr); }
};
} // namespace

TEST(ResourceManager, TypesByExtension)
{
    struct Case { const char* path; EResourceFileType type; };
    // Matching is case-sensitive and needs a dot before the extension, so "x.PNG" and "xml" both
    // fail. In "dir.xml/file" the dot belongs to the folder name and does not count.
    const Case cases[] = {
        {"images/a.png", RESOURCE_TEXTURE}, {"a.jpg", RESOURCE_TEXTURE}, {"a.bmp", RESOURCE_TEXTURE},
        {"a.dds", RESOURCE_TEXTURE},        {"music/a.ogg", RESOURCE_OGG}, {"xml/config.xml", RESOURCE_XML},
        {"x.PNG", RESOURCE_UNKNOWN},        {"noext", RESOURCE_UNKNOWN},   {"xml", RESOURCE_UNKNOWN},
        {"dir.xml/file", RESOURCE_UNKNOWN}, {"a.txt", RESOURCE_UNKNOWN},   {"", RESOURCE_UNKNOWN},
        {"a.", RESOURCE_UNKNOWN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CResourceManager::GetResourceFileType(c.path), c.type) << c.path;
}

TEST(ResourceManager, CountsAndPurge)
{
    DataFolder data;
    data.temp.Write("a.xml", "<a/>");
    IResource* first = data.cache.GetResource("a.xml");
    IResource* second = data.cache.GetResource("a.xml");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetRefCount(), 2);
    EXPECT_EQ(first->GetPath(), "a.xml");
    // Two requests took two references, so two releases reach zero. The entry is still cached,
    // which is why first can be read below, up to the purge.
    data.cache.ReleaseResource(first);
    data.cache.ReleaseResource(first);
    EXPECT_EQ(first->GetRefCount(), 0);
    {
        ConsoleCapture capture;
        data.cache.ReleaseResource(first);
        EXPECT_EQ(first->GetRefCount(), 0);
        EXPECT_EQ(capture.Lines(), std::vector<std::string>{"a.xml - something try to unsubscribe unused resource!"});
    }
    EXPECT_EQ(data.cache.GetResourceCount(), 1u);
    data.cache.UnloadUnused();
    EXPECT_EQ(data.cache.GetResourceCount(), 0u);
    EXPECT_EQ(data.cache.FindResource("a.xml"), nullptr);
    // Asked again, it is a new resource.
    IResource* again = data.cache.GetResource("a.xml");
    EXPECT_EQ(again->GetRefCount(), 1);
    data.cache.ReleaseResource(nullptr);
}

TEST(ResourceManager, UnregisteredTypesGiveNothing)
{
    DataFolder data;
    // This file exists, so its refusal shows that the extension decides. The other two names are
    // never written, yet their message is also about the type, not a missing file.
    data.temp.Write("x.PNG", "16x16");
    for (const char* path : {"x.PNG", "noext", "notes.txt"})
    {
        ConsoleCapture capture;
        EXPECT_EQ(data.cache.GetResource(path), nullptr);
        EXPECT_EQ(capture.Lines(), std::vector<std::string>{std::string("ERROR: Resouce type don't registered - ") + path});
    }
    EXPECT_EQ(data.cache.GetResourceCount(), 0u);
}

TEST(ResourceManager, FailedLoadsStayCached)
{
    DataFolder data;
    data.temp.Write("broken.xml", "<root><child>");
    ConsoleCapture capture;
    CXMLResource* missing = data.cache.GetXMLResource("missing.xml");
    ASSERT_NE(missing, nullptr);
    ASSERT_NE(missing->GetDocument(), nullptr);
    EXPECT_FALSE(missing->GetDocument()->first_child());
    EXPECT_EQ(capture.Lines(), std::vector<std::string>{"ERROR: No such file - missing.xml"});
    capture.Clear();
    // The capture was just cleared, so its silence shows that this request is served from the
    // cache without another load.
    EXPECT_EQ(data.cache.GetXMLResource("missing.xml"), missing);
    EXPECT_EQ(missing->GetRefCount(), 2);
    EXPECT_TRUE(capture.Lines().empty());
    // Appearing later changes nothing until the entry is purged.
    data.temp.Write("missing.xml", "<now_here/>");
    EXPECT_FALSE(data.cache.GetXMLResource("missing.xml")->GetDocument()->first_child());

    // A file that does not parse is reported the same way and keeps what was parsed.
    CXMLResource* broken = data.cache.GetXMLResource("broken.xml");
    EXPECT_TRUE(capture.Contains("ERROR: No such file - broken.xml"));
    EXPECT_STREQ(broken->GetDocument()->document_element().name(), "root");
    // "<root>" has 6 bytes and "<child>" 7, so the size covers the whole file even though the
    // parse failed.
    EXPECT_EQ(broken->GetSize(), 13u);

    COGGResource* sound = data.cache.GetOGGResource("missing.ogg");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetData(), nullptr);
    EXPECT_EQ(sound->GetSize(), 0u);
    // Asked as another type, the cached resource is not handed out.
    EXPECT_EQ(data.cache.GetTextureResource("missing.ogg"), nullptr);
    // The refused request must leave no reference behind, so the count is still the 1 taken by
    // GetOGGResource.
    EXPECT_EQ(sound->GetRefCount(), 1);
}

TEST(ResourceManager, PurgeKeepsHeldResourcesOfAnyType)
{
    DataFolder data;
    for (const char* name : {"a.xml", "b.xml", "c.ogg", "d.ogg", "e.png", "f.png"})
        data.temp.Write(name, "<x/>");
    std::vector<IResource*> held;
    for (const char* name : {"a.xml", "c.ogg", "e.png"})
        held.push_back(data.cache.GetResource(name));
    for (const char* name : {"b.xml", "d.ogg", "f.png"})
        data.cache.ReleaseResource(data.cache.GetResource(name));
    data.cache.UnloadUnused();
    EXPECT_EQ(data.cache.GetResourceCount(), 3u);
    for (IResource* resource : held)
    {
        // FindResource adds no reference, so the count stays at the 1 taken by GetResource.
        EXPECT_EQ(data.cache.FindResource(resource->GetPath()), resource);
        EXPECT_EQ(resource->GetRefCount(), 1);
    }
}

TEST(ResourceManager, StatisticsLines)
{
    ScopedLoader textures;
    DataFolder data;
    data.temp.Write("a.png", "64x64");
    data.temp.Write("b.xml", "<r>" + std::string(2048 - 7, ' ') + "</r>");
    data.temp.Write("c.ogg", std::string(1023, 'o'));
    data.cache.GetResource("a.png");
    data.cache.GetResource("b.xml");
    data.cache.GetResource("b.xml");
    data.cache.GetResource("c.ogg");
    ConsoleCapture capture;
    data.cache.DumpStatistics();
    // A texture counts 4 bytes a pixel: 64 * 64 * 4 = 16384, or 16kb. The 1023 bytes of c.ogg
    // round down to 0kb, and b.xml counts once despite its two references. The total adds the
    // rounded figures: 0 + 2 + 16 = 18, and 18 / 1024 = 0.0175781.
    const std::vector<std::string> expected = {
        "Resource: c.ogg.",
        "Size: 0kb. Refs: 1",
        "Resource: b.xml.",
        "Size: 2kb. Refs: 2",
        "Resource: a.png.",
        "Size: 16kb. Refs: 1",
        "-------------------------------------------",
        "Total size: 0.0175781mb",
    };
    EXPECT_EQ(capture.Lines(), expected);
}

TEST(ResourceManager, TexturesThroughTheLoader)
{
    ScopedLoader textures;
    DataFolder data;
    data.temp.Write("ok.png", "8x4");
    data.temp.Write("bad.png", "bad");
    {
        ConsoleCapture capture;
        CTextureResource* ok = data.cache.GetTextureResource("ok.png");
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->GetWidth(), 8);
        EXPECT_EQ(ok->GetHeight(), 4);
        EXPECT_EQ(ok->GetData(), nullptr); // the loader freed the bytes
        EXPECT_FALSE(ok->IsPlaceholder());

        CTextureResource* missing = data.cache.GetTextureResource("missing.png");
        EXPECT_EQ(missing->GetTexture(), textures.loader.GetPlaceholder());
        EXPECT_TRUE(missing->IsPlaceholder());
        EXPECT_EQ(missing->GetWidth(), 32);
        EXPECT_EQ(missing->GetHeight(), 32);

        CTextureResource* bad = data.cache.GetTextureResource("bad.png");
        // A file that exists but cannot be decoded gets no texture, while a missing one gets the
        // placeholder, although both print the same message.
        EXPECT_EQ(bad->GetTexture(), nullptr);
        EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"ERROR: No such file - missing.png", "ERROR: No such file - bad.png"}));
        for (CTextureResource* t : {ok, missing, bad})
            data.cache.ReleaseResource(t);
    }
    data.cache.UnloadUnused();
    // The decoded record is freed with its resource; the placeholder never.
    EXPECT_EQ(textures.loader.made, 1);
    // Three resources were purged but only one record was made, so a count of 1 shows that the
    // placeholder was not destroyed.
    EXPECT_EQ(textures.loader.destroyed, 1);

    CTextureResource* placeholder = CTextureResource::GetDefault();
    EXPECT_EQ(placeholder, CTextureResource::GetDefault());
    EXPECT_EQ(placeholder->GetTexture(), textures.loader.GetPlaceholder());
    EXPECT_EQ(placeholder->GetWidth(), 32);
    EXPECT_EQ(placeholder->GetData(), nullptr);
    EXPECT_EQ(data.cache.GetResourceCount(), 0u);
}

TEST(ResourceManager, ThePlaceholderResourceTakesTheRecordOfTheLoaderInstalledNow)
{
    // A record kept from an earlier loader would dangle once that loader is gone.
    FakeTextureLoader first;
    FakeTextureLoader second;
    CTextureResource::SetLoader(&first);
    EXPECT_EQ(CTextureResource::GetDefault()->GetTexture(), first.GetPlaceholder());
    CTextureResource::SetLoader(&second);
    EXPECT_EQ(CTextureResource::GetDefault()->GetTexture(), second.GetPlaceholder());
    // Both loaders are locals, so the static pointer must be cleared before they go. Without a
    // loader the record is null, yet the width stays 32.
    CTextureResource::SetLoader(nullptr);
    EXPECT_EQ(CTextureResource::GetDefault()->GetTexture(), nullptr);
    EXPECT_TRUE(CTextureResource::GetDefault()->IsPlaceholder());
    EXPECT_EQ(CTextureResource::GetDefault()->GetWidth(), 32);
}

TEST(ResourceManager, WithoutALoaderTexturesKeepTheirBytes)
{
    DataFolder data;
    data.temp.Write("raw.png", "raw bytes");
    CTextureResource* raw = data.cache.GetTextureResource("raw.png");
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw->GetData()), raw->GetSize()), "raw bytes");
    EXPECT_EQ(raw->GetTexture(), nullptr);
}

namespace
{
int g_HookCalls = 0;
bool CountingHook(COGGResource& resource)
{
    ++g_HookCalls;
    return resource.GetSize() > 4;
}
} // namespace

TEST(ResourceManager, SoundsKeepTheirBytesForTheDecoder)
{
    DataFolder data;
    data.temp.Write("tone.ogg", "OggS and more");
    data.temp.Write("tiny.ogg", "Og");
    COGGResource::SetLoadHook(&CountingHook);
    ConsoleCapture capture;
    COGGResource* tone = data.cache.GetOGGResource("tone.ogg");
    COGGResource* tiny = data.cache.GetOGGResource("tiny.ogg");
    // The hook is static and would otherwise run for sounds loaded by later tests.
    COGGResource::SetLoadHook(nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(tone->GetData()), tone->GetSize()), "OggS and more");
    // The hook refuses these 2 bytes, which is reported like a missing file, but the resource
    // keeps them.
    EXPECT_EQ(tiny->GetSize(), 2u);
    EXPECT_EQ(g_HookCalls, 2);
    EXPECT_EQ(capture.Lines(), std::vector<std::string>{"ERROR: No such file - tiny.ogg"});
}

TEST(ResourceManager, TwoThreadsShareTheCache)
{
    DataFolder data;
    for (int i = 0; i < 8; ++i)
        data.temp.Write(Concat("f", std::to_string(i), ".xml"), Concat("<n i=\"", std::to_string(i), "\"/>"));
    // Both threads walk the same eight files three places apart, and each purges every fifty
    // rounds. The reference taken by GetXMLResource is what keeps xml alive until its release,
    // even if the other thread calls UnloadUnused in between.
    auto worker = [&](int seed) {
        for (int round = 0; round < 300; ++round)
        {
            const std::string path = Concat("f", std::to_string((seed + round) % 8), ".xml");
            CXMLResource* xml = data.cache.GetXMLResource(path);
            if (xml)
                data.cache.ReleaseResource(xml);
            if (round % 50 == 0)
                data.cache.UnloadUnused();
        }
    };
    std::thread a(worker, 0);
    std::thread b(worker, 3);
    a.join();
    b.join();
    for (int i = 0; i < 8; ++i)
    {
        IResource* r = data.cache.FindResource(Concat("f", std::to_string(i), ".xml"));
        // Whether an entry survived the purges depends on timing, so both outcomes pass. A count
        // other than zero would mean that the paired requests and releases did not balance.
        EXPECT_TRUE(!r || r->GetRefCount() == 0) << i;
    }
}
