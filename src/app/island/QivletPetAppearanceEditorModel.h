#pragma once

#include "app/island/QivletSettingsStatusMessage.h"
#include "island/NimboBarAgentStatus.h"
#include "island/NimboBarPetAppearance.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The pet appearance editor (QivletPetAppearanceEditor): the pet's skin and the
// per-status glyphs, each change written at once to the stored pet appearance (only
// those two parts of it) and read back, then the island asked to apply it. A preview
// of the pet cycles through the statuses. The copy follows the store: read at
// creation, on each showing and on every pet appearance notification.
//
// A glyph field keeps the user's text while it is edited: each change still writes
// the trimmed text, but the field shows the stored glyph only when editing ends, so
// an inner space or an input method's composition survives the keystroke.
class QivletPetAppearanceEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The host's task title, shown by the preview for the statuses without one of their own.
    Q_PROPERTY(QString agentTaskTitle READ agentTaskTitle WRITE setAgentTaskTitle NOTIFY changed)
    // The stored appearance in its JSON form, for the pet preview.
    Q_PROPERTY(QVariantMap appearance READ appearanceValue NOTIFY changed)
    // The status ids in order, and {value, label} per status for the preview menu.
    Q_PROPERTY(QStringList statuses READ statuses CONSTANT)
    Q_PROPERTY(QVariantList previewChoices READ previewChoices CONSTANT)
    // A NimboBarAgentStatus value; never stored.
    Q_PROPERTY(int previewStatus READ previewStatusValue WRITE setPreviewStatusValue NOTIFY changed)
    Q_PROPERTY(QString previewTaskTitle READ previewTaskTitle NOTIFY changed)
    Q_PROPERTY(double previewProgress READ previewProgress NOTIFY changed)
    // Per skin: {skin, glyph (the plain skin glyph of the preview status), title, caption, selected}.
    Q_PROPERTY(QVariantList skins READ skins NOTIFY changed)
    Q_PROPERTY(bool showsCustomGlyphs READ showsCustomGlyphs NOTIFY changed)
    // Per status, in the order of `statuses`: {status, title, glyph (as the pet shows
    // it), defaultEmoji ("默认 " and the emoji), fieldText}.
    Q_PROPERTY(QVariantList glyphRows READ glyphRows NOTIFY changed)
    Q_PROPERTY(bool hasStatusMessage READ hasStatusMessage NOTIFY changed)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY changed)

public:
    explicit QivletPetAppearanceEditorModel(QObject* parent = nullptr);
    explicit QivletPetAppearanceEditorModel(Scheduler& scheduler, QObject* parent = nullptr);

    const QString& agentTaskTitle() const { return m_agentTaskTitle; }
    void setAgentTaskTitle(const QString& title);
    const NimboBarPetAppearance& appearance() const { return m_appearance; }
    static QStringList statuses();
    static QVariantList previewChoices();
    NimboBarAgentStatus previewStatus() const { return m_previewStatus; }
    void setPreviewStatus(NimboBarAgentStatus status);
    QString previewTaskTitle() const;
    double previewProgress() const;
    QVariantList skins() const;
    bool showsCustomGlyphs() const { return m_appearance.skinId == NimboBarPetSkin::classicEmoji; }
    QVariantList glyphRows() const;
    // What a status's field shows: the user's text while it is edited, else the
    // override's glyph (empty without one).
    QString fieldText(NimboBarAgentStatus status) const;
    bool hasStatusMessage() const { return m_message.text().has_value(); }
    QString statusMessage() const { return m_message.text().value_or(QString()); }

    // A skin button (a raw value; another text does nothing).
    Q_INVOKABLE void chooseSkin(const QString& skin);
    // A glyph field's text changed (status id, new text): the trimmed text is written.
    Q_INVOKABLE void editGlyph(const QString& status, const QString& text);
    // The field lost focus or was committed: it shows the stored glyph again.
    Q_INVOKABLE void endGlyphEdit(const QString& status);
    // "重置皮肤与图标".
    Q_INVOKABLE void reset();
    // A tap on the preview pet: the next status, after error idle.
    Q_INVOKABLE void advancePreview();
    // The preview menu, by position.
    Q_INVOKABLE void choosePreview(int index);
    // The editor came on screen.
    Q_INVOKABLE void appeared();

signals:
    void changed();

private:
    QVariantMap appearanceValue() const;
    int previewStatusValue() const { return int(m_previewStatus); }
    void setPreviewStatusValue(int value);
    void reload();

    QString m_agentTaskTitle;
    NimboBarPetAppearance m_appearance;
    NimboBarAgentStatus m_previewStatus = NimboBarAgentStatus::thinking;
    // The field being edited and the user's text in it.
    std::optional<NimboBarAgentStatus> m_editing;
    QString m_editingText;
    QivletSettingsStatusMessage m_message;
};
