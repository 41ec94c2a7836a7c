/*
 * Offers the type scale to QML as read-only font values. The properties are constant, so a binding
 * reads them once and expects no change signal; this fits fonts that are built once and kept for
 * the process. A style whose size could change at run time would need a notifying property
 * instead. The type has no QML name of its own.
 */
#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// QivletUI.font in QML.
class QivletUIFont : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QFont largeTitle READ largeTitle CONSTANT)
    Q_PROPERTY(QFont title1 READ title1 CONSTANT)
    Q_PROPERTY(QFont title2 READ title2 CONSTANT)
    Q_PROPERTY(QFont title3 READ title3 CONSTANT)
    Q_PROPERTY(QFont headline READ headline CONSTANT)
    Q_PROPERTY(QFont body READ body CONSTANT)
    Q_PROPERTY(QFont callout READ callout CONSTANT)
    Q_PROPERTY(QFont subhead READ subhead CONSTANT)
    Q_PROPERTY(QFont footnote READ footnote CONSTANT)
    Q_PROPERTY(QFont caption READ caption CONSTANT)
    Q_PROPERTY(QFont caption2 READ caption2 CONSTANT)
public:
    using QObject::QObject;
    QFont largeTitle() const;
    QFont title1() const;
    QFont title2() const;
    QFont title3() const;
    QFont headline() const;
    QFont body() const;
    QFont callout() const;
    QFont subhead() const;
    QFont footnote() const;
    QFont caption() const;
    QFont caption2() const;
};
