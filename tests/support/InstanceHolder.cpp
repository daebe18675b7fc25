// Stands in for a running program in the duomix-tool checks: listens on the instance name of a
// settings file, as the window does, writes READY_FILE and stays until killed (or 60 s pass).
// Usage: tool_instance_holder SETTINGS_FILE READY_FILE
#include "core/base/Environment.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QTimer>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) return 2;
    QLocalServer server;
    const QString name = TEnvironment::InstanceName(args[1]);
    QLocalServer::removeServer(name);
    if (!server.listen(name)) return 2;
    QFile ready(args[2]);
    if (!ready.open(QIODevice::WriteOnly)) return 2;
    ready.close();
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    return app.exec();
}
