#pragma once
// Threads: UI thread only; it reads what the audio thread counts into the devices' atomics.

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <vector>

class AudioEngine;
class Clock;

// Watches the outputs the program plays on: one that did not open, one whose output ended on its
// own (a card pulled, the sound server gone) and one that stopped pulling frames. It reports the
// loss once, opens the output again under the same mixer after 1, 2, 4 ... seconds (bounded), so
// the streams on it go on where they were held, and says when it is back or when it gives up.
class TOutputWatch final : public QObject {
    Q_OBJECT
public:
    enum class Loss { OpenFailed, Ended, Hangs };
    Q_ENUM(Loss)
    struct Timing {
        int stallMs = 3000;  // an output that pulls no frame this long hangs
        int firstRetryMs = 1000;
        int maxRetryMs = 16000;
        int retries = 8;  // attempts before the watch gives up
        int pollMs = 250;
    };

    TOutputWatch(AudioEngine& engine, const Clock& clock, Timing timing);
    TOutputWatch(AudioEngine& engine, const Clock& clock) : TOutputWatch(engine, clock, Timing{}) {}

    // The devices to watch; watching one again starts its count of attempts afresh.
    void Watch(int device);
    void Forget(int device);
    // A device that did not open: reported at the next tick and tried again like a lost one.
    void OpenFailed(int device);
    bool IsLost(int device) const;

    // One round; the timer calls it, tests may too.
    void Tick();
    // Without an event loop (command-line tools, tests) the owner ticks by hand.
    void Start();
    void Stop() { timer_.stop(); }

    // "Gerät lässt sich nicht öffnen", ... for the operator's message and the log.
    static QString LossText(Loss loss);

signals:
    void DeviceLost(int device, const QString& name, TOutputWatch::Loss loss);
    void DeviceBack(int device, const QString& name);
    void GaveUp(int device, const QString& name, int attempts);

private:
    enum class State { Fine, Lost, GaveUp };
    struct Watched {
        int device = -1;
        State state = State::Fine;
        bool openFailed = false;  // reported at the next tick
        uint64_t frames = 0;
        int64_t framesMovedAt = 0;
        int attempts = 0;
        int delayMs = 0;
        int64_t nextTryAt = 0;
        int64_t backAt = -1;
    };
    struct Report {
        enum Kind { Lost, Back, GaveUp } kind;
        int device;
        Loss loss;
        int attempts;
    };
    Watched* Find(int device);
    void Check(Watched& w, int64_t now, std::vector<Report>& reports);
    void Lose(Watched& w, Loss loss, int64_t now, std::vector<Report>& reports);
    void Retry(Watched& w, int64_t now, std::vector<Report>& reports);
    QString NameOf(int device) const;

    AudioEngine& engine_;
    const Clock& clock_;
    Timing timing_;
    std::vector<Watched> watched_;
    QTimer timer_;
};
