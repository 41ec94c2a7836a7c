/*
 * Resolves system colours by name against a given scheme or the one in force. Every lookup ends in
 * resolve(), and scheme changes are passed on as colorsChanged.
 */
#include "ui/QivletSystemColors.h"

#include "ui/QivletAppearance.h"
#include "ui/QivletSystemColorTable.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcColors, "lab.morvu.qivletconfig.Appearance")

QivletSystemColors::QivletSystemColors(QObject* parent) : QObject(parent)
{
    connect(&QivletAppearance::shared(), &QivletAppearance::colorSchemeChanged, this,
            &QivletSystemColors::colorsChanged);
}

QColor QivletSystemColors::resolve(const QString& name, QivletColorScheme scheme)
{
    if (const auto entry = QivletSystemColorTable::find(name))
        return entry->resolved(scheme);
    qCWarning(lcColors) << "unknown system colour" << name;
    // A valid colour with zero alpha, so a misspelt name draws nothing instead of the black an
    // invalid QColor may give.
    return QColor(Qt::transparent);
}

QColor QivletSystemColors::named(const QString& name) const
{
    return resolve(name, QivletAppearance::shared().colorScheme());
}

QColor QivletSystemColors::color(const char* name) const { return named(QString::fromLatin1(name)); }
