#pragma once

#include <QDialog>
#include <QUrl>

// "О программе", and the two actions that reach the maker: e-mail to support and
// the web site, both opened by the desktop.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(const QString& versionTag, QWidget* parent = nullptr);

    // mailto: address of message 344 with the subject "<executable>-<version tag>".
    static QUrl SupportMailUrl(const QString& versionTag);
    // http:// address of the host of message 345.
    static QUrl WebSiteUrl();
    static void SendMailToSupport(const QString& versionTag);
    static void OpenWebSite();
};
