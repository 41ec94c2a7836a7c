#pragma once

#include "app/island/NimboBarCommandKey.h"
#include "foundation/Scheduler.h"
#include "island/NimboBarKeyPadSlot.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <vector>

class NimboBarState;

// The rules of the key pad settings page (QivletKeyPadSettingsPane): its copy of the
// four stored key caps, the highlighted card, the confirmation line and every edit.
// The page keeps no settings: each edit writes the changed cap through the island's
// key pad settings at once, re-reads them and asks the island to apply them; the
// copy is read again on each showing and whenever the settings change, from
// anywhere. The confirmation of a reset goes 2 s later on the standard scheduler,
// one clearing per press.
class QivletKeyPadSettingsPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The island state (NimboBarState); only its agent status is read, for the preview.
    Q_PROPERTY(QObject* state READ state WRITE setState NOTIFY stateChanged)
    // A NimboBarAgentStatus value: the preview's highlight.
    Q_PROPERTY(int highlightStatus READ highlightStatus NOTIFY highlightStatusChanged)
    // One card per stored cap, in stored order: the cap's fields (id, role as its raw
    // value, title, systemImage, tintHex, isEnabled) and the card's: sectionTitle,
    // subtitle (empty for none), selected, roleIndex, fieldText (what the title field
    // shows), symbolIndex and colorIndex (the preset drawn selected; -1 for none).
    Q_PROPERTY(QVariantList slots READ slotCards NOTIFY slotsChanged)
    Q_PROPERTY(QString selectedSlotID READ selectedSlotID NOTIFY slotsChanged)
    // Empty while no confirmation shows.
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    // nimboBarCommandKey values of the shown caps as stored, for the key pad.
    Q_PROPERTY(QVariantList previewKeys READ previewKeyValues NOTIFY slotsChanged)
    // {value: raw value, label: title} per role, in picker order.
    Q_PROPERTY(QVariantList roleChoices READ roleChoices CONSTANT)
    Q_PROPERTY(QStringList presetIcons READ presetIconList CONSTANT)
    // {title, hex, color} per preset; grey where the hex reads as no colour.
    Q_PROPERTY(QVariantList presetColors READ presetColorValues CONSTANT)

public:
    struct PresetColor {
        QString title;
        QString hex;
    };
    static const QStringList& presetIcons();
    static const QList<PresetColor>& presetColors();
    static constexpr const char* lastShownKeyHint = "至少保留一颗可见键";
    static constexpr const char* resetMessage = "已恢复默认四键";
    static constexpr std::chrono::milliseconds statusLifetime{2000};

    // Reads the stored caps once; nothing is selected and no confirmation shows.
    explicit QivletKeyPadSettingsPaneModel(QObject* parent = nullptr);
    ~QivletKeyPadSettingsPaneModel() override;

    QObject* state() const;
    void setState(QObject* state);
    int highlightStatus() const;

    const QList<NimboBarKeyPadSlot>& keyPadSlots() const { return m_slots; }
    QString selectedSlotID() const { return m_selectedSlotID; }
    QString statusMessage() const { return m_statusMessage; }
    // The cards' section titles and title fields, as slots shows them.
    static QString sectionTitle(const NimboBarKeyPadSlot& slot);
    QString fieldText(const NimboBarKeyPadSlot& slot) const;
    // The hint under "显示此键": on the last shown cap only.
    QString subtitle(const NimboBarKeyPadSlot& slot) const;
    QList<NimboBarCommandKey> previewKeys() const;
    // The symbol grid's adaptive columns: as many of at least 36 as fit, 8 apart.
    Q_INVOKABLE static int symbolGridColumns(qreal width);

    // Each showing of the page.
    Q_INVOKABLE void appeared();
    // A tap on a card.
    Q_INVOKABLE void select(const QString& slotID);
    // A click on the preview's key at `index` selects its cap's card.
    Q_INVOKABLE void previewKeyClicked(int index);

    // The edits of one card, each on the cap as the card drew it and each selecting
    // the card, as a tap on it would; an unknown id, role, symbol or colour changes
    // nothing.
    Q_INVOKABLE void setShown(const QString& slotID, bool shown);
    Q_INVOKABLE void chooseRole(const QString& slotID, const QString& role);
    Q_INVOKABLE void chooseSymbol(const QString& slotID, const QString& systemImage);
    Q_INVOKABLE void chooseColor(const QString& slotID, const QString& hex);
    // Every change of the title field is written. While the field is being edited it
    // keeps the text typed, even where the settings store the role's title for it;
    // once editing ends it shows the stored title.
    Q_INVOKABLE void editTitle(const QString& slotID, const QString& text);
    Q_INVOKABLE void setTitleEditing(const QString& slotID, bool editing);

    // "重置为默认": the default caps, no apply request, the confirmation for 2 s.
    Q_INVOKABLE void resetToDefaults();

signals:
    void stateChanged();
    void highlightStatusChanged();
    void slotsChanged();
    void statusMessageChanged();

private:
    void reload();
    // Writes the cap as the card drew it, changed; reloads and asks the island to apply.
    void edit(const QString& slotID, const std::function<void(NimboBarKeyPadSlot&)>& change);
    const NimboBarKeyPadSlot* slotWithID(const QString& slotID) const;
    void setStatusMessage(const QString& message);
    void clearStatusLater();
    int shownCount() const;

    QVariantList slotCards() const;
    QVariantList previewKeyValues() const;
    static QVariantList roleChoices();
    static QStringList presetIconList() { return presetIcons(); }
    static QVariantList presetColorValues();

    QPointer<NimboBarState> m_state;
    QList<NimboBarKeyPadSlot> m_slots;
    QString m_selectedSlotID;
    QString m_statusMessage;
    // The cap whose title field is being edited, and its text.
    QString m_editingSlotID;
    QString m_editingText;
    Scheduler& m_scheduler;
    std::vector<Scheduler::TimerId> m_clearings;
};
