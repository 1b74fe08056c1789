/*
 * Turns a level's file into the editor's records and back. Load reads the points first, then the
 * objects that refer to them by id, and at last puts up the preview picture. Save renumbers the
 * points, settles each object's anchor, sorts the objects and hands everything to a CLevelWriter.
 * In the editor, links and anchors are plain pointers to points the editor owns, so a point must
 * outlive whatever refers to it; in the file they are ids, and an id is the point's place in the
 * list.
 */
#include "editor/EditorLevelFile.h"

#include "core/Console.h"
#include "core/ResourceManager.h"
#include "core/TextureResource.h"
#include "editor/SceneEditor.h"
#include "level/BalanceConfig.h"
#include "level/DataDocument.h"
#include "level/GameServices.h"
#include "objects/BasePathObject.h"
#include "objects/LevelWriter.h"
#include "ui/ImageWidget.h"
#include "ui/LayoutLoader.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

#include <pugixml.hpp>

#include <algorithm>

using TVZ::Vector;
using TVZ::tarvel::ui::CBaseWidget;

namespace
{
constexpr float PLACEHOLDER_SIZE = 32.0f;
constexpr float SCRIPTED_BOX = 64.0f;

float ReadFloat(const pugi::xml_node& element, const char* name)
{
    return TVZ::tarvel::ui::CLayoutLoader::ReadFloat(element.attribute(name).value());
}

// The point of an id read from the file, or null (with an error line) when there is none.
SEditorPoint* FindPoint(const std::vector<SEditorPoint*>& points, const pugi::xml_node& element, const char* name,
                        const std::string& what)
{
    // as_int gives 0 for a missing attribute, so in a level with points such an element names
    // point 0 without an error line.
    const int id = element.attribute(name).as_int();
    if (id >= 0 && id < static_cast<int>(points.size()))
        return points[static_cast<size_t>(id)];
    TVZ::PrintError("%s names the point %d in \"%s\", which the level does not have", what.c_str(), id, name);
    return nullptr;
}

// Works in two passes, because a neighbour may name a point that comes later in the file. The raw
// pointers in byId stay good while the list grows, since the list moves only its unique_ptrs and
// not the points themselves.
void ReadPoints(CSceneEditor::Points& list, std::vector<SEditorPoint*>& byId, const pugi::xml_node& points)
{
    std::vector<pugi::xml_node> elements;
    for (const pugi::xml_node& element : points.children("point"))
        elements.push_back(element);
    // The game takes a point's place in the file for its id; so does the editor.
    for (size_t index = 0; index < elements.size(); ++index)
    {
        const pugi::xml_node& element = elements[index];
        // A differing id is reported and then ignored. If the third element has the id 7, it
        // becomes point 2, and a neighbour that names 7 gets the eighth element, or an error line
        // when there are fewer.
        const int id = element.attribute("id").as_int();
        if (id != static_cast<int>(index))
            TVZ::PrintError("The point at position %zu of the level file has the id %d; it is read as point %zu", index, id,
                            index);
        auto point = std::make_unique<SEditorPoint>();
        point->id = static_cast<int>(index);
        point->position = Vector(ReadFloat(element, "x"), ReadFloat(element, "y"), 0.0f);
        point->type = element.attribute("type").as_int();
        point->initS = element.attribute("initS").value();
        point->stepS = element.attribute("stepS").value();
        byId.push_back(point.get());
        list.push_back(std::move(point));
    }
    for (size_t index = 0; index < elements.size(); ++index)
    {
        for (const pugi::xml_node& neighbour : elements[index].child("neighbours").children("neighbour"))
        {
            // A link is added to this point only; the way back exists if the other point lists it
            // too. A neighbour with an unknown id is left out.
            if (SEditorPoint* target = FindPoint(byId, neighbour, "id", "The point " + std::to_string(index)))
                byId[index]->links.push_back({target, neighbour.attribute("ignore").as_bool()});
        }
    }
}
} // namespace

