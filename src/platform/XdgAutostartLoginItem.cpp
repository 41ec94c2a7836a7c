#include "platform/XdgAutostartLoginItem.h"

#include "foundation/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// One argument of an Exec line: quoted, with the quoting rule's escapes ("`$\ each
// after a backslash) written out once more for the string rule, which the reader
// undoes first, and % doubled so it is no field code.
QString quotedArgument(const QString& text)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'`' || c == u'$')
            quoted += QLatin1String("\\\\") + c;
        else if (c == u'\\')
            quoted += QLatin1String("\\\\\\\\");
        else if (c == u'%')
            quoted += QLatin1String("%%");
        else
            quoted += c;
    }
    return quoted + u'"';
}

bool holdsControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// A key's value in the [Desktop Entry] group; blanks around "=" do not count.
std::optional<QByteArray> desktopEntryValue(const QByteArray& text, const QByteArray& key)
{
    bool inGroup = false;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inGroup || line.startsWith('#'))
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals > 0 && line.left(equals).trimmed() == key)
            return line.mid(equals + 1).trimmed();
    }
    return std::nullopt;
}

}  // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem(QString entryPath, QString executable)
    : m_entryPath(std::move(entryPath)), m_executable(std::move(executable))
{
}

std::optional<QByteArray> XdgAutostartLoginItem::entryText(const QString& executable)
{
    if (!QFileInfo(executable).isAbsolute() || holdsControlCharacter(executable))
        return std::nullopt;
    return QByteArrayLiteral("[Desktop Entry]\nType=Application\nName=Qivlet Studio\nExec=")
           + quotedArgument(executable).toUtf8() + QByteArrayLiteral("\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
}

LoginItemService::Status XdgAutostartLoginItem::status() const
{
    // An entry we cannot read is one the desktop cannot read either.
    const std::optional<QByteArray> text = AtomicFile::read(m_entryPath);
    if (!text)
        return Status::notRegistered;
    if (desktopEntryValue(*text, "Hidden") == "true" || desktopEntryValue(*text, "X-GNOME-Autostart-enabled") == "false")
        return Status::notRegistered;
    return Status::enabled;
}

std::optional<QString> XdgAutostartLoginItem::registerItem()
{
    const std::optional<QByteArray> text = entryText(m_executable);
    if (!text)
        return QStringLiteral("the program's path cannot stand in a desktop entry: %1").arg(m_executable);
    // A link there is replaced, not written through to whatever it points at.
    const QFileInfo entry(m_entryPath);
    if (entry.isSymLink() && !QFile::remove(m_entryPath))
        return QStringLiteral("cannot replace the link %1").arg(m_entryPath);
    AtomicFile::Options options;
    options.newFileMode = AtomicFile::NewFileMode::Public;
    options.replaceUnreadable = true;  // the entry is ours through and through
    if (const AtomicFile::Result written = AtomicFile::write(m_entryPath, *text, options); !written)
        return written.error;
    // An entry that was there keeps its mode through the write; ours is 0644.
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (!QFile::setPermissions(m_entryPath, mode))
        return QStringLiteral("cannot set the mode of %1").arg(m_entryPath);
    return std::nullopt;
}

std::optional<QString> XdgAutostartLoginItem::unregisterItem()
{
    const QFileInfo entry(m_entryPath);
    if (!entry.exists() && !entry.isSymLink())
        return std::nullopt;
    QFile file(m_entryPath);
    if (!file.remove())
        return file.errorString();
    return std::nullopt;
}
