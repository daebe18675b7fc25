/*
 * Runs a private PulseAudio daemon in a temporary folder with one null sink per name, and points
 * ALSA, PortAudio and child processes at it through environment variables. The constructor writes
 * the configuration, starts the daemon and waits until pactl reaches it; the first failure fills
 * error_ and stops the setup there. StartRecording runs parec on a sink's monitor into a raw file,
 * and StopRecording ends it and answers the left channel. Children get a death signal so they end
 * with the test, and the destructor stops recorders before the daemon.
 */
#include "PulseRig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <signal.h>
#include <sys/prctl.h>

#include <cstring>

namespace {

// Ten seconds bound each process start, the server readiness poll and the wait for a recording's
// first bytes.
constexpr int kStartMs = 10000;

bool WriteText(const QString& path, const QString& text)
{
    QFile file(path);
    // A short write counts as failure: the bytes written must equal the UTF-8 length.
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// A child of the test dies with it, so a crashed test leaves no daemon behind.
void DieWithParent()
{
    // Runs in the child before exec; the kernel sends SIGTERM to the child when its parent exits.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
}

}  // namespace

PulseRig::PulseRig(const QStringList& sinks)
{
    if (!dir_.isValid()) {
        error_ = "no temporary folder: " + dir_.errorString();
        return;
    }
    const QString pulseaudio = QStandardPaths::findExecutable("pulseaudio");
    if (pulseaudio.isEmpty() || QStandardPaths::findExecutable("parec").isEmpty()) {
        error_ = "pulseaudio or parec is not installed (scripts/install-deps installs them)";
        return;
    }
    // One socket path serves the daemon's arguments, the ALSA file and every child's environment.
    socket_ = dir_.filePath("run/native");
    // The configuration is written before the daemon starts, since its environment and the clients
    // refer to these files.
    if (!WriteConfiguration(sinks)) return;

    // As on a desktop, the server runs real-time where the system allows it: starved by other
    // work it would insert silence the player never sent.
    QStringList args = {"-n",
                        "--daemonize=no",
                        "--system=false",
                        "--use-pid-file=no",
                        "--exit-idle-time=-1",
                        "--realtime=yes",
                        "--high-priority=yes",
                        "--log-target=stderr",
                        "--log-level=error",
                        "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket_};
    // Each sink name becomes a stereo null sink at kRate.
    for (const QString& sink : sinks)
        args << QString("--load=module-null-sink sink_name=%1 rate=%2 channels=2")
                    .arg(sink)
                    .arg(kRate);
    daemon_.setProcessEnvironment(Environment());
    daemon_.setChildProcessModifier(&DieWithParent);
    daemon_.start(pulseaudio, args);
    // This only shows that the process launched; WaitForServer checks that it actually answers.
    if (!daemon_.waitForStarted(kStartMs)) {
        error_ = "pulseaudio does not start: " + daemon_.errorString();
        return;
    }
    if (!WaitForServer()) return;

    // PortAudio reads these when it starts; the recorders get them from Environment().
    qputenv("PULSE_SERVER", ("unix:" + socket_).toUtf8());
    qputenv("PULSE_CLIENTCONFIG", dir_.filePath("client.conf").toUtf8());
    // Uses the same path list as the children, so ALSA in this process reads the private file too.
    qputenv("ALSA_CONFIG_PATH", Environment().value("ALSA_CONFIG_PATH").toUtf8());
}

PulseRig::~PulseRig()
{
    for (auto& [sink, recorder] : recorders_) Stop(*recorder);
    Stop(daemon_);
}

QProcessEnvironment PulseRig::Environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Display and session bus variables are dropped, so children do not reach the desktop session.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
        env.remove(name);
    env.insert("HOME", dir_.filePath("home"));
    env.insert("XDG_CONFIG_HOME", dir_.filePath("home/.config"));
    env.insert("XDG_RUNTIME_DIR", dir_.filePath("run"));
    env.insert("PULSE_SERVER", "unix:" + socket_);
    env.insert("PULSE_CLIENTCONFIG", dir_.filePath("client.conf"));
    // The system's ALSA configuration first, then ours over it.
    const QString system = "/usr/share/alsa/alsa.conf";
    const QString own = dir_.filePath("asound.conf");
    // With the system file present this gives "/usr/share/alsa/alsa.conf:" followed by the private
    // asound.conf; otherwise only the private one.
    env.insert("ALSA_CONFIG_PATH", QFileInfo::exists(system) ? system + ":" + own : own);
    return env;
}

bool PulseRig::WriteConfiguration(const QStringList& sinks)
{
    // mkpath also creates parent folders, so "home" and "home/.config" come with the pulse folder.
    for (const char* sub : {"run", "home/.config/pulse"}) QDir(dir_.path()).mkpath(sub);
    // The runtime folder must be the user's alone, or the daemon refuses it.
    QFile::setPermissions(dir_.filePath("run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString server = "unix:" + socket_;
    // The default PCM and control go to the first sink; with no sinks, sinks.value(0) gives an
    // empty device name.
    QString alsa = QString(
                       "pcm.!default { type pulse server \"%1\" device \"%2\" }\n"
                       "ctl.!default { type pulse server \"%1\" }\n")
                       .arg(server, sinks.value(0));
    // Each sink also gets its own PCM under PcmName(sink), with a hint so device listings show the
    // sink name.
    for (const QString& sink : sinks)
        alsa += QString(
                    "pcm.%1 { type pulse server \"%2\" device \"%3\" "
                    "hint { show on description \"%3\" } }\n")
                    .arg(PcmName(sink), server, sink);
    if (!WriteText(dir_.filePath("asound.conf"), alsa) ||
        !WriteText(dir_.filePath("client.conf"), "autospawn = no\n")) {
        error_ = "cannot write the configuration into " + dir_.path();
        return false;
    }
    return true;
}

bool PulseRig::WaitForServer()
{
    // Polls every 50 ms. An exited daemon ends the wait with its stderr, and the socket file alone
    // is not enough: pactl info must succeed. Since pactl may itself wait up to 10 s, the whole
    // wait can run longer than kStartMs.
    for (int waited = 0; waited < kStartMs; waited += 50) {
        if (daemon_.state() == QProcess::NotRunning) {
            error_ = QString("pulseaudio exited with code %1: %2")
                         .arg(daemon_.exitCode())
                         .arg(QString::fromUtf8(daemon_.readAllStandardError()).trimmed());
            return false;
        }
        if (QFileInfo::exists(socket_)) {
            QProcess info;
            info.setProcessEnvironment(Environment());
            info.start("pactl", {"info"});
            if (info.waitForFinished(kStartMs) && info.exitCode() == 0) return true;
        }
        QThread::msleep(50);
    }
    error_ = "pulseaudio did not answer within 10 s: " +
             QString::fromUtf8(daemon_.readAllStandardError()).trimmed();
    return false;
}

bool PulseRig::StartRecording(const QString& sink)
{
    auto recorder = std::make_unique<QProcess>();
    const QString file = dir_.filePath(sink + ".raw");
    // Removing the old file means the size check below sees only bytes from this recording.
    QFile::remove(file);
    recorder->setProcessEnvironment(Environment());
    recorder->setChildProcessModifier(&DieWithParent);
    recorder->setStandardOutputFile(file);
    // Records interleaved 32-bit float stereo at the sinks' rate with 20 ms latency.
    recorder->start("parec",
                    {"--raw", "--format=float32le", QString("--rate=%1").arg(kRate), "--channels=2",
                     "--latency-msec=20", "--device=" + sink + ".monitor"});
    if (!recorder->waitForStarted(kStartMs)) {
        error_ = "parec does not start: " + recorder->errorString();
        return false;
    }
    // The monitor of a null sink delivers silence while nothing plays: the first bytes say that
    // the recording runs.
    for (int waited = 0; QFileInfo(file).size() == 0; waited += 10) {
        // Gives up after 10 s or when parec exits, and stops it before returning.
        if (waited > kStartMs || recorder->state() == QProcess::NotRunning) {
            error_ = "parec records nothing from " + sink +
                     ".monitor: " + QString::fromUtf8(recorder->readAllStandardError()).trimmed();
            Stop(*recorder);
            return false;
        }
        QThread::msleep(10);
    }
    recorders_[sink] = std::move(recorder);
    return true;
}

std::vector<float> PulseRig::StopRecording(const QString& sink)
{
    const auto it = recorders_.find(sink);
    // A sink with no running recording answers an empty vector.
    if (it == recorders_.end()) return {};
    Stop(*it->second);
    recorders_.erase(it);
    QFile file(dir_.filePath(sink + ".raw"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    // Each frame holds left then right, 8 bytes, so 800 bytes give 100 left samples and a trailing
    // partial frame is dropped; memcpy reads the floats without relying on the buffer's alignment.
    std::vector<float> left(size_t(bytes.size()) / (2 * sizeof(float)));
    for (size_t i = 0; i < left.size(); ++i)
        std::memcpy(&left[i], bytes.constData() + i * 2 * sizeof(float), sizeof(float));
    return left;
}

void PulseRig::Stop(QProcess& process)
{
    // SIGTERM first; if the process has not ended within 5 s, SIGKILL and another 5 s wait.
    if (process.state() == QProcess::NotRunning) return;
    ::kill(pid_t(process.processId()), SIGTERM);
    if (!process.waitForFinished(5000)) {
        ::kill(pid_t(process.processId()), SIGKILL);
        process.waitForFinished(5000);
    }
}
