#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <vector>

// The application's in-process notification centre. Delivery is synchronous on
// the posting thread (the GUI thread): observers run before post() returns, in
// the order they were added.
class NotificationCenter : public QObject {
    Q_OBJECT
public:
    using Observer = std::function<void(const QVariantMap& userInfo)>;
    using Token = quint64;

    explicit NotificationCenter(QObject* parent = nullptr);

    static NotificationCenter& defaultCenter();

    // The observer is dropped when `context` is destroyed; pass nullptr to keep it
    // until unobserve().
    Token observe(const QString& name, QObject* context, Observer observer);
    void unobserve(Token token);

    Q_INVOKABLE void post(const QString& name, const QVariantMap& userInfo = {});

signals:
    // Every posted notification, for QML and for tests that record them.
    void posted(const QString& name, const QVariantMap& userInfo);

private:
    struct Entry {
        Token token;
        QString name;
        QPointer<QObject> context;
        bool hasContext;
        Observer observer;
    };
    std::vector<Entry> m_entries;
    Token m_nextToken = 1;
};
