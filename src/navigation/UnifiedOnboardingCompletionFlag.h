#pragma once

#include <QObject>

class UserDefaults;

// A live copy of the onboarding completion flag of one store: follows the key
// whoever writes it and tells only of real changes.
class UnifiedOnboardingCompletionFlag : public QObject {
    Q_OBJECT
public:
    explicit UnifiedOnboardingCompletionFlag(UserDefaults& defaults, QObject* parent = nullptr);

    bool value() const { return m_value; }

signals:
    void valueChanged(bool completed);

private:
    UserDefaults& m_defaults;
    bool m_value;
};
