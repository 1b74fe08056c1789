#pragma once

// Who carries out an order.
enum EPerformerType
{
    E_PERFORMER_WORKER = 0,
    E_PERFORMER_ZARVOKH = 1,
    E_PERFORMER_COMPANION = 2,
    E_PERFORMER_MASTER = 3
};
