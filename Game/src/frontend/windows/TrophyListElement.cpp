/*
 * Fills one row of the trophy list, which holds a left and a right trophy handled by the same code
 * on two SHalf records. Init loads the layout, reads the plate and closed picture paths from it
 * and finds each half's widgets. SetTexts then stores the picture path along with the texts, and
 * SetOpened uses that path, so the texts have to be set first.
 */
#include "frontend/windows/TrophyListElement.h"

#include "core/Config.h"
#include "core/Console.h"
#include "core/ResourceManager.h"
#include "level/GameServices.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

using namespace TVZ::tarvel::ui;

void CTrophyListElement::Init()
{
    CBaseWidget::Init();
    // A repeated Init would otherwise add the layout's parts a second time.
    RemoveAllChildren();
    LoadFromFile(LAYOUT);
    // The layout file is read again as a config, because the paths are needed as strings when a
    // trophy's state changes.
    TVZ::CConfig store;
    if (TVZ::CResourceManager* cache = CGameServices::GetResources())
        store.LoadFromResource(*cache, LAYOUT);
    store.GetString("open_bg_path", m_OpenBackPath);
    store.GetString("close_bg_path", m_ClosedBackPath);
    store.GetString("close_trophy_path", m_ClosedTrophyPath);
    // Drops pointers to the children removed above, and the stored picture paths with them.
    m_Left = SHalf();
    m_Right = SHalf();
    FindHalf(m_Left, TAG_LEFT_BACK, "left");
    FindHalf(m_Right, TAG_RIGHT_BACK, "right");
}

void CTrophyListElement::FindHalf(SHalf& half, int tag, const char* side)
{
    half.back = dynamic_cast<CImageWidget*>(GetChildByTag(tag, false));
    if (!half.back)
    {
        TVZ::PrintError("Trophy list, element %s back can't find", side);
        return;
    }
    // Sought under the half's own back plate, since both halves use the same tags 400, 401 and
    // 200.
    half.title = dynamic_cast<CTextWidget*>(half.back->GetChildByTag(TAG_TITLE, true));
    if (!half.title)
        TVZ::PrintError("Trophy list, element %s name can't find", side);
    half.description = dynamic_cast<CTextWidget*>(half.back->GetChildByTag(TAG_DESCRIPTION, true));
    if (!half.description)
        TVZ::PrintError("Trophy list, element %s description can't find", side);
    half.picture = dynamic_cast<CImageWidget*>(half.back->GetChildByTag(TAG_PICTURE, true));
    if (!half.picture)
        TVZ::PrintError("Trophy list, element %s trophy image can't find", side);
}

void CTrophyListElement::SetTexts(SHalf& half, const std::wstring& title, const std::wstring& description,
                                  const std::string& picture)
{
    // Only remembered here; the picture itself changes in SetOpened.
    half.picturePath = picture;
    if (half.title)
        half.title->SetText(title);
    if (half.description)
        half.description->SetText(description);
}

void CTrophyListElement::SetLeftTexts(const std::wstring& title, const std::wstring& description,
                                      const std::string& picture)
{
    SetTexts(m_Left, title, description, picture);
}

void CTrophyListElement::SetRightTexts(const std::wstring& title, const std::wstring& description,
                                       const std::string& picture)
{
    SetTexts(m_Right, title, description, picture);
}

void CTrophyListElement::SetOpened(SHalf& half, bool opened) const
{
    if (half.back)
        half.back->SetTexture(opened ? m_OpenBackPath : m_ClosedBackPath);
    // An open trophy with an empty picture path gets the open plate but keeps the closed picture.
    if (half.picture)
        half.picture->SetTexture(opened && !half.picturePath.empty() ? half.picturePath : m_ClosedTrophyPath);
}

void CTrophyListElement::SetLeftOpened(bool opened)
{
    SetOpened(m_Left, opened);
}

void CTrophyListElement::SetRightOpened(bool opened)
{
    SetOpened(m_Right, opened);
}
