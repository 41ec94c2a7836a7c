#pragma once

#include "app/island/NimboBarCommandKey.h"
#include "island/NimboBarAgentStatus.h"
#include "island/NimboBarKeyPadSlot.h"
#include "island/NimboBarState.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

class QivletBLEManager;
class Scheduler;
class StudioSpeechService;
class StudioVoiceRelay;

// The rules of the application's expanded island (NimboBarIslandExpandedView): the
// agent status, task title and progress it shows, the key pad's keys from the
// stored slots and the keyboard's current mode and what each does, the main-window and quit actions, and the
// preview in which the submit key (or the pet) steps through the eight statuses
// while nothing is live.
//
// The preview starts at each showing with nothing live and with each step; it ends
// at the next change of recording, agent running or live light state that leaves
// a live status. The derived values are announced only when they change, so the
// views under them are not rebuilt by the island state's many equal writes.
class NimboBarIslandExpandedViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NimboBarState* state READ state WRITE setState NOTIFY stateChanged)
    // The keyboard link (QivletBLEManager); the view is made with it, nothing here reads it.
    Q_PROPERTY(QObject* bleManager READ bleManagerObject WRITE setBleManagerObject NOTIFY bleManagerChanged)
    Q_PROPERTY(double islandWidth READ islandWidth NOTIFY islandWidthChanged)
    Q_PROPERTY(double notchLaneHeaderOffset READ notchLaneHeaderOffset CONSTANT)
    // A NimboBarAgentStatus value.
    Q_PROPERTY(int displayStatus READ displayStatusValue NOTIFY displayChanged)
    Q_PROPERTY(QString taskTitle READ taskTitle NOTIFY displayChanged)
    Q_PROPERTY(double progress READ progress NOTIFY displayChanged)
    Q_PROPERTY(bool usingPreviewOverride READ usingPreviewOverride NOTIFY displayChanged)
    Q_PROPERTY(int previewStatusIndex READ previewStatusIndex NOTIFY displayChanged)
    // nimboBarCommandKey values, in display order.
    Q_PROPERTY(QVariantList commandKeys READ commandKeysValue NOTIFY commandKeysChanged)
    // The pet appearance in its stored JSON form, as last read.
    Q_PROPERTY(QVariantMap petAppearance READ petAppearance NOTIFY petAppearanceChanged)
    // The stored interaction-sound switch "lab.morvu.nimbobar.island.soundMuted".
    Q_PROPERTY(bool isIslandSoundMuted READ isIslandSoundMuted WRITE setIslandSoundMuted NOTIFY isIslandSoundMutedChanged)
