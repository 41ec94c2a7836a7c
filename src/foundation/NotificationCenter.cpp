#include "foundation/NotificationCenter.h"

#include <QCoreApplication>

#include <algorithm>

NotificationCenter::NotificationCenter(QObject* parent) : QObject(parent) {}

NotificationCenter& NotificationCenter::defaultCenter()
{
    static QPointer<NotificationCenter> center;
    if (!center)
        center = new NotificationCenter(QCoreApplication::instance());
    return *center;
}

NotificationCenter::Token NotificationCenter::observe(const QString& name, QObject* context, Observer observer)
{
    const Token token = m_nextToken++;
    m_entries.push_back(Entry{token, name, context, context != nullptr, std::move(observer)});
    return token;
}

void NotificationCenter::unobserve(Token token)
{
    std::erase_if(m_entries, [token](const Entry& e) { return e.token == token; });
}

void NotificationCenter::post(const QString& name, const QVariantMap& userInfo)
{
    std::erase_if(m_entries, [](const Entry& e) { return e.hasContext && !e.context; });
    // Observers may add or remove observers while being called: work on a snapshot
    // of tokens and skip those removed meanwhile.
    std::vector<Token> tokens;
    for (const Entry& e : m_entries)
        if (e.name == name)
            tokens.push_back(e.token);
    for (Token token : tokens) {
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [token](const Entry& e) { return e.token == token; });
        if (it == m_entries.end() || (it->hasContext && !it->context))
            continue;
        Observer observer = it->observer;  // copy: the entry may go away during the call
        observer(userInfo);
    }
    emit posted(name, userInfo);
}
