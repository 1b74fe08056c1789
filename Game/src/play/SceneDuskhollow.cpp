#include "play/SceneDuskhollow.h"

CSceneDuskhollow* g_GameScene = nullptr;

CSceneDuskhollow::~CSceneDuskhollow()
{
    if (!m_KeepGlobal && g_GameScene == this)
        g_GameScene = nullptr;
}

void CSceneDuskhollow::Init()
{
    g_GameScene = this;
}
