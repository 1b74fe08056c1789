#pragma once

#include "objects/PersonSpotObject.h"

// The spot a mummy carries ("mummy"); each mummy gets one, and scripts may make one. The
// companion's fight (order kind 15) makes the mummy vanish at its end.
class CMummyPathObject : public CPersonSpotObject
{
public:
    CMummyPathObject();

protected:
    void VanishPerson(CPerson& person) override;
    void RunBoundScript(TVZ::CLuaManager& lua, const std::string& text) override;
};
