#pragma once

#include "eventlog/EventFilter.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QListWidget;
class QStackedWidget;

// "Настройка фильтров": the filters the event-log family offers, each with its page of
// choices. The dialog keeps its choices between uses; Choice() reads them.
class TZMStoreReportForm : public QDialog {
    Q_OBJECT
public:
    enum TPage { LastEventPage, ByDatePage, ByRazdelPage, ByIIAddrPage, ByCategoryPage, SourcePage, TypeAPage,
                 ObjectPage, TypeBPage, ChooseFilterPage, PageCount };

    explicit TZMStoreReportForm(QWidget* parent = nullptr);

    // The family of the reading shown and the partitions the partition filter offers.
    void Prepare(int family, const QStringList& partitions);
    EventLog::TFilterChoice Choice() const;
    // "Применить": a period that starts after its end starts at its end and the dialog
    // stays open; otherwise it closes with OK.
    void Apply();

    QListWidget* FiltersLV = nullptr;
    QStackedWidget* FiltersPC = nullptr;
    QDateTimeEdit* DateTimePicker1 = nullptr;
    QDateTimeEdit* DateTimePicker2 = nullptr;
    QComboBox* RazdNameCmB = nullptr;
    QCheckBox* PanelChB = nullptr;
    QCheckBox* RpuChB = nullptr;
    QCheckBox* RpdChB = nullptr;
    QCheckBox* GsmChB = nullptr;
    QCheckBox* TelChB = nullptr;
    QComboBox* RPUCmB = nullptr;
    QComboBox* RpdCmB = nullptr;
    QListWidget* QvmEventTypesLB = nullptr;
    QListWidget* QvEventTypesLB = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* NewPage(const QString& caption, QWidget* control = nullptr);
    QWidget* NewSourcePage();
    QListWidget* NewTypeList(const QString& name, int family);
    void FillFilters();
    void ShowFilterPage(int item);

    int m_family = 0;
};
