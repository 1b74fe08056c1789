/*
 * Enters a creator for each decoration type in the widget-type registry, so that layouts can make
 * them by name. The constructor does no more than call the static Register, which can also be
 * called on its own.
 */
#include "objects/decor/DecorFactory.h"

#include "objects/decor/BushDecor.h"
#include "objects/decor/CaveTrolleyDecor.h"
#include "objects/decor/FogDecor.h"
#include "objects/decor/TreeDecor.h"
#include "ui/WidgetFactory.h"
#include "ui/WidgetRegistry.h"

CDecorFactory::CDecorFactory()
{
    Register();
}

void CDecorFactory::Register()
{
    using TVZ::tarvel::Create;
    TVZ::tarvel::ui::CWidgetFactory& types = TVZ::tarvel::ui::CWidgetFactory::GetInstance();
    types.RegisterType("decor_bush", [] { return Create<CBushDecor>(); });
    types.RegisterType("decor_cave_trolley", [] { return Create<CCaveTrolleyDecor>(); });
    types.RegisterType("decor_tree", [] { return Create<CTreeDecor>(); });
    types.RegisterType("decor_fog", [] { return Create<CFogDecor>(); });
}

CDecorFactory& CDecorFactory::GetInstance()
{
    // Made on the first call and not deleted; the object holds no data, and what counts is the
    // registration its constructor does.
    static CDecorFactory* factory = new CDecorFactory();
    return *factory;
}
