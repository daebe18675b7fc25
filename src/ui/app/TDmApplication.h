#pragma once

#include <QApplication>
#include <QTranslator>

// The application object: an exception that leaves an event handler ends in the
// application-wide hook, and the program goes on.
class TDmApplication : public QApplication {
    Q_OBJECT
public:
    TDmApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Does nothing: no message, the program continues.
    void ApplicationEventsException() {}
    int SwallowedExceptions() const { return swallowed_; }

    // Qt's own dialogs and buttons in German; false (and a log line) when the texts are missing.
    bool QtTextsLoaded() const { return qtTextsLoaded_; }

private:
    QTranslator qtTexts_;
    bool qtTextsLoaded_ = false;
    int swallowed_ = 0;
};
