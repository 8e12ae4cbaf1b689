#pragma once

#include <QWidget>

class QTextBrowser;

// The program's own help: the HTML pages of the folder "help" beside the program in a
// window of their own, opened at the contents page of the current language.
class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget* parent = nullptr);

    // The contents page for a language ("RU" or empty: help/index.htm; another code:
    // help/<code>/index.htm when it exists, else the Russian one); empty when none exists.
    static QString ContentsPage(const QString& programFolder, const QString& language);

    // Shows the window at a page and brings it to the front.
    void ShowPage(const QString& path);
    QTextBrowser* Browser() const { return m_browser; }

private:
    QTextBrowser* m_browser = nullptr;
    QString m_contents;
};
