/*
 * Writes and reads the separated values of a title's database section (TAG, DATA, DSP, R128, CUE),
 * and cleans tag texts so that none can hold a separator. Writers append to one QString. Readers
 * split a value with TSplitValue and take each part by its position, parsing numbers on fast paths
 * that fall back to the general parsers. Texts that titles may share go through a string pool.
 * TTagValueReader also keeps the last text of each field, so a run of equal values reuses one
 * string.
 */
#include "TitleValues.h"

#include "core/base/TStringPool.h"

#include "TPlayerTitle.h"
#include "core/base/SettingsStore.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

TSplitValue::TSplitValue(QStringView value)
{
    // An empty value yields no parts at all; any other value yields at least one.
    if (value.isEmpty()) return;
    qsizetype start = 0;
    // The separator is found by its bar (a search for one character), then its blanks checked.
    for (qsizetype bar = value.indexOf(QLatin1Char('|'), start + 1);
         bar > 0 && bar + 1 < value.size(); bar = value.indexOf(QLatin1Char('|'), bar + 1)) {
        // A bar separates only with a blank on each side, and the blank before it must not be one
        // the previous separator used, so "a | | b" splits into "a" and "b".
        if (value[bar - 1] != QLatin1Char(' ') || value[bar + 1] != QLatin1Char(' ') ||
            bar - 1 < start)
            continue;
        parts_.append(value.mid(start, bar - 1 - start).trimmed());
        start = bar + 2;
    }
    QStringView rest = value.mid(start);
    // A bar left in the last part becomes a blank, so "x | y|z" ends with "y z"; rest_ holds the
    // changed copy that rest then refers to.
    if (rest.contains(QLatin1Char('|'))) {
        rest_ = rest.toString();
        rest_.replace(QLatin1Char('|'), QLatin1Char(' '));
        rest = rest_;
    }
    parts_.append(rest.trimmed());
}

