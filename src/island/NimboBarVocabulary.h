#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The island's enumerations for QML. A vocabulary is named by its enumeration
// ("NimboBarAgentStatus", "NimboBarLightAnimationKind", "NimboBarRestingStateKind",
// "NimboBarRightSlotDisplay", "NimboBarLeftSlotDisplay", "NimboBarExpandedModule",
// "PreferredDisplay", "LanguageMode", "NimboBarKeyPadRole", "NimboBarPetSkin",
// "NimboBarPetSize", "NimboBarPetAnimationStyle", "NimboBarPetAnimationSpeed"), a
// case by its enum value as QML reaches it through the enumeration's namespace
// (NimboBarAgentStatuses.NimboBarAgentStatus.approval; QML finds lower-case
// enumerators only by their enum's name). An unknown vocabulary or a value that is
// no case is reported and gives an empty answer.
class NimboBarVocabulary : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString configPageTitle READ configPageTitle CONSTANT)
public:
    using QObject::QObject;

    // Empty for the animation kinds, which have no titles.
    Q_INVOKABLE QString title(const QString& vocabulary, int value) const;
    Q_INVOKABLE QString rawValue(const QString& vocabulary, int value) const;
    // The case whose stored text is exactly `text`, or undefined.
    Q_INVOKABLE QVariant parse(const QString& vocabulary, const QString& text) const;
    Q_INVOKABLE QVariantList allCases(const QString& vocabulary) const;

    // Of an agent status.
    Q_INVOKABLE QString compactLabel(int status) const;
    Q_INVOKABLE QString petEmoji(int status) const;
    Q_INVOKABLE QColor lightPrimary(int status) const;
    Q_INVOKABLE QColor lightSecondary(int status) const;
    // A NimboBarLightAnimationKind value, or -1.
    Q_INVOKABLE int animationKind(int status) const;

    // Of an expanded module.
    Q_INVOKABLE QString detail(int module) const;
    Q_INVOKABLE QString systemImage(int module) const;
    Q_INVOKABLE QVariantList defaultEnabledOrder() const;

    QString configPageTitle() const;
};
