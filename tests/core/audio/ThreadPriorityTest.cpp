#include "core/audio/ThreadPriority.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace {

QStringList logged;

void Capture(QtMsgType, const QMessageLogContext&, const QString& text)
{
    logged << text;
}

// On a thread of its own, without the right to raise priorities: the capability goes for this
// thread only, the limits for the process until the end of the run.
template <typename Run>
void WithoutPriorityRights(Run run)
{
    rlimit rtprio{}, nice{};
    getrlimit(RLIMIT_RTPRIO, &rtprio);
    getrlimit(RLIMIT_NICE, &nice);
    std::thread([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct caps[2]{};
        ASSERT_EQ(syscall(SYS_capget, &header, caps), 0);
        caps[CAP_TO_INDEX(CAP_SYS_NICE)].effective &= ~CAP_TO_MASK(CAP_SYS_NICE);
        ASSERT_EQ(syscall(SYS_capset, &header, caps), 0);
        const rlimit rtprioNone{0, rtprio.rlim_max}, niceNone{0, nice.rlim_max};
        setrlimit(RLIMIT_RTPRIO, &rtprioNone);
        setrlimit(RLIMIT_NICE, &niceNone);
        run();
        setrlimit(RLIMIT_RTPRIO, &rtprio);
        setrlimit(RLIMIT_NICE, &nice);
    }).join();
}

// Where the system allows no raised priority, the engine's threads go on as they are, and the log
// says so once per kind, in words an operator can act on.
TEST(ThreadPriority, ARefusalIsAnsweredAndSaidOnce)
{
    bool realtime = true, share = true;
    WithoutPriorityRights([&] {
        realtime = ThreadPriority::RaiseToRealtime();
        share = ThreadPriority::RaiseShare();
    });
    EXPECT_FALSE(realtime);
    EXPECT_FALSE(share);

    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(Capture);
    ThreadPriority::RefusalLog log;
    const bool said[] = {
        log.Report(ThreadPriority::Kind::Output), log.Report(ThreadPriority::Kind::Output),
        log.Report(ThreadPriority::Kind::Decoder), log.Report(ThreadPriority::Kind::Decoder)};
    qInstallMessageHandler(previous);
    EXPECT_TRUE(said[0] && !said[1] && said[2] && !said[3]);
    ASSERT_EQ(logged.size(), 2);
    EXPECT_TRUE(logged[0].contains("Echtzeit-Priorität")) << logged[0].toStdString();
    EXPECT_TRUE(logged[1].contains("höhere Priorität")) << logged[1].toStdString();
}

}  // namespace