void CEditorLevelFile::Load(CSceneEditor& editor, int level, bool gv)
{
    // Save writes to the level and variant remembered here.
    editor.m_Level = level;
    editor.m_GVLevel = gv;
    editor.m_Skin = CBalanceConfig::GetInstance().GetLevel(level, gv).skin;
    const std::string path = CLevelWriter::GetPath(level, gv);
    std::string reason;
    // Only a warning: the level is still loaded and can be looked at.
    if (!CLevelWriter::IsReadFromDisk(path, reason))
        TVZ::PrintError("The level editor cannot save %s: %s", path.c_str(), reason.c_str());
    {
        const CDataDocument document(path);
        const pugi::xml_node settings = document.Get().child("settings");
        editor.m_BeforeInit = settings.attribute("before_init").value();
        editor.m_AfterInit = settings.attribute("after_init").value();
        editor.m_Finish = settings.attribute("finish").value();

        std::vector<SEditorPoint*> byId;
        ReadPoints(editor.m_Points, byId, document.Get().child("points"));

        // The houses keep the levels this level lets them reach.
        CBalanceConfig::GetInstance().SetLevelOutsidePlay(level, gv);

        for (const pugi::xml_node& element : document.Get().child("objects").children("object"))
        {
            SEditorObject* record = editor.CreateObject(element);
            if (!record)
                continue; // the registry reported the type
            CBasePathObject& object = *record->object.Get();
            // Built before PrepareScripted can change the object, so that error lines name it as
            // the file does.
            const std::string what = "The object \"" + object.GetResourceId() + "\"";
            record->percent = ReadFloat(element, "percent");
            record->offset = Vector(ReadFloat(element, "ox"), ReadFloat(element, "oy"), 0.0f);
            if (element.attribute("point"))
            {
                // A point attribute wins: p1 and p2 are then not read at all, and stay null.
                record->point = FindPoint(byId, element, "point", what);
            }
            else
            {
                record->p1 = FindPoint(byId, element, "p1", what);
                record->p2 = FindPoint(byId, element, "p2", what);
            }
            // Set even when an anchor was not found. On Save such an object passes the path test
            // and reaches the writer without an anchor, unless it was placed anew or taken off the
            // path.
            record->onPath = true;
            if (object.GetResourceId() == SCRIPTED_TYPE)
                PrepareScripted(object);
            // Loading must leave no object hovered, selected or dragged, so all three are cleared
            // after each new record.
            editor.m_HoveredObject = editor.m_SelectedObject = editor.m_DraggedObject = nullptr;
        }
        // Ends what the call before the loop began. A way out of the loop added later must still
        // come through here.
        CBalanceConfig::GetInstance().SetLevelOutsidePlay(-1, false);
    }
    // The file was let go: the next read (the game's) takes it from the disk again.

    if (TVZ::tarvel::ui::CImageWidget* former = editor.m_Preview.Get())
        former->Destroy();
    const std::string picture = GetPreviewPath(level, gv);
    auto* preview = TVZ::tarvel::Create<TVZ::tarvel::ui::CImageWidget>();
    // The preview only helps the eye: a level without one is edited on the bare background.
    if (TVZ::tarvel::ui::CWidgetServices::FileExists(picture))
        preview->SetTexture(picture);
    else
        TVZ::PrintNote("The level has no preview picture %s", picture.c_str());
    preview->SetScaleF(PREVIEW_SCALE, PREVIEW_SCALE, PREVIEW_SCALE);
    preview->SetLayer(PREVIEW_LAYER);
    editor.AddChild(preview);
    editor.m_Preview.Reset(preview);
    // The mode is set last, when the points, objects and preview are all in place.
    editor.SetMode(CSceneEditor::MODE_OBJECTS);
}

