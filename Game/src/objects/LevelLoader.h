#pragma once

#include <string>
#include <vector>

namespace pugi
{
class xml_document;
class xml_node;
} // namespace pugi
namespace TVZ::tarvel::ui
{
class CBaseWidget;
}

class CField;
class CBasePathObject;
struct SGamePoint;

// Reads a level's two files into the field, in a fixed order: the scene layout, the settings'
// before_init script, the waypoints (each point's initS as it is read) and their roads, the
// path objects (each object's init script as it is made), the edition filter, the points of the
// objects that stand on road segments, the workers and the hero, the finish extension and the
// after_init script. Bad data is reported with an "ERROR: " line and skipped.
class CLevelLoader
{
public:
    static constexpr const char* HERO_LOOK = "xml/screens/game/zarvokh.xml";
    static constexpr const char* WORKER_LOOK = "xml/screens/game/worker.xml";
    // The tag of the scene layout's objects layer (inside the scene container, tag 300 too).
    static constexpr int TAG_OBJECTS_LAYER = 300;

    explicit CLevelLoader(CField& field);

    void Load(int level, bool gv);

    // "xml/levels/<N>/" or, for the bonus chapter, "xml/levels_gv/<N>/".
    static std::string GetFolder(int level, bool gv);
    // The resource ids of the larger edition's hidden collectibles (cats and princess
    // pictures), whose objects the edition filter removes unless "gv" is on.
    static const std::vector<std::string>& GetHiddenCollectibleIds();

private:
    // The scene layout into the scene container; the objects layer, or null.
    TVZ::tarvel::ui::CBaseWidget* LoadScene(const std::string& folder);
    void ReadPoints(const pugi::xml_node& points);
    void LinkPoints(const pugi::xml_node& points);
    void ReadObjects(const pugi::xml_node& objects, bool withLayer);
    void FilterEdition();
    void InsertSegmentPoints(const std::vector<std::vector<SGamePoint*>>& roads);
    void PlaceWorkers(TVZ::tarvel::ui::CBaseWidget* layer);
    void ActivateStableWorkers(int level, bool gv);
    void PlaceHero(TVZ::tarvel::ui::CBaseWidget* layer);
    void ExtendFinish();
    static void RunLevelScript(const std::string& text);

    CField& m_Field;
};
