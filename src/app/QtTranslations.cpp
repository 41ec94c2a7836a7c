/*
 * Keeps the application's installed Qt translators in step with the stored interface language. The
 * constructor and every change of the language key run apply(), which first sets the default
 * locale and then swaps translators only when the wanted catalogue differs from the one recorded
 * in m_installed. For Chinese two translators go in, Qt's catalogue and a small supplement over
 * it; for English none does. takeOverFrom() stands apart from this state and clears the catalogues
 * an engine owns, so that they don't compete with these.
 */
#include "app/QtTranslations.h"

#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QTranslator>

Q_LOGGING_CATEGORY(lcQtTranslations, "lab.morvu.qivletconfig.QtTranslations")

namespace {

// The two labels of Qt Quick's own file panel that Qt's Chinese catalogue of this
// Qt version leaves in English.
class QuickFilePanelTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    // A QTranslator that has loaded no file reports itself empty, and Qt sends no language change
    // event on installing an empty one.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (qstrcmp(context, "FileDialog") != 0)
            return {};
        if (qstrcmp(sourceText, "File name") == 0)
            return QStringLiteral("文件名");
        if (qstrcmp(sourceText, "Filter") == 0)
            return QStringLiteral("文件类型");
        // A null string, not an empty one: Qt takes null as "no translation here" and asks the
        // next translator.
        return {};
    }
};

}  // namespace

QtTranslations::QtTranslations(UserDefaults& defaults, QObject* parent) : QObject(parent), m_defaults(defaults)
{
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QivletAppLanguages::storageKey())
            apply();
    });
    // m_previousDefault is default-constructed before this body runs, so it holds the locale in
    // force before this first apply() replaces it.
    apply();
}

QtTranslations::~QtTranslations()
{
    QLocale::setDefault(m_previousDefault);
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    if (m_filePanelTexts)
        QCoreApplication::removeTranslator(m_filePanelTexts.get());
}

void QtTranslations::takeOverFrom(QQmlApplicationEngine& engine)
{
    // findChildren returns its own list, so deleting the children while looping is sound.
    for (QTranslator* catalogue : engine.findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(catalogue);
        delete catalogue;
    }
}

QLocale QtTranslations::interfaceLocale(QivletAppLanguage language)
{
    return language == QivletAppLanguage::english ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                  : QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
}

void QtTranslations::apply()
{
    const QLocale locale = interfaceLocale(QivletAppLanguages::stored(m_defaults));
    QLocale::setDefault(locale);
    // Empty stands for English, which needs no catalogue; for Chinese this is "zh_CN". A first
    // start in English therefore compares empty with empty and returns below.
    const QString language = locale.language() == QLocale::English ? QString() : locale.name();
    if (language == m_installed)
        return;
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    if (m_filePanelTexts) {
        QCoreApplication::removeTranslator(m_filePanelTexts.get());
        m_filePanelTexts.reset();
    }
    // Cleared before the load, so that after a failed one the next apply() tries again instead of
    // taking the language for installed.
    m_installed.clear();
    if (language.isEmpty())
        return;
    // "qt" is the catalogue that loads those of each Qt module (base, declarative, ...).
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"), folder)) {
        qCInfo(lcQtTranslations) << "no Qt translations for" << language << "in" << folder;
        return;
    }
    QCoreApplication::installTranslator(translator.get());
    m_translator = std::move(translator);
    m_filePanelTexts = std::make_unique<QuickFilePanelTexts>();
    // Qt asks the translator installed last first, so this one must follow the catalogue for its
    // two labels to win.
    QCoreApplication::installTranslator(m_filePanelTexts.get());
    m_installed = language;
}
