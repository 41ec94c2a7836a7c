#pragma once

#include "island/NimboBarAgentStatus.h"
#include "island/NimboBarPetAppearance.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The rules of the island's pet screen (NimboBarAIPetOLED): sizes, the glyph or
// custom picture, the texts and the progress bar, from the agent status, the task
// title and progress and the pet appearance. Whether the custom picture exists is
// looked up again at every rebuild, that is whenever an input is written (an equal
// value too), so a deleted file gives the glyph at the next one. The picture's path
// is only ever handed to the pixel-art view, which decodes it.
class NimboBarAIPetOLEDModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A NimboBarAgentStatus value.
    Q_PROPERTY(int status READ statusValue WRITE setStatusValue NOTIFY changed)
    Q_PROPERTY(QString taskTitle READ taskTitle WRITE setTaskTitle NOTIFY changed)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY changed)
    // The pet appearance in its stored JSON form (NimboBarIslandSettings.petAppearance);
    // an empty map is the default appearance.
    Q_PROPERTY(QVariantMap appearance READ appearanceValue WRITE setAppearanceValue NOTIFY changed)

    Q_PROPERTY(double screenHeight READ screenHeight NOTIFY changed)
    Q_PROPERTY(double petColumnWidth READ petColumnWidth NOTIFY changed)
    Q_PROPERTY(double glyphFontSize READ glyphFontSize NOTIFY changed)
    Q_PROPERTY(double customPictureSide READ customPictureSide NOTIFY changed)
    Q_PROPERTY(QString glyph READ glyph NOTIFY changed)
    // Empty while the glyph is shown.
    Q_PROPERTY(QString customPicturePath READ customPicturePath NOTIFY changed)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY changed)
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)
    Q_PROPERTY(bool showsStatusLabel READ showsStatusLabel NOTIFY changed)
    Q_PROPERTY(bool showsTaskTitle READ showsTaskTitle NOTIFY changed)
    Q_PROPERTY(bool showsProgressBar READ showsProgressBar NOTIFY changed)
    // NimboBarPetAnimationStyle and NimboBarPetAnimationSpeed values for the pet's animator.
    Q_PROPERTY(int animationStyle READ animationStyleValue NOTIFY changed)
    Q_PROPERTY(int animationSpeed READ animationSpeedValue NOTIFY changed)
public:
    // Points, by pet size.
    struct Metrics {
        double screenHeight;
        double petColumnWidth;
        double glyphFontSize;
        double customPictureSide;
    };
    static Metrics metrics(NimboBarPetSize size);
    // Only thinking, searching and coding have a bar, while progress is above 0.
    static bool showsProgressBar(const NimboBarPetAppearance& appearance, NimboBarAgentStatus status, double progress);
    // The track's width times progress (taken within 0...1), never below 8.
    static double progressFillWidth(double trackWidth, double progress);

    explicit NimboBarAIPetOLEDModel(QObject* parent = nullptr);

    NimboBarAgentStatus status() const { return m_status; }
    void setStatus(NimboBarAgentStatus status);
    const QString& taskTitle() const { return m_taskTitle; }
    void setTaskTitle(const QString& title);
    double progress() const { return m_progress; }
    void setProgress(double progress);
    const NimboBarPetAppearance& appearance() const { return m_appearance; }
    void setAppearance(const NimboBarPetAppearance& appearance);

    double screenHeight() const { return metrics(m_appearance.petSize).screenHeight; }
    double petColumnWidth() const { return metrics(m_appearance.petSize).petColumnWidth; }
    double glyphFontSize() const { return metrics(m_appearance.petSize).glyphFontSize; }
    double customPictureSide() const { return metrics(m_appearance.petSize).customPictureSide; }
    QString glyph() const { return m_appearance.glyphFor(m_status); }
    const QString& customPicturePath() const { return m_customPicturePath; }
    QColor statusColor() const { return NimboBarAgentStatuses::lightPrimary(m_status); }
    QString statusLabel() const { return NimboBarAgentStatuses::title(m_status); }
    // "AI Pet：" and the status label.
    QString accessibleName() const;
    bool showsStatusLabel() const { return m_appearance.showsStatusLabel; }
    bool showsTaskTitle() const { return m_appearance.showsTaskTitle; }
    bool showsProgressBar() const { return showsProgressBar(m_appearance, m_status, m_progress); }
    NimboBarPetAnimationStyle animationStyle() const { return m_appearance.animationStyleFor(m_status); }
    NimboBarPetAnimationSpeed animationSpeed() const { return m_appearance.animationSpeed; }

    Q_INVOKABLE double fillWidth(double trackWidth) const { return progressFillWidth(trackWidth, m_progress); }

signals:
    void changed();

private:
    int statusValue() const { return int(m_status); }
    void setStatusValue(int value);
    QVariantMap appearanceValue() const;
    void setAppearanceValue(const QVariantMap& value);
    int animationStyleValue() const { return int(animationStyle()); }
    int animationSpeedValue() const { return int(animationSpeed()); }
    void rebuild();

    NimboBarAgentStatus m_status = NimboBarAgentStatus::idle;
    QString m_taskTitle;
    double m_progress = 0;
    NimboBarPetAppearance m_appearance;
    QString m_customPicturePath;
};
