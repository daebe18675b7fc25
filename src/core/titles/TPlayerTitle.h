#pragma once

#include "TDSPSettings.h"
#include "core/base/TPlayerBase.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The eight tag texts in the order of the tag panel.
enum class TTagField : int { Title, Interpret, Album, Year, Track, Genre, Comment, DiscNumber };
inline constexpr int kTagFieldCount = 8;

class TPlayerTitle;

// A title's own DSP settings, made when first written: most titles have none, and they read as
// a disabled set that all of them share. Reading through a const title never makes one.
class TTitleDsp {
public:
    TTitleDsp() = default;
    TTitleDsp(const TTitleDsp&) = delete;
    TTitleDsp& operator=(const TTitleDsp&) = delete;

    TDSPSettings* operator->() { return &Own(); }
    const TDSPSettings* operator->() const { return &Read(); }
    TDSPSettings& operator*() { return Own(); }
    const TDSPSettings& operator*() const { return Read(); }
    // Always there, as a disabled set until one is written.
    explicit operator bool() const { return true; }
    // Back to the shared disabled set.
    void Reset() { own_.reset(); }
    bool Made() const { return own_ != nullptr; }

private:
    TDSPSettings& Own()
    {
        if (!own_) own_ = std::make_unique<TDSPSettings>();
        return *own_;
    }
    const TDSPSettings& Read() const;

    std::unique_ptr<TDSPSettings> own_;
};

// The notice after a counted play, in one pointer: most titles never get one.
class TPlayedHandler {
public:
    using Handler = std::function<void(TPlayerTitle&)>;
    TPlayedHandler() = default;
    template <typename F>
    TPlayedHandler& operator=(F&& handler)
    {
        Handler h(std::forward<F>(handler));
        handler_ = h ? std::make_unique<Handler>(std::move(h)) : nullptr;
        return *this;
    }
    explicit operator bool() const { return handler_ != nullptr; }
    void operator()(TPlayerTitle& title) const { (*handler_)(title); }

private:
    std::unique_ptr<Handler> handler_;
};

// One title record: an audio file with its tags, statistics, rating and own DSP settings.
// The database owns it; everyone else holds it through TTitleRef. The fields that take a byte or
// four stand together, so a catalogue of 100,000 records carries no padding between them.
class TPlayerTitle final : public TPlayerBase {
public:
    TPlayerTitle() : TPlayerBase(TKind::Title) {}

    // Every field back to its default, with a fresh disabled Dsp.
    void Reset();

    // The eight tag texts read through the accessor rule: a stored "(null)" reads empty.
    static QString TagText(const QString& stored);
    QString GetInterpret() const { return TagText(Interpret); }
    QString GetTitle() const { return TagText(Title); }
    QString GetTrack() const { return TagText(Track); }
    QString GetGenre() const { return TagText(Genre); }
    QString GetYear() const { return TagText(Year); }
    QString GetAlbum() const { return TagText(Album); }
    QString GetComment() const { return TagText(Comment); }
    QString GetDiscNumber() const { return TagText(DiscNumber); }
    // A tag text by field: stored as is, and read through the accessor rule.
    QString& Field(TTagField field);
    QString GetField(TTagField field) const;

    TTitleDsp Dsp;
    QString FileName;
    QString Interpret;
    QString Title;
    QString Track;
    QString Genre;
    QString Year;
    QString Album;
    QString Comment;
    QString DiscNumber;
    QString ChannelMode = QStringLiteral("--");
    QByteArray Cover;     // encoded picture bytes as found in the tag; empty = none
    double LastPlay = 0;  // days since 30 Dec 1899; 0 = never
    float Length = 0;     // seconds
    int32_t PlayCount = 0;
    uint32_t Bitrate = 0;
    uint32_t SampleRate = 44100;
    uint32_t StartTick = 0;
    // EBU R128 loudness, true peak and the first and last moment of sound (seconds), once
    // measured (Measured); stored as the keys R128 and CUE of the title's section.
    float LoudnessLufs = 0;
    float TruePeakDbtp = 0;
    float SoundStart = 0;
    float SoundEnd = 0;
    int8_t Note = 0;
    bool InfoFlag = false;
    bool Favorit = false;
    bool Temporary = false;
    bool FileMissing = false;
    bool Changed = false;
    bool TagsRead = false;
    bool RemovalMark = false;
    bool Measured = false;

    TPlayedHandler OnPlayed;
};

using TTitleRef = TWeakRef<TPlayerTitle>;
using TTitleList = std::vector<TTitleRef>;
