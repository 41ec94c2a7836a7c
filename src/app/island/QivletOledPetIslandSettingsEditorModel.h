#pragma once

#include "app/island/QivletSettingsStatusMessage.h"
#include "island/NimboBarPetAppearance.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The OLED pet's island settings (QivletOledPetIslandSettingsEditor): the pet's
// information lines, size, animation style and speed, a style per agent status and
// a custom GIF for the on-screen island. Each control changes the stored pet
// appearance at once (never its skin or glyphs), reads it back and asks the island
// to apply it. The copy follows the store: read at creation, on each showing and on
// every pet appearance notification. The asset line is worked out anew on each of
// those and on the application's return to the front, so a deleted file shows
// without a write.
class QivletOledPetIslandSettingsEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showsStatusLabel READ showsStatusLabel WRITE setShowsStatusLabel NOTIFY changed)
    Q_PROPERTY(bool showsTaskTitle READ showsTaskTitle WRITE setShowsTaskTitle NOTIFY changed)
    Q_PROPERTY(bool showsProgress READ showsProgress WRITE setShowsProgress NOTIFY changed)
    // Raw values, and the {value, label} choices of each picker in order.
    Q_PROPERTY(QString petSize READ petSize NOTIFY changed)
    Q_PROPERTY(QVariantList sizeChoices READ sizeChoices CONSTANT)
    Q_PROPERTY(QString animationStyle READ animationStyle NOTIFY changed)
    Q_PROPERTY(QVariantList styleChoices READ styleChoices CONSTANT)
    Q_PROPERTY(QString animationSpeed READ animationSpeed NOTIFY changed)
    Q_PROPERTY(QVariantList speedChoices READ speedChoices CONSTANT)
    // The per-status table: collapsed with each new editor.
    Q_PROPERTY(bool showAdvanced READ showAdvanced WRITE setShowAdvanced NOTIFY showAdvancedChanged)
    Q_PROPERTY(QString advancedLabel READ advancedLabel NOTIFY showAdvancedChanged)
    // The status ids in order; per status {status, title, style} ("inherit" for none);
    // the row picker's choices, "跟随全局" first.
    Q_PROPERTY(QStringList statuses READ statuses CONSTANT)
    Q_PROPERTY(QVariantList statusRows READ statusRows NOTIFY changed)
    Q_PROPERTY(QVariantList statusStyleChoices READ statusStyleChoices CONSTANT)
    Q_PROPERTY(QString assetStatusText READ assetStatusText NOTIFY changed)
    Q_PROPERTY(bool canClearAsset READ canClearAsset NOTIFY changed)
    Q_PROPERTY(QStringList gifNameFilters READ gifNameFilters CONSTANT)
    Q_PROPERTY(bool hasStatusMessage READ hasStatusMessage NOTIFY changed)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY changed)

public:
    static constexpr const char* inheritValue = "inherit";

    explicit QivletOledPetIslandSettingsEditorModel(QObject* parent = nullptr);
    explicit QivletOledPetIslandSettingsEditorModel(Scheduler& scheduler, QObject* parent = nullptr);

    const NimboBarPetAppearance& appearance() const { return m_appearance; }
    bool showsStatusLabel() const { return m_appearance.showsStatusLabel; }
    void setShowsStatusLabel(bool shown);
    bool showsTaskTitle() const { return m_appearance.showsTaskTitle; }
    void setShowsTaskTitle(bool shown);
    bool showsProgress() const { return m_appearance.showsProgress; }
    void setShowsProgress(bool shown);
    QString petSize() const;
    static QVariantList sizeChoices();
    QString animationStyle() const;
    static QVariantList styleChoices();
    QString animationSpeed() const;
    static QVariantList speedChoices();
    bool showAdvanced() const { return m_showAdvanced; }
    void setShowAdvanced(bool shown);
    QString advancedLabel() const;
    static QStringList statuses();
    QVariantList statusRows() const;
    static QVariantList statusStyleChoices();
    // The row picker's value for a status id: the stored style's name or "inherit".
    QString statusStyle(const QString& status) const;
    QString assetStatusText() const;
    bool canClearAsset() const { return m_appearance.customAssetPath.has_value(); }
    static QStringList gifNameFilters();
    bool hasStatusMessage() const { return m_message.text().has_value(); }
    QString statusMessage() const { return m_message.text().value_or(QString()); }

    // The pickers, by raw value (another text does nothing).
    Q_INVOKABLE void choosePetSize(const QString& size);
    Q_INVOKABLE void chooseAnimationStyle(const QString& style);
    Q_INVOKABLE void chooseAnimationSpeed(const QString& speed);
    // A status row (status id, "inherit" or a style's name).
    Q_INVOKABLE void chooseStatusStyle(const QString& status, const QString& value);
    // The file dialog's choice: only a local file's path is stored (not a folder's),
    // and only ever handed on to be decoded as an image; any other address changes
    // nothing.
    Q_INVOKABLE void pickCustomGIF(const QUrl& file);
    // "清除".
    Q_INVOKABLE void clearCustomGIF();
    // "重置岛侧设置": the island side back to its defaults, the skin and glyphs kept.
    Q_INVOKABLE void reset();
    // The link row: the agent tab's general section.
    Q_INVOKABLE void openAgentSettings();
    // The editor came on screen.
    Q_INVOKABLE void appeared();

signals:
    void changed();
    void showAdvancedChanged();

private:
    void change(const std::function<void(NimboBarPetAppearance&)>& edit);
    void reload();

    NimboBarPetAppearance m_appearance;
    bool m_showAdvanced = false;
    QivletSettingsStatusMessage m_message;
};
