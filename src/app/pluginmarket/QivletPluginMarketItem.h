#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// One entry of the built-in catalogue, a plain value. Identity is `id`.
struct QivletPluginMarketItem {
    enum class Status { inDevelopment, example };

    QString id;           // reverse-DNS plug-in identifier
    QString name;
    QString version;
    QString summary;
    QString repoPath;     // relative path of the sources
    QStringList permissions;  // host methods asked for, in display order
    Status status = Status::example;
    QString systemImage;  // system symbol name

    bool operator==(const QivletPluginMarketItem&) const = default;

    static QString statusRawValue(Status status);
    // Every field for QML, with the status pill as `statusTitle` and `statusTint` and
    // the product page's meta line ("id · v0.1.0") as `pageMeta`.
    QVariantMap toVariant() const;
};
