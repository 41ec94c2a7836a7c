#pragma once

#include "foundation/NotificationCenter.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The voice-input tab's selected section ("history", "dictionary", "general").
// While it exists it follows the settings-select-tab requests that name the
// voice-input tab together with a voice section.
class VoiceInputWorkspacePaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString configSection READ configSection WRITE setConfigSection NOTIFY configSectionChanged)
    // The section picker's segments: each {section: raw value, title, subtitle}, in section order.
    Q_PROPERTY(QVariantList segments READ segments CONSTANT)
public:
    explicit VoiceInputWorkspacePaneModel(QObject* parent = nullptr);
    explicit VoiceInputWorkspacePaneModel(NotificationCenter& center, QObject* parent = nullptr);
    ~VoiceInputWorkspacePaneModel() override;

    QString configSection() const { return m_configSection; }
    // Only a voice section's raw value is taken.
    void setConfigSection(const QString& section);
    static QVariantList segments();

signals:
    void configSectionChanged();

private:
    NotificationCenter& m_center;
    NotificationCenter::Token m_token = 0;
    QString m_configSection = QStringLiteral("history");
};
