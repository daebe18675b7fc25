#pragma once

#include "TDSPSettings.h"
#include "core/base/TPlayerBase.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The eight tag texts in the order of the tag panel.
enum class TTagField : int { Title, Interpret, Album, Year, Track, Genre, Comment, DiscNumber };
inline constexpr int kTagFieldCount = 8;

// One title record: an audio file with its tags, statistics, rating and own DSP settings.
// The database owns it; everyone else holds it through TTitleRef.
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

    QHash<QString, std::shared_ptr<void>> Attachments;
    std::unique_ptr<TDSPSettings> Dsp = std::make_unique<TDSPSettings>();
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
    int8_t Note = 0;
    float Length = 0;     // seconds
    double LastPlay = 0;  // days since 30 Dec 1899; 0 = never
    int32_t PlayCount = 0;
    uint32_t Bitrate = 0;
    uint32_t SampleRate = 44100;
    bool InfoFlag = false;
    bool Favorit = false;
    bool Temporary = false;
    bool FileMissing = false;
    uint32_t StartTick = 0;
    QByteArray Cover;  // encoded picture bytes as found in the tag; empty = none
    bool Changed = false;
    bool TagsRead = false;
    bool RemovalMark = false;
    // EBU R128 loudness, true peak and the first and last moment of sound (seconds), once
    // measured; stored as the keys R128 and CUE of the title's section.
    bool Measured = false;
    float LoudnessLufs = 0;
    float TruePeakDbtp = 0;
    float SoundStart = 0;
    float SoundEnd = 0;

    std::function<void(TPlayerTitle&)> OnPlayed;
};

using TTitleRef = TWeakRef<TPlayerTitle>;
using TTitleList = std::vector<TTitleRef>;
