#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One Duomix per user and settings folder: a second start hands its file to the running one
// through a local socket that only this user can reach, and ends. A start with another settings
// folder (another profile, a test) runs on its own.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    explicit TSingleInstance(QString name = DefaultName(), QObject* parent = nullptr);
    ~TSingleInstance() override;

    static QString DefaultName();
    // The socket name of this user and settings file.
    static QString NameFor(const QString& settingsFile);

    // In a second start: hands the file (may be empty) to the running program. False when none
    // runs.
    bool SendToRunning(const QString& file, int timeoutMs = 2000) const;
    // In the running program: starts listening. False when the socket cannot be made.
    bool Listen();

signals:
    // A second start of this user handed over a file (empty: just come to the front).
    void FileReceived(const QString& file);

private:
    void Accept();

    QString name_;
    QLocalServer* server_ = nullptr;
};
