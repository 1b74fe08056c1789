#pragma once

#include <string>

namespace TVZ
{
// One running copy per user: a lock file (flock) and a UNIX socket beside it, both named
// after the instance name, in $XDG_RUNTIME_DIR (else the temporary folder). A second copy
// finds the lock taken and asks the first, through the socket, to raise its window.
class CSingleInstance
{
public:
    explicit CSingleInstance(std::string name);
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // True when this process is the first copy (it then holds the lock and listens).
    // When the lock cannot be used at all, an error is printed and the copy runs anyway.
    bool Acquire();

    // From a second copy: asks the running one to raise its window. False when nobody listens.
    bool RequestRaise() const;

    // From the first copy, once per loop turn: true when another copy asked since the last call.
    bool TakeRaiseRequest();

    // The copy that holds the lock in this process, or null; its loop serves the requests.
    static CSingleInstance* GetCurrent() { return s_Current; }

    const std::string& GetLockPath() const { return m_LockPath; }
    const std::string& GetSocketPath() const { return m_SocketPath; }

private:
    void Listen();

    std::string m_LockPath;
    std::string m_SocketPath;
    int m_LockFd = -1;
    int m_ListenFd = -1;
    static inline CSingleInstance* s_Current = nullptr;
};
} // namespace TVZ
