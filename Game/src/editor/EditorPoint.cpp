/*
 * Answers whether a point has a road to another, and drops such roads, by comparing the link
 * targets' addresses, not their positions.
 */
#include "editor/EditorPoint.h"

#include <algorithm>

bool SEditorPoint::HasLinkTo(const SEditorPoint* other) const
{
    return std::any_of(links.begin(), links.end(), [other](const SEditorLink& link) { return link.target == other; });
}

void SEditorPoint::RemoveLinksTo(const SEditorPoint* other)
{
    links.erase(std::remove_if(links.begin(), links.end(), [other](const SEditorLink& link) { return link.target == other; }),
                links.end());
}
