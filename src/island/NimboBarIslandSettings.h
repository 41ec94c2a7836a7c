#pragma once

#include "island/NimboBarExpandedModule.h"
#include "island/NimboBarLanguageMode.h"
#include "island/NimboBarPreferredDisplay.h"
#include "island/NimboBarRestingStateKind.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The island's stored settings for the settings panes: the appearance settings,
// the key pad slots and the pet appearance, read through their stores on every
// access (nothing is kept here) and written through them, so every write posts
// the stores' notifications. `changed` follows the island's appearance
// notification, which every island store and pane posts after a write.
class NimboBarIslandSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double islandWidth READ islandWidth WRITE setIslandWidth NOTIFY changed)
    Q_PROPERTY(double islandWidthMin READ islandWidthMin CONSTANT)
    Q_PROPERTY(double islandWidthMax READ islandWidthMax CONSTANT)
    Q_PROPERTY(bool hoverExpandEnabled READ hoverExpandEnabled WRITE setHoverExpandEnabled NOTIFY changed)
    Q_PROPERTY(qint64 hoverExpandDelayMs READ hoverExpandDelayMs WRITE setHoverExpandDelayMs NOTIFY changed)
    Q_PROPERTY(bool autoCollapseOnLeave READ autoCollapseOnLeave WRITE setAutoCollapseOnLeave NOTIFY changed)
    Q_PROPERTY(bool hapticFeedbackEnabled READ hapticFeedbackEnabled WRITE setHapticFeedbackEnabled NOTIFY changed)
    Q_PROPERTY(NimboBarPreferredDisplays::PreferredDisplay preferredDisplay READ preferredDisplay WRITE setPreferredDisplay NOTIFY changed)
    Q_PROPERTY(NimboBarLanguageModes::LanguageMode languageMode READ languageMode WRITE setLanguageMode NOTIFY changed)
    Q_PROPERTY(bool suppressForegroundNotifications READ suppressForegroundNotifications WRITE setSuppressForegroundNotifications NOTIFY changed)
    Q_PROPERTY(bool replyInCompletionCard READ replyInCompletionCard WRITE setReplyInCompletionCard NOTIFY changed)
    Q_PROPERTY(NimboBarRestingStateKinds::NimboBarRestingStateKind editingStateKind READ editingStateKind WRITE setEditingStateKind NOTIFY changed)
    Q_PROPERTY(bool compactLightStripEnabled READ compactLightStripEnabled WRITE setCompactLightStripEnabled NOTIFY changed)
    Q_PROPERTY(qint64 previewSessionCount READ previewSessionCount WRITE setPreviewSessionCount NOTIFY changed)
    // NimboBarExpandedModule values in order.
    Q_PROPERTY(QVariantList enabledExpandedModules READ enabledExpandedModules NOTIFY changed)
    Q_PROPERTY(QVariantList disabledExpandedModules READ disabledExpandedModules NOTIFY changed)
    // nimboBarKeyPadSlot values in order.
    Q_PROPERTY(QVariantList keyPadSlots READ keyPadSlots NOTIFY changed)
    Q_PROPERTY(QVariantList visibleKeyPadSlots READ visibleKeyPadSlots NOTIFY changed)
    // The pet appearance in its stored JSON form.
    Q_PROPERTY(QVariantMap petAppearance READ petAppearance NOTIFY changed)
    // The custom pet image's file address, or null while nothing is at its path.
    Q_PROPERTY(QVariant petCustomAssetUrl READ petCustomAssetUrl NOTIFY changed)
public:
    explicit NimboBarIslandSettings(QObject* parent = nullptr);

    double islandWidth() const;
    void setIslandWidth(double points);
    static double islandWidthMin();
    static double islandWidthMax();
    bool hoverExpandEnabled() const;
    void setHoverExpandEnabled(bool enabled);
    qint64 hoverExpandDelayMs() const;
    void setHoverExpandDelayMs(qint64 ms);
    bool autoCollapseOnLeave() const;
    void setAutoCollapseOnLeave(bool enabled);
    bool hapticFeedbackEnabled() const;
    void setHapticFeedbackEnabled(bool enabled);
    NimboBarPreferredDisplays::PreferredDisplay preferredDisplay() const;
    void setPreferredDisplay(NimboBarPreferredDisplays::PreferredDisplay display);
    NimboBarLanguageModes::LanguageMode languageMode() const;
    void setLanguageMode(NimboBarLanguageModes::LanguageMode mode);
    bool suppressForegroundNotifications() const;
    void setSuppressForegroundNotifications(bool enabled);
    bool replyInCompletionCard() const;
    void setReplyInCompletionCard(bool enabled);
    NimboBarRestingStateKind editingStateKind() const;
    void setEditingStateKind(NimboBarRestingStateKind kind);
    bool compactLightStripEnabled() const;
    void setCompactLightStripEnabled(bool enabled);
    qint64 previewSessionCount() const;
    void setPreviewSessionCount(qint64 count);
    QVariantList enabledExpandedModules() const;
    QVariantList disabledExpandedModules() const;
    QVariantList keyPadSlots() const;
    QVariantList visibleKeyPadSlots() const;
    QVariantMap petAppearance() const;
    QVariant petCustomAssetUrl() const;

    // NimboBarRightSlotDisplay / NimboBarLeftSlotDisplay values per resting kind.
    Q_INVOKABLE int rightSlot(NimboBarRestingStateKinds::NimboBarRestingStateKind kind) const;
    Q_INVOKABLE void setRightSlot(int display, NimboBarRestingStateKinds::NimboBarRestingStateKind kind);
    Q_INVOKABLE int leftSlot(NimboBarRestingStateKinds::NimboBarRestingStateKind kind) const;
    Q_INVOKABLE void setLeftSlot(int display, NimboBarRestingStateKinds::NimboBarRestingStateKind kind);

    // Null on success, else the message for the user.
    Q_INVOKABLE QVariant setExpandedModuleEnabled(NimboBarExpandedModules::NimboBarExpandedModule module, bool enabled);
    Q_INVOKABLE void moveEnabledExpandedModules(const QList<int>& offsets, int destination);

    // A slot value from keyPadSlots, changed.
    Q_INVOKABLE void updateKeyPadSlot(const QVariant& slot);
    Q_INVOKABLE void resetKeyPad();
    // A colour, or null.
    Q_INVOKABLE QVariant colorFromHex(const QString& text) const;

    // Of the stored pet appearance.
    Q_INVOKABLE QString petGlyph(int status) const;
    Q_INVOKABLE int petAnimationStyle(int status) const;
    // The whole JSON form (as petAppearance gives it); one that does not read as an
    // appearance is refused with a warning and stores nothing.
    Q_INVOKABLE bool setPetAppearance(const QVariantMap& appearance);
    Q_INVOKABLE void resetPetAppearance();

signals:
    void changed();
};
