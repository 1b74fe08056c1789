#pragma once

#include "ui/BaseWidget.h"

#include <string>

namespace TVZ::tarvel::ui
{
class CImageWidget;
class CTextWidget;
} // namespace TVZ::tarvel::ui

// A row of the trophy list: two trophies side by side, each on a back plate with its picture,
// title, description and edition mark; a trophy not done shows the closed plate and picture.
class CTrophyListElement : public TVZ::tarvel::ui::CBaseWidget
{
public:
    static constexpr const char* LAYOUT = "xml/screens/title/trophy_list_element.xml";
    enum ETag
    {
        TAG_LEFT_BACK = 1000,
        TAG_RIGHT_BACK = 1001,
        TAG_PICTURE = 200,
        TAG_EDITION_MARK = 201,
        TAG_TITLE = 400,
        TAG_DESCRIPTION = 401
    };

    virtual const std::string& GetLeftTrophyId() const { return m_LeftId; }
    virtual void SetLeftTrophyId(const std::string& id) { m_LeftId = id; }
    virtual const std::string& GetRightTrophyId() const { return m_RightId; }
    virtual void SetRightTrophyId(const std::string& id) { m_RightId = id; }

    // Loads the layout, reads the plates' and closed picture's paths from it and finds the parts.
    void Init() override;
    void SetLeftTexts(const std::wstring& title, const std::wstring& description, const std::string& picture);
    void SetRightTexts(const std::wstring& title, const std::wstring& description, const std::string& picture);
    // The open or closed plate, and the trophy's own picture when open (the closed one otherwise).
    void SetLeftOpened(bool opened);
    void SetRightOpened(bool opened);

    TVZ::tarvel::ui::CImageWidget* GetLeftBack() const { return m_Left.back; }
    TVZ::tarvel::ui::CImageWidget* GetRightBack() const { return m_Right.back; }

private:
    struct SHalf
    {
        std::string picturePath;
        TVZ::tarvel::ui::CImageWidget* back = nullptr;
        TVZ::tarvel::ui::CImageWidget* picture = nullptr;
        TVZ::tarvel::ui::CTextWidget* title = nullptr;
        TVZ::tarvel::ui::CTextWidget* description = nullptr;
    };

    void FindHalf(SHalf& half, int tag, const char* side);
    static void SetTexts(SHalf& half, const std::wstring& title, const std::wstring& description,
                         const std::string& picture);
    void SetOpened(SHalf& half, bool opened) const;

    std::string m_LeftId;
    std::string m_RightId;
    std::string m_ClosedBackPath;
    std::string m_OpenBackPath;
    std::string m_ClosedTrophyPath;
    SHalf m_Left;
    SHalf m_Right;
};
