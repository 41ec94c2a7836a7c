/*
 * Turns a sound name into a WAV path, checks that it can be played and keeps one QSoundEffect per
 * name in m_effects. play() repeats the check of contains() each time, so a name that cannot be
 * played never gets an entry.
 */
#include "media/QtSystemSound.h"

#include <QApplication>
#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

QtSystemSound::QtSystemSound(QString folder, OutputCheck hasOutput)
    : m_folder(std::move(folder)), m_hasOutput(std::move(hasOutput))
{
}

QtSystemSound::~QtSystemSound() = default;

bool QtSystemSound::hasAudioOutput() { return !QMediaDevices::defaultAudioOutput().isNull(); }

QString QtSystemSound::fileOf(const QString& name) const
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.'))
        || name.contains(QChar(0)))
        return {};
    return m_folder + QLatin1Char('/') + name + QStringLiteral(".wav");
}

bool QtSystemSound::contains(const QString& name) const
{
    const QString file = fileOf(name);
    // The output check comes last and is asked anew on each call; an empty check counts as having
    // an output.
    return !file.isEmpty() && QFileInfo(file).isFile() && (!m_hasOutput || m_hasOutput());
}

void QtSystemSound::stop(const QString& name)
{
    if (const auto found = m_effects.find(name); found != m_effects.end())
        found->second->stop();
}

void QtSystemSound::play(const QString& name)
{
    if (!contains(name))
        return;
    // For a new name the lookup inserts a null pointer, which the next step fills.
    std::unique_ptr<QSoundEffect>& effect = m_effects[name];
    if (!effect) {
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(fileOf(name)));
    }
    // A play while the file still loads starts once it has loaded.
    effect->play();
}

void QtSystemSound::beep() { QApplication::beep(); }
