/*
 * Edits one key binding that may live in either of two places. Toggles, list choices and captured
 * keys all end in setShortcut, which writes to the studio's selected key or, without a studio, to
 * m_ownShortcut; the getters read through shortcut() from the same place, so no copy can go stale.
 * With a studio set, shortcutChanged is raised by the studio's signals through SelectedKeyChanges;
 * without one, setShortcut raises it.
 */
#include "app/studio/ShortcutBindingEditorModel.h"

#include "app/studio/HIDKeyMenu.h"
#include "app/studio/SelectedKeyChanges.h"
#include "foundation/LinuxWording.h"
#include "keyboard/HIDUsage.h"
#include "studio/QivletStudioViewModel.h"

#include <QApplication>
#include <QVariantMap>

ShortcutBindingEditorModel::ShortcutBindingEditorModel(QObject* parent, Scheduler* scheduler)
    : QObject(parent), m_capture(scheduler ? *scheduler : Scheduler::standard())
{
    // A captured binding takes the same route as a toggle, so it too reaches the studio when one
    // is set.
    m_capture.onCapture = [this](const ShortcutBinding& binding) { setShortcut(binding); };
    m_capture.onBeep = [this] {
        QApplication::beep();
        emit beeped();
    };
    m_capture.onRecordingChanged = [this](bool) { emit isRecordingChanged(); };
}

void ShortcutBindingEditorModel::setStudio(QivletStudioViewModel* studio)
{
    if (studio == m_studio)
        return;
    // Cuts the links SelectedKeyChanges made, or the former studio would go on raising
    // shortcutChanged here.
    if (m_studio)
        disconnect(m_studio, nullptr, this, nullptr);
    m_studio = studio;
    if (studio)
        SelectedKeyChanges::connect(studio, this, [this] { emit shortcutChanged(); });
    emit studioChanged();
    // Another studio, or none, means another binding behind the same properties, so their readers
    // must ask again.
    emit shortcutChanged();
}

QObject* ShortcutBindingEditorModel::studioObject() const { return m_studio; }

void ShortcutBindingEditorModel::setStudioObject(QObject* studio)
{
    // An object of any other type casts to null, which puts the editor back on its own binding.
    setStudio(qobject_cast<QivletStudioViewModel*>(studio));
}

ShortcutBinding ShortcutBindingEditorModel::shortcut() const
{
    // The QPointer turns null when the studio is destroyed, so reading falls back to the editor's
    // own binding; the link to destroyed is what tells readers to look again.
    return m_studio ? m_studio->selectedKeyShortcutBinding() : m_ownShortcut;
}

void ShortcutBindingEditorModel::setShortcut(const ShortcutBinding& shortcut)
{
    if (m_studio) {
        // No shortcutChanged here: it is left to the studio's signals linked in setStudio.
        m_studio->setSelectedKeyShortcutBinding(shortcut);
        return;
    }
    if (shortcut == m_ownShortcut)
        return;
    m_ownShortcut = shortcut;
    emit shortcutChanged();
}

void ShortcutBindingEditorModel::setKeyCode(int keyCode)
{
    ShortcutBinding binding = shortcut();
    // Limited before it is narrowed to eight bits; otherwise 256 would wrap to 0, which
    // displayText treats as no key.
    binding.keyCode = quint8(qBound(0, keyCode, 255));
    setShortcut(binding);
}

QStringList ShortcutBindingEditorModel::modifierNames() const
{
    QStringList names;
    for (ShortcutModifier modifier : shortcut().modifiers)
        names << ShortcutModifiers::rawValue(modifier);
    return names;
}

void ShortcutBindingEditorModel::setModifierNames(const QStringList& names)
{
    QList<ShortcutModifier> modifiers;
    for (const QString& name : names) {
        // Names that are not known are dropped; the rest keep the order they were given in.
        if (const auto modifier = ShortcutModifiers::fromRawValue(name))
            modifiers << *modifier;
    }
    setShortcut(ShortcutBinding(modifiers, shortcut().keyCode));
}

QString ShortcutBindingEditorModel::displayText() const
{
    const quint8 key = shortcut().keyCode;
    // The prompt depends on the main key alone, so it also shows while modifiers are on and no key
    // is chosen.
    return key == 0 ? QStringLiteral("直接按下键盘快捷键即可") : HIDUsage::name(key);
}

QString ShortcutBindingEditorModel::combinationHint() const
{
    const ShortcutBinding binding = shortcut();
    // Any modifier makes it a combination, even before a main key is set.
    if (binding.modifiers.isEmpty())
        return {};
    return QStringLiteral("当前为组合键（") + binding.displayLabel()
           + QStringLiteral("）。若你只想发单键 Enter，勿打开 ") + LinuxWording::text(LinuxWording::Text::commandOrControl)
           + QStringLiteral(" 等，或点修饰键旁的「清除」后再选 Enter。");
}

QVariantList ShortcutBindingEditorModel::modifierOptions() const
{
    QVariantList options;
    for (ShortcutModifier modifier : ShortcutModifiers::displayOrder) {
        options.append(QVariantMap{{QStringLiteral("raw"), ShortcutModifiers::rawValue(modifier)},
                                   {QStringLiteral("symbol"), ShortcutModifiers::symbol(modifier)},
                                   {QStringLiteral("name"), ShortcutModifiers::name(modifier)}});
    }
    return options;
}

QVariantList ShortcutBindingEditorModel::keyOptions() const
{
    // Built on the first call and shared by all editors from then on, which fits a property
    // declared CONSTANT.
    static const QVariantList entries = HIDKeyMenu::entries(false);
    return entries;
}

void ShortcutBindingEditorModel::setModifierOn(const QString& raw, bool on)
{
    const auto modifier = ShortcutModifiers::fromRawValue(raw);
    // An unknown name writes nothing, neither to the studio nor to the own binding.
    if (!modifier)
        return;
    // Read once, so that the modifiers and the key written back come from the same binding.
    const ShortcutBinding current = shortcut();
    QList<ShortcutModifier> modifiers = current.modifiers;
    if (on)
        modifiers << *modifier;
    else
        modifiers.removeAll(*modifier);
    setShortcut(ShortcutBinding(modifiers, current.keyCode));
}

void ShortcutBindingEditorModel::clearModifiers()
{
    setShortcut(ShortcutBinding({}, shortcut().keyCode));
}

void ShortcutBindingEditorModel::chooseNoKey()
{
    setShortcut(ShortcutBinding({}, 0));
    m_capture.setRecording(false);
}

void ShortcutBindingEditorModel::chooseKey(int keyCode)
{
    // Passing through setKeyCode brings its limit of 0 to 255 and starts from the current binding:
    // with one modifier on, choosing 40 gives that modifier plus 40.
    setKeyCode(keyCode);
    m_capture.setRecording(false);
}
