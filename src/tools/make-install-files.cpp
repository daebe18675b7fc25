// Build step for the files that are installed beside the program:
//   make-install-files help VORLAGE ZIEL     the help page, with the key overview of the program
//   make-install-files desktop PROGRAMM ZIEL the desktop entry for the installed program
#include "core/settings/TFileAssociations.h"
#include "core/workspace/TShortcutOverview.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace {

int Fail(const QString& text)
{
    QTextStream(stderr) << text << "\n";
    return 1;
}

bool Write(const QString& path, const QString& text)
{
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(text.toUtf8()) >= 0 && out.commit();
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() != 3 ||
        (args[0] != QLatin1String("help") && args[0] != QLatin1String("desktop")))
        return Fail(
            QStringLiteral("Aufruf: make-install-files help VORLAGE ZIEL | desktop PROGRAMM ZIEL"));
    if (args[0] == QLatin1String("desktop")) {
        if (!Write(args[2], TFileAssociations::DesktopEntry(args[1])))
            return Fail(QStringLiteral("Ziel nicht schreibbar: ") + args[2]);
        return 0;
    }
    QFile in(args[1]);
    if (!in.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("Vorlage nicht lesbar: ") + args[1]);
    QString page = QString::fromUtf8(in.readAll());
    const QString mark = QStringLiteral("<!-- TASTENKUERZEL -->");
    if (!page.contains(mark)) return Fail(QStringLiteral("Die Vorlage hat keine Stelle ") + mark);
    page.replace(mark, TShortcutOverview::Html());
    if (!Write(args[2], page)) return Fail(QStringLiteral("Ziel nicht schreibbar: ") + args[2]);
    return 0;
}
