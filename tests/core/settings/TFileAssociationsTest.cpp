/*
 * Checks how the class ticks audio types for the player in a freedesktop mimeapps list and writes
 * its desktop entry, using a throwaway XDG data and config tree. Each test builds a Desktop
 * fixture, writes a list owned by another player, reads the ticks, applies a before/after pair and
 * compares the list file byte for byte. One test also asks the xdg-mime tool which program the
 * desktop tools now pick. The expected bytes show that lines for other types keep their place and
 * text.
 */
#include "core/settings/TFileAssociations.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Indexes into the tick array, in the order of the desktop entry's MimeType line, where positions
// 2 and 3 are audio/mpeg and audio/x-wav.
constexpr int kMp3 = 2;
constexpr int kWav = 3;

// Both XDG homes live in a temporary folder that is removed with the fixture, so no test sees or
// changes the user's own associations.
struct Desktop {
    QTemporaryDir dir;
    TEnvironment env;
    Desktop()
    {
        env.xdgDataHome = dir.filePath("data");
        env.xdgConfigHome = dir.filePath("config");
        QDir().mkpath(env.xdgConfigHome);
        QDir().mkpath(env.xdgDataHome + "/applications");
        // Another player, the default for MP3 before Duomix came.
        Write(env.xdgDataHome + "/applications/other.desktop",
              "[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/cat %f\n"
              "MimeType=audio/mpeg;\n");
    }
    // ASSERT_TRUE in a void helper leaves only this helper on failure, so the caller goes on; the
    // file is closed when the QFile goes out of scope.
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A file that can't be opened reads as a marker text, so a comparison with any expected
    // content fails visibly instead of matching an empty list.
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Asks the real xdg-mime tool for a type's default program. The system data and config folders
    // point to a path that doesn't exist and the session variables are removed, so the answer
    // comes only from the temporary homes.
    QString XdgDefault(const QString& mimeType) const
    {
        QProcess query;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", env.xdgDataHome);
        environment.insert("XDG_CONFIG_HOME", env.xdgConfigHome);
        environment.insert("XDG_DATA_DIRS", dir.filePath("none"));
        environment.insert("XDG_CONFIG_DIRS", dir.filePath("none"));
        environment.remove("XDG_CURRENT_DESKTOP");
        environment.remove("DESKTOP_SESSION");
        query.setProcessEnvironment(environment);
        query.start("xdg-mime", {"query", "default", mimeType});
        query.waitForFinished();
        return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    }
};

// A list owned by another program; the text/plain line shows that types the player doesn't handle
// are left in place.
const QByteArray kOthersList =
    "[Added Associations]\naudio/mpeg=other.desktop;\n"
    "\n[Default Applications]\naudio/mpeg=other.desktop;\n"
    "text/plain=editor.desktop;\n";

TEST(TFileAssociations, ConfirmingWithoutChangesWritesNothing)
{
    Desktop d;
    TFileAssociations associations(d.env, "/opt/duomix/duomix");
    Desktop::Write(associations.MimeAppsPath(), kOthersList);
    // With only other.desktop listed, audio/mpeg reads as unticked.
    const TFileAssociations::TTicks ticks = associations.Read();
    EXPECT_FALSE(ticks[kMp3]);
    // Equal before and after ticks mean no change: the list keeps its exact bytes and no desktop
    // file is written.
    ASSERT_TRUE(associations.Apply(ticks, ticks));
    EXPECT_EQ(Desktop::Read(associations.MimeAppsPath()), kOthersList);
    EXPECT_FALSE(QFile::exists(associations.DesktopFilePath()));
}

TEST(TFileAssociations, TickingPutsDuomixFirstAndUntickingGivesTheTypeBack)
{
    Desktop d;
    // An existing program, so the desktop tools accept the entry.
    TFileAssociations associations(d.env, "/bin/sh");
    Desktop::Write(associations.MimeAppsPath(), kOthersList);
    TFileAssociations::TTicks before = associations.Read();
    TFileAssociations::TTicks after = before;
    after[kMp3] = true;
    after[kWav] = true;
    ASSERT_TRUE(associations.Apply(before, after));
    EXPECT_EQ(associations.Read(), after);
    // Ticking puts the player's desktop file in front of the existing default for audio/mpeg and
    // adds a new audio/x-wav line at the end of the section, while Added Associations stays as it
    // was.
    EXPECT_EQ(Desktop::Read(associations.MimeAppsPath()),
              QByteArray("[Added Associations]\naudio/mpeg=other.desktop;\n"
                         "\n[Default Applications]\naudio/mpeg=duomix.desktop;other.desktop;\n"
                         "text/plain=editor.desktop;\naudio/x-wav=duomix.desktop;\n"));
    EXPECT_TRUE(Desktop::Read(associations.DesktopFilePath()).contains("Exec=\"/bin/sh\" %f\n"));
    EXPECT_EQ(d.XdgDefault("audio/mpeg"), "duomix.desktop");

    // Unticking removes the player's entry again; the audio/x-wav line, which held nothing else,
    // disappears, so the list returns to its exact starting bytes and the other player is the
    // default again.
    before = after;
    after[kMp3] = false;
    after[kWav] = false;
    ASSERT_TRUE(associations.Apply(before, after));
    EXPECT_EQ(Desktop::Read(associations.MimeAppsPath()), kOthersList);
    EXPECT_EQ(d.XdgDefault("audio/mpeg"), "other.desktop");
}

TEST(TFileAssociations, TheDesktopEntryQuotesTheProgramPath)
{
    // Exec escaping follows the desktop entry rules: inside the double quotes a quote and a dollar
    // sign each get a backslash, which is then doubled as a string escape, and a percent sign
    // becomes %% so it isn't read as a field code.
    const QString entry = TFileAssociations::DesktopEntry("/opt/my \"music\" $HOME/100%/duomix");
    EXPECT_TRUE(entry.contains("Exec=\"/opt/my \\\\\"music\\\\\" \\\\$HOME/100%%/duomix\" %f\n"))
        << qPrintable(entry);
    // The MimeType line lists the types in tick order.
    EXPECT_TRUE(
        entry.contains("MimeType=audio/x-mp1;audio/mp2;audio/mpeg;audio/x-wav;"
                       "audio/x-ms-wma;audio/ogg;audio/x-aiff;audio/mp4;audio/flac;\n"));
}

TEST(TFileAssociations, AFirstTickCreatesTheListAndItsSection)
{
    Desktop d;
    TFileAssociations associations(d.env, "/usr/bin/duomix");
    // No list file exists yet, and the before ticks are all false.
    TFileAssociations::TTicks after{};
    after[kMp3] = true;
    // Applying creates the list with just the Default Applications section and one line.
    ASSERT_TRUE(associations.Apply({}, after));
    EXPECT_EQ(Desktop::Read(associations.MimeAppsPath()),
              QByteArray("[Default Applications]\naudio/mpeg=duomix.desktop;\n"));
}

}  // namespace