bool CEditorLevelFile::Save(CSceneEditor& editor)
{
    // Done before anything is written, because links and anchors are saved through these ids.
    // After point 1 of 0, 1, 2 is deleted, the former point 2 gets the id 1, which is also its
    // place in the file.
    for (size_t index = 0; index < editor.m_Points.size(); ++index)
        editor.m_Points[index]->id = static_cast<int>(index);
    for (const std::unique_ptr<SEditorObject>& record : editor.m_Objects)
    {
        // The point wins over a road. The writing loop below tests p1 and p2 first, so a record
        // holding all three would otherwise be saved as standing on the road.
        if (record->point)
            record->p1 = record->p2 = nullptr;
    }
    // Sorts the editor's own list, not a copy, by percent alone and across all roads. Fractions
    // 0.5, 0, 0.5 become 0, 0.5, 0.5, and the two equal ones keep their order, so saving again
    // does not shuffle them.
    std::stable_sort(editor.m_Objects.begin(), editor.m_Objects.end(),
                     [](const std::unique_ptr<SEditorObject>& a, const std::unique_ptr<SEditorObject>& b) {
                         return a->percent < b->percent;
                     });

    CLevelWriter writer;
    for (const std::unique_ptr<SEditorPoint>& point : editor.m_Points)
    {
        CLevelWriter::SPoint written;
        written.position = point->position;
        written.type = point->type;
        written.initS = point->initS;
        written.stepS = point->stepS;
        for (const SEditorLink& link : point->links)
            written.links.push_back({link.target->id, link.ignore});
        writer.AddPoint(std::move(written));
    }
    for (const std::unique_ptr<SEditorObject>& record : editor.m_Objects)
    {
        // The reference is empty when the widget is gone; such a record is skipped without a
        // message.
        CBasePathObject* object = record->object.Get();
        if (!object)
            continue;
        if (!record->onPath)
        {
            TVZ::PrintError("Not on path!!! %s", object->GetResourceId().c_str());
            continue;
        }
        CLevelWriter::SObject written;
        written.object = object;
        written.offset = record->offset;
        written.percent = record->percent;
        // A road needs both ends: with only one of them the object goes to the writer without an
        // anchor.
        if (record->p1 && record->p2)
        {
            written.p1 = record->p1->id;
            written.p2 = record->p2->id;
        }
        else if (record->point)
        {
            written.point = record->point->id;
        }
        // Without an anchor the writer leaves the object out and says so.
        writer.AddObject(written);
    }
    writer.SetScripts(editor.m_BeforeInit, editor.m_AfterInit, editor.m_Finish);
    // On failure the cache is left as it is, and the caller gets false.
    if (!writer.Save(editor.m_Level, editor.m_GVLevel))
        return false;
    // The cache lets go of its copy, so that the level is played from the file just written.
    if (TVZ::CResourceManager* cache = CGameServices::GetResources())
        cache->UnloadUnused();
    TVZ::PrintNote("Saved %s", CLevelWriter::GetPath(editor.m_Level, editor.m_GVLevel).c_str());
    return true;
}

std::string CEditorLevelFile::GetPreviewPath(int level, bool gv)
{
    return std::string(gv ? "images/editor/levels_gv/" : "images/editor/levels/") + std::to_string(level) + ".jpg";
}

void CEditorLevelFile::PrepareScripted(CBasePathObject& object)
{
    CBaseWidget* pictures = object.GetObjectContainer();
    if (pictures)
    {
        // Pictures added just now are still on their way into the list.
        pictures->UpdateChildList();
        // A copy, because RemoveChild changes the list that is being walked.
        const std::vector<CBaseWidget*> children = pictures->GetChildren();
        for (CBaseWidget* child : children)
        {
            pictures->RemoveChild(child);
            child->Destroy();
        }
    }
    // Runs after the old pictures are gone, so that those it adds are the ones that stay.
    if (!object.GetInitScript().empty())
        object.RunScript(object.GetInitScript());
    // Set after the script, so that the object ends with this id whatever the script did to it.
    object.SetResourceId(SCRIPTED_TYPE);
    if (!object.GetCatchTouch())
    {
        // Only for an object that does not take the pointer yet; one that already does keeps its
        // own size.
        object.SetCatchTouch(true);
        object.SetSize(Vector(SCRIPTED_BOX, SCRIPTED_BOX, 0.0f));
    }
    // A script that adds no picture leaves a placeholder, so that the object can be seen.
    if (pictures && pictures->GetChildren().empty() && pictures->GetPendingAdds().empty())
    {
        // Reached only when the pending additions are empty as well, since a picture the script
        // has just added may still be waiting there.
        auto* placeholder = TVZ::tarvel::Create<TVZ::tarvel::ui::CImageWidget>();
        placeholder->SetTextureResource(TVZ::CTextureResource::GetDefault());
        placeholder->SetSize(Vector(PLACEHOLDER_SIZE, PLACEHOLDER_SIZE, 0.0f));
        pictures->AddChild(placeholder);
    }
}
