/*
 * Builds and runs the event-log filter dialog: checkable filters on the left and, on the right, a
 * stack with one page per TPage value, ending with the "choose a filter" page. Prepare sets the
 * family and the partitions and refills the filter list. Selecting or checking a filter shows the
 * page that EventLog::TEventFilter::PageOf gives for it. The controls keep their state between
 * showings, and Choice copies them into a TFilterChoice. Apply lets the filter correct the period
 * first and accepts only when it needed no correction.
 */
#include "ui/ZMStoreReportForm.h"

#include "messages/Mui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Only the calendar date is carried; the time part the pickers also show is dropped, and ToDate
// gives back a date alone.
EventLog::TCalendarDate CalendarDate(const QDate& date)
{
    return {date.year(), date.month(), date.day()};
}

QDate ToDate(const EventLog::TCalendarDate& date)
{
    return QDate(date.Year, date.Month, date.Day);
}

} // namespace

TZMStoreReportForm::TZMStoreReportForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ZMStoreReportForm"));
    setWindowTitle(tr("Настройка фильтров"));
    setModal(true);
    FiltersLV = new QListWidget;
    FiltersLV->setObjectName(QStringLiteral("FiltersLV"));
    FiltersLV->setMinimumWidth(200);
    FiltersPC = new QStackedWidget;
    FiltersPC->setObjectName(QStringLiteral("FiltersPC"));

    // Both pickers start at the moment the dialog is built, so an unchanged period covers that
    // single day.
    DateTimePicker1 = new QDateTimeEdit(QDateTime::currentDateTime());
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker2 = new QDateTimeEdit(QDateTime::currentDateTime());
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    DateTimePicker2->setCalendarPopup(true);
    auto* period = new QWidget;
    auto* periodLayout = new QGridLayout(period);
    periodLayout->addWidget(new QLabel(tr("Начало периода:")), 0, 0);
    periodLayout->addWidget(DateTimePicker1, 0, 1);
    periodLayout->addWidget(new QLabel(tr("Конец периода:")), 1, 0);
    periodLayout->addWidget(DateTimePicker2, 1, 1);
    RazdNameCmB = new QComboBox;
    RazdNameCmB->setObjectName(QStringLiteral("RazdNameCmB"));
    // Family 1 and family 5 get separate type lists; Choice reads the family 5 list only when
    // m_family is 5 and the other list in every other case.
    QvmEventTypesLB = NewTypeList(QStringLiteral("QvmEventTypesLB"), 1);
    QvEventTypesLB = NewTypeList(QStringLiteral("QvEventTypesLB"), 5);

    // Pages are added in TPage order, so each page's stack index equals its enum value:
    // ChooseFilterPage lands at 9 and PageCount is 10. Inserting a page anywhere else shifts every
    // later index.
    FiltersPC->addWidget(NewPage({}));                          // LastEventPage
    FiltersPC->addWidget(NewPage(tr("Выберите период:"), period)); // ByDatePage
    FiltersPC->addWidget(NewPage(tr("Выберите раздел:"), RazdNameCmB));
    FiltersPC->addWidget(NewPage({}));                          // ByIIAddrPage
    FiltersPC->addWidget(NewPage({}));                          // ByCategoryPage
    // NewSourcePage creates the source check boxes and combo boxes, so it has to run before the
    // toggled connections below, which use those pointers.
    FiltersPC->addWidget(NewSourcePage());
    FiltersPC->addWidget(NewPage(tr("Выберите тип:"), QvmEventTypesLB));
    FiltersPC->addWidget(NewPage(tr("Выберите объект:")));
    FiltersPC->addWidget(NewPage(tr("Выберите тип:"), QvEventTypesLB));
    FiltersPC->addWidget(NewPage(tr("Выберите фильтр")));

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(tr("Применить"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OkButton"));
    buttons->addButton(tr("Отмена"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("CancelButton"));
    connect(ok, &QPushButton::clicked, this, &TZMStoreReportForm::Apply);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* body = new QHBoxLayout;
    body->addWidget(FiltersLV);
    body->addWidget(FiltersPC, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);

    connect(FiltersLV, &QListWidget::currentRowChanged, this, &TZMStoreReportForm::ShowFilterPage);
    // Checking or unchecking a filter also brings its page forward, even when that row is not the
    // current one.
    connect(FiltersLV, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { ShowFilterPage(FiltersLV->row(item)); });
    // Each combo box follows its check box only when the check state changes; showEvent sets the
    // state they start with.
    connect(RpuChB, &QCheckBox::toggled, RPUCmB, &QWidget::setEnabled);
    connect(RpdChB, &QCheckBox::toggled, RpdCmB, &QWidget::setEnabled);
}

QWidget* TZMStoreReportForm::NewPage(const QString& caption, QWidget* control)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // An empty caption adds no label; the stretch keeps the controls at the top of the page.
    if (!caption.isEmpty())
        layout->addWidget(new QLabel(caption));
    if (control)
        layout->addWidget(control);
    layout->addStretch(1);
    return page;
}

QWidget* TZMStoreReportForm::NewSourcePage()
{
    PanelChB = new QCheckBox(tr("пульт"));
    PanelChB->setObjectName(QStringLiteral("PanelChB"));
    RpuChB = new QCheckBox(tr("РПУ"));
    RpuChB->setObjectName(QStringLiteral("RpuChB"));
    RpdChB = new QCheckBox(tr("РПД"));
    RpdChB->setObjectName(QStringLiteral("RpdChB"));
    GsmChB = new QCheckBox(tr("GSM"));
    GsmChB->setObjectName(QStringLiteral("GsmChB"));
    TelChB = new QCheckBox(tr("телефон"));
    TelChB->setObjectName(QStringLiteral("TelChB"));
    RPUCmB = new QComboBox;
    RPUCmB->setObjectName(QStringLiteral("RPUCmB"));
    RPUCmB->addItem(tr("Все"));
    // Index 0 of each combo box is "Все" and index n is unit n, so RpuIndex 3 in Choice means РПУ3
    // and RpdIndex 192 means the last РПД.
    for (int n = 1; n <= 4; ++n)
        RPUCmB->addItem(tr("РПУ%1").arg(n));
    RpdCmB = new QComboBox;
    RpdCmB->setObjectName(QStringLiteral("RpdCmB"));
    RpdCmB->addItem(tr("Все"));
    for (int n = 1; n <= 192; ++n)
        RpdCmB->addItem(tr("РПД%1").arg(n));
    auto* grid = new QGridLayout;
    grid->addWidget(PanelChB, 0, 0);
    grid->addWidget(RpuChB, 1, 0);
    grid->addWidget(RPUCmB, 1, 1);
    grid->addWidget(RpdChB, 2, 0);
    grid->addWidget(RpdCmB, 2, 1);
    grid->addWidget(GsmChB, 3, 0);
    grid->addWidget(TelChB, 4, 0);
    auto* controls = new QWidget;
    controls->setLayout(grid);
    return NewPage(tr("Выберите: "), controls);
}

QListWidget* TZMStoreReportForm::NewTypeList(const QString& name, int family)
{
    auto* list = new QListWidget;
    list->setObjectName(name);
    // Each type becomes a checkable item that starts unchecked; the captions are read as UTF-8.
    for (const char* caption : EventLog::TEventFilter::TypeCaptions(family)) {
        auto* item = new QListWidgetItem(QString::fromUtf8(caption), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    return list;
}

void TZMStoreReportForm::Prepare(int family, const QStringList& partitions)
{
    m_family = family;
    RazdNameCmB->clear();
    RazdNameCmB->addItems(partitions);
    // The filter checks are cleared and the partition list starts again at its first entry, while
    // the period, sources and type checks keep their values.
    FillFilters();
}

void TZMStoreReportForm::FillFilters()
{
    // The blocker stops clear, the new items and setCurrentRow(-1) from sending currentRowChanged
    // or itemChanged, which would call ShowFilterPage for rows that are being replaced.
    const QSignalBlocker blocker(FiltersLV);
    FiltersLV->clear();
    for (const EventLog::TFilterItem& filter : EventLog::TEventFilter::Items(m_family)) {
        auto* item = new QListWidgetItem(QString::fromStdString(Mui::MessageText(filter.CaptionMessage)), FiltersLV);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // With no current row the dialog opens on ChooseFilterPage.
    FiltersLV->setCurrentRow(-1);
    FiltersPC->setCurrentIndex(ChooseFilterPage);
}

void TZMStoreReportForm::showEvent(QShowEvent* event)
{
    // toggled fires only on a change, so the combo boxes take their enabled state from the check
    // boxes here, and every showing starts on ChooseFilterPage.
    RPUCmB->setEnabled(RpuChB->isChecked());
    RpdCmB->setEnabled(RpdChB->isChecked());
    FiltersPC->setCurrentIndex(ChooseFilterPage);
    QDialog::showEvent(event);
}

void TZMStoreReportForm::ShowFilterPage(int item)
{
    // Only a page number within 0..PageCount-1 switches the stack; any other result of PageOf
    // leaves the shown page in place.
    const int page = EventLog::TEventFilter::PageOf(m_family, item);
    if (page >= 0 && page < PageCount)
        FiltersPC->setCurrentIndex(page);
}

EventLog::TFilterChoice TZMStoreReportForm::Choice() const
{
    EventLog::TFilterChoice choice;
    choice.Family = m_family;
    // Rows beyond kItemCount are not copied; FocusedItem is -1 when no row is current.
    for (int item = 0; item < FiltersLV->count() && item < EventLog::TFilterChoice::kItemCount; ++item)
        choice.Checked[static_cast<size_t>(item)] = FiltersLV->item(item)->checkState() == Qt::Checked;
    choice.FocusedItem = FiltersLV->currentRow();
    choice.PartitionName = RazdNameCmB->currentText().toStdString();
    choice.PeriodStart = CalendarDate(DateTimePicker1->date());
    choice.PeriodEnd = CalendarDate(DateTimePicker2->date());
    choice.Panel = PanelChB->isChecked();
    choice.Rpu = RpuChB->isChecked();
    choice.Rpd = RpdChB->isChecked();
    choice.Gsm = GsmChB->isChecked();
    choice.Tel = TelChB->isChecked();
    choice.RpuIndex = RPUCmB->currentIndex();
    choice.RpdIndex = RpdCmB->currentIndex();
    // Only the list chosen by the family is read; the other list keeps its checks, but they are
    // not returned.
    const QListWidget* types = m_family == 5 ? QvEventTypesLB : QvmEventTypesLB;
    for (int item = 0; item < types->count() && item < EventLog::TFilterChoice::kTypeCount; ++item)
        choice.Types[static_cast<size_t>(item)] = types->item(item)->checkState() == Qt::Checked;
    return choice;
}

void TZMStoreReportForm::Apply()
{
    EventLog::TFilterChoice choice = Choice();
    // When CorrectPeriod returns true, only the start picker takes the corrected date, keeping its
    // time of day, and the dialog stays open to show the new period; a start on the 10th with an
    // end on the 5th becomes the 5th.
    if (EventLog::TEventFilter::CorrectPeriod(choice)) {
        DateTimePicker1->setDate(ToDate(choice.PeriodStart));
        return;
    }
    accept();
}
