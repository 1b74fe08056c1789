/*
 * Lets one copy per user hold a file lock and listen on a socket, so that a later copy can reach
 * it. Acquire comes first and takes over the socket path only once the lock is held. A copy that
 * gets false from it can call RequestRaise, while the holder, found through s_Current, polls
 * TakeRaiseRequest.
 */
#include "platform/SingleInstance.h"

#include "core/Console.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace TVZ
{
namespace
{
// The per-user runtime folder; the shared temporary folder gets the user id in the names.
std::string BaseName(const std::string& name)
{
    // A relative path is ignored. The name "game" gives /run/user/1000/game in that runtime
    // folder, or /tmp/game-1000 for user 1000.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
        return std::string(runtime) + "/" + name;
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = (tmp && tmp[0] == '/') ? tmp : "/tmp";
    return folder + "/" + name + "-" + std::to_string(getuid());
}

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    // One byte is kept for the closing zero, which the copy below includes.
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}
} // namespace

CSingleInstance::CSingleInstance(std::string name)
{
    const std::string base = BaseName(name);
    m_LockPath = base + ".lock";
    m_SocketPath = base + ".sock";
}

CSingleInstance::~CSingleInstance()
{
    if (s_Current == this)
        s_Current = nullptr;
    // The socket goes while the lock is still held, so a following copy cannot have put its own at
    // the path yet. A copy that never listened leaves the path alone.
    if (m_ListenFd >= 0)
    {
        close(m_ListenFd);
        unlink(m_SocketPath.c_str());
    }
    if (m_LockFd >= 0)
        close(m_LockFd);
}

bool CSingleInstance::Acquire()
{
    // Close-on-exec matters here: a started program that inherited the descriptor would keep the
    // lock after this process ends.
    m_LockFd = open(m_LockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_LockFd < 0)
    {
        PrintError("Cannot open the instance lock %s: %s", m_LockPath.c_str(), std::strerror(errno));
        return true;
    }
    struct stat info{};
    if (fstat(m_LockFd, &info) != 0 || info.st_uid != getuid() || !S_ISREG(info.st_mode))
    {
        PrintError("The instance lock %s is not a file of this user", m_LockPath.c_str());
        close(m_LockFd);
        m_LockFd = -1;
        return true;
    }
    if (flock(m_LockFd, LOCK_EX | LOCK_NB) != 0)
    {
        // Another copy holds the lock. Other errors let this copy run, but without listening or
        // becoming s_Current.
        if (errno == EWOULDBLOCK)
            return false;
        PrintError("Cannot lock %s: %s", m_LockPath.c_str(), std::strerror(errno));
        return true;
    }
    Listen();
    s_Current = this;
    return true;
}

void CSingleInstance::Listen()
{
    sockaddr_un address;
    if (!FillAddress(m_SocketPath, address))
    {
        PrintError("The instance socket path is too long: %s", m_SocketPath.c_str());
        return;
    }
    // We hold the lock, so a socket left at the path belongs to a copy that ended.
    unlink(m_SocketPath.c_str());
    // Non-blocking, so the accept loop in TakeRaiseRequest ends when no connection waits.
    m_ListenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_ListenFd < 0)
        return;
    if (bind(m_ListenFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(m_ListenFd, 4) != 0)
    {
        PrintError("Cannot listen on %s: %s", m_SocketPath.c_str(), std::strerror(errno));
        close(m_ListenFd);
        m_ListenFd = -1;
    }
}

bool CSingleInstance::RequestRaise() const
{
    sockaddr_un address;
    if (!FillAddress(m_SocketPath, address))
        return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool sent = false;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
    {
        static const char message[] = "raise\n";
        // The closing zero is not sent. MSG_NOSIGNAL turns a closed peer into an error instead of
        // a SIGPIPE that could end the process.
        sent = send(fd, message, sizeof(message) - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof(message) - 1);
    }
    close(fd);
    return sent;
}

bool CSingleInstance::TakeRaiseRequest()
{
    if (m_ListenFd < 0)
        return false;
    // Several waiting requests are taken together and give one true.
    bool asked = false;
    // Every connection is a request to raise the window; what it sends is not needed.
    for (int fd; (fd = accept4(m_ListenFd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
    {
        asked = true;
        close(fd);
    }
    return asked;
}
} // namespace TVZ
