#pragma once

#include "studio/QivletModeSlot.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class UserDefaults;

// The help centre's modes page: one card per mode, Mode 1 to Mode 4. The names are
// read from the mode-name store each time the cards are read (and again when the
// stored names change); the page writes nothing. GUI thread only.
class ModesTopicViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The studio's selected mode (0-3): its card carries "当前".
    Q_PROPERTY(int selectedMode READ selectedMode WRITE setSelectedMode NOTIFY selectedModeChanged)
    // {slot, number, name, badgeColor, line, description, isCurrent}; badgeColor is
    // the name of a system colour ("orange", ...).
    Q_PROPERTY(QVariantList cards READ cards NOTIFY cardsChanged)
    // How a mode is switched: the first generation has a Mode key, drawn on its canvas.
    Q_PROPERTY(bool firstGeneration READ firstGeneration WRITE setFirstGeneration NOTIFY generationChanged)
    Q_PROPERTY(QString switchNote READ switchNote NOTIFY generationChanged)

public:
    // On the standard user defaults.
    explicit ModesTopicViewModel(QObject* parent = nullptr);
    explicit ModesTopicViewModel(UserDefaults& defaults, QObject* parent = nullptr);

    int selectedMode() const { return QivletModeSlots::rawValue(m_selectedMode); }
    // A value that is no slot is ignored.
    void setSelectedMode(int mode);
    QVariantList cards() const;

    bool firstGeneration() const { return m_firstGeneration; }
    void setFirstGeneration(bool first);
    static QString switchNote(bool firstGeneration);
    QString switchNote() const { return switchNote(m_firstGeneration); }

signals:
    void selectedModeChanged();
    void cardsChanged();
    void generationChanged();

private:
    UserDefaults& m_defaults;
    QivletModeSlot m_selectedMode = QivletModeSlot::mode0;
    bool m_firstGeneration = false;
};
