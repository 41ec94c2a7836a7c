/*
 * Plays named WAV files from one folder through effects that are cached by name. fileOf() checks
 * the name and builds the path, and contains() and play() both rely on it.
 */
#include "platform/QtSystemSound.h"

#include "foundation/Paths.h"

#include <QApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

QtSystemSound::QtSystemSound() : QtSystemSound(Paths::shareDir() + QStringLiteral("/sounds")) {}

QtSystemSound::QtSystemSound(QString folder) : m_folder(std::move(folder)) {}

QtSystemSound::~QtSystemSound() = default;

QString QtSystemSound::fileOf(const QString& name) const
{
    // A NUL is refused as well, since file paths cannot carry one.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.'))
        || name.contains(QChar(0)))
        return {};
    return m_folder + QLatin1Char('/') + name + QStringLiteral(".wav");
}

bool QtSystemSound::contains(const QString& name) const
{
    const QString file = fileOf(name);
    return !file.isEmpty() && QFileInfo(file).isFile();
}

void QtSystemSound::stop(const QString& name)
{
    // A lookup with find() leaves the map as it is when the name was never played.
    if (const auto found = m_effects.find(name); found != m_effects.end())
        found->second->stop();
}

void QtSystemSound::play(const QString& name)
{
    if (!contains(name))
        return;
    // Inserts a null pointer on the first play, filled just below. The check above keeps unknown
    // names out of the map.
    std::unique_ptr<QSoundEffect>& effect = m_effects[name];
    if (!effect) {
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(fileOf(name)));
    }
    // A play while the file still loads starts once it has loaded.
    effect->play();
}

void QtSystemSound::beep() { QApplication::beep(); }
