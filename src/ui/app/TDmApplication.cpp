#include "TDmApplication.h"

#include "core/base/Logging.h"

#include <QLocale>

TDmApplication::TDmApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Duomix 3"));
    setApplicationDisplayName(QStringLiteral("Duomix 3"));
    // Numbers with a point and without thousands separators, whatever the user's locale.
    QLocale numbers = QLocale::c();
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(numbers);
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
