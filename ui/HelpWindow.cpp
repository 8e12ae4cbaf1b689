/*
 * Builds a top-level help window: a text-only toolbar with back, forward and contents buttons over
 * a text browser, where back and forward follow the browser's history. ContentsPage picks the
 * contents file for a language, and ShowPage opens a page and brings the window forward. The first
 * page ever shown becomes the one the contents button returns to.
 */
#include "ui/HelpWindow.h"

#include <QAction>
#include <QFileInfo>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Справка - Kelmo-R"));
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setOpenExternalLinks(true);
    QAction* back = bar->addAction(tr("Назад"), m_browser, &QTextBrowser::backward);
    QAction* forward = bar->addAction(tr("Вперёд"), m_browser, &QTextBrowser::forward);
    bar->addAction(tr("Содержание"), this, [this] { m_browser->setSource(QUrl::fromLocalFile(m_contents)); });
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    // Both start disabled because the browser has no history yet; the two connections below then
    // follow its backwardAvailable and forwardAvailable signals.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_browser, 1);
    resize(720, 560);
}

QString THelpWindow::ContentsPage(const QString& programFolder, const QString& language)
{
    const QString help = programFolder + QStringLiteral("help/");
    // The code is lowercased for the folder name, and programFolder must end with a separator,
    // since "help/" is appended to it directly.
    if (!language.isEmpty() && language != QLatin1String("RU")) {
        const QString translated = help + language.toLower() + QStringLiteral("/index.htm");
        if (QFileInfo::exists(translated))
            return translated;
    }
    const QString russian = help + QStringLiteral("index.htm");
    return QFileInfo::exists(russian) ? russian : QString();
}

void THelpWindow::ShowPage(const QString& path)
{
    // Only the first path shown is kept as the contents page, so later calls with other pages
    // leave the contents button pointing at it.
    if (m_contents.isEmpty())
        m_contents = path;
    m_browser->setSource(QUrl::fromLocalFile(path));
    show();
    raise();
    activateWindow();
}
