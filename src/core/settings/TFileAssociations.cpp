/*
 * Makes the program the user's default handler for its audio types through two text files: a
 * desktop entry written in full, and mimeapps.list, where only lines of the "[Default
 * Applications]" section change. Read and Apply both load the list as lines, find each type's line
 * with FindDefault and split its value with DesktopIds. Apply writes the desktop entry first when
 * a type is newly ticked, then edits the changed lines in memory and saves the whole list in one
 * write. The environment and executable given at construction fix both paths and the Exec line.
 */
#include "TFileAssociations.h"

#include "core/base/Logging.h"
#include "core/settings/TIniImage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace {

const QString kDefaultsSection = QStringLiteral("[Default Applications]");

QStringList ReadLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // A missing file gives no lines. The empty piece after a final newline is dropped, so joining
    // with newlines plus one more, as Apply does, gives the file back.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

bool WriteText(const QString& path, const QString& text)
{
    // The parent folder may not exist yet. QSaveFile replaces the target only on commit, so a
    // failed write leaves the previous file in place.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit())
        return true;
    qCWarning(lcSettings()) << "cannot write" << path << file.errorString();
    return false;
}

bool IsSectionHeader(const QString& line)
{
    // Trimmed here too, so an indented header still counts.
    return line.trimmed().startsWith(QLatin1Char('['));
}

// The line of the key in the defaults section, or -1; sectionEnd is where a new key goes (-1
// when the section is missing).
int FindDefault(const QStringList& lines, const QString& mimeType, int& sectionEnd)
{
    sectionEnd = -1;
    bool inside = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        if (IsSectionHeader(trimmed)) {
            // Leaving the defaults section ends the search, so a key of the same name in a later
            // section never matches.
            if (inside) return -1;
            inside = trimmed == kDefaultsSection;
            if (inside) sectionEnd = i + 1;
            continue;
        }
        if (!inside) continue;
        // sectionEnd moves past each non-empty line, so a new key lands after the section's last
        // entry rather than after trailing blank lines.
        if (!trimmed.isEmpty()) sectionEnd = i + 1;
        const qsizetype equal = trimmed.indexOf(QLatin1Char('='));
        if (equal > 0 && trimmed.left(equal).trimmed() == mimeType) return i;
    }
    return -1;
}

QStringList DesktopIds(const QString& line)
{
    // Everything after the first '='. For example, "audio/mpeg=a.desktop;;b.desktop;" gives
    // a.desktop and b.desktop.
    const QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1);
    QStringList ids;
    for (const QString& id : value.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!id.trimmed().isEmpty()) ids << id.trimmed();
    return ids;
}

// A desktop entry's Exec argument: quoted, with the characters the format reserves escaped.
QString ExecArgument(const QString& path)
{
    QString quoted;
    for (const QChar c : path) {
        // Each reserved character gets two backslashes: the argument's escape, doubled by the
        // escape of string values. A percent sign is doubled so it is not read as a field code.
        // For example, a$b becomes "a\\$b".
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1String("\\\\");
        if (c == QLatin1Char('%')) quoted += QLatin1Char('%');
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

const std::array<TFileAssociations::TType, TFileAssociations::kCount>& TFileAssociations::Types()
{
    // .mp1 has no type in the shared MIME database; the desktop entry names the usual one.
    static const std::array<TType, kCount> types = {{
        {"mp1", "audio/x-mp1"},
        {"mp2", "audio/mp2"},
        {"mp3", "audio/mpeg"},
        {"wav", "audio/x-wav"},
        {"wma", "audio/x-ms-wma"},
        {"ogg", "audio/ogg"},
        {"aif", "audio/x-aiff"},
        {"m4a", "audio/mp4"},
        {"flac", "audio/flac"},
    }};
    static_assert(kFileTypeKeys.size() == kCount);
    return types;
}

TFileAssociations::TFileAssociations(const TEnvironment& env, QString executable)
    : env_(env), executable_(std::move(executable))
{
}

QString TFileAssociations::DesktopFilePath() const
{
    return env_.DataHome() + QStringLiteral("/applications/") + QLatin1String(kDesktopId);
}

QString TFileAssociations::MimeAppsPath() const
{
    return env_.ConfigHome() + QStringLiteral("/mimeapps.list");
}

TFileAssociations::TTicks TFileAssociations::Read() const
{
    const QStringList lines = ReadLines(MimeAppsPath());
    TTicks ticks{};
    for (int i = 0; i < kCount; ++i) {
        int end = -1;
        const int at = FindDefault(lines, QLatin1String(Types()[size_t(i)].mimeType), end);
        const QStringList ids = at >= 0 ? DesktopIds(lines[at]) : QStringList();
        // Ticked only when this program's id comes first; listed behind another program reads as
        // unticked.
        ticks[size_t(i)] = !ids.isEmpty() && ids.front() == QLatin1String(kDesktopId);
    }
    return ticks;
}

bool TFileAssociations::Apply(const TTicks& before, const TTicks& after) const
{
    if (before == after) return true;
    bool anyTicked = false;
    for (int i = 0; i < kCount; ++i)
        anyTicked = anyTicked || (after[size_t(i)] && !before[size_t(i)]);
    // A failed desktop entry stops before mimeapps.list changes.
    if (anyTicked && !WriteDesktopEntry()) return false;

    QStringList lines = ReadLines(MimeAppsPath());
    const QString id = QLatin1String(kDesktopId);
    for (int i = 0; i < kCount; ++i) {
        if (before[size_t(i)] == after[size_t(i)]) continue;
        const QString mime = QLatin1String(Types()[size_t(i)].mimeType);
        int end = -1;
        // Searched again for each type, because earlier types may have inserted or removed lines.
        const int at = FindDefault(lines, mime, end);
        QStringList ids = at >= 0 ? DesktopIds(lines[at]) : QStringList();
        ids.removeAll(id);
        // Ticked: Duomix first, the others behind it; unticked: the others as they were.
        if (after[size_t(i)]) ids.prepend(id);
        const QString line =
            mime + QLatin1Char('=') + ids.join(QLatin1Char(';')) + QLatin1Char(';');
        // A line whose list is now empty is removed; unticking a type that has no line writes
        // nothing.
        if (at >= 0 && ids.isEmpty()) {
            lines.removeAt(at);
        } else if (at >= 0) {
            lines[at] = line;
        } else if (!ids.isEmpty()) {
            // Without a section, a header is appended and the line follows it; later types then
            // find that section.
            if (end < 0) {
                lines << kDefaultsSection;
                end = int(lines.size());
            }
            lines.insert(end, line);
        }
    }
    return WriteText(MimeAppsPath(), lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

QString TFileAssociations::DesktopEntry(const QString& executable)
{
    QStringList types;
    for (const TType& type : Types()) types << QLatin1String(type.mimeType);
    // MimeType lists every type of Types(), ticked or not; %f passes one file.
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Duomix 3\n"
               "GenericName=Audio-Player\n"
               "Comment=Musik mit zwei Playern und Überblendung abspielen\n"
               "Exec=%1 %f\n"
               "Icon=duomix\n"
               "Terminal=false\n"
               "Categories=AudioVideo;Audio;Player;\n"
               "MimeType=%2;\n")
        .arg(ExecArgument(executable), types.join(QLatin1Char(';')));
}

bool TFileAssociations::WriteDesktopEntry() const
{
    return WriteText(DesktopFilePath(), DesktopEntry(executable_));
}
