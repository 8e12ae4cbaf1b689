#pragma once

#include "editor/pages/PanelSettingsPage.h"

#include <array>

class QComboBox;

// Whether each trouble event of a QV panel is reported as a fault or as an alarm.
class TRQvNoticeStatusPage : public TPanelSettingsPage {
    Q_OBJECT
public:
    static constexpr int kNotices = 7;

    explicit TRQvNoticeStatusPage(QWidget* parent = nullptr);

private:
    std::array<QComboBox*, kNotices> NoticeStatCmb{};
};
