#pragma once

#include "editor/SettingsPage.h"
#include "editor/bindings/PageBindings.h"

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
struct TDeviceCapabilities;
}

// Common ground of the panel-wide settings pages. Their fields are bindings: loading
// and storing is the bindings' work, and what a page adds are its rules (which fields a
// firmware shows or enables, checks that span fields). Every control reports the focus
// for the help pane and a user's change for the page-edited flag, while values a load
// puts into the controls do not count as changes.
class TPanelSettingsPage : public TSettingsPage {
    Q_OBJECT
public:
    using TSettingsPage::TSettingsPage;

    bool HasLoad() const override { return true; }
    bool HasStore() const override { return true; }
    void PageLoad(TPageContext& context) override;
    void PageStore(TPageContext& context) override;
    const TPageBindings* Bindings() const override { return &m_bindings; }

protected:
    using TCapabilities = SarvoMap::TDeviceCapabilities;

    // The page's rules around its bindings; called only with a map.
    virtual void BeforeLoad(TPageContext& context, const TCapabilities& capabilities);
    virtual void AfterLoad(TPageContext& context, const TCapabilities& capabilities);
    virtual void StoreRules(SarvoMap::TSarvoMemoryMap& map, const TCapabilities& capabilities);

    // Adds a binding and watches its control.
    template <class TBinding, class... TArgs>
    TBinding& Bind(TArgs&&... args)
    {
        TBinding& binding = m_bindings.template Add<TBinding>(std::forward<TArgs>(args)...);
        TrackControl(binding.Widget());
        return binding;
    }

    // Watches the focus and the user's changes of a control.
    void Track(QComboBox* control);
    void Track(QSpinBox* control);
    void Track(QAbstractButton* control);
    void Track(TRadioGroup* control);
    void Track(TCheckListBox* control);
    void Track(QSlider* control);
    void Track(QTimeEdit* control);
    void Track(QWidget* control);
    // Picks the Track of the control's kind.
    void TrackControl(QWidget* control);

    void Changed();
    bool Loading() const { return m_loading; }

private:
    TPageBindings m_bindings;
    bool m_loading = false;
};
