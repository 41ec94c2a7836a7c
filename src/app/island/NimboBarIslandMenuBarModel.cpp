/*
 * Builds the symbol, tint and label of each island button and turns a press into a signal for the
 * host. The mute flag decides the first button's look, and setting it announces the whole list
 * again. A press of the sound button leaves that flag alone: the new value goes out by signal and
 * shows here only once the host writes it back.
 */
#include "app/island/NimboBarIslandMenuBarModel.h"

#include "app/island/NimboBarIslandSoundSettings.h"

#include <QVariantMap>

namespace {

QColor withAlpha(QColor color, float alpha)
{
    color.setAlphaF(alpha);
    return color;
}

}  // namespace

QList<NimboBarIslandMenuBarModel::Button> NimboBarIslandMenuBarModel::buttons(bool isSoundMuted, const QColor& orange)
{
    const QColor quiet = withAlpha(Qt::white, 0.62f);
    const Button sound = isSoundMuted
                             ? Button{QStringLiteral("speaker.slash.fill"), withAlpha(orange, 0.92f), QStringLiteral("开启提示音")}
                             : Button{QStringLiteral("speaker.wave.2.fill"), quiet, QStringLiteral("关闭提示音")};
    return {sound, {QStringLiteral("gearshape.fill"), quiet, QStringLiteral("打开客户端主界面")},
            {QStringLiteral("power"), quiet, QStringLiteral("退出应用")}};
}

NimboBarIslandMenuBarModel::NimboBarIslandMenuBarModel(QObject* parent) : QObject(parent) {}

void NimboBarIslandMenuBarModel::setSoundMuted(bool muted)
{
    m_isSoundMuted = muted;
    emit changed();
}

void NimboBarIslandMenuBarModel::press(int index)
{
    switch (index) {
    case SoundButton: toggleSound(); break;
    case MainWindowButton: emit openMainWindowRequested(); break;
    case QuitButton: emit quitRequested(); break;
    default: break;
    }
}

void NimboBarIslandMenuBarModel::toggleSound()
{
    const bool muted = !m_isSoundMuted;
    // Emitted before the sound because playback checks the stored switch: a directly connected
    // host that stores the new value in its handler has done so by the time of that check.
    emit soundMutedToggled(muted);
    if (!muted)
        NimboBarIslandSoundSettings::playInteractionIfEnabled();
}

QVariantList NimboBarIslandMenuBarModel::buttonsValue() const
{
    QVariantList list;
    for (const Button& button : buttons(m_isSoundMuted, m_orange))
        list.append(QVariantMap{{QStringLiteral("systemName"), button.systemName},
                                {QStringLiteral("tint"), button.tint},
                                {QStringLiteral("accessibilityLabel"), button.accessibilityLabel}});
    return list;
}