QString CleanTagText(QString text, bool lastField)
{
    const bool bar = text.contains(QLatin1Char('|'));
    const bool lineBreak = text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    // A text with neither a bar nor a line break comes back unchanged.
    if (!bar && !lineBreak) return text;
    if (lineBreak) {
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    qsizetype first = 0, end = text.size();
    // Blanks and bars are stripped from both ends in turns until neither end has one, so " | Rock
    // |" becomes "Rock".
    for (;;) {
        while (first < end && text[first].isSpace()) ++first;
        while (end > first && text[end - 1].isSpace()) --end;
        if (first < end && text[first] == QLatin1Char('|')) {
            ++first;
        } else if (end > first && text[end - 1] == QLatin1Char('|')) {
            --end;
        } else {
            break;
        }
    }
    text = text.mid(first, end - first);
    while (text.contains(kValueSeparator)) text.replace(kValueSeparator, QLatin1String(" / "));
    // Only the last field loses every bar, because TSplitValue would read a bar left in the last
    // part as a blank.
    if (lastField) text.replace(QLatin1Char('|'), QLatin1Char('/'));
    return text;
}

void CleanTagTexts(TPlayerTitle& t)
{
    for (QString* text :
         {&t.Track, &t.Interpret, &t.Title, &t.Genre, &t.Year, &t.Album, &t.Comment})
        *text = CleanTagText(std::move(*text));
    t.DiscNumber = CleanTagText(std::move(t.DiscNumber), true);
}

QString FixedText(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

bool IsWindowsPath(QStringView path)
{
    if (path.startsWith(u"\\\\")) return true;  // UNC: \\server\share
    // Apart from a UNC path, only the first two characters decide: an ASCII letter followed by a
    // colon, as in "D:\Musik".
    return path.size() >= 2 && path[1] == QLatin1Char(':') &&
           ((path[0] >= QLatin1Char('A') && path[0] <= QLatin1Char('Z')) ||
            (path[0] >= QLatin1Char('a') && path[0] <= QLatin1Char('z')));
}

QStringView FileNamePart(QStringView path)
{
    qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // On Linux "\" is an ordinary character of a name ("AC\DC"); it separates only in the
    // paths of a database brought over from the Windows program.
    if (IsWindowsPath(path)) slash = std::max(slash, path.lastIndexOf(QLatin1Char('\\')));
    // Without any separator, lastIndexOf gives -1 and the whole path is the name.
    return path.mid(slash + 1);
}

namespace {

// An empty text is stored as "0" so that the parts keep their places.
void AppendTag(QString& out, const QString& stored, bool last = false)
{
    // The guard of the writer; a record's texts are clean already when they entered it.
    const QString text = CleanTagText(TPlayerTitle::TagText(stored), last);
    if (text.isEmpty()) {
        out.append(QLatin1Char('0'));
    } else {
        out.append(text);
    }
    // Every part but the last is followed by the separator, so a TAG value always has eight parts
    // in this order.
    if (!last) out.append(kValueSeparator);
}

void AppendTagValue(QString& out, const TPlayerTitle& t)
{
    AppendTag(out, t.Track);
    AppendTag(out, t.Interpret);
    AppendTag(out, t.Title);
    AppendTag(out, t.Genre);
    AppendTag(out, t.Year);
    AppendTag(out, t.Album);
    AppendTag(out, t.Comment);
    AppendTag(out, t.DiscNumber, true);
}

void AppendDataValue(QString& out, const TPlayerTitle& t)
{
    // The part order (length, note, play count, last play, favourite flag) is the order
    // ReadDataValue reads by position.
    out.append(FixedText(t.Length)).append(kValueSeparator);
    out.append(QString::number(t.Note)).append(kValueSeparator);
    out.append(QString::number(t.PlayCount)).append(kValueSeparator);
    out.append(FixedText(t.LastPlay)).append(kValueSeparator);
    out.append(QLatin1Char(t.Favorit ? '1' : '0'));
}

void AppendDspValue(QString& out, const TDSPSettings& dsp)
{
    out.append(QLatin1Char(dsp.Enabled ? '1' : '0'));
    // The flag, ten bands, pitch, tempo and rate make fourteen parts, which ReadDspValue reads
    // back as part 0 and then parts 1 to 13.
    for (float band : dsp.Eq) out.append(kValueSeparator).append(FixedText(band, 2));
    out.append(kValueSeparator).append(FixedText(dsp.Pitch, 2));
    out.append(kValueSeparator).append(FixedText(dsp.Tempo, 2));
    // A rate from outside the readable range never reaches an integer cast it would overflow.
    const float rate = std::isfinite(dsp.SampleRate)
                           ? std::clamp(dsp.SampleRate, 0.0F, float(kMaxSampleRate))
                           : 44100.0F;
    // The cast truncates toward zero, so 44100.7 is written as 44100.
    out.append(kValueSeparator).append(QString::number(qint64(rate)));
}

// A number as the database's writers store it ("-12.500000", "215,5", "3") is read here without
// the general parser, which took most of a load's time; any other text goes to the general one.
// Outside [minimum, maximum] it is unreadable, as there.
std::optional<double> ReadDecimal(QStringView text, double minimum, double maximum)
{
    std::array<char, 32> digits{};
    const qsizetype n = text.size();
    // from_chars needs a char buffer, so the text is copied with its first point or comma as '.'
    // ("215,5" becomes "215.5"). An empty text, or one of 32 or more characters, goes to the
    // general parser.
    if (n == 0 || n >= qsizetype(digits.size())) return ParseDecimal(text, minimum, maximum);
    bool point = false;
    qsizetype before = 0;
    qsizetype after = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            digits[size_t(i)] = char(c);
            ++(point ? after : before);
        } else if (c == u'-' && i == 0) {
            digits[0] = '-';
        } else if ((c == u'.' || c == u',') && !point) {
            digits[size_t(i)] = '.';  // the first point or comma is the decimal separator
            point = true;
        } else {
            return ParseDecimal(text, minimum, maximum);
        }
    }
    // There must be digits before the point and, if there is a point, after it: "-", ".5" and "3."
    // go to the general parser.
    if (before == 0 || (point && after == 0)) return ParseDecimal(text, minimum, maximum);
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + n, value);
    if (error != std::errc() || end != digits.data() + n)
        return ParseDecimal(text, minimum, maximum);
    if (value < minimum || value > maximum) return std::nullopt;
    return value;
}

std::optional<int> ReadInteger(QStringView text)
{
    const qsizetype n = text.size();
    const bool negative = n > 0 && text[0] == QLatin1Char('-');
    // At most nine digits keep value * 10 within int (999,999,999 fits); a longer text goes to
    // ParseStoredInteger.
    if (n == 0 || n - negative > 9) return ParseStoredInteger(text);
    int value = 0;
    for (qsizetype i = negative; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return ParseStoredInteger(text);
        value = value * 10 + (c - u'0');
    }
    // A lone "-" has no digits and goes to the general parser.
    if (negative && n == 1) return ParseStoredInteger(text);
    return negative ? -value : value;
}

