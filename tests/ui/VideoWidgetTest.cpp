/*
 * Plays real Theora clips through the video widget and checks what it shows, draws and reports.
 * SetUp writes a clip to a temporary folder and gives the test application a file system path, a
 * video manager and a recording device, which must be in place before a widget is opened. Tests
 * then open a widget and step it frame by frame, with the decoder, the update and the draw in that
 * order. Checks look at three places: the clip's own state, the pixels of the widget's texture,
 * and the draws that reached the device.
 */
#include "ConsoleCapture.h"
#include "RecordingRenderDevice.h"
#include "TestApplication.h"
#include "VideoTestKit.h"

#include "core/FileSystem.h"
#include "core/StringUtils.h"
#include "helpers/CallbackAction.h"
#include "render/Render.h"
#include "render/Render.h"
#include "render/SpriteMesh.h"
#include "ui/VideoWidget.h"
#include "ui/WidgetFactory.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace TVZ::tarvel;
using ui::CVideoWidget;

namespace
{
// A video of the quadrant clip in a data folder of the test's own, played by a video manager
// of the test application; frames are drawn on a recording device.
class VideoWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string, and the folder is new for every test.
        std::string pattern = (std::filesystem::temp_directory_path() / "tvz_video_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        std::filesystem::create_directories(folder / "video");
        static_cast<TVZ::CFileSystem*>(app.App().m_FileSystem)->SetDataFolder(TVZ::Utf8ToWide(folder.string() + "/"));
        app.App().m_VideoManager = std::make_unique<TheoraVideoManager>();
        auto device = std::make_unique<RecordingRenderDevice>();
        // The pointer is taken before the move, because the renderer owns the device afterwards.
        record = device.get();
        app.App().m_Render.Init(std::move(device));
        Write("video/quadrants.ogv", VideoKit::QuadrantClip(10));
    }
    void TearDown() override
    {
        // Marked widgets are deleted here, while the application with its video manager and
        // renderer still exists; as a member it is destroyed only after TearDown.
        ui::CWidgetRegistry::GetInstance().DeleteMarked();
        // With an error code, a folder that cannot be removed does not throw and fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void Write(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be opened right away. Binary mode keeps the bytes from being
        // translated.
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                             static_cast<std::streamsize>(bytes.size()));
    }

    CVideoWidget* Open(bool playFromStart, bool loop, bool destroyAtEnd, bool opaque = true,
                       const std::string& path = "video/quadrants.ogv")
    {
        auto* video = Create<CVideoWidget>();
        video->Init(path, playFromStart, loop, destroyAtEnd, opaque);
        return video;
    }

    // One frame: the decoder catches up (so the test never depends on its pace), then the
    // update and the draw.
    void Frame(CVideoWidget* video, float dt = 0.04f)
    {
        // There is no clip when loading failed or when the video has ended with destroy at end.
        // The default step of 0.04 s is one frame at 25 frames a second.
        if (video->GetClip())
            video->GetClip()->waitForCache(1.0f, 2.0f);
        video->Update(dt);
        record->Reset();
        app.App().m_Render.BeginFrame();
        video->DrawChildren();
        app.App().m_Render.Flush(true);
    }

    // The colour of the video texture at a picture pixel.
    static VideoKit::Rgb Texel(const CVideoWidget& video, int x, int y)
    {
        // Pixels are four bytes each with blue first, so red is read from p[2]. In a texture 32
        // wide, pixel (16, 8) starts at byte (8 * 32 + 16) * 4 = 1088.
        const TVZ::STextureInfo& t = video.GetVideoTexture();
        const uint8_t* p = &t.pixels[(static_cast<size_t>(y) * t.width + x) * 4];
        return {p[2], p[1], p[0]};
    }
    static bool ShowsFrame(const CVideoWidget& video, int frame)
    {
        // One point in each quadrant is compared with the colour that quadrant has in the given
        // frame. Theora is lossy, so a difference of up to 24 is accepted.
        const auto points = VideoKit::SamplePoints(video.GetVideoTexture().width, video.GetVideoTexture().height);
        for (int q = 0; q < 4; ++q)
            if (!VideoKit::Near(Texel(video, points[q].first, points[q].second), VideoKit::QuadrantColour(frame, q), 24))
                return false;
        return true;
    }
    bool DrewTheVideo(const CVideoWidget& video) const
    {
        // Comparing the texture's address tells the video's quad from other draws; 3 is the normal
        // blend mode.
        for (const RecordedDraw& draw : record->draws)
            if (draw.texture == &video.GetVideoTexture() && draw.blendMode == 3 && draw.Quads() == 1)
                return true;
        return false;
    }

    TestApplication app;
    std::filesystem::path folder;
    // Borrowed from the renderer inside app, so it must not be deleted here.
    RecordingRenderDevice* record = nullptr;
    ConsoleCapture console;
};
} // namespace

