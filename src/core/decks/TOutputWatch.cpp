/*
 * Polls the watched outputs on a timer and moves each through three states. It is Fine until the
 * device is missing, failed or stops advancing its mixed-frame count. It is then Lost, with reopen
 * attempts at doubling delays, until it is Fine again or has GaveUp for good. Tick checks every
 * entry, collects reports and only then emits them with the device's name. The watched_ list holds
 * one entry per device, kept by Watch, Forget and OpenFailed.
 */
#include "TOutputWatch.h"

#include "core/audio/AudioDevice.h"
#include "core/audio/AudioEngine.h"
#include "core/base/Clock.h"
#include "core/base/Logging.h"

#include <QCoreApplication>

#include <algorithm>

TOutputWatch::TOutputWatch(AudioEngine& engine, const Clock& clock, Timing timing)
    : engine_(engine), clock_(clock), timing_(timing)
{
    connect(&timer_, &QTimer::timeout, this, &TOutputWatch::Tick);
}

void TOutputWatch::Start()
{
    if (QCoreApplication::instance()) timer_.start(timing_.pollMs);
}

QString TOutputWatch::LossText(Loss loss)
{
    switch (loss) {
        case Loss::OpenFailed:
            return QStringLiteral("Gerät lässt sich nicht öffnen");
        case Loss::Ended:
            return QStringLiteral("Gerät verloren");
        case Loss::Hangs:
            return QStringLiteral("Gerät nimmt keinen Ton mehr an");
    }
    return {};
}

TOutputWatch::Watched* TOutputWatch::Find(int device)
{
    const auto it = std::find_if(watched_.begin(), watched_.end(),
                                 [device](const Watched& w) { return w.device == device; });
    return it == watched_.end() ? nullptr : &*it;
}

void TOutputWatch::Watch(int device)
{
    // Removing the old entry first keeps one entry per device and clears its state and attempt
    // count.
    Forget(device);
    Watched w;
    w.device = device;
    const AudioDevice* open = engine_.Device(device);
    // A device that is not open yet starts from 0 frames. The stall clock starts now.
    w.frames = open ? open->FramesMixed() : 0;
    w.framesMovedAt = clock_.NowMs();
    watched_.push_back(w);
}

void TOutputWatch::Forget(int device)
{
    std::erase_if(watched_, [device](const Watched& w) { return w.device == device; });
}

void TOutputWatch::OpenFailed(int device)
{
    // An unwatched device gets an entry first, so the second Find always finds one.
    if (!Find(device)) Watch(device);
    Find(device)->openFailed = true;
}

bool TOutputWatch::IsLost(int device) const
{
    return std::any_of(watched_.begin(), watched_.end(), [device](const Watched& w) {
        return w.device == device && w.state != State::Fine;
    });
}

QString TOutputWatch::NameOf(int device) const
{
    return engine_.DeviceName(device).value_or(QString::number(device));
}

void TOutputWatch::Tick()
{
    // Reports go out after the round: a listener may open a modal box, whose loop ticks again.
    std::vector<Report> reports;
    const int64_t now = clock_.NowMs();
    for (Watched& w : watched_) Check(w, now, reports);
    for (const Report& r : reports) {
        const QString name = NameOf(r.device);
        switch (r.kind) {
            case Report::Lost:
                emit DeviceLost(r.device, name, r.loss);
                break;
            case Report::Back:
                emit DeviceBack(r.device, name);
                break;
            case Report::GaveUp:
                emit GaveUp(r.device, name, r.attempts);
                break;
        }
    }
}

void TOutputWatch::Check(Watched& w, int64_t now, std::vector<Report>& reports)
{
    // A given-up device is checked again only after Watch replaces its entry.
    if (w.state == State::GaveUp) return;
    if (w.state == State::Lost) {
        if (now >= w.nextTryAt) Retry(w, now, reports);
        return;
    }
    const AudioDevice* device = engine_.Device(w.device);
    // A missing device counts as an open failure too. The flag is cleared so the failure is
    // reported once.
    if (w.openFailed || !device) {
        w.openFailed = false;
        Lose(w, Loss::OpenFailed, now, reports);
        return;
    }
    if (device->Failed()) {
        Lose(w, Loss::Ended, now, reports);
        return;
    }
    // Devices that do not render on their own are checked only for being missing or failed, never
    // for stalls.
    if (!device->RendersOnItsOwn()) return;
    const uint64_t frames = device->FramesMixed();
    if (frames != w.frames) {
        w.frames = frames;
        w.framesMovedAt = now;
        // Back for a while: the next loss gets all its attempts again.
        if (w.backAt >= 0 && now - w.backAt >= 2 * int64_t(timing_.stallMs)) {
            w.attempts = 0;
            w.backAt = -1;
        }
    } else if (now - w.framesMovedAt >= timing_.stallMs) {
        Lose(w, Loss::Hangs, now, reports);
    }
}

void TOutputWatch::Lose(Watched& w, Loss loss, int64_t now, std::vector<Report>& reports)
{
    qCWarning(lcAudio) << "Ausgabegerät" << NameOf(w.device) << "(" << w.device
                       << "):" << LossText(loss) << "- es wird erneut geöffnet";
    w.state = State::Lost;
    // Each loss starts the delay at firstRetryMs again, while attempts carries on.
    w.delayMs = timing_.firstRetryMs;
    w.nextTryAt = now + w.delayMs;
    reports.push_back({Report::Lost, w.device, loss, w.attempts});
}

void TOutputWatch::Retry(Watched& w, int64_t now, std::vector<Report>& reports)
{
    ++w.attempts;
    if (engine_.Reopen(w.device)) {
        qCInfo(lcAudio) << "Ausgabegerät" << NameOf(w.device) << "spielt wieder, Versuch"
                        << w.attempts;
        w.state = State::Fine;
        const AudioDevice* device = engine_.Device(w.device);
        w.frames = device ? device->FramesMixed() : 0;
        w.framesMovedAt = now;
        w.backAt = now;
        // Back and GaveUp reports carry Loss::Ended, which Tick does not emit for them.
        reports.push_back({Report::Back, w.device, Loss::Ended, w.attempts});
        return;
    }
    if (w.attempts >= timing_.retries) {
        qCWarning(lcAudio) << "Ausgabegerät" << NameOf(w.device) << "nach" << w.attempts
                           << "Versuchen aufgegeben";
        w.state = State::GaveUp;
        reports.push_back({Report::GaveUp, w.device, Loss::Ended, w.attempts});
        return;
    }
    // With default timing, the tries come 1, 2, 4, 8, 16, 16, 16 and 16 s apart. The eighth failed
    // attempt gives up before another is scheduled.
    w.delayMs = std::min(w.delayMs * 2, timing_.maxRetryMs);
    w.nextTryAt = now + w.delayMs;
}