// A tag part counts unless it is a placeholder. Checked by length first: this runs eight times
// per title of a load.
bool TagPartTaken(QStringView part)
{
    // The placeholders are an empty part, "0" (the writer's form of an empty text), "--" and
    // "(null)" in any case; a part of any other length counts without a compare.
    switch (part.size()) {
        case 0:
            return false;
        case 1:
            return part[0] != QLatin1Char('0');
        case 2:
            return part != u"--";
        case 6:
            return part.compare(u"(null)", Qt::CaseInsensitive) != 0;
        default:
            return true;
    }
}

}  // namespace

// Each wrapper runs the same appender as AppendTitleLines, so a single value and the full section
// lines come out identical.
QString TagValue(const TPlayerTitle& title)
{
    QString out;
    AppendTagValue(out, title);
    return out;
}

QString DataValue(const TPlayerTitle& title)
{
    QString out;
    AppendDataValue(out, title);
    return out;
}

QString DspValue(const TDSPSettings& dsp)
{
    QString out;
    AppendDspValue(out, dsp);
    return out;
}

void AppendTitleLines(QString& out, const TPlayerTitle& title)
{
    // Lines end in CR LF on every platform.
    const QLatin1StringView eol("\r\n");
    out.append(QLatin1StringView("TAG="));
    AppendTagValue(out, title);
    out.append(eol).append(QLatin1StringView("DATA="));
    AppendDataValue(out, title);
    out.append(eol);
    // Dsp's bool is always true, so Enabled alone decides. Through the const title, a title
    // without its own settings reads the shared disabled set and writes no DSP line.
    if (title.Dsp && title.Dsp->Enabled) {
        out.append(QLatin1StringView("DSP="));
        AppendDspValue(out, *title.Dsp);
        out.append(eol);
    }
    // R128 and CUE are written only for a measured title, and always together, because
    // ReadMeasuredValues accepts them only as a pair.
    if (title.Measured) {
        out.append(QLatin1StringView("R128=")).append(LoudnessValue(title)).append(eol);
        out.append(QLatin1StringView("CUE=")).append(CueValue(title)).append(eol);
    }
}

QString LoudnessValue(const TPlayerTitle& title)
{
    return FixedText(title.LoudnessLufs, 2) + kValueSeparator + FixedText(title.TruePeakDbtp, 2);
}

QString CueValue(const TPlayerTitle& title)
{
    return FixedText(title.SoundStart, 3) + kValueSeparator + FixedText(title.SoundEnd, 3);
}

bool ReadMeasuredValues(TPlayerTitle& title, QStringView loudness, QStringView cue)
{
    // Each value needs one bar with a finite float on each side, so "-14.20 | -1.05" gives the
    // pair (-14.2, -1.05).
    const auto pair = [](QStringView value) -> std::optional<std::pair<float, float>> {
        const qsizetype bar = value.indexOf(u'|');
        if (bar < 0) return std::nullopt;
        bool okA = false, okB = false;
        const float a = value.left(bar).trimmed().toFloat(&okA);
        const float b = value.mid(bar + 1).trimmed().toFloat(&okB);
        if (!okA || !okB || !std::isfinite(a) || !std::isfinite(b)) return std::nullopt;
        return std::pair{a, b};
    };
    const auto l = pair(loudness);
    const auto c = pair(cue);
    // If either pair is unreadable, the start is negative, or the end lies before the start (CUE
    // "3.0 | 2.5"), the title is left untouched and the answer is false.
    if (!l || !c || c->first < 0 || c->second < c->first) return false;
    title.LoudnessLufs = l->first;
    title.TruePeakDbtp = l->second;
    title.SoundStart = c->first;
    title.SoundEnd = c->second;
    title.Measured = true;
    return true;
}

namespace {

// The parts of a TAG value into the record; share(i, part) makes the text of a part that titles
// may share (every field but the title).
template <typename Share>
void ReadTagParts(TPlayerTitle& title, QStringView value, const Share& share)
{
    const TSplitValue parts(value);
    const std::array<QString*, 8> fields = {&title.Track,   &title.Interpret, &title.Title,
                                            &title.Genre,   &title.Year,      &title.Album,
                                            &title.Comment, &title.DiscNumber};
    // Parts past the eighth are ignored, and with fewer parts the remaining fields keep their
    // texts; a placeholder part also leaves its field as it was.
    for (qsizetype i = 0; i < parts.Count() && i < qsizetype(fields.size()); ++i) {
        if (!TagPartTaken(parts[i])) continue;
        // A part that still holds a bar is cleaned before it is stored, and is then stored
        // unshared.
        if (parts[i].contains(QLatin1Char('|'))) {
            *fields[size_t(i)] = CleanTagText(parts[i].toString(), i == 7);
            continue;
        }
        *fields[size_t(i)] = i != 2 ? share(size_t(i), parts[i]) : parts[i].toString();
    }
    // Without a usable title part, the title becomes the name part of FileName, so FileName must
    // be set before a TAG value is read.
    if (parts.Count() < 3 || !TagPartTaken(parts[2]))
        title.Title = FileNamePart(title.FileName).toString();
}

}  // namespace