TEST_F(VideoWidgetTest, MissingOrDamagedVideoIsReportedAndDrawsNothing)
{
    // This file exists and can be read but holds no Ogg stream, so it fails later than the missing
    // one.
    Write("video/damaged.ogv", std::vector<unsigned char>(3000, 0x4F));
    for (const char* path : {"video/missing.ogv", "video/damaged.ogv"})
    {
        SCOPED_TRACE(path);
        // Without this the message for the first path would still be in the capture during the
        // second pass.
        console.Clear();
        CVideoWidget* video = Open(true, false, false, true, path);
        EXPECT_TRUE(console.Contains(std::string("ERROR: Cannot load video: ") + path));
        EXPECT_EQ(video->GetClip(), nullptr);
        Frame(video);
        EXPECT_TRUE(record->draws.empty());
        // These calls have no clip to act on and must leave the widget usable and still drawing
        // nothing.
        video->Play();
        video->Stop();
        video->OnFocusChange(1);
        Frame(video);
        EXPECT_TRUE(record->draws.empty());
        video->Destroy();
    }
}

// Opened without playing from the start: the first frame is shown, and it stays.
TEST_F(VideoWidgetTest, VideoNotPlayedFromTheStartShowsItsFirstFrameAndWaits)
{
    CVideoWidget* video = Open(false, false, false);
    ASSERT_NE(video->GetClip(), nullptr);
    EXPECT_EQ(video->GetSize(), TVZ::Vector(96, 64, 0));
    EXPECT_FLOAT_EQ(video->GetDuration(), 10 / 25.0f);
    EXPECT_TRUE(video->IsPaused());
    // No update has run yet, so the first frame must have been copied while the video was opened.
    EXPECT_TRUE(ShowsFrame(*video, 0));
    // Five steps are 0.2 s, enough to reach another frame if the clip were running.
    for (int i = 0; i < 5; ++i)
        Frame(video);
    EXPECT_TRUE(ShowsFrame(*video, 0));
    EXPECT_EQ(video->GetClip()->getTimePosition(), 0.0f);
    EXPECT_TRUE(DrewTheVideo(*video));
    video->Destroy();
}

// The video is drawn in normal alpha blending whatever mode the renderer was left in, and
// whatever mode the widget itself has.
TEST_F(VideoWidgetTest, VideoIsDrawnInNormalBlendingAfterAnotherMode)
{
    CVideoWidget* video = Open(false, false, false);
    ASSERT_NE(video->GetClip(), nullptr);
    video->SetBlendMode(2);
    for (int before : {0, 1, 2})
    {
        SCOPED_TRACE(before);
        record->Reset();
        TVZ::CRender& render = app.App().m_Render;
        render.BeginFrame();
        render.SetBlendMode(before);
        // Another quad is queued in the earlier mode, so the video meets a pending batch and has
        // to end up in a draw of its own. Frame is not used because it leaves no room for this
        // between BeginFrame and the video.
        TVZ::CSpriteMesh other;
        other.Allocate(4, 6);
        other.BuildSprite(0, 0, 1, 1, TVZ::STransform(), TVZ::Vector(8, 8), 0xFFFFFFFF, nullptr, false, TVZ::Vector(0, 0));
        render.AddMesh(nullptr, other);
        video->DrawChildren();
        render.Flush(true);
        ASSERT_GE(record->draws.size(), 2u);
        EXPECT_EQ(record->draws.front().blendMode, before);
        EXPECT_TRUE(DrewTheVideo(*video));
        render.SetBlendMode(3);
    }
    video->Destroy();
}

