#pragma once

#include "editor/SettingsPage.h"

#include <QGroupBox>
#include <QVBoxLayout>

class TCheckListBox;
class TRadioGroup;
class QAbstractButton;
class QComboBox;
class QSpinBox;
class QSlider;
class QTimeEdit;
namespace SarvoMap {
class TSarvoMemoryMap;
}

// Common ground of the panel-wide settings pages: every control reports the focus for
// the help pane and a user's change for the page-edited flag, while values a load puts
// into the controls do not count as changes.
class TPanelSettingsPage : public TSettingsPage {
    Q_OBJECT
public:
    using TSettingsPage::TSettingsPage;

    bool HasLoad() const override { return true; }
    bool HasStore() const override { return true; }
    void PageLoad(TZDevSettingsForm* form) override;
    void PageStore(TZDevSettingsForm* form) override;

protected:
    // Called only with a map; the form is there for pages that need the connection.
    virtual void LoadFrom(SarvoMap::TSarvoMemoryMap& map, TZDevSettingsForm* form) = 0;
    virtual void StoreInto(SarvoMap::TSarvoMemoryMap& map) = 0;

    // Watches the focus and the user's changes of a control.
    void Track(QComboBox* control);
    void Track(QSpinBox* control);
    void Track(QAbstractButton* control);
    void Track(TRadioGroup* control);
    void Track(TCheckListBox* control);
    void Track(QSlider* control);
    void Track(QTimeEdit* control);
    void Track(QWidget* control);

    void Changed();
    bool Loading() const { return m_loading; }

    static QString Message(int number);

private:
    bool m_loading = false;
};
