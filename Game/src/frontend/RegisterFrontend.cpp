/*
 * Connects the front end to the rest of the game at start-up. It hands the shared music, notice,
 * collectibles and comics objects to the game services, then gives the scene manager and the
 * widget factory functions that build a scene or a map marker by name. No scene is built here,
 * because each function runs only when its name is asked for.
 */
#include "frontend/RegisterFrontend.h"

#include "frontend/MusicPlaylist.h"
#include "frontend/scenes/LevelComics.h"
#include "frontend/scenes/MapMarker.h"
#include "frontend/scenes/SceneMap.h"
#include "frontend/scenes/ScenePreloader.h"
#include "frontend/scenes/SceneSplash.h"
#include "frontend/scenes/SceneTitle.h"
#include "frontend/windows/CollectiblesOpener.h"
#include "frontend/windows/FindNoticeWindows.h"
#include "level/GameServices.h"
#include "managers/ScenesManager.h"
#include "ui/WidgetFactory.h"
#include "ui/WidgetRegistry.h"

using TVZ::tarvel::Create;

void RegisterFrontend(TVZ::tarvel::managers::CScenesManager& scenes)
{
    // The first GetInstance call also reads the track list, so the configuration has to be
    // available before this point.
    CGameServices::SetMusic(&CMusicPlaylist::GetInstance());
    CGameServices::SetFindNotices(&CFindNoticeWindows::GetInstance());
    CGameServices::SetCollectibles(&CCollectiblesOpener::GetInstance());
    CGameServices::SetComicsRunner(&CLevelComics::GetInstance());
    scenes.RegisterScene("splash", [] { return Create<CSceneSplash>(); });
    scenes.RegisterScene("preloader", [] { return Create<CScenePreloader>(); });
    scenes.RegisterScene("title", [] { return Create<CSceneTitle>(); });
    scenes.RegisterScene("map", [] { return Create<CSceneMap>(); });
    // The bonus chapter's map: a map scene rebuilt by InitGV.
    scenes.RegisterScene("map_gv", [] {
        CSceneMap* map = Create<CSceneMap>();
        map->InitGV();
        return map;
    });
    TVZ::tarvel::ui::CWidgetFactory::GetInstance().RegisterType(CMapMarker::TYPE_NAME,
                                                                 [] { return Create<CMapMarker>(); });
}

void StopFrontend()
{
    CScenePreloader::StopLoading();
}
