// The window's start as the operator waits for it: the real `duomix` on a private Xvfb display
// (1600x1000) with an empty settings folder, once on the generated catalogue of 100,000 titles
// with 200 saved playlists of 50 titles (bench/make-sample-files), and once on an empty
// catalogue, in the same run. Each start gets fresh folders, a private session bus and
// TMPDIR, and is ended with SIGKILL once it was measured (nothing of it is saved).
//
// Reported per start: the time from the process start to the first quiet moment of the window
// thread (after the main window is on the screen: the first moment from which that thread is on a
// core less than 10% of the next 300 ms), the resident memory then (VmRSS) and at its peak
// (VmHWM). The large catalogue's counters x_empty and rss_x_empty are its ratios to the empty
// start of the same run.
//
//   build-rel/bench/bench_startup [--benchmark_filter=...]
#include "SampleLibrary.h"

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kTitles = 100000;
constexpr int kPlaylists = 200;
constexpr auto kQuietSpan = milliseconds(300);
constexpr double kQuietShare = 0.10;  // of the quiet span, on a core
constexpr auto kSample = milliseconds(5);
constexpr auto kGiveUp = std::chrono::seconds(60);

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The program's own chatter (log lines on stderr) is not the bench's output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) throw std::runtime_error("cannot start " + args[0]);
    return pid;
}

void End(pid_t pid)
{
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

bool WaitForPath(const std::string& path, std::chrono::seconds limit)
{
    const auto until = Clock::now() + limit;
    struct stat st {};
    while (stat(path.c_str(), &st) != 0) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(milliseconds(10));
    }
    return true;
}

// Nanoseconds the thread has been on a core.
long long ThreadCpuNs(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                     "/schedstat");
    long long ns = -1;
    in >> ns;
    return ns;
}

// A "VmRSS:" or "VmHWM:" line of /proc/PID/status, in MB.
double StatusMb(pid_t pid, const char* key)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0) {
            std::istringstream fields(line.substr(std::strlen(key)));
            double kb = 0;
            fields >> kb;
            return kb / 1024.0;
        }
    }
    return 0;
}

// The private X display and session bus every start of this run uses.
struct Desktop {
    QTemporaryDir dir;
    int display = 0;
    pid_t xvfb = 0;
    pid_t bus = 0;
    std::string busAddress;
    xcb_connection_t* x = nullptr;
    xcb_atom_t pidAtom = XCB_ATOM_NONE;

    Desktop()
    {
        for (display = 150; display < 250; ++display) {
            if (access(("/tmp/.X" + std::to_string(display) + "-lock").c_str(), F_OK) != 0) break;
        }
        std::string name(":");
        name += std::to_string(display);
        xvfb = Spawn({"Xvfb", name, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"},
                     {"PATH=" + std::string(getenv("PATH") ? getenv("PATH") : "/usr/bin")});
        if (!WaitForPath("/tmp/.X11-unix/X" + std::to_string(display), std::chrono::seconds(10)))
            throw std::runtime_error("Xvfb did not start (apt-get install xvfb)");
        x = xcb_connect(name.c_str(), nullptr);
        if (xcb_connection_has_error(x)) throw std::runtime_error("no connection to Xvfb");
        const char* atom = "_NET_WM_PID";
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            x, xcb_intern_atom(x, 0, uint16_t(std::strlen(atom)), atom), nullptr);
        if (reply) pidAtom = reply->atom;
        free(reply);
        const std::string socket = dir.filePath("bus").toStdString();
        busAddress = "unix:path=" + socket;
        bus = Spawn({"dbus-daemon", "--session", "--nofork", "--address=" + busAddress},
                    {"PATH=" + std::string(getenv("PATH") ? getenv("PATH") : "/usr/bin")});
        if (!WaitForPath(socket, std::chrono::seconds(10)))
            throw std::runtime_error("dbus-daemon did not start (apt-get install dbus-daemon)");
    }
    ~Desktop()
    {
        if (x) xcb_disconnect(x);
        End(bus);
        End(xvfb);
    }

    // Whether a top-level window of the process at least 600 pixels wide is viewable: the main
    // window, not the wait box that the load shows.
    bool MainWindowShown(pid_t pid) const
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(x, xcb_query_tree(x, screen->root), nullptr);
        if (!tree) return false;
        bool shown = false;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !shown; ++i) {
            xcb_get_property_reply_t* prop = xcb_get_property_reply(
                x, xcb_get_property(x, 0, children[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
            const bool ours =
                prop && xcb_get_property_value_length(prop) == 4 &&
                *static_cast<const uint32_t*>(xcb_get_property_value(prop)) == uint32_t(pid);
            free(prop);
            if (!ours) continue;
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                x, xcb_get_window_attributes(x, children[i]), nullptr);
            xcb_get_geometry_reply_t* geometry =
                xcb_get_geometry_reply(x, xcb_get_geometry(x, children[i]), nullptr);
            shown = attributes && geometry && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                    geometry->width >= 600;
            free(attributes);
            free(geometry);
        }
        free(tree);
        return shown;
    }
};

// The sample catalogue, written once before any start.
struct SampleFiles {
    QTemporaryDir dir;
    QString database = dir.filePath("DM_DB.dmd");
    QString playlists = dir.filePath("DM_PL.dmp");
    SampleFiles()
    {
        if (!WriteSampleFiles(dir.path(), kTitles, kPlaylists))
            throw std::runtime_error("sample files not written");
    }
};

