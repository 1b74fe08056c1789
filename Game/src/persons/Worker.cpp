#include "persons/Worker.h"

#include "objects/BasePathObject.h"
#include "persons/orders/GameAction.h"

void CWorker::Init()
{
    CPerformer::Init();
    SetPersonType(PERSON_WORKER);
    m_Speed = 230.0f;
    m_Free = true;
    m_Task = TASK_AT_HOME;
}

void CWorker::Reset()
{
    CPerformer::Reset();
    SetVisible(false);
    TVZ::Color color = GetOwnColor();
    color.SetA(255);
    SetColor(color, true);
    m_Action.reset();
    m_Free = true;
    m_Task = TASK_AT_HOME;
}

void CWorker::SetSkin(const std::string& path)
{
    if (LoadLook(path))
        m_Free = true;
}

void CWorker::SetAction(const std::shared_ptr<SGameAction>& action, bool placeEmitter)
{
    CPerformer::SetAction(action);
    if (placeEmitter || !action)
        return;
    if (CBasePathObject* object = action->object.Get())
        m_RecordedKey = object->GetConfigKey();
}

void CWorker::SetActive(bool active)
{
    if (!active)
        m_Task = TASK_NONE;
    else if (m_Task == TASK_NONE)
        m_Task = TASK_AT_HOME;
}
