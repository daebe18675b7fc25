#pragma once

#include "core/base/TStringPool.h"

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <array>

class TPlayerTitle;
class TDSPSettings;

// The values of a title's TAG, DATA and DSP keys, shared by the database file, its section
// writes and the title-details file. Texts stored together are joined by " | ".

inline constexpr QLatin1StringView kValueSeparator(" | ");

// Splits a joined value: pieces before each " | " are trimmed; in the rest, every "|" becomes a
// blank. An empty value yields no piece. The pieces view the value (or the rest buffer).
class TSplitValue {
public:
    explicit TSplitValue(QStringView value);
    qsizetype Count() const { return parts_.size(); }
    QStringView operator[](qsizetype i) const { return parts_[i]; }

private:
    QVarLengthArray<QStringView, 16> parts_;
    QString rest_;
};

// A tag text as it may enter a record, so that the TAG line keeps every field in its place and
// memory and file agree: a " | " inside becomes " / ", a "|" at either edge is trimmed (with the
// blanks beside it), a line break becomes a blank. In the last field (lastField) the reader turns
// any "|" into a blank, so there every "|" becomes "/". Texts without "|", CR or LF are returned
// unchanged.
QString CleanTagText(QString text, bool lastField = false);
// CleanTagText over the eight tag texts of the record.
void CleanTagTexts(TPlayerTitle& title);

QString TagValue(const TPlayerTitle& title);
QString DataValue(const TPlayerTitle& title);
QString DspValue(const TDSPSettings& dsp);

// "-14.20 | -0.31": loudness in LUFS and true peak in dBTP; "0.120 | 185.004": first and last
// moment of sound in seconds. Only for a measured title.
QString LoudnessValue(const TPlayerTitle& title);
QString CueValue(const TPlayerTitle& title);
// Both values into the record, which counts as measured only when both read.
bool ReadMeasuredValues(TPlayerTitle& title, QStringView loudness, QStringView cue);

// Appends "TAG=...", "DATA=..." and, while the Dsp is enabled, "DSP=..." lines ended by CR LF;
// a measured title adds "R128=..." and "CUE=...".
void AppendTitleLines(QString& out, const TPlayerTitle& title);

// The readable ranges of stored numbers; beyond them (and "nan", "inf") a value is unreadable:
// the default stays, the load reports it, and it is never written back.
inline constexpr double kMaxLengthSeconds = 1.0e7;    // about 115 days
inline constexpr double kMaxDateTimeValue = 2958465;  // 31.12.9999
inline constexpr double kMaxDspValue = 1000;          // dB, semitones, percent
inline constexpr double kMaxSampleRate = 1.0e6;

// Read a stored value into the record; unreadable parts keep the record's values (the rating,
// play count and favourite fall back to 0). False when a part was unreadable.
// With a pool, the texts that titles share (all but the title) are taken from it.
void ReadTagValue(TPlayerTitle& title, QStringView value, TStringPool* pool = nullptr);

// ReadTagValue for the titles of a whole file, one after the other: the shared texts come from
// one pool, and a text equal to the same field of the title before is taken from that title
// (titles come in path order, album by album) without a look-up.
class TTagValueReader {
public:
    void Read(TPlayerTitle& title, QStringView value);

private:
    TStringPool pool_;
    std::array<QString, 8> last_;
};
bool ReadDataValue(TPlayerTitle& title, QStringView value);
bool ReadDspValue(TDSPSettings& dsp, QStringView value);

// A path of the Windows program: a drive letter ("C:") or a UNC start ("\\\\").
bool IsWindowsPath(QStringView path);
// The file-name part of a path: after the last "/", or the last "/" or "\" of a Windows path.
QStringView FileNamePart(QStringView path);

// printf "%f" with a point: six decimals.
QString FixedText(double value, int decimals = 6);

// The leading integer of a track or disc text: blanks skipped, an optional sign, digits up to
// the first other character; 0 when there is none.
long long LeadingInteger(QStringView text);
// A track text as the numbering correction leaves it: its leading integer in decimal, empty for
// 0 ("03" and "3/12" give "3", "A1" and "0" give nothing); an empty text stays empty.
QString CorrectedTrack(const QString& track);
