/*
 * Implements the two non-inline members of the MPRIS root adaptor: the MIME type list built from
 * the file associations, and Raise, which forwards to the service's callback when one is set.
 */
#include "TMprisRootAdaptor.h"

#include "TMprisService.h"

#include "core/settings/TFileAssociations.h"

TMprisRootAdaptor::TMprisRootAdaptor(TMprisService* service)
    : QDBusAbstractAdaptor(service), service_(service)
{
}

QStringList TMprisRootAdaptor::SupportedMimeTypes() const
{
    QStringList types;
    for (const TFileAssociations::TType& type : TFileAssociations::Types())
        types << QLatin1String(type.mimeType);
    return types;
}

void TMprisRootAdaptor::Raise()
{
    if (service_->OnRaise) service_->OnRaise();
}
