#include "editor/pages/RQvNoticeStatusPage.h"

#include "configmodel/SarvoMemoryMap.h"
#include "editor/pages/PageBlocks.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

std::string BlockOf(int notice)
{
    return "notice_status_" + std::to_string(notice + 1);
}

} // namespace

TRQvNoticeStatusPage::TRQvNoticeStatusPage(QWidget* parent)
    : TPanelSettingsPage(QStringLiteral("RQvNoticeStatusTS"), parent)
{
    const QString events[kNotices] = {tr("Вскрытие пульт :"),   tr("Вскрытие РПД:"),     tr("Вскрытие РПУ:"),
                                      tr("Нет связи с  РПД:"), tr("Блокирование РК:"), tr("Нет связи с  РПУ:"),
                                      tr("Нет связи с МР:")};
    auto* group = new QGroupBox(tr("Статус  извещений"), GroupBox());
    group->setObjectName(QStringLiteral("NoticeStatusGroup"));
    auto* grid = new QGridLayout(group);
    for (int i = 0; i < kNotices; ++i) {
        NoticeStatCmb[i] = new QComboBox(group);
        NoticeStatCmb[i]->setObjectName(QStringLiteral("NoticeStatCmb%1").arg(i + 1));
        NoticeStatCmb[i]->addItems({tr("неисправность"), tr("тревога")});
        grid->addWidget(new QLabel(events[i], group), i, 0);
        grid->addWidget(NoticeStatCmb[i], i, 1);
        Track(NoticeStatCmb[i]);
    }
    Body()->addWidget(group);
    Body()->addStretch(1);
}

void TRQvNoticeStatusPage::LoadFrom(SarvoMap::TSarvoMemoryMap& map, TZDevSettingsForm*)
{
    for (int i = 0; i < kNotices; ++i)
        NoticeStatCmb[i]->setCurrentIndex(PageBlocks::ReadByte(map, BlockOf(i), 0));
}

void TRQvNoticeStatusPage::StoreInto(SarvoMap::TSarvoMemoryMap& map)
{
    for (int i = 0; i < kNotices; ++i) {
        const int index = NoticeStatCmb[i]->currentIndex();
        if (index >= 0)  // a byte the list does not know stays as it is
            PageBlocks::StoreByte(map, BlockOf(i), static_cast<std::uint8_t>(index));
    }
}
