#pragma once

#include "shell/LangItem.h"

#include <QDialog>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Настройки программы": the per-user application settings. Its controls are the
// in-memory copy of the settings for the whole run; the rest of the program reads
// them from here.
class TAppSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TAppSettingsForm(const QString& versionTag, QWidget* parent = nullptr);

    // Demo systems, in the order of the "DefaultSystem" value.
    static QStringList DemoSystems();
    // Default of a per-user folder ("conf", "reg", "report"): a folder of that name in the
    // user's data folder (~/.local/share/Orvek/KelmoR).
    static QString DefaultUserFolder(const QString& name);

    QCheckBox* ShowAllSoftChB = nullptr;
    QComboBox* DefaultModeCmB = nullptr;
    QComboBox* DefaultSystemCmb = nullptr;
    QComboBox* LangCmB = nullptr;
    QLineEdit* FirmwarePath = nullptr;
    QLineEdit* UserConfPath = nullptr;
    QLineEdit* RegBackupPath = nullptr;
    QLineEdit* LogReportPath = nullptr;
    QString ProgramSetPath;
    QTreeWidget* SettingsTV = nullptr;
    QStackedWidget* SettingsPC = nullptr;

    const std::vector<TLangItem>& Languages() const { return m_languages; }

    // Reads the settings key into the controls (on create and on every show).
    void LoadSettings();
    // The OK action: writes the key, copies report.css, handles a language change.
    void OKBitBtnClick();
    void SelectPage(int index);

    // Asked when the language changed (message 367); answers Yes by default through a box.
    std::function<bool()> ConfirmRestart;
    // Starts the program anew in the new language and ends this one.
    std::function<void()> Restart;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildLanguagePage();
    QWidget* BuildSystemPage();
    QWidget* BuildFoldersPage();
    QWidget* FolderRow(QLabel* label, QLineEdit*& edit, const QString& name);
    void BuildLanguageList();
    void UpdateDemoSystemEnabled();
    void BrowseFolder(QToolButton* button);
    void CopyReportStyleSheet() const;
    void WriteSettings();

    QString m_versionTag;
    std::vector<TLangItem> m_languages;
    QLabel* m_defaultSystemLabel = nullptr;
};
