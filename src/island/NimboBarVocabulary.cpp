/*
 * Answers questions about the island's enumerations by vocabulary name and plain int, using a
 * table whose rows hide each enum type behind function pointers. The methods that take a name look
 * up its row, check the value if there is one, and call through the row. Those tied to one
 * enumeration go through caseOf, which makes the same check before casting to the real enum.
 * Failed lookups are logged in find or findCase and turn into an empty result or -1. The table is
 * the only shared state: it is built on first use and only read afterwards.
 */
#include "island/NimboBarVocabulary.h"

#include "island/NimboBarAgentStatus.h"
#include "island/NimboBarExpandedModule.h"
#include "island/NimboBarKeyPadRole.h"
#include "island/NimboBarLanguageMode.h"
#include "island/NimboBarLeftSlotDisplay.h"
#include "island/NimboBarLightAnimationKind.h"
#include "island/NimboBarPetAnimationSpeed.h"
#include "island/NimboBarPetAnimationStyle.h"
#include "island/NimboBarPetSize.h"
#include "island/NimboBarPetSkin.h"
#include "island/NimboBarPreferredDisplay.h"
#include "island/NimboBarRestingStateKind.h"
#include "island/NimboBarRightSlotDisplay.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcIslandVocabulary, "lab.morvu.qivletconfig.Island")

namespace {

// Rows for different enumerations share this one type because captureless lambdas convert to plain
// function pointers. rawValueOf and titleOf cast their int without checking it, so findCase must
// accept the value first.
struct Vocabulary {
    const char* name;
    int count;
    QString (*rawValueOf)(int);
    QString (*titleOf)(int);  // nullptr for a vocabulary without titles
    std::optional<int> (*parseText)(const QString&);
};

// The count doubles as the exclusive upper bound in findCase and allCases, which holds only while
// the enumerators run from 0 without gaps.
template <typename E>
constexpr int caseCount()
{
    return int(RawValues::entries<E>().size());
}

template <typename E>
Vocabulary describe(const char* name)
{
    // titleOf starts as nullptr and stays so when no title(E) can be found; the requires test then
    // drops the assignment instead of failing to compile.
    Vocabulary v{name, caseCount<E>(), [](int value) { return RawValues::rawValue(static_cast<E>(value)); }, nullptr,
                 [](const QString& text) -> std::optional<int> {
                     if (const auto e = RawValues::parse<E>(text))
                         return int(*e);
                     return std::nullopt;
                 }};
    // The title functions live beside each enumeration and are found through it.
    if constexpr (requires(E e) { title(e); })
        v.titleOf = [](int value) { return title(static_cast<E>(value)); };
    return v;
}

// Names match exactly, including case. The returned pointer stays valid for the life of the
// program because the table is static.
const Vocabulary* find(const QString& name)
{
    static const Vocabulary vocabularies[] = {
        describe<NimboBarAgentStatus>("NimboBarAgentStatus"),
        describe<NimboBarLightAnimationKind>("NimboBarLightAnimationKind"),
        describe<NimboBarRestingStateKind>("NimboBarRestingStateKind"),
        describe<NimboBarRightSlotDisplay>("NimboBarRightSlotDisplay"),
        describe<NimboBarLeftSlotDisplay>("NimboBarLeftSlotDisplay"),
        describe<NimboBarExpandedModule>("NimboBarExpandedModule"),
        describe<NimboBarPreferredDisplays::PreferredDisplay>("PreferredDisplay"),
        describe<NimboBarLanguageModes::LanguageMode>("LanguageMode"),
        describe<NimboBarKeyPadRole>("NimboBarKeyPadRole"),
        describe<NimboBarPetSkin>("NimboBarPetSkin"),
        describe<NimboBarPetSize>("NimboBarPetSize"),
        describe<NimboBarPetAnimationStyle>("NimboBarPetAnimationStyle"),
        describe<NimboBarPetAnimationSpeed>("NimboBarPetAnimationSpeed"),
    };
    for (const Vocabulary& v : vocabularies)
        if (name == QLatin1String(v.name))
            return &v;
    qCWarning(lcIslandVocabulary) << "no island vocabulary named" << name;
    return nullptr;
}

// With a count of 3, the values 0 to 2 pass, while -1 and 3 are logged and give nullptr. An
// unknown name is logged once only, since find has already reported it and the range test is
// skipped.
const Vocabulary* findCase(const QString& name, int value)
{
    const Vocabulary* v = find(name);
    if (v && (value < 0 || value >= v->count)) {
        qCWarning(lcIslandVocabulary) << value << "is no case of" << name;
        return nullptr;
    }
    return v;
}

// The name must be the one the table pairs with E. The compiler can't check this, and a mismatch
// would test the value against another enumeration's count.
template <typename E>
std::optional<E> caseOf(int value, const char* vocabulary)
{
    if (!findCase(QString::fromLatin1(vocabulary), value))
        return std::nullopt;
    return static_cast<E>(value);
}

std::optional<NimboBarAgentStatus> status(int value) { return caseOf<NimboBarAgentStatus>(value, "NimboBarAgentStatus"); }
std::optional<NimboBarExpandedModule> module(int value)
{
    return caseOf<NimboBarExpandedModule>(value, "NimboBarExpandedModule");
}

}  // namespace

