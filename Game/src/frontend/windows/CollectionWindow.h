#pragma once

#include "frontend/windows/FindNoticeWindow.h"

// The notice of a collection piece found during play: how many of the collection's pieces are
// found so far.
class CCollectionWindow : public CFindNoticeWindow
{
public:
    static constexpr const char* LAYOUT = "xml/screens/common/collection.xml";

    void Init() override { InitNotice(LAYOUT, "Collection window"); }
};
