/*
 * Turns periodic programme samples into silence reports. It tracks when the device and sound frame
 * counts last changed. While sound is wanted, it reports each further silentMs without sound and
 * picks a likely reason.
 */
#include "TSilenceWatch.h"

#include "core/base/Clock.h"
#include "core/base/Logging.h"

TSilenceWatch::TSilenceWatch(const Clock& clock, int silentMs) : clock_(clock), silentMs_(silentMs)
{
}

QString TSilenceWatch::ReasonText(Reason reason)
{
    switch (reason) {
        case Reason::DeviceLost:
            return QStringLiteral("Gerät verloren");
        case Reason::DecoderStalled:
            return QStringLiteral("Decoder hängt");
        case Reason::NoPlayableFile:
            return QStringLiteral("keine spielbare Datei");
    }
    return {};
}

void TSilenceWatch::Feed(const TProgrammeSample& sample)
{
    const int64_t now = clock_.NowMs();
    // A negative deviceMovedAt_ makes the first sample count as movement, starting its clock.
    const bool deviceMoved = sample.deviceFrames != deviceFrames_ || deviceMovedAt_ < 0;
    deviceFrames_ = sample.deviceFrames;
    if (deviceMoved) deviceMovedAt_ = now;
    const bool soundMoved = sample.soundFrames != soundFrames_;
    soundFrames_ = sample.soundFrames;

    if (!sample.meantToSound) {
        // Paused, stopped or automatic play off: silence is wanted.
        soundAt_ = -1;
        if (reported_ > 0) {
            reported_ = 0;
            emit SilenceEnded();
        }
        return;
    }
    // The first sample with sound wanted starts the silence clock without reporting.
    if (soundMoved || soundAt_ < 0) {
        soundAt_ = now;
        if (soundMoved && reported_ > 0) {
            qCInfo(lcPlayer) << "Das Programm ist wieder zu hören";
            reported_ = 0;
            emit SilenceEnded();
        }
        return;
    }
    // Reports repeat at multiples of silentMs: with 5000, at 5 s of silence, then 10 s, and so on.
    if (now - soundAt_ < int64_t(silentMs_) * (reported_ + 1)) return;

    Reason reason = Reason::DecoderStalled;
    // A stopped device, or a device count still for silentMs, points at the device. Otherwise a
    // missing stream is blamed, and failing that the decoder.
    if (!sample.deviceRuns || now - deviceMovedAt_ >= silentMs_)
        reason = Reason::DeviceLost;
    else if (!sample.hasStream)
        reason = Reason::NoPlayableFile;
    ++reported_;
    qCWarning(lcPlayer) << "Seit" << (now - soundAt_)
                        << "ms erreicht kein Ton das Ausgabegerät:" << ReasonText(reason);
    emit SilenceFound(reason, ReasonText(reason), reported_);
}
