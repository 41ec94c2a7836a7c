import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The account page: the cards of its layout one below the other, the alert "云端账号"
// and, each time it is created, the model's showing steps. It does not scroll; its
// host puts it in a scroll view. The user centre shows it without hero in reference
// rows; the studio's account sheet with its defaults (hero, stacked cards).
ColumnLayout {
    id: page

    property bool showsHero: true
    // "stackedCards" or "referenceRows".
    property string layoutStyle: "stackedCards"
    readonly property QivletUserCenterContentModel model: contentModel

    spacing: contentModel.layoutStyle === "referenceRows" ? 20 : 18

    QivletUserCenterContentModel {
        id: contentModel
        showsHero: page.showsHero
        layoutStyle: page.layoutStyle
    }

    Component.onCompleted: {
        contentModel.appear()
        if (contentModel.showsAlert)
            accountAlert.open()
    }

    Repeater {
        model: contentModel.cards
        delegate: Loader {
            required property var modelData
            objectName: "accountCard_" + modelData.card
            Layout.fillWidth: true
            sourceComponent: {
                switch (modelData.card) {
                case "hero": return hero
                case "membership": return membership
                case "signOut": return signOut
                default: return settingsCard
                }
            }
            // What the components below read of their card.
            readonly property string card: modelData.card
            readonly property var cardTitle: modelData.title
            readonly property var cardSubtitle: modelData.subtitle
        }
    }

    // The body of each card by its id.
    function cardBody(card) {
        switch (card) {
        case "login": return loginCard
        case "profile": return profileCard
        case "qivType": return qivTypeCard
        case "billing": return billingCard
        case "coupon": return couponCard
        case "communityIdentity": return communityIdentityCard
        case "communityStats": return communityStatsCard
        case "communityLinks": return communityLinksCard
        default: return null
        }
    }

    Component {
        id: loginCard
        UserCenterLoginCard { page: contentModel }
    }
    Component {
        id: profileCard
        UserCenterProfileCard { page: contentModel }
    }
    Component {
        id: qivTypeCard
        UserCenterQivTypeCard { page: contentModel }
    }
    Component {
        id: billingCard
        UserCenterBillingCard { page: contentModel }
    }
    Component {
        id: couponCard
        UserCenterCouponCard { page: contentModel }
    }
    Component {
        id: communityIdentityCard
        UserCenterCommunityIdentityCard { page: contentModel }
    }
    Component {
        id: communityStatsCard
        UserCenterCommunityStatsCard { page: contentModel }
    }
    Component {
        id: communityLinksCard
        UserCenterCommunityLinksCard { page: contentModel }
    }

    Component {
        id: settingsCard
        QivletSettingsCard {
            id: frame
            sectionTitle: parent.cardTitle
            Loader {
                Layout.fillWidth: true
                sourceComponent: page.cardBody(frame.parent.card)
            }
        }
    }

    Component {
        id: hero
        UserCenterHero {
            title: contentModel.heroTitle
            subtitle: contentModel.heroSubtitle
            status: contentModel.heroStatus
            avatarInitial: contentModel.account ? contentModel.account.avatarInitial : "Q"
        }
    }

    Component {
        id: membership
        QivletSettingsDisclosureSection {
            id: group
            title: group.parent.cardTitle
            subtitle: group.parent.cardSubtitle
            isExpanded: contentModel.showMembership
            onToggled: value => contentModel.showMembership = value
            UserCenterMembershipSection {
                page: contentModel
            }
        }
    }

    Component {
        id: signOut
        RowLayout {
            id: signOutRow
            Item {
                Layout.fillWidth: true
            }
            UserCenterDangerButtonStyle {
                objectName: "signOutButton"
                Layout.topMargin: 4
                Layout.preferredHeight: 36
                text: signOutRow.parent.cardTitle
                enabled: !contentModel.isBusy
                onClicked: contentModel.logout()
            }
        }
    }

    QivletStudioAlert {
        id: accountAlert
        objectName: "accountAlert"
        title: contentModel.alertTitle
        message: contentModel.alertText
        onClosed: contentModel.dismissAlert()
    }

    Connections {
        target: contentModel
        function onAlertChanged() {
            // A page that has left its window (a closed sheet's, until it goes) shows no alert.
            if (contentModel.showsAlert && !accountAlert.opened && page.Window.window)
                accountAlert.open()
            else if (!contentModel.showsAlert && accountAlert.visible)
                accountAlert.close()
        }
    }
}
