#include "voice/VoiceRouteAction.h"

QString VoiceRouteAction::displayName() const
{
    switch (kind) {
    case Kind::macOSDictation: return QStringLiteral("macOS 原生语音");
    case Kind::functionRelay: return appName;
    case Kind::doubaoPassThrough: return QStringLiteral("豆包输入法");
    }
    return {};
}
