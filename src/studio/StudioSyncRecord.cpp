/*
 * Writes the record of what the keyboard holds as JSON and reads it back. Reading goes through the
 * draft, the light preset and the uploads in that order and stops at the first failure, so the
 * caller gets a complete record or none, with an error about the member that failed.
 */
#include "studio/StudioSyncRecord.h"

#include "studio/DraftJson.h"
#include "studio/StudioFactoryKeys.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

using R = StudioSyncRecord;

}  // namespace

StudioSyncRecord StudioSyncRecord::asShipped() { return {StudioFactoryKeys::shippedDraft(), OceanLightConfig{}, {}}; }

QByteArray StudioSyncRecord::toJsonBytes() const
{
    // The light preset is taken in its byte form and parsed again, so that it nests as an object
    // and not as a string of JSON; fromJsonBytes() makes the reverse trip.
    const QJsonObject object{
        {QStringLiteral("draft"), draft.toJson()},
        {QStringLiteral("oceanLightConfig"), QJsonDocument::fromJson(oceanLightConfig.toJsonBytes()).object()},
        {QStringLiteral("uploadedSinceSync"), uploadedSinceSync.toJson()},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<StudioSyncRecord> StudioSyncRecord::fromJsonBytes(const QByteArray& bytes, QString* error)
{
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject())
        return DraftJson::fail<R>(error, QStringLiteral("the record is not a JSON object"));
    const QJsonObject object = document.object();
    QString inner;
    const auto draft = QivletStudioDraft::fromJson(DraftJson::member(object, "draft"), &inner);
    if (!draft)
        return DraftJson::fail<R>(error, DraftJson::at(QStringLiteral("draft"), inner));
    // A missing preset, one that is no object and one its parser rejects all end in the same
    // error.
    const QJsonValue ocean = DraftJson::member(object, "oceanLightConfig");
    const auto oceanConfig = ocean.isObject()
                                 ? OceanLightConfig::fromJsonBytes(QJsonDocument(ocean.toObject()).toJson(QJsonDocument::Compact))
                                 : std::nullopt;
    if (!oceanConfig)
        return DraftJson::fail<R>(error, QStringLiteral("\"oceanLightConfig\" is missing or not a light preset"));
    const auto uploaded = StudioUploadedDisplays::fromJson(DraftJson::member(object, "uploadedSinceSync"), &inner);
    if (!uploaded)
        return DraftJson::fail<R>(error, DraftJson::at(QStringLiteral("uploadedSinceSync"), inner));
    return StudioSyncRecord{*draft, *oceanConfig, *uploaded};
}
