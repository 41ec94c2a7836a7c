#include "app/diagnostics/MissingMicrophone.h"

#include "platform/SystemSettingsOpener.h"
#include "platform/SystemSettingsPanes.h"
#include "voice/NativeSpeechTranscriptionService.h"

#include <QPointer>

namespace MissingMicrophone {

QString statusText() { return QStringLiteral("未检测到麦克风或音频服务"); }

bool opensSoundSettings(const SystemSettingsOpener& opener)
{
    // The opener maps the microphone's pane to the desktop's sound settings.
    return opener.canOpen(QString::fromLatin1(SystemSettingsPanes::microphone));
}

QString actionTitle(bool soundSettings)
{
    return soundSettings ? QStringLiteral("打开声音设置") : QStringLiteral("再检查一次");
}

QString actionTitle(const SystemSettingsOpener& opener) { return actionTitle(opensSoundSettings(opener)); }

void act(NativeSpeechTranscriptionService& speech, SystemSettingsOpener& opener)
{
    if (!opensSoundSettings(opener)) {
        speech.refreshPermissions(false, false);
        return;
    }
    // Settings that did not open after all leave the fresh look.
    QPointer<NativeSpeechTranscriptionService> service(&speech);
    opener.open(QString::fromLatin1(SystemSettingsPanes::microphone), [service](bool opened) {
        if (!opened && service)
            service->refreshPermissions(false, false);
    });
}

}  // namespace MissingMicrophone
