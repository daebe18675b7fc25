#pragma once

#include <QApplication>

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

private:
    int swallowed_ = 0;
};
