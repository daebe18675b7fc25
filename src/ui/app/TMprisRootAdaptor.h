/*
 * Declares the D-Bus adaptor for the MPRIS root interface, which takes a TMprisService as its
 * QObject parent. Qt exports the Q_PROPERTY getters as read-only bus properties and the public
 * slots as bus methods. Most properties are fixed answers. SupportedMimeTypes reads the file
 * associations, and Raise goes through the service. Quit is exported but ignores the call, and
 * CanQuit reports false to match.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>

class TMprisService;

// org.mpris.MediaPlayer2: who the player is and what it can be asked.
class TMprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)
public:
    explicit TMprisRootAdaptor(TMprisService* service);

    bool CanQuit() const { return false; }
    bool CanRaise() const { return true; }
    bool HasTrackList() const { return false; }
    QString Identity() const { return QStringLiteral("Duomix 3"); }
    QString DesktopEntry() const { return QStringLiteral("duomix"); }
    QStringList SupportedUriSchemes() const { return {QStringLiteral("file")}; }
    QStringList SupportedMimeTypes() const;

public slots:
    void Raise();
    // Closing the program is the operator's decision, asked in the window.
    void Quit() {}

private:
    // The service that is also this adaptor's parent, so it outlives the adaptor.
    TMprisService* service_;
};
