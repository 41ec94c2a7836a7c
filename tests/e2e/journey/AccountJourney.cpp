#include "CloudSignIn.h"
#include "JourneyUser.h"
#include "Journeys.h"

using namespace std::chrono_literals;

void Journeys::account(JourneyUser& user)
{
    const auto sidebarTitle = [&] { return user.textOf(QStringLiteral("userTitle")); };
    user.step(QStringLiteral("the user centre from the sidebar's card"));
    user.check(sidebarTitle() == QStringLiteral("Qivlet 用户"), QStringLiteral("signed out, the card reads \"%1\"").arg(sidebarTitle()));
    if (!user.click(QStringLiteral("userCard")) || !user.item(QStringLiteral("loginPhoneField")))
        return;

    user.step(QStringLiteral("the phone and the password typed, 登录"));
    if (!user.typeInto(QStringLiteral("loginPhoneField"), QLatin1String(CloudSignIn::phone))
        || !user.typeInto(QStringLiteral("loginPasswordField"), QLatin1String(CloudSignIn::password))
        || !user.click(QStringLiteral("loginButton")))
        return;

    user.step(QStringLiteral("the profile shows"));
    if (!user.waitUntil([&] { return user.shows(QStringLiteral("profileTitle")); },
                        QStringLiteral("no profile after signing in: \"%1\"").arg(user.textOf(QStringLiteral("loginStatusLine"))), 60s))
        return;
    user.waitUntil([&] { return user.textOf(QStringLiteral("profileStatusLine")) == QStringLiteral("用户信息已刷新。"); },
                   QStringLiteral("the profile reads \"%1\"").arg(user.textOf(QStringLiteral("profileStatusLine"))), 60s);
    user.check(user.textOf(QStringLiteral("profileTitle")) == QLatin1String(CloudSignIn::phone),
               QStringLiteral("the profile's title reads \"%1\"").arg(user.textOf(QStringLiteral("profileTitle"))));
    user.check(sidebarTitle() == QLatin1String(CloudSignIn::maskedPhone), QStringLiteral("signed in, the card reads \"%1\"").arg(sidebarTitle()));
    user.check(user.messageBoxes().isEmpty(), QStringLiteral("signing in told \"%1\"").arg(user.messageBoxes().join(QStringLiteral(" / "))));

    user.step(QStringLiteral("退出登录"));
    if (!user.click(QStringLiteral("profileLogoutButton")))
        return;
    user.waitUntil([&] { return user.shows(QStringLiteral("loginPhoneField")) && !user.shows(QStringLiteral("profileTitle")); },
                   QStringLiteral("the profile stays after signing out"));
    user.waitUntil([&] { return sidebarTitle() == QStringLiteral("Qivlet 用户"); },
                   QStringLiteral("signed out, the card reads \"%1\"").arg(sidebarTitle()));
}
