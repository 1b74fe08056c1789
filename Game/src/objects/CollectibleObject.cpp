/*
 * Decides at load whether a find is on offer, then either builds its look or stops it from
 * catching touches. Derived classes tell whether the id is already found, make the look and store
 * the find.
 */
#include "objects/CollectibleObject.h"

#include "core/Console.h"
#include "level/EditorScene.h"
#include "level/GameServices.h"

#include <pugixml.hpp>

CCollectibleObject::CCollectibleObject(const char* type, const char* idAttribute)
    : m_TypeName(type), m_IdAttribute(idAttribute)
{
}

void CCollectibleObject::Load(const pugi::xml_node& node)
{
    SetResourceId(m_TypeName);
    UpdateRequirements();
    m_FindId = node.attribute(m_IdAttribute).value();
    SetHasInfo(false);
    SetInitScript(m_FindId);
    m_Offered = false;
    if (g_SceneEditor)
    {
        m_Offered = true;
    }
    else if (m_FindId.empty())
    {
        TVZ::PrintError("The %s at (%g, %g) has no \"%s\"; it cannot be found", m_TypeName,
                        static_cast<double>(GetPosition().x), static_cast<double>(GetPosition().y), m_IdAttribute);
    }
    else
    {
        // With "gv" off the profile is not asked at all.
        m_Offered = CGameServices::GetConfigBool("gv", false) && !IsFound(m_FindId);
    }
    if (m_Offered)
    {
        MakeLook();
        if (!g_SceneEditor)
            PrepareNotice(m_FindId);
    }
    else
        SetCatchTouch(false);
}

void CCollectibleObject::Save(pugi::xml_node& node)
{
    node.append_attribute(m_IdAttribute) = GetInitScript().c_str();
    // The id must be written out before this clears the init text, and the text must be empty
    // before the base class saves.
    SetInitScript("");
    CBasePathObject::Save(node);
}

void CCollectibleObject::Record()
{
    if (!m_FindId.empty())
        RecordFind(m_FindId);
    HideResource(this);
}
