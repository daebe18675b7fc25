#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

class Clock;

// What the silence watch is given at every poll.
struct TProgrammeSample {
    bool meantToSound = false;  // automatic play is on and a deck should be on air
    bool hasStream = false;     // the deck that should sound holds an opened title
    bool deviceRuns = false;    // its output runs and has not failed
    uint64_t deviceFrames = 0;  // frames its output pulled
    uint64_t soundFrames = 0;   // frames of the on-air decks' sound that reached the output
};

// A silent programme: while a deck should sound, none of its sound reached the output for a few
// seconds. Says why once the stretch is long enough, and again after every further stretch of the
// same length while it lasts, so the programme can go on with the next title each time.
class TSilenceWatch final : public QObject {
    Q_OBJECT
public:
    enum class Reason { DeviceLost, DecoderStalled, NoPlayableFile };
    Q_ENUM(Reason)
    static constexpr int kSilentMs = 5000;

    explicit TSilenceWatch(const Clock& clock, int silentMs = kSilentMs);

    void Feed(const TProgrammeSample& sample);
    // Within a silent stretch that was reported.
    bool Silent() const { return reported_ > 0; }

    // "Gerät verloren", "Decoder hängt", "keine spielbare Datei".
    static QString ReasonText(Reason reason);

signals:
    // `repeat` counts the reports of this stretch from 1: only the first needs the operator.
    void SilenceFound(TSilenceWatch::Reason reason, const QString& text, int repeat);
    // After a reported stretch: sound reached the output again, or no deck should sound now.
    void SilenceEnded();

private:
    const Clock& clock_;
    int silentMs_;
    uint64_t soundFrames_ = 0;
    uint64_t deviceFrames_ = 0;
    int64_t soundAt_ = -1;  // last time sound moved while a deck should sound; -1 outside
    int64_t deviceMovedAt_ = -1;
    int reported_ = 0;
};
