/*
 * Delegates to EntryPoint, which returns here only when Acquire fails.
 */
#include "EntryPoint.h"

int main()
{
    return EntryPoint();
}
