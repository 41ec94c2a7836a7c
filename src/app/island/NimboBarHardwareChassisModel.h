#pragma once

#include "island/NimboBarExpandedModule.h"
#include "island/NimboBarFocusTimerStore.h"
#include "island/NimboBarState.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The rules of the island's keyboard miniature (NimboBarHardwareChassis): which
// module rows it stacks under its chrome row, in the user's order (the island
// state's enabled modules, or all five when that list is empty), the chrome row's
// bottom padding, and the focus chip in the chrome row, which toggles the focus
// timer. The rows are announced only when the list changes, so the modules are not
// rebuilt by the state's other writes.
class NimboBarHardwareChassisModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NimboBarState* state READ state WRITE setState NOTIFY stateChanged)
    // Without one, the shared timer.
    Q_PROPERTY(NimboBarFocusTimerStore* focusTimer READ focusTimer WRITE setFocusTimer NOTIFY focusChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    // 11 points, semibold, tracked by 0.4.
    Q_PROPERTY(QFont titleFont READ titleFont CONSTANT)
    // NimboBarExpandedModule values, in display order.
    Q_PROPERTY(QVariantList modules READ modulesValue NOTIFY modulesChanged)
    Q_PROPERTY(bool showsFocusChip READ showsFocusChip NOTIFY modulesChanged)
    Q_PROPERTY(double chromeBottomPadding READ chromeBottomPadding NOTIFY modulesChanged)
    Q_PROPERTY(bool focusRunning READ focusRunning NOTIFY focusChanged)
    Q_PROPERTY(QString focusSymbol READ focusSymbol NOTIFY focusChanged)
    Q_PROPERTY(QString focusText READ focusText NOTIFY focusChanged)
    Q_PROPERTY(QColor focusForeground READ focusForeground NOTIFY focusChanged)
    Q_PROPERTY(double focusFillOpacity READ focusFillOpacity NOTIFY focusChanged)
    Q_PROPERTY(QString focusHelp READ focusHelp NOTIFY focusChanged)
public:
    // The focus chip's look for a running or paused timer.
    struct FocusChip {
        QString symbol;
        QColor foreground;
        double fillOpacity;
        QString help;
        bool operator==(const FocusChip&) const = default;
    };

    // An empty list means every module in the default order.
    static QList<NimboBarExpandedModule> effectiveModules(const QList<NimboBarExpandedModule>& enabled);
    // 6 above a light strip or with the focus chip, else 10.
    static double chromeBottomPadding(const QList<NimboBarExpandedModule>& effective);
    static FocusChip focusChip(bool running);

    explicit NimboBarHardwareChassisModel(QObject* parent = nullptr);

    NimboBarState* state() const { return m_state; }
    void setState(NimboBarState* state);
    NimboBarFocusTimerStore* focusTimer() const;
    void setFocusTimer(NimboBarFocusTimerStore* timer);

    QString title() const { return QStringLiteral("NimboBar"); }
    static QFont titleFont();
    const QList<NimboBarExpandedModule>& modules() const { return m_modules; }
    bool showsFocusChip() const { return m_modules.contains(NimboBarExpandedModule::focusChip); }
    double chromeBottomPadding() const { return chromeBottomPadding(m_modules); }
    bool focusRunning() const { return focusTimer()->isRunning(); }
    QString focusSymbol() const { return focusChip(focusRunning()).symbol; }
    QString focusText() const { return focusTimer()->displayText(); }
    QColor focusForeground() const { return focusChip(focusRunning()).foreground; }
    double focusFillOpacity() const { return focusChip(focusRunning()).fillOpacity; }
    QString focusHelp() const { return focusChip(focusRunning()).help; }

    // Pauses a running timer, starts a paused one.
    Q_INVOKABLE void toggleFocus();

signals:
    void stateChanged();
    void modulesChanged();
    void focusChanged();

private:
    QVariantList modulesValue() const;
    void readModules();

    QPointer<NimboBarState> m_state;
    QPointer<NimboBarFocusTimerStore> m_focusTimer;
    QMetaObject::Connection m_stateConnection;
    QList<QMetaObject::Connection> m_timerConnections;
    QList<NimboBarExpandedModule> m_modules = NimboBarExpandedModules::defaultEnabledOrder();
};
