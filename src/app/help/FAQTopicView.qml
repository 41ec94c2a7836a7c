import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The help centre's questions page: five troubleshooting questions in their order,
// every answer always open.
ColumnLayout {
    id: page

    // The studio's keyboard generation: where its lever is switched.
    property bool firstGeneration: false

    spacing: 8

    FAQTopicViewModel {
        id: pageModel
        firstGeneration: page.firstGeneration
    }

    HelpTitle {
        icon: "questionmark.bubble"
        title: "常见问题"
        subtitle: "如果下面没你的问题，可以提 issue 到 GitHub 仓库"
    }
    Repeater {
        model: pageModel.questions
        delegate: HelpQuestion {
            required property var modelData
            question: modelData.question
            answer: modelData.answer
        }
    }
}
