#pragma once

#include "foundation/QivletAppLanguage.h"

#include <QLocale>
#include <QObject>
#include <QString>

#include <memory>

class QQmlApplicationEngine;
class QTranslator;
class UserDefaults;

// Qt's own texts (the buttons and labels of its file dialogs, message boxes and
// standard actions) in the interface's language: Simplified Chinese, the language of
// all our texts, unless the general settings ask for English, which is Qt's own.
// The catalogues are Qt's (Debian's qt6-translations-l10n), with the two labels of
// Qt Quick's file panel they miss; without them Qt's texts stay English. Follows
// the stored language as it changes. The default locale follows it too, so that
// what Qt formats by it (the file panels' dates) reads in that language; the one
// before is put back with this object. GUI thread only.
class QtTranslations : public QObject {
public:
    explicit QtTranslations(UserDefaults& defaults, QObject* parent = nullptr);
    ~QtTranslations() override;

    // The interface language of a stored choice.
    static QLocale interfaceLocale(QivletAppLanguage language);
    // The language whose catalogue is installed now; empty for none.
    QString installedLanguage() const { return m_installed; }
    // An application engine installs Qt's catalogue of the language of its first load
    // (and keeps it whatever the language becomes): removed, after that load.
    static void takeOverFrom(QQmlApplicationEngine& engine);

private:
    void apply();

    UserDefaults& m_defaults;
    std::unique_ptr<QTranslator> m_translator;
    std::unique_ptr<QTranslator> m_filePanelTexts;
    QString m_installed;
    const QLocale m_previousDefault;
};
