/*
 * Dialog holding the per-user program settings on three pages (language, system defaults,
 * folders), chosen from a side tree. LoadSettings fills the controls from TAppSettingsStore on
 * construction and again on every show. OK writes them back through WriteSettings and copies
 * report.css into the report folder. When the chosen language differs from the registered one, OK
 * registers it and may restart the program. The restart confirmation and the restart itself are
 * std::function members set in the constructor and replaceable from outside.
 */
#include "shell/AppSettingsForm.h"

#include "messages/Mui.h"
#include "shell/AppSettingsStore.h"
#include "shell/Localization.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Joins the program folder and the name with no separator added; callers pass "base" and
// "drv_base".
QString Folder(const QString& name)
{
    return TLocalization::Instance().ProgramFolder() + name;
}
} // namespace

QString TAppSettingsForm::DefaultUserFolder(const QString& name)
{
    // The program folder may be read-only (an installation under /opt or /usr): what the
    // user saves lives in the user's own data folder.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/') + name;
}

// An entry's index is the stored "DefaultSystem" value, so reordering these changes which system
// the saved settings select.
QStringList TAppSettingsForm::DemoSystems()
{
    return {QStringLiteral("Сарво-305M-ЗК М"), QStringLiteral("Сарво-305-ЗК М"), QStringLiteral("Сарво-305-ЗК"),
            QStringLiteral("РПУ Сарво-ЗК М")};
}

