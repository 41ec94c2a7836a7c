/*
 * Turns a route's action into display text: a relay shows the appName stored in it, the other
 * kinds ignore that field.
 */
#include "voice/VoiceRouteAction.h"

#include "foundation/LinuxWording.h"

QString VoiceRouteAction::displayName() const
{
    switch (kind) {
    case Kind::macOSDictation: return LinuxWording::text(LinuxWording::Text::nativeTranscription);
    case Kind::functionRelay: return appName;
    case Kind::doubaoPassThrough: return QStringLiteral("豆包输入法");
    }
    return {};
}
