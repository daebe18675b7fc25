/*
 * Every D-Bus property and method of the player interface goes to the owning TMprisService.
 * Status, metadata and position come from the service's getters, and the can-flags come from its
 * current state Now(). Transport methods become TDesktopTransport commands, and OpenUri passes
 * local files to the service's OnOpenFile hook.
 */
#include "TMprisPlayerAdaptor.h"

#include "TMprisService.h"

#include "core/base/Logging.h"

#include <QUrl>

using TCommand = TDesktopTransport::TCommand;

// The service is both the adaptor's QObject parent and the object whose D-Bus path exposes these
// members, so the adaptor is destroyed along with it.
TMprisPlayerAdaptor::TMprisPlayerAdaptor(TMprisService* service)
    : QDBusAbstractAdaptor(service), service_(service)
{
}

QString TMprisPlayerAdaptor::PlaybackStatus() const
{
    return service_->PlaybackStatus();
}

QVariantMap TMprisPlayerAdaptor::Metadata() const
{
    return service_->Metadata();
}

qlonglong TMprisPlayerAdaptor::Position() const
{
    return service_->Position();
}

bool TMprisPlayerAdaptor::CanGoNext() const
{
    return service_->Now().canGoNext;
}

bool TMprisPlayerAdaptor::CanGoPrevious() const
{
    return service_->Now().canGoPrevious;
}

bool TMprisPlayerAdaptor::CanPlay() const
{
    return service_->Now().canPlay;
}

bool TMprisPlayerAdaptor::CanPause() const
{
    return service_->Now().canPause;
}

void TMprisPlayerAdaptor::Next()
{
    service_->Command(TCommand::Next);
}

void TMprisPlayerAdaptor::Previous()
{
    service_->Command(TCommand::Previous);
}

void TMprisPlayerAdaptor::Pause()
{
    service_->Command(TCommand::Pause);
}

void TMprisPlayerAdaptor::PlayPause()
{
    service_->Command(TCommand::PlayPause);
}

void TMprisPlayerAdaptor::Stop()
{
    service_->Command(TCommand::Stop);
}

void TMprisPlayerAdaptor::Play()
{
    service_->Command(TCommand::Play);
}

void TMprisPlayerAdaptor::OpenUri(const QString& uri)
{
    const QUrl url(uri);
    if (!url.isLocalFile()) {
        qCInfo(lcUi()) << "MPRIS OpenUri ignored, not a local file:" << uri;
        return;
    }
    // Without a hook set, a local file is dropped without a log line.
    if (service_->OnOpenFile) service_->OnOpenFile(url.toLocalFile());
}
