/*
 * Provides a spot with hardly any behaviour of its own: it blocks the road, catches the pointer
 * and runs script texts with itself as "this". Scripts can change the obstacle flag and the hit
 * sound through the setters.
 */
#include "objects/ScriptedObject.h"

#include "core/TextureResource.h"
#include "level/EditorScene.h"
#include "level/GameServices.h"
#include "script/LuaManager.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetRegistry.h"

using namespace TVZ::tarvel;

void CScriptedObject::Load(const pugi::xml_node& node)
{
    (void)node;
    // Set on each load, so a script that wants the road open has to clear the flag after loading.
    SetObstacle(true);
    ui::CBaseWidget* container = GetObjectContainer();
    if (g_SceneEditor)
    {
        // The spot has no picture of its own in a level, so the editor shows the default texture
        // to make it visible and easy to pick.
        auto* picture = Create<ui::CImageWidget>();
        picture->SetTextureResource(TVZ::CTextureResource::GetDefault());
        m_EditorPicture.Reset(picture);
        if (container)
            container->AddChild(picture);
    }
    if (container)
        container->SetCatchTouch(true);
}

void CScriptedObject::OnHit()
{
    CGameServices::PlaySound(m_HitSound);
}

void CScriptedObject::RunBoundScript(TVZ::CLuaManager& lua, const std::string& text)
{
    // The text sees this spot as its "this", so it can act on the spot without looking it up.
    lua.RunWithThisAs(this, text);
}
