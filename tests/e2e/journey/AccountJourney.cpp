/*
 * Signs in and out through the window and watches two places that must agree: the user centre's
 * page and the card in the sidebar. The path is card, login form, profile, then back to the form.
 * A step that the next one builds on ends the journey when it fails; plain checks are noted and
 * the walk goes on.
 */
#include "CloudSignIn.h"
#include "JourneyUser.h"
#include "Journeys.h"

#include "../road/RoadScene.h"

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
    // The failure's text is put together after the wait, so it tells what the login read when the
    // minute was over.
    if (!RoadScene::waitFor([&] { return user.textOf(QStringLiteral("communityName")) == QLatin1String(CloudSignIn::maskedPhone); }, 60s)) {
        user.fail(QStringLiteral("no profile after signing in: the login reads \"%1\"; message boxes: %2")
                      .arg(user.textOf(QStringLiteral("loginStatusLine")), user.messageBoxes().join(QStringLiteral(" / "))));
        return;
    }
    // The masked number once, and the full one nowhere.
    user.check(!user.shows(QStringLiteral("communityPhone")),
               QStringLiteral("under the name the profile shows \"%1\"").arg(user.textOf(QStringLiteral("communityPhone"))));
    user.check(sidebarTitle() == QLatin1String(CloudSignIn::maskedPhone), QStringLiteral("signed in, the card reads \"%1\"").arg(sidebarTitle()));
    user.check(user.messageBoxes().isEmpty(), QStringLiteral("signing in told \"%1\"").arg(user.messageBoxes().join(QStringLiteral(" / "))));

    user.step(QStringLiteral("退出"));
    if (!user.click(QStringLiteral("signOutButton")))
        return;
    // The form alone is not enough: the masked number must also have left the name.
    user.waitUntil([&] { return user.shows(QStringLiteral("loginPhoneField")) && user.textOf(QStringLiteral("communityName")) != QLatin1String(CloudSignIn::maskedPhone); },
                   QStringLiteral("the profile stays after signing out"));
    // Waited for apart from the page, as the card may follow it a moment later.
    user.waitUntil([&] { return sidebarTitle() == QStringLiteral("Qivlet 用户"); },
                   QStringLiteral("signed out, the card reads \"%1\"").arg(sidebarTitle()));
}
