#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QivletStudioViewModel;
class StudioAgentControl;

// The lever inspector: the lever's position as the studio shows it, the warning
// that follows the keyboard's raw lever byte, and whether the agent side that
// carries out automatic approval is ready, with its checklist and the buttons that
// install or start the daemon or open the device information. It writes nothing to
// the keyboard or the configuration and keeps nothing: every value is worked out
// afresh from the keyboard link and the agent manager.
class StudioLeverInspector : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The lever inspector belongs to the studio.")
    Q_PROPERTY(QString positionTitle READ positionTitle NOTIFY changed)
    // A colour name of the system colour table: "green" or "indigo".
    Q_PROPERTY(QString positionDotColor READ positionDotColor NOTIFY changed)
    Q_PROPERTY(bool showsAutoApprovalWarning READ showsAutoApprovalWarning NOTIFY changed)
    Q_PROPERTY(bool isReady READ isReady NOTIFY changed)
    Q_PROPERTY(QString readinessSymbol READ readinessSymbol NOTIFY changed)
    // "green" or "orange".
    Q_PROPERTY(QString readinessColor READ readinessColor NOTIFY changed)
    Q_PROPERTY(QString readinessText READ readinessText NOTIFY changed)
    // Rows of {label, ok}, in checklist order; empty while ready.
    Q_PROPERTY(QVariantList checklist READ checklistRows NOTIFY changed)
    Q_PROPERTY(bool showsInstallButton READ showsInstallButton NOTIFY changed)
    Q_PROPERTY(bool showsStartButton READ showsStartButton NOTIFY changed)
    Q_PROPERTY(bool startButtonEnabled READ startButtonEnabled NOTIFY changed)
    Q_PROPERTY(QString startButtonHelp READ startButtonHelp NOTIFY changed)
    Q_PROPERTY(bool showsDeviceInfoButton READ showsDeviceInfoButton NOTIFY changed)
    Q_PROPERTY(QString positionCardTitle READ positionCardTitle CONSTANT)
    Q_PROPERTY(QString effectivenessCardTitle READ effectivenessCardTitle CONSTANT)
    Q_PROPERTY(QString positionCaption READ positionCaption CONSTANT)
    Q_PROPERTY(QString autoApprovalWarning READ autoApprovalWarning CONSTANT)
    Q_PROPERTY(QString installButtonTitle READ installButtonTitle CONSTANT)
    Q_PROPERTY(QString startButtonTitle READ startButtonTitle CONSTANT)
    Q_PROPERTY(QString deviceInfoButtonTitle READ deviceInfoButtonTitle CONSTANT)
public:
    struct ChecklistRow {
        QString label;
        bool ok = false;
        friend bool operator==(const ChecklistRow&, const ChecklistRow&) = default;
    };

    explicit StudioLeverInspector(QivletStudioViewModel& studio);

    QString positionTitle() const;
    QString positionDotColor() const;
    // The keyboard link's own lever byte is 0, also before any status frame.
    bool showsAutoApprovalWarning() const;

    // The daemon's launch agent is installed, its socket exists and a tool has hooks.
    bool isReady() const;
    QString readinessSymbol() const;
    QString readinessColor() const;
    QString readinessText() const;
    QList<ChecklistRow> checklist() const;
    QVariantList checklistRows() const;
    bool showsInstallButton() const;
    bool showsStartButton() const;
    // Off while the application holds the keyboard's Bluetooth link.
    bool startButtonEnabled() const;
    QString startButtonHelp() const;
    bool showsDeviceInfoButton() const { return !isReady(); }

    static QString positionCardTitle() { return QStringLiteral("实时档位"); }
    static QString effectivenessCardTitle() { return QStringLiteral("生效状态"); }
    static QString positionCaption() { return QStringLiteral("0 档自动批准 · 1 档手动批准（只读上报）"); }
    static QString autoApprovalWarning() { return QStringLiteral("自动批准需 Agent、Hook，且蓝牙由 Agent 占用"); }
    static QString installButtonTitle() { return QStringLiteral("安装 Agent + Hook"); }
    static QString startButtonTitle() { return QStringLiteral("启动 Agent"); }
    static QString deviceInfoButtonTitle() { return QStringLiteral("设备信息（蓝牙 / 启停 Agent）…"); }

    // Each calls the agent manager once; nothing is disabled while one runs.
    Q_INVOKABLE void install();
    Q_INVOKABLE void start();
    Q_INVOKABLE void showDeviceInfo();

signals:
    void changed();

private:
    StudioAgentControl* agent() const;

    QivletStudioViewModel& m_studio;
};
