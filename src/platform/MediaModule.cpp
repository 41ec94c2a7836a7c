/*
 * Opens the audio module, looks up its three factory functions and wraps each object they return
 * in a unique_ptr. The makers and errorString() all go through media(), which tries once; its
 * result, usable or null, holds for the rest of the run.
 */
#include "platform/MediaModule.h"

#include "platform/OnDemandLibrary.h"

namespace {

struct Media {
    MediaModule::MakeAudioSource makeAudioSource = nullptr;
    MediaModule::MakeMicrophoneAccess makeMicrophoneAccess = nullptr;
    MediaModule::MakeSystemSound makeSystemSound = nullptr;
};

// Separate from media() so that errorString() can still ask the library why loading failed.
OnDemandLibrary& library()
{
    static OnDemandLibrary module(OnDemandLibrary::besideProgram(QStringLiteral("libqivlet-media.so")));
    return module;
}

const Media* media()
{
    static const Media* const loaded = []() -> const Media* {
        OnDemandLibrary& module = library();
        if (!module.open())
            return nullptr;
        static const Media functions{
            reinterpret_cast<MediaModule::MakeAudioSource>(module.symbol(MediaModule::makeAudioSourceName)),
            reinterpret_cast<MediaModule::MakeMicrophoneAccess>(module.symbol(MediaModule::makeMicrophoneAccessName)),
            reinterpret_cast<MediaModule::MakeSystemSound>(module.symbol(MediaModule::makeSystemSoundName))};
        // Checked after the lookups above, since complete() speaks only for symbols already asked
        // for. One missing function rejects the whole table, so the makers need not test single
        // pointers.
        return module.complete() ? &functions : nullptr;
    }();
    return loaded;
}

}  // namespace

std::unique_ptr<AudioSource> MediaModule::makeAudioSource()
{
    const Media* const m = media();
    return std::unique_ptr<AudioSource>(m ? m->makeAudioSource() : nullptr);
}

std::unique_ptr<MicrophoneAccess> MediaModule::makeMicrophoneAccess()
{
    const Media* const m = media();
    return std::unique_ptr<MicrophoneAccess>(m ? m->makeMicrophoneAccess() : nullptr);
}

std::unique_ptr<SystemSound> MediaModule::makeSystemSound(const QString& folder)
{
    const Media* const m = media();
    return std::unique_ptr<SystemSound>(m ? m->makeSystemSound(folder) : nullptr);
}

// Calling media() first makes sure that opening was tried; otherwise the text would only say "not
// opened".
QString MediaModule::errorString() { return media() ? QString() : library().errorString(); }
