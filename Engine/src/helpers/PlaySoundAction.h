#pragma once

#include "helpers/BaseAction.h"

#include <string>

namespace TVZ::tarvel::helpers
{
// Plays a sound by name (through the widgets' sound player) when the queue reaches it, or when
// the queue is stopped before that.
class CPlaySoundAction : public CBaseAction
{
public:
    explicit CPlaySoundAction(const std::string& name);

    void Start() override;
    void Finish() override;
    void Reset() override;

    const std::string& GetName() const { return m_Name; }

private:
    void Play();

    std::string m_Name;
    bool m_Played = false;
};
} // namespace TVZ::tarvel::helpers
