/*
 * Makes the real sound player through MediaModule when first needed and forwards to it.
 * contains(), play() and beep() may trigger the loading; stop() does not.
 */
#include "platform/OnDemandSystemSound.h"

#include "foundation/Paths.h"
#include "platform/MediaModule.h"

OnDemandSystemSound::OnDemandSystemSound() : OnDemandSystemSound(Paths::shareDir() + QStringLiteral("/sounds")) {}

OnDemandSystemSound::OnDemandSystemSound(QString folder) : m_folder(std::move(folder)) {}

OnDemandSystemSound::~OnDemandSystemSound() = default;

// Const because contains() needs it, hence the mutable member. Null when the module gives no
// object.
SystemSound* OnDemandSystemSound::sound() const
{
    if (!m_sound)
        m_sound = MediaModule::makeSystemSound(m_folder);
    return m_sound.get();
}

// Without a player every name counts as absent.
bool OnDemandSystemSound::contains(const QString& name) const
{
    SystemSound* const made = sound();
    return made && made->contains(name);
}

void OnDemandSystemSound::stop(const QString& name)
{
    // Nothing plays before the first play.
    if (m_sound)
        m_sound->stop(name);
}

void OnDemandSystemSound::play(const QString& name)
{
    if (SystemSound* const made = sound())
        made->play(name);
}

void OnDemandSystemSound::beep()
{
    if (SystemSound* const made = sound())
        made->beep();
}
