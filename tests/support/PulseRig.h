#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <vector>

// The real output path for tests: a private PulseAudio daemon with one null sink per name, reached
// by PortAudio through ALSA's pulse plugin, and recorders of the sinks' monitors.
//
// Everything lives in one temporary folder (runtime folder, home, client and ALSA configuration),
// so the daemon never meets another one. The rig sets this process's PULSE_SERVER,
// PULSE_CLIENTCONFIG and ALSA_CONFIG_PATH, so create it before the first AudioEngine and keep one
// per process. ALSA's "default" PCM plays to the first sink; PcmName(sink) plays to that sink
// and is the name PortAudio lists it under. The daemon is stopped by its pid when the rig goes,
// and dies with this process if that crashes.
class PulseRig {
public:
    static constexpr int kRate = 44100;

    explicit PulseRig(const QStringList& sinks);
    ~PulseRig();
    PulseRig(const PulseRig&) = delete;
    PulseRig& operator=(const PulseRig&) = delete;

    // Whether the daemon runs; Error() says why not.
    bool Ready() const { return error_.isEmpty(); }
    const QString& Error() const { return error_; }
    static QString PcmName(const QString& sink) { return "duomix_" + sink; }

    // Starts recording the sink's monitor and answers once sound arrives; false with Error() set
    // when the recorder does not start.
    bool StartRecording(const QString& sink);
    // Stops the recording and answers its left channel (float samples at kRate).
    std::vector<float> StopRecording(const QString& sink);

private:
    QProcessEnvironment Environment() const;
    bool WriteConfiguration(const QStringList& sinks);
    bool WaitForServer();
    static void Stop(QProcess& process);

    QTemporaryDir dir_;
    QString socket_;
    QString error_;
    QProcess daemon_;
    std::map<QString, std::unique_ptr<QProcess>> recorders_;
};
