/*
 * Lists seven trouble events of a QV panel, each with a choice between fault and alarm, and binds
 * each list to its own notice_status block.
 */
#include "editor/pages/RQvNoticeStatusPage.h"

#include "editor/bindings/ChoiceBinding.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

// Blocks are numbered from 1: notice 0 maps to "notice_status_1" and notice 6 to
// "notice_status_7".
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
        // Each block is a single byte at position 0; item 0 of the list is fault and item 1 is
        // alarm.
        Bind<TChoiceBinding>(NoticeStatCmb[i], BlockOf(i), 0, std::vector<std::string>{"Byte"});
    }
    Body()->addWidget(group);
    Body()->addStretch(1);
}