public:
    // A modal alert with the given buttons; the index of the chosen one (any other
    // value: none was chosen).
    using ChoicePresenter =
        std::function<int(const QString& message, const QString& informativeText, const QStringList& buttons)>;

    // How quitting is confirmed and carried out. Without a presenter the quit
    // button asks nothing and does nothing.
    struct QuitConfirmation {
        ChoicePresenter present;
        std::function<void()> terminate;
    };

    // One key of the pad and the role its action runs.
    struct Key {
        NimboBarCommandKey key;
        NimboBarKeyPadRole role;
        bool operator==(const Key&) const = default;
    };

    static constexpr double kNotchLaneHeaderOffset = -10;
    static constexpr std::chrono::milliseconds kSettingsTabDelay{200};
    static inline const QString kQuitTitle = QStringLiteral("退出 Qivlet Studio？");
    static inline const QString kQuitMessage = QStringLiteral("将关闭主窗口与灵动岛。");
    static inline const QString kQuitButton = QStringLiteral("退出");
    static inline const QString kCancelButton = QStringLiteral("取消");

    // Recording listens; otherwise the live light state (taken within 0...255) by
    // its meaning, and where it is none of the nine or absent, a running agent
    // thinks; else nothing is live.
    static std::optional<NimboBarAgentStatus> liveDerivedStatus(bool voiceRecording, std::optional<qint64> liveIDEStateValue,
                                                                bool agentRunning);
    // The state's title when it has one, whatever the status; else the status's own.
    static QString taskTitle(const QString& stateTitle, NimboBarAgentStatus status);
    static QString defaultTaskTitle(NimboBarAgentStatus status);
    // The state's progress above 0, at most 1; else the status's default.
    static double progress(double stateProgress, NimboBarAgentStatus status);
    // The enabled slots in order; none enabled: the first slot alone.
    static QList<NimboBarKeyPadSlot> keySlots(const QList<NimboBarKeyPadSlot>& caps);
    // `bound`: the keyboard's keys as its current mode binds them (NimboBarKeyPadBinding).
    static Key makeCommandKey(const NimboBarKeyPadSlot& slot, bool voiceRecording, bool leverKnown, bool leverIsAuto,
                              const NimboBarBoundKeyList& bound = {});

    // The views' services: the shared scheduler, voice relay and speech service; no
    // quit confirmation until the creator hands one over.
    explicit NimboBarIslandExpandedViewModel(QObject* parent = nullptr);
    NimboBarIslandExpandedViewModel(Scheduler& scheduler, StudioVoiceRelay* voiceRelay, StudioSpeechService* nativeSpeech,
                                    QObject* parent = nullptr);

    NimboBarState* state() const { return m_state; }
    void setState(NimboBarState* state);
    QivletBLEManager* bleManager() const;
    void setBleManager(QivletBLEManager* bleManager);
    void setQuitConfirmation(QuitConfirmation confirmation) { m_quit = std::move(confirmation); }

    double islandWidth() const;
    double notchLaneHeaderOffset() const { return kNotchLaneHeaderOffset; }
    std::optional<NimboBarAgentStatus> liveDerivedStatus() const;
    NimboBarAgentStatus displayStatus() const;
    QString taskTitle() const;
    double progress() const;
    bool usingPreviewOverride() const { return m_usingPreviewOverride; }
    int previewStatusIndex() const { return m_previewStatusIndex; }
    const QList<Key>& keys() const { return m_keys; }
    QVariantMap petAppearance() const { return m_petAppearance; }
    bool isIslandSoundMuted() const;
    void setIslandSoundMuted(bool muted);

    // The steps of each showing: the island's appear callback, the voice routes of
    // the stored studio configuration (the default one when none is stored), the
    // preview while nothing is live, and the key pad and pet read afresh.
    Q_INVOKABLE void appear();
    // The pointer entered (true) or left the view.
    Q_INVOKABLE void setHovered(bool hovered);
    // The action of the key at `index` of the pad.
    Q_INVOKABLE void pressKey(int index);
    // A key's action: the state's callback for the role first, else its fallback.
    void performRole(NimboBarKeyPadRole role);
    // The main window, the island compacted, and 0.2 s later the hardware tab.
    Q_INVOKABLE void openMainWindow();
    // The next of the eight statuses, shown while nothing is live, with the sound.
    Q_INVOKABLE void cyclePreviewStatus();
    // Asks whether to quit on the next turn, so the click that asked has ended by
    // the time the alert runs; "退出" terminates.
    Q_INVOKABLE void requestQuit();

signals:
    void stateChanged();
    void bleManagerChanged();
    void islandWidthChanged();
    void displayChanged();
    void commandKeysChanged();
    void petAppearanceChanged();
    void isIslandSoundMutedChanged();

private:
    struct Display {
        NimboBarAgentStatus status = NimboBarAgentStatus::idle;
        QString taskTitle;
        double progress = 0;
        bool usingPreviewOverride = false;
        int previewStatusIndex = 0;
        bool operator==(const Display&) const = default;
    };

    QObject* bleManagerObject() const;
    void setBleManagerObject(QObject* object);
    int displayStatusValue() const { return int(displayStatus()); }
    QVariantList commandKeysValue() const;
    void liveInputChanged();
    void reloadKeyPadSlots();
    void reloadPetAppearance();
    // Works out what shows again and announces what changed.
    void refresh();
    Display currentDisplay() const;
    StudioVoiceRelay& voiceRelay() const;
    StudioSpeechService& nativeSpeech() const;
    void confirmQuit();

    Scheduler& m_scheduler;
    StudioVoiceRelay* m_voiceRelay;
    StudioSpeechService* m_nativeSpeech;
    QuitConfirmation m_quit;
    bool m_quitPending = false;
    QPointer<NimboBarState> m_state;
    QPointer<QObject> m_bleManager;
    QList<QMetaObject::Connection> m_stateConnections;
    QList<NimboBarKeyPadSlot> m_keyPadSlots;
    QVariantMap m_petAppearance;
    int m_previewStatusIndex = 0;
    bool m_usingPreviewOverride = false;
    Display m_shown;
    QList<Key> m_keys;
    double m_shownIslandWidth = 0;
};
