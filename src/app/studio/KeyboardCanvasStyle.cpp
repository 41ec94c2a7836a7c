/*
 * Gives QML a theme that is looked up on each read, so nothing is cached here and themeChanged is
 * enough to refresh bindings.
 */
#include "app/studio/KeyboardCanvasStyle.h"

#include "ui/QivletAppearance.h"

KeyboardCanvasStyle::KeyboardCanvasStyle(QObject* parent) : QObject(parent)
{
    connect(&QivletAppearance::shared(), &QivletAppearance::colorSchemeChanged, this, &KeyboardCanvasStyle::themeChanged);
}

void KeyboardCanvasStyle::setAppearance(const QString& value)
{
    const KeyboardCanvasAppearance appearance = KeyboardCanvasAppearances::fromViewValue(value);
    // An equal appearance emits nothing, which spares the bindings a needless update.
    if (appearance == m_appearance)
        return;
    m_appearance = appearance;
    emit themeChanged();
}

KeyboardCanvasTheme KeyboardCanvasStyle::theme() const
{
    return KeyboardCanvasTheme::forAppearance(m_appearance, QivletAppearance::shared().colorScheme());
}
