// Start-up of the main window with its settings pages created when first shown,
// against the same window with every page built at once, as it used to be.
// Usage: bench_page_startup [repetitions]; the last line is "ratio <eager / lazy>".
#include <QApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "editor/PageRegistry.h"
#include "messages/Mui.h"
#include "shell/Localization.h"
#include "ui/ZDevSettingsForm.h"

namespace {

using Clock = std::chrono::steady_clock;

template <class Work>
double MillisecondsPerRun(int repetitions, Work work)
{
    work(); // warm caches and the style
    const auto start = Clock::now();
    for (int i = 0; i < repetitions; ++i)
        work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / repetitions;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const QString folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    TLocalization::Instance().SetProgramFolder(folder);
    Mui::SetProgramFolder(folder.toStdString());
    Mui::SetCurrentLanguage("RU");
    Mui::LoadMessages("");

    const double lazy = MillisecondsPerRun(repetitions, [] {
        TZDevSettingsForm form(nullptr, nullptr, QStringLiteral("v2_4"));
    });
    const double eager = MillisecondsPerRun(repetitions, [] {
        TZDevSettingsForm form(nullptr, nullptr, QStringLiteral("v2_4"));
        for (const QString& name : form.Pages()->Names())
            form.Pages()->Find(name);
    });
    std::printf("window, pages when first shown: %8.2f ms\n", lazy);
    std::printf("window, every page at start:    %8.2f ms\n", eager);
    std::printf("ratio %.2f\n", eager / lazy);
    return 0;
}
