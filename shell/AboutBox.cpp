/*
 * Builds the About dialog, with the product name, the four-part program version, a description and
 * an OK button. It also provides static helpers that form the support mail and web site addresses
 * from catalogue messages and hand them to the desktop. The mail and web helpers need no dialog
 * instance.
 */
#include "shell/AboutBox.h"

#include "messages/Mui.h"
#include "shell/VersionInfo.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QUrlQuery>
#include <QVBoxLayout>

TAboutBox::TAboutBox([[maybe_unused]] const QString& versionTag, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("О программе"));
    auto* layout = new QVBoxLayout(this);
    auto* product = new QLabel(QStringLiteral("Kelmo-R"));
    product->setObjectName(QStringLiteral("ProductName"));
    QFont font = product->font();
    // Six points larger than the label's default font, and bold.
    font.setPointSize(font.pointSize() + 6);
    font.setBold(true);
    product->setFont(font);
    layout->addWidget(product);
    // The tag names the settings group; people want the version itself.
    auto* version = new QLabel(tr("Версия:") + QLatin1Char(' ') + TVersionInfo::Current().FourPart());
    version->setObjectName(QStringLiteral("Version"));
    layout->addWidget(version);
    auto* comments = new QLabel(tr("Программа смены ПО и настройки режимов работы приборов систем «Сарво ЗК М»"));
    comments->setWordWrap(true);
    layout->addWidget(comments);
    layout->addWidget(new QLabel(tr("© Орвек")));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

QUrl TAboutBox::SupportMailUrl(const QString& versionTag)
{
    // Executable file name plus tag, e.g. "app" and "v2" give the subject "app-v2".
    const QString subject = QFileInfo(QCoreApplication::applicationFilePath()).fileName() + QLatin1Char('-') + versionTag;
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // The address text is trimmed, so stray whitespace around the message does not end up in the
    // mailto path.
    url.setPath(QString::fromStdString(Mui::MessageText(344)).trimmed());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), subject);
    url.setQuery(query);
    return url;
}

QUrl TAboutBox::WebSiteUrl()
{
    // The catalogue text holds only the host; the scheme is put in front of it here after
    // trimming.
    return QUrl(QStringLiteral("http://") + QString::fromStdString(Mui::MessageText(345)).trimmed());
}

void TAboutBox::SendMailToSupport(const QString& versionTag)
{
    QDesktopServices::openUrl(SupportMailUrl(versionTag)); // no feedback on failure
}

void TAboutBox::OpenWebSite()
{
    // As in SendMailToSupport, the result of openUrl is ignored.
    QDesktopServices::openUrl(WebSiteUrl());
}
