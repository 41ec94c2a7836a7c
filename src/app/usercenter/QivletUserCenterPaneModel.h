#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The user centre: its section sidebar in two groups and the title of the page
// shown. The selected section belongs to the host: bind section to it and store
// what sectionEdited asks for; the model follows its own choice meanwhile, so a
// host that stores nothing still sees the click. GUI thread only.
class QivletUserCenterPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A raw value of a section; any other text is ignored.
    Q_PROPERTY(QString section READ section WRITE setSection NOTIFY sectionChanged)
    Q_PROPERTY(QString sectionTitle READ sectionTitle NOTIFY sectionChanged)
    // The sidebar's rows: {section, title, symbol, showsExternalLinkHint}.
    Q_PROPERTY(QVariantList primarySections READ primarySections CONSTANT)
    Q_PROPERTY(QVariantList secondarySections READ secondarySections CONSTANT)

public:
    explicit QivletUserCenterPaneModel(QObject* parent = nullptr);

    QString section() const { return m_section; }
    void setSection(const QString& section);
    QString sectionTitle() const;
    static QVariantList primarySections();
    static QVariantList secondarySections();

    // A click on a sidebar row, or the settings page's way to the account.
    Q_INVOKABLE void select(const QString& section);
    // The close button, Escape and the help page's close request.
    Q_INVOKABLE void close();

signals:
    void sectionChanged();
    // The pane asks its host to store the section.
    void sectionEdited(const QString& section);
    // The pane asks its host to close it.
    void closeRequested();

private:
    QString m_section = QStringLiteral("account");
};
