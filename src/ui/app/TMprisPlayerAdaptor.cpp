#include "TMprisPlayerAdaptor.h"

#include "TMprisService.h"

#include "core/base/Logging.h"
#include "core/workspace/TTransportKeys.h"

#include <QUrl>

using Key = TTransportKeys::TMediaKey;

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

void TMprisPlayerAdaptor::Next()
{
    service_->Command(int(Key::Next));
}

void TMprisPlayerAdaptor::Previous()
{
    service_->Command(int(Key::Previous));
}

void TMprisPlayerAdaptor::Pause()
{
    service_->Command(int(Key::Pause));
}

void TMprisPlayerAdaptor::PlayPause()
{
    service_->Command(int(Key::PlayPause));
}

void TMprisPlayerAdaptor::Stop()
{
    service_->Command(int(Key::Stop));
}

void TMprisPlayerAdaptor::Play()
{
    service_->Command(int(Key::Play));
}

void TMprisPlayerAdaptor::OpenUri(const QString& uri)
{
    const QUrl url(uri);
    if (!url.isLocalFile()) {
        qCInfo(lcUi()) << "MPRIS OpenUri ignored, not a local file:" << uri;
        return;
    }
    if (service_->OnOpenFile) service_->OnOpenFile(url.toLocalFile());
}
