#pragma once

#include "app/island/NimboBarCommandKey.h"
#include "island/NimboBarAgentStatus.h"
#include "island/NimboBarKeyPadSlot.h"
#include "island/NimboBarState.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The expanded-island preview of the island settings (QivletIslandExpandedPreview):
// the status, task title and progress its keyboard miniature shows for the live
// island state, the keys of the stored key pad slots and the stored pet appearance.
//
// It stores nothing. The sound switch of its menu bar is a copy of its own that
// starts unmuted and never reaches the stored interaction-sound setting; its keys,
// pet and menu bar do nothing. The key pad slots and the pet appearance are read
// at creation and at each showing, and again on their change notifications, from
// any writer. Derived values are announced only when they change.
class QivletIslandExpandedPreviewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The application's island state; without one, a resting state's values show.
    Q_PROPERTY(NimboBarState* state READ state WRITE setState NOTIFY stateChanged)
    // The width the host previews, and the miniature's width for it (at most 450).
    Q_PROPERTY(double islandWidth READ islandWidth WRITE setIslandWidth NOTIFY islandWidthChanged)
    Q_PROPERTY(double chassisWidth READ chassisWidth NOTIFY islandWidthChanged)
    // A NimboBarAgentStatus value.
    Q_PROPERTY(int previewStatus READ previewStatusValue NOTIFY displayChanged)
    Q_PROPERTY(QString previewTaskTitle READ previewTaskTitle NOTIFY displayChanged)
    Q_PROPERTY(double previewProgress READ previewProgress NOTIFY displayChanged)
    // nimboBarCommandKey values, in display order.
    Q_PROPERTY(QVariantList previewKeys READ previewKeyValues NOTIFY previewKeysChanged)
    // The pet appearance in its stored JSON form, as last read.
    Q_PROPERTY(QVariantMap petAppearance READ petAppearance NOTIFY petAppearanceChanged)
    Q_PROPERTY(bool isSoundMuted READ isSoundMuted WRITE setSoundMuted NOTIFY isSoundMutedChanged)

public:
    static constexpr double maximumChassisWidth = 450;
    // The progress shown while the preview codes or thinks.
    static constexpr double workingProgress = 0.55;

    // Recording listens, a running agent thinks, an idle island is shown coding;
    // otherwise the state's own status.
    static NimboBarAgentStatus previewStatus(bool voiceRecording, bool agentRunning, NimboBarAgentStatus status);
    static QString previewTaskTitle(bool voiceRecording, bool agentRunning, NimboBarAgentStatus status,
                                    const QString& stateTitle);
    static double previewProgress(NimboBarAgentStatus shown);
    // The enabled slots' keys in order (none enabled: the first slot's alone), as
    // stored and bound to the keyboard's keys in `bound`: never the island's live
    // variants of recording and lever.
    static QList<NimboBarCommandKey> previewKeys(const QList<NimboBarKeyPadSlot>& caps,
                                                 const NimboBarBoundKeyList& bound = {});

    // The slots and the pet appearance as stored.
    explicit QivletIslandExpandedPreviewModel(QObject* parent = nullptr);

    NimboBarState* state() const { return m_state; }
    void setState(NimboBarState* state);
    double islandWidth() const { return m_islandWidth; }
    void setIslandWidth(double width);
    double chassisWidth() const;
    NimboBarAgentStatus previewStatus() const;
    QString previewTaskTitle() const;
    double previewProgress() const;
    const QList<NimboBarCommandKey>& previewKeys() const { return m_keys; }
    QVariantMap petAppearance() const { return m_petAppearance; }
    bool isSoundMuted() const { return m_soundMuted; }
    void setSoundMuted(bool muted);

    // The preview came into view: the pet appearance, then the key pad slots, read afresh.
    Q_INVOKABLE void appear();

signals:
    void stateChanged();
    void islandWidthChanged();
    void displayChanged();
    void previewKeysChanged();
    void petAppearanceChanged();
    void isSoundMutedChanged();

private:
    struct Display {
        NimboBarAgentStatus status = NimboBarAgentStatus::idle;
        QString taskTitle;
        bool operator==(const Display&) const = default;
    };

    int previewStatusValue() const { return int(previewStatus()); }
    QVariantList previewKeyValues() const;
    void reloadPetAppearance();
    void reloadKeyPadSlots();
    void refreshDisplay();

    QPointer<NimboBarState> m_state;
    QList<QMetaObject::Connection> m_stateConnections;
    double m_islandWidth = maximumChassisWidth;
    bool m_soundMuted = false;
    QVariantMap m_petAppearance;
    QList<NimboBarCommandKey> m_keys;
    Display m_shown;
};
