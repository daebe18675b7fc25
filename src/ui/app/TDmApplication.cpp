#include "TDmApplication.h"

#include "core/base/Logging.h"

#include <QLibraryInfo>
#include <QLocale>

TDmApplication::TDmApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Duomix 3"));
    setApplicationDisplayName(QStringLiteral("Duomix 3"));
    // Numbers with a point and without thousands separators, whatever the user's locale.
    QLocale numbers = QLocale::c();
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(numbers);
    // The file and folder pickers and the standard buttons speak German like the rest.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    qtTextsLoaded_ =
        qtTexts_.load(QStringLiteral("qtbase_de"), folder) && installTranslator(&qtTexts_);
    if (!qtTextsLoaded_)
        qCWarning(lcUi()) << "Qt's German texts not found in" << folder
                          << "(package qt6-translations-l10n); its dialogs stay English";
}

bool TDmApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Logging::LogCaught(lcUi(), "Ereignisbehandlung");
        ++swallowed_;
        ApplicationEventsException();
        return false;
    }
}
