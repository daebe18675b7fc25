/*
 * Lets a second start hand a file to the running instance over a local socket. The running
 * instance calls Listen, which creates a server on the name that only this user can reach and
 * connects Accept. A second start calls SendToRunning, which writes the file as one UTF-8 line
 * ending in a newline and then disconnects. Accept drops connections whose peer credentials show
 * another user, and it emits FileReceived for each complete line.
 */
#include "TSingleInstance.h"

#include "core/base/Environment.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// Only a process of this user may hand over files.
bool PeerIsThisUser(const QLocalSocket& socket)
{
    // SO_PEERCRED gives the uid of the process at the other end of the Unix socket; a failed query
    // counts as another user.
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) !=
        0)
        return false;
    return credentials.uid == getuid();
}

}  // namespace

TSingleInstance::TSingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name))
{
}

TSingleInstance::~TSingleInstance() = default;

QString TSingleInstance::DefaultName()
{
    return NameFor(TEnvironment::FromProcess().SettingsFile());
}

QString TSingleInstance::NameFor(const QString& settingsFile)
{
    return TEnvironment::InstanceName(settingsFile);
}

bool TSingleInstance::SendToRunning(const QString& file, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    // No server answering within the timeout means no instance runs under this name.
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(file.toUtf8() + '\n');
    socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
    return true;
}

bool TSingleInstance::Listen()
{
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a crashed run would refuse the name.
    QLocalServer::removeServer(name_);
    if (!server_->listen(name_)) return false;
    connect(server_, &QLocalServer::newConnection, this, &TSingleInstance::Accept);
    return true;
}

void TSingleInstance::Accept()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Each accepted socket deletes itself once it disconnects.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            // Waits for the newline, and a partial line stays buffered until more data arrives.
            if (!socket->canReadLine()) return;
            // readLine keeps the trailing newline, which chopped(1) removes.
            const QString file = QString::fromUtf8(socket->readLine(4096)).chopped(1);
            emit FileReceived(file);
        });
    }
}
