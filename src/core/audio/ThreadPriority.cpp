#include "ThreadPriority.h"

#include "core/base/Logging.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace ThreadPriority {

namespace {
// Above every ordinary thread, below the system's own real-time work (its interrupt threads run
// at 50); the sound server's real-time threads usually get about 5 to 20.
constexpr int kRealtimePriority = 20;
constexpr int kDecoderNice = -10;

bool SetFifo(int priority)
{
    sched_param param{};
    param.sched_priority = priority;
    // A child process (a helper the program starts) does not inherit it.
    return sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &param) == 0;
}
}  // namespace

bool RaiseToRealtime()
{
    if (SetFifo(kRealtimePriority)) return true;
    // Without the capability, a user's real-time limit (limits.conf "rtprio") caps the priority.
    rlimit limit{};
    if (getrlimit(RLIMIT_RTPRIO, &limit) != 0 || limit.rlim_cur < 1 ||
        limit.rlim_cur >= rlim_t(kRealtimePriority))
        return false;
    return SetFifo(int(limit.rlim_cur));
}

bool RaiseShare()
{
    // With a thread's id, setpriority changes that thread only (Linux).
    return setpriority(PRIO_PROCESS, id_t(gettid()), kDecoderNice) == 0;
}

bool RefusalLog::Report(Kind kind)
{
    std::atomic<bool>& said = kind == Kind::Output ? output_ : decoder_;
    if (said.exchange(true)) return false;
    if (kind == Kind::Output)
        qCWarning(lcAudio).noquote()
            << "Das System erlaubt der Tonausgabe keine Echtzeit-Priorität. Sie spielt mit "
               "normaler Priorität weiter; ist der Rechner voll ausgelastet, kann der Ton kurz "
               "aussetzen. Abhilfe: dem Benutzer Echtzeit erlauben (\"rtprio\" in "
               "/etc/security/limits.conf, z. B. über die Gruppe \"audio\").";
    else
        qCWarning(lcAudio).noquote()
            << "Das System erlaubt dem Dekodieren keine höhere Priorität. Es läuft mit normaler "
               "Priorität weiter und liest trotzdem einige Sekunden im Voraus. Abhilfe: dem "
               "Benutzer \"nice\" in /etc/security/limits.conf erlauben.";
    return true;
}

RefusalLog& Refusals()
{
    static RefusalLog log;
    return log;
}

}  // namespace ThreadPriority