Desktop& TheDesktop()
{
    static Desktop desktop;
    return desktop;
}

SampleFiles& TheSample()
{
    static SampleFiles sample;
    return sample;
}

struct Start {
    double quietMs = 0;
    double shownMs = 0;
    double rssMb = 0;
    double peakMb = 0;
};

Start StartOnce(bool large)
{
    static int run = 0;
    Desktop& desktop = TheDesktop();
    const QString home = desktop.dir.filePath(QString("start-%1").arg(++run));
    const QString data = home + "/data/Duomix/3.0";
    QDir().mkpath(data);
    QDir().mkpath(home + "/config");
    QDir().mkpath(home + "/tmp");
    QDir().mkpath(home + "/runtime");
    QFile::setPermissions(home + "/runtime",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (large) {
        QFile::copy(TheSample().database, data + "/DM_DB.dmd");
        QFile::copy(TheSample().playlists, data + "/DM_PL.dmp");
    }
    const auto env = [&](const char* key, const QString& value) {
        return std::string(key) + "=" + value.toStdString();
    };
    const std::vector<std::string> environment = {
        "PATH=" + std::string(getenv("PATH") ? getenv("PATH") : "/usr/bin"),
        "DISPLAY=:" + std::to_string(desktop.display),
        env("HOME", home),
        env("XDG_CONFIG_HOME", home + "/config"),
        env("XDG_DATA_HOME", home + "/data"),
        env("XDG_RUNTIME_DIR", home + "/runtime"),
        env("TMPDIR", home + "/tmp"),
        "DBUS_SESSION_BUS_ADDRESS=" + desktop.busAddress,
        "QT_QPA_PLATFORM=xcb",
        "LANG=C.UTF-8",
    };
    const auto begin = Clock::now();
    const pid_t pid = Spawn({DUOMIX_BINARY}, environment);
    struct Tick {
        Clock::time_point at;
        long long cpuNs;
    };
    std::vector<Tick> samples;
    Start result;
    Clock::time_point shown{};
    bool isShown = false;
    auto nextShownCheck = begin;
    for (;;) {
        const auto now = Clock::now();
        if (now - begin > kGiveUp) {
            End(pid);
            throw std::runtime_error("the window never went quiet");
        }
        const long long cpu = ThreadCpuNs(pid);
        if (cpu < 0 || waitpid(pid, nullptr, WNOHANG) == pid) {
            End(pid);
            throw std::runtime_error("duomix ended during its start");
        }
        samples.push_back({now, cpu});
        if (!isShown && now >= nextShownCheck) {
            nextShownCheck = now + milliseconds(10);
            if (desktop.MainWindowShown(pid)) {
                isShown = true;
                shown = now;
            }
        }
        // The earliest sample after the window showed from which the next span is quiet.
        if (isShown && now - shown >= kQuietSpan) {
            size_t from = 0;
            while (samples[from].at < shown) ++from;
            bool found = false;
            for (size_t i = from; i < samples.size() && !found; ++i) {
                if (now - samples[i].at < kQuietSpan) break;
                size_t j = i;
                while (samples[j].at - samples[i].at < kQuietSpan) ++j;
                const double busyNs = double(samples[j].cpuNs - samples[i].cpuNs);
                if (busyNs < kQuietShare * double(std::chrono::nanoseconds(kQuietSpan).count())) {
                    result.quietMs = Ms(samples[i].at - begin);
                    found = true;
                }
            }
            if (found) break;
        }
        std::this_thread::sleep_for(kSample);
    }
    result.shownMs = Ms(shown - begin);
    result.rssMb = StatusMb(pid, "VmRSS:");
    result.peakMb = StatusMb(pid, "VmHWM:");
    End(pid);
    QDir(home).removeRecursively();
    return result;
}

Start emptyStart;

void Measure(benchmark::State& state, bool large)
{
    Start sum;
    int n = 0;
    for (auto _ : state) {
        const Start s = StartOnce(large);
        state.SetIterationTime(s.quietMs / 1000.0);
        sum.quietMs += s.quietMs;
        sum.shownMs += s.shownMs;
        sum.rssMb += s.rssMb;
        sum.peakMb = std::max(sum.peakMb, s.peakMb);
        ++n;
    }
    const Start mean{sum.quietMs / n, sum.shownMs / n, sum.rssMb / n, sum.peakMb};
    state.counters["quiet_ms"] = mean.quietMs;
    state.counters["shown_ms"] = mean.shownMs;
    state.counters["rss_MB"] = mean.rssMb;
    state.counters["peak_MB"] = mean.peakMb;
    if (!large) {
        emptyStart = mean;
    } else if (emptyStart.quietMs > 0) {
        state.counters["x_empty"] = mean.quietMs / emptyStart.quietMs;
        state.counters["rss_x_empty"] = mean.rssMb / emptyStart.rssMb;
    }
}

void StartEmptyCatalogue(benchmark::State& state)
{
    Measure(state, false);
}
BENCHMARK(StartEmptyCatalogue)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void StartLargeCatalogue(benchmark::State& state)
{
    Measure(state, true);
}
BENCHMARK(StartLargeCatalogue)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TheSample();  // the files are made before any timing starts
    TheDesktop();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