TAppSettingsForm::TAppSettingsForm(const QString& versionTag, QWidget* parent)
    : QDialog(parent), m_versionTag(versionTag)
{
    setObjectName(QStringLiteral("AppSettingsForm"));
    setWindowTitle(tr("Настройки программы"));

    SettingsTV = new QTreeWidget(this);
    SettingsTV->setObjectName(QStringLiteral("SettingsTV"));
    SettingsTV->setHeaderHidden(true);
    SettingsTV->setMaximumWidth(180);
    // The items are added in the same order as the pages below, since a tree item's index is used
    // as the page index.
    for (const QString& caption : {tr("Language"), tr("Система"), tr("Папки программы")})
        new QTreeWidgetItem(SettingsTV, {caption});

    SettingsPC = new QStackedWidget(this);
    SettingsPC->addWidget(BuildLanguagePage());
    SettingsPC->addWidget(BuildSystemPage());
    // The pages must exist before the connect to DefaultModeCmB below, because BuildSystemPage
    // creates that combo; connecting earlier would use a null pointer.
    SettingsPC->addWidget(BuildFoldersPage());

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(tr("ОК"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKBitBtn"));
    ok->setDefault(true);
    auto* cancel = buttons->addButton(tr("Отмена"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelBitBtn"));
    // OKBitBtnClick runs before accept, so the settings are written, and any restart is requested,
    // before the dialog closes.
    connect(ok, &QPushButton::clicked, this, [this] {
        OKBitBtnClick();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(SettingsTV);
    top->addWidget(SettingsPC, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);

    connect(SettingsTV, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // A null item can arrive when the current item is cleared; it is ignored.
        if (item)
            SelectPage(SettingsTV->indexOfTopLevelItem(item));
    });
    connect(DefaultModeCmB, &QComboBox::currentIndexChanged, this, [this] { UpdateDemoSystemEnabled(); });

    ConfirmRestart = [this] {
        return QMessageBox::question(this, QString::fromStdString(Mui::MessageText(3)),
                                     QString::fromStdString(Mui::MessageText(367)), QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    };
    // Passes on the arguments without the program path, then exits this process with code 0.
    Restart = [] {
        // The new process starts in the language now registered in the settings.
        QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
        QCoreApplication::exit(0);
    };

    // LoadSettings runs before BuildLanguageList and before the first page is chosen; the language
    // combo is filled from the localization, not from the store.
    LoadSettings();
    BuildLanguageList();
    SettingsTV->setCurrentItem(SettingsTV->topLevelItem(0));
    SelectPage(0);
    resize(560, 300);
}

QWidget* TAppSettingsForm::BuildLanguagePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("LanguageTS"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(tr("Select language:")));
    LangCmB = new QComboBox;
    LangCmB->setObjectName(QStringLiteral("LangCmB"));
    layout->addWidget(LangCmB);
    layout->addStretch();
    return page;
}

QWidget* TAppSettingsForm::BuildSystemPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SystemTS"));
    auto* layout = new QVBoxLayout(page);
    ShowAllSoftChB = new QCheckBox(tr("Автоматически показывать список доступных файлов ПО"));
    ShowAllSoftChB->setObjectName(QStringLiteral("ShowAllSoftChB"));
    layout->addWidget(ShowAllSoftChB);
    layout->addWidget(new QLabel(tr("Режим работы по умолчанию: ")));
    DefaultModeCmB = new QComboBox;
    DefaultModeCmB->setObjectName(QStringLiteral("DefaultModeCmB"));
    DefaultModeCmB->addItems({tr("Демо"), tr("Онлайн")});
    layout->addWidget(DefaultModeCmB);
    m_defaultSystemLabel = new QLabel(tr("Система загружаемая по умолчанию в режиме \"Демо\""));
    layout->addWidget(m_defaultSystemLabel);
    DefaultSystemCmb = new QComboBox;
    DefaultSystemCmb->setObjectName(QStringLiteral("DefaultSystemCmb"));
    DefaultSystemCmb->addItems(DemoSystems());
    layout->addWidget(DefaultSystemCmb);
    layout->addStretch();
    return page;
}

// Creates the line edit into the caller's member through the reference and names the browse button
// after it with "Btn" added, which BrowseFolder relies on to find the edit again. The label text
// is kept on the button as the folder dialog's title.
QWidget* TAppSettingsForm::FolderRow(QLabel* label, QLineEdit*& edit, const QString& name)
{
    auto* row = new QWidget;
    auto* layout = new QGridLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    edit = new QLineEdit;
    edit->setObjectName(name);
    label->setBuddy(edit);
    auto* browse = new QToolButton;
    browse->setObjectName(name + QStringLiteral("Btn"));
    browse->setText(QStringLiteral("…"));
    browse->setProperty("folderLabel", label->text());
    connect(browse, &QToolButton::clicked, this, [this, browse] { BrowseFolder(browse); });
    layout->addWidget(label, 0, 0, 1, 2);
    layout->addWidget(edit, 1, 0);
    layout->addWidget(browse, 1, 1);
    return row;
}

QWidget* TAppSettingsForm::BuildFoldersPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("FoldersTS"));
    auto* layout = new QVBoxLayout(page);
    QWidget* firmware = FolderRow(new QLabel(tr("Расположение файлов ПО:")), FirmwarePath, QStringLiteral("FirmwarePath"));
    // The row is hidden, but its edit still takes part in LoadSettings and WriteSettings.
    firmware->setVisible(false); // kept for the firmware update, never shown
    layout->addWidget(firmware);
    layout->addWidget(FolderRow(new QLabel(tr("Расположение файлов пользовательских настроек:")), UserConfPath,
                                QStringLiteral("UserConfPath")));
    layout->addWidget(FolderRow(new QLabel(tr("Расположение файлов резервных копий:")), RegBackupPath,
                                QStringLiteral("RegBackupPath")));
    layout->addWidget(FolderRow(new QLabel(tr("Расположение файлов отчетов журнала событий:")), LogReportPath,
                                QStringLiteral("LogReportPath")));
    layout->addStretch();
    return page;
}

void TAppSettingsForm::SelectPage(int index)
{
    // Every page except the selected one is disabled; an out-of-range index disables all pages and
    // leaves the current page as it was.
    for (int i = 0; i < SettingsPC->count(); ++i)
        SettingsPC->widget(i)->setEnabled(i == index);
    if (index >= 0 && index < SettingsPC->count())
        SettingsPC->setCurrentIndex(index);
}

void TAppSettingsForm::UpdateDemoSystemEnabled()
{
    // Index 0 is the demo mode, the first entry added in BuildSystemPage; only in that mode does
    // the default system matter.
    const bool demo = DefaultModeCmB->currentIndex() == 0;
    DefaultSystemCmb->setEnabled(demo);
    m_defaultSystemLabel->setEnabled(demo);
}

void TAppSettingsForm::LoadSettings()
{
    TAppSettingsStore store(m_versionTag);
    // With no usable store the controls keep their current contents, and the demo-system enabling
    // below is not updated.
    if (!store.IsOpen())
        return;
    // Missing values fall back to the list shown, the second mode entry and the first demo system;
    // a stored value of the wrong type throws TSettingsTypeError from the store.
    ShowAllSoftChB->setChecked(store.ReadBool(QStringLiteral("ShowAllSoft"), true));
    DefaultModeCmB->setCurrentIndex(store.ReadInteger(QStringLiteral("DefaultMode"), 1));
    DefaultSystemCmb->setCurrentIndex(store.ReadInteger(QStringLiteral("DefaultSystem"), 0));
    // Always taken from the program folder; a stored "Firmware" value is never read back.
    FirmwarePath->setText(Folder(QStringLiteral("base")));
    UserConfPath->setText(store.ReadString(QStringLiteral("UserConf"), DefaultUserFolder(QStringLiteral("conf"))));
    RegBackupPath->setText(store.ReadString(QStringLiteral("Backup"), DefaultUserFolder(QStringLiteral("reg"))));
    LogReportPath->setText(store.ReadString(QStringLiteral("Report"), DefaultUserFolder(QStringLiteral("report"))));
    ProgramSetPath = Folder(QStringLiteral("drv_base"));
    UpdateDemoSystemEnabled();
}

void TAppSettingsForm::BuildLanguageList()
{
    const TLocalization& l10n = TLocalization::Instance();
    // "RU" is always the first entry and the translations follow, so m_languages and LangCmB share
    // indexes.
    QStringList codes{QStringLiteral("RU")};
    codes << l10n.AvailableTranslations();
    m_languages.clear();
    LangCmB->clear();
    for (const QString& code : codes) {
        m_languages.push_back({TLocalization::LocaleId(code), code, TLocalization::EnglishName(code),
                               TLocalization::NativeName(code)});
        LangCmB->addItem(m_languages.back().NativeName);
    }
    QString registered = l10n.RegisteredLanguage();
    // No registered language counts as "RU".
    if (registered.isEmpty())
        registered = QStringLiteral("RU");
    const int wanted = TLocalization::LocaleId(registered);
    // If no entry has the wanted locale id, the combo keeps the index it got while the items were
    // added.
    for (size_t i = 0; i < m_languages.size(); ++i)
        if (m_languages[i].LocaleId == wanted) {
            LangCmB->setCurrentIndex(static_cast<int>(i));
            break;
        }
}

void TAppSettingsForm::showEvent(QShowEvent* event)
{
    LoadSettings(); // cancelled edits of an earlier showing are discarded
    QDialog::showEvent(event);
}

void TAppSettingsForm::BrowseFolder(QToolButton* button)
{
    QLineEdit* edit = nullptr;
    // Matched by object-name prefix against the button's name, e.g. "UserConfPathBtn" starts with
    // "UserConfPath"; none of the four names is a prefix of another, so at most one edit matches.
    for (QLineEdit* candidate : {FirmwarePath, UserConfPath, RegBackupPath, LogReportPath})
        if (button->objectName().startsWith(candidate->objectName()))
            edit = candidate;
    if (!edit)
        return;
    const QString chosen = QFileDialog::getExistingDirectory(this, button->property("folderLabel").toString(),
                                                             edit->text(), QFileDialog::ShowDirsOnly);
    // An empty result means the dialog was cancelled, and the edit keeps its text.
    if (!chosen.isEmpty())
        edit->setText(chosen);
}

void TAppSettingsForm::WriteSettings()
{
    TAppSettingsStore store(m_versionTag);
    store.WriteBool(QStringLiteral("ShowAllSoft"), ShowAllSoftChB->isChecked());
    store.WriteInteger(QStringLiteral("DefaultMode"), DefaultModeCmB->currentIndex());
    store.WriteInteger(QStringLiteral("DefaultSystem"), DefaultSystemCmb->currentIndex());
    const int lang = LangCmB->currentIndex();
    // With no valid selection, the language written is "RU".
    const QString code = lang >= 0 && lang < int(m_languages.size()) ? m_languages[lang].Code : QStringLiteral("RU");
    store.WriteString(QStringLiteral("Language"), code);
    store.WriteString(QStringLiteral("Firmware"), FirmwarePath->text());
    store.WriteString(QStringLiteral("UserConf"), UserConfPath->text());
    store.WriteString(QStringLiteral("Backup"), RegBackupPath->text());
    store.WriteString(QStringLiteral("Report"), LogReportPath->text());
    store.WriteString(QStringLiteral("ProgramSetPath"), ProgramSetPath);
    // Synced here, so the values reach storage before OKBitBtnClick may restart the program.
    store.Flush();
}

void TAppSettingsForm::CopyReportStyleSheet() const
{
    // QFile::copy never overwrites, and a missing source just fails: both wanted. The
    // folder is made here, its first use, so reports find their style sheet.
    QDir().mkpath(LogReportPath->text());
    QFile::copy(ProgramSetPath + QStringLiteral("/report.css"), LogReportPath->text() + QStringLiteral("/report.css"));
}

void TAppSettingsForm::OKBitBtnClick()
{
    WriteSettings();
    CopyReportStyleSheet();
    // Nothing more happens when no language is selected; the settings were already written above.
    const int lang = LangCmB->currentIndex();
    if (lang < 0 || lang >= int(m_languages.size()))
        return;
    TLocalization& l10n = TLocalization::Instance();
    const QString selected = m_languages[lang].Code;
    QString registered = l10n.RegisteredLanguage();
    if (registered.isEmpty())
        registered = QStringLiteral("RU");
    // Compared with the registered language, again treating empty as "RU", so keeping the current
    // language skips both registration and restart.
    if (selected == registered)
        return;
    // The language is registered before asking, so it takes effect at the next start even if the
    // restart is declined.
    l10n.RegisterLanguage(selected);
    // Both functions are checked for being set; if either is missing, only the registration
    // happens.
    if (ConfirmRestart && ConfirmRestart() && Restart)
        Restart();
}
