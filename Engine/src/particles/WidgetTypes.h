#pragma once

namespace TVZ::tarvel::particles
{
// Enters this area's layout types in the widget-type registry: "particle" makes an emitter.
void RegisterWidgetTypes();
} // namespace TVZ::tarvel::particles