QString NimboBarVocabulary::title(const QString& vocabulary, int value) const
{
    const Vocabulary* v = findCase(vocabulary, value);
    // Empty for two reasons: the lookup failed, or the vocabulary has no titles. Only the first is
    // logged.
    return v && v->titleOf ? v->titleOf(value) : QString();
}

QString NimboBarVocabulary::rawValue(const QString& vocabulary, int value) const
{
    const Vocabulary* v = findCase(vocabulary, value);
    return v ? v->rawValueOf(value) : QString();
}

QVariant NimboBarVocabulary::parse(const QString& vocabulary, const QString& text) const
{
    const Vocabulary* v = find(vocabulary);
    // The optional is tested, not the number, so a match on case 0 still gives a valid QVariant.
    // Text that matches no case gives an invalid one without a log line.
    const auto value = v ? v->parseText(text) : std::nullopt;
    return value ? QVariant(*value) : QVariant();
}

QVariantList NimboBarVocabulary::allCases(const QString& vocabulary) const
{
    QVariantList cases;
    if (const Vocabulary* v = find(vocabulary))
        for (int i = 0; i < v->count; ++i)
            cases << i;
    return cases;
}

QString NimboBarVocabulary::compactLabel(int value) const
{
    const auto s = status(value);
    return s ? NimboBarAgentStatuses::compactLabel(*s) : QString();
}

QString NimboBarVocabulary::petEmoji(int value) const
{
    const auto s = status(value);
    return s ? NimboBarAgentStatuses::petEmoji(*s) : QString();
}

QColor NimboBarVocabulary::lightPrimary(int value) const
{
    const auto s = status(value);
    return s ? NimboBarAgentStatuses::lightPrimary(*s) : QColor();
}

QColor NimboBarVocabulary::lightSecondary(int value) const
{
    const auto s = status(value);
    return s ? NimboBarAgentStatuses::lightSecondary(*s) : QColor();
}

int NimboBarVocabulary::animationKind(int value) const
{
    const auto s = status(value);
    // -1 can't be mistaken for a kind, because findCase accepts no negative value.
    return s ? int(NimboBarAgentStatuses::animationKind(*s)) : -1;
}

QString NimboBarVocabulary::detail(int value) const
{
    const auto m = module(value);
    return m ? NimboBarExpandedModules::detail(*m) : QString();
}

QString NimboBarVocabulary::systemImage(int value) const
{
    const auto m = module(value);
    return m ? NimboBarExpandedModules::systemImage(*m) : QString();
}

QVariantList NimboBarVocabulary::defaultEnabledOrder() const
{
    QVariantList list;
    // The modules go out as ints, the form that detail and systemImage take back.
    for (NimboBarExpandedModule m : NimboBarExpandedModules::defaultEnabledOrder())
        list << int(m);
    return list;
}

QString NimboBarVocabulary::configPageTitle() const
{
    return NimboBarRestingStateKinds::configPageTitle(NimboBarRestingStateKind::automatic);
}
