/*
 * Looks a key up in the Linux wording table and logs the key when nothing is found.
 */
#include "ui/QivletWording.h"

#include "foundation/LinuxWording.h"

#include <QDebug>

QString QivletWording::text(const QString& key) const
{
    if (const auto shown = LinuxWording::text(key))
        return *shown;
    qWarning().noquote() << "QivletWording: no text named" << key;
    return {};
}
