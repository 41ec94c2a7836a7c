/*
 * Looks up the title and symbol name of a user-centre page. The switch has no default label, so a
 * compiler with switch warnings on can point out a page added without texts.
 */
#include "navigation/QivletUserCenterSection.h"

SectionInfo QivletUserCenterSections::info(QivletUserCenterSection section)
{
    switch (section) {
    case QivletUserCenterSection::account: return {"用户中心", "person.crop.circle"};
    case QivletUserCenterSection::settings: return {"设置", "gearshape"};
    case QivletUserCenterSection::usageData: return {"使用数据", "chart.bar.doc.horizontal"};
    case QivletUserCenterSection::about: return {"关于我们", "info.circle"};
    case QivletUserCenterSection::help: return {"帮助中心", "book"};
    case QivletUserCenterSection::releaseNotes: return {"版本说明", "doc.text"};
    }
    return {"", ""};
}