TEST_F(VideoWidgetTest, LoopingVideoNeverEndsAndStopThenPlayStartsAgainAtFrameZero)
{
    CVideoWidget* video = Open(true, true, false);
    bool sawOther = false;
    for (int i = 0; i < 50; ++i) // five passes of the ten frames
    {
        Frame(video);
        // Remembers any sighting of frame 1, which shows that the picture really advances; the
        // loop alone would also pass with a frozen first frame.
        sawOther = sawOther || ShowsFrame(*video, 1);
    }
    EXPECT_TRUE(sawOther);
    EXPECT_FALSE(video->GetClip()->isDone());
    EXPECT_TRUE(video->IsVisible());
    EXPECT_TRUE(DrewTheVideo(*video));

    video->Stop();
    EXPECT_TRUE(video->IsPaused());
    EXPECT_TRUE(video->GetClip()->isPaused());
    video->Play();
    EXPECT_FALSE(video->IsPaused());
    // Play after Stop goes back to the start, and the decoder needs time to have a frame ready;
    // otherwise getNextFrame could return null.
    video->GetClip()->waitForCache(1.0f, 2.0f);
    TheoraVideoFrame* next = video->GetClip()->getNextFrame();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getFrameNumber(), 0);
    // getNextFrame leaves the frame in the queue, so this update can still show it. A step of zero
    // keeps the clip from moving on to frame 1.
    Frame(video, 0.0f);
    EXPECT_TRUE(ShowsFrame(*video, 0));
    video->Destroy();
}

// With destroy at end the end action runs once and the widget hides, staying in the tree.
TEST_F(VideoWidgetTest, EndingVideoRunsItsEndActionOnceAndDisappears)
{
    auto* parent = Create<ui::CBaseWidget>();
    CVideoWidget* video = Open(true, false, true);
    parent->AddChild(video);
    int ended = 0;
    video->SetCallback(new helpers::CCallbackAction([&ended] { ++ended; }));
    // The clip lasts 0.4 s, or about ten steps; 40 is only a limit that stops the loop if the
    // video does not end.
    for (int i = 0; i < 40 && video->GetClip(); ++i)
        Frame(video);
    EXPECT_EQ(video->GetClip(), nullptr);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(video->IsVisible());
    EXPECT_FALSE(video->GetVideoTexture().HasTexture());
    EXPECT_EQ(video->GetParent(), parent);
    // Shown again by hand, the ended video must neither repeat its action nor draw a stale
    // picture.
    video->SetVisible(true);
    Frame(video);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(record->draws.empty());
    parent->Destroy();
}

TEST_F(VideoWidgetTest, EndedVideoWithoutDestroyKeepsItsLastFrame)
{
    CVideoWidget* video = Open(true, false, false);
    // 40 steps are 1.6 s, four times the clip's length. Frames count from 0, so the last of ten is
    // 9.
    for (int i = 0; i < 40; ++i)
        Frame(video);
    ASSERT_NE(video->GetClip(), nullptr);
    EXPECT_TRUE(video->GetClip()->isDone());
    EXPECT_TRUE(ShowsFrame(*video, 9));
    EXPECT_TRUE(DrewTheVideo(*video));
    video->Destroy();
}

