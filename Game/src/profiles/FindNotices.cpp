/*
 * Holds the one pointer that Get returns and Set replaces.
 */
#include "profiles/FindNotices.h"

namespace
{
IFindNotices* g_Notices = nullptr;
}

IFindNotices* IFindNotices::Get()
{
    return g_Notices;
}

void IFindNotices::Set(IFindNotices* notices)
{
    g_Notices = notices;
}