void ReadTagValue(TPlayerTitle& title, QStringView value, TStringPool* pool)
{
    ReadTagParts(title, value, [pool](size_t, QStringView part) {
        // Without a pool, each part is copied into a string of its own.
        return pool ? pool->Intern(part) : part.toString();
    });
}

void TTagValueReader::Read(TPlayerTitle& title, QStringView value)
{
    ReadTagParts(title, value, [this](size_t field, QStringView part) {
        QString& last = last_[field];
        // The last text stored in this field is compared first, so an album repeated over
        // consecutive titles is returned without a pool lookup.
        if (QStringView(last) != part) last = pool_.Intern(part);
        return last;
    });
}

bool ReadDataValue(TPlayerTitle& title, QStringView value)
{
    const TSplitValue parts(value);
    const qsizetype n = parts.Count();
    bool readable = true;
    // An unreadable number counts as 0 and marks the whole value unreadable, but the later parts
    // are still read.
    const auto integer = [&](std::optional<int> v) {
        readable = readable && v.has_value();
        return v.value_or(0);
    };
    if (n > 0) {
        const auto length = ReadDecimal(parts[0], 0, kMaxLengthSeconds);
        // An unreadable length leaves the record's length as it was.
        if (length) title.Length = float(*length);
        readable = readable && length.has_value();
    }
    if (n > 1) {
        const int rating = integer(ReadInteger(parts[1]));
        const bool fits = rating >= std::numeric_limits<int8_t>::min() &&
                          rating <= std::numeric_limits<int8_t>::max();
        // A rating outside int8_t, such as 300, is stored as 0 and marks the value unreadable; an
        // unreadable rating is also stored as 0.
        title.Note = fits ? int8_t(rating) : 0;
        readable = readable && fits;
    }
    if (n > 2) title.PlayCount = integer(ReadInteger(parts[2]));
    if (n > 3) {
        const auto lastPlay = ReadDecimal(parts[3], 0, kMaxDateTimeValue);
        if (lastPlay) title.LastPlay = *lastPlay;
        readable = readable && lastPlay.has_value();
    }
    if (n > 4) title.Favorit = integer(ReadInteger(parts[4])) != 0;
    return readable;
}

bool ReadDspValue(TDSPSettings& dsp, QStringView value)
{
    const TSplitValue parts(value);
    // An empty value leaves every setting as it was and counts as readable.
    if (parts.Count() == 0) return true;
    const auto enabled = ReadInteger(parts[0]);
    dsp.Enabled = enabled.value_or(0) != 0;
    // A disabled or unreadable flag stops here with the other settings unchanged; the answer is
    // whether the flag itself could be read.
    if (!dsp.Enabled) return enabled.has_value();
    bool readable = true;
    std::array<float*, 13> fields{};
    for (size_t band = 0; band < dsp.Eq.size(); ++band) fields[band] = &dsp.Eq[band];
    fields[10] = &dsp.Pitch;
    fields[11] = &dsp.Tempo;
    fields[12] = &dsp.SampleRate;
    // Part i fills fields[i - 1], so part 13 is the sample rate, and any part past it is ignored.
    for (qsizetype i = 1; i < parts.Count() && i <= qsizetype(fields.size()); ++i) {
        // Sound values and the sample rate in ranges whose integer forms fit an int.
        const auto number = i == 13 ? ReadDecimal(parts[i], 0, kMaxSampleRate)
                                    : ReadDecimal(parts[i], -kMaxDspValue, kMaxDspValue);
        if (number) *fields[size_t(i - 1)] = float(*number);
        readable = readable && number.has_value();
    }
    return readable;
}

long long LeadingInteger(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    long long value = 0;
    // Stops before overflowing: such numbers are no track numbers anyway.
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        // The number stops after fifteen digits: 99,999,999,999,999 × 10 + 9 still fits in a long
        // long.
        if (value > 99999999999999LL) break;
        value = value * 10 + (text[i].unicode() - '0');
    }
    return negative ? -value : value;
}

QString CorrectedTrack(const QString& track)
{
    if (track.isEmpty()) return track;
    // "07" becomes "7" and "3/12" becomes "3"; "0" or "abc" read 0 and come back empty, while "5"
    // is returned as it stands.
    const QString number = QString::number(LeadingInteger(track));
    if (number == track && track != QLatin1String("0")) return track;
    return number == QLatin1String("0") ? QString() : number;
}