TEST_F(VideoWidgetTest, FocusLossPausesAPlayingVideoButNotOneStoppedByStop)
{
    CVideoWidget* video = Open(true, true, false);
    Frame(video);
    video->OnFocusChange(1);
    EXPECT_TRUE(video->GetClip()->isPaused());
    // The position is still near the start of the clip, so the later check for a greater value is
    // not upset by the loop wrapping to zero.
    const float at = video->GetClip()->getTimePosition();
    Frame(video);
    Frame(video);
    EXPECT_EQ(video->GetClip()->getTimePosition(), at);
    video->OnFocusChange(0);
    EXPECT_FALSE(video->GetClip()->isPaused());
    Frame(video);
    EXPECT_GT(video->GetClip()->getTimePosition(), at);

    video->Stop();
    // Regaining focus resumes only what losing it paused; a video stopped by Stop stays stopped.
    video->OnFocusChange(1);
    video->OnFocusChange(0);
    EXPECT_TRUE(video->GetClip()->isPaused());
    EXPECT_TRUE(video->IsPaused());
    video->Destroy();
}

// The right half of a frame is its alpha: the widget shows half the frame's width.
TEST_F(VideoWidgetTest, VideoWithAnAlphaMatteHalvesItsWidth)
{
    MediaGen::VideoSpec spec = VideoKit::Spec(4);
    spec.width = 64;
    spec.height = 32;
    Write("video/matte.ogv", MediaGen::EncodeTheora(spec, [](int, MediaGen::RgbImage& image) {
        image.Fill(0, 0, 32, 32, 40, 200, 60);   // the picture
        image.Fill(32, 0, 64, 16, 255, 255, 255); // opaque at the top
        image.Fill(32, 16, 64, 32, 0, 0, 0);      // transparent at the bottom
    }));
    CVideoWidget* video = Open(false, false, false, false, "video/matte.ogv");
    ASSERT_NE(video->GetClip(), nullptr);
    // The size stays that of the whole frame, 64 x 32, and the scale of 0.5 brings the shown width
    // to 32.
    EXPECT_EQ(video->GetScale().x, 0.5f);
    EXPECT_EQ(video->GetSize(), TVZ::Vector(64, 32, 0));
    const TVZ::STextureInfo& texture = video->GetVideoTexture();
    ASSERT_EQ(texture.width, 32);
    // The + 3 picks the alpha byte. Row 8 lies in the white upper half of the matte and gives
    // about 255, row 24 in the black lower half and gives about 0.
    EXPECT_NEAR(texture.pixels[(8 * 32 + 16) * 4 + 3], 255, 24);
    EXPECT_NEAR(texture.pixels[(24 * 32 + 16) * 4 + 3], 0, 24);
    // A layout that resizes the widget does not change what is copied from each frame.
    video->SetSize(TVZ::Vector(4000, 4000, 0));
    video->Play();
    Frame(video);
    EXPECT_EQ(video->GetVideoTexture().width, 32);
    video->Destroy();
}

TEST_F(VideoWidgetTest, LayoutTypeVideoOpensTheNamedVideo)
{
    // The four flags use different spellings on purpose: 0 and f must read as false, Yes and true
    // as true.
    pugi::xml_document document;
    document.load_string("<object type=\"video\" video=\"video/quadrants.ogv\" play_from_start=\"0\" loop=\"Yes\" "
                         "destroy_at_end=\"f\" opaque=\"true\"/>");
    ui::CBaseWidget* widget = ui::CWidgetFactory::GetInstance().CreateWidget("video");
    // The cast gives null if the factory made some other widget for this type name.
    auto* video = dynamic_cast<CVideoWidget*>(widget);
    ASSERT_NE(video, nullptr);
    video->ApplyXml(document.first_child());
    ASSERT_NE(video->GetClip(), nullptr);
    EXPECT_EQ(video->GetPath(), "video/quadrants.ogv");
    EXPECT_TRUE(video->IsPaused());
    EXPECT_TRUE(video->GetClip()->getAutoRestart());
    EXPECT_FALSE(video->GetDestroyAtEnd());
    EXPECT_TRUE(video->IsOpaque());
    video->Destroy();
}
