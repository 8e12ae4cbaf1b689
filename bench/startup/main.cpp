// Start-up: the time from starting kelmo-r to its first painted main window, against the
// same for a minimal Qt Widgets window on the same platform (offscreen unless
// QT_QPA_PLATFORM says otherwise). Each program is started a few times with
// KELMO_EXIT_AFTER_FIRST_PAINT set; the median counts. The ratio is kelmo-r / minimal.
// Usage: bench_startup [path of kelmo-r] [runs]      (bench_startup --window: the minimal window)
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The yardstick: a main window with a label and a status bar, reporting its first paint
// the way kelmo-r does.
class TMinimalWindow : public QMainWindow {
protected:
    void paintEvent(QPaintEvent* event) override
    {
        QMainWindow::paintEvent(event);
        if (m_reported)
            return;
        m_reported = true;
        QTimer::singleShot(0, qApp, [] {
            std::fputs("first paint\n", stdout);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }

private:
    bool m_reported = false;
};

int RunMinimalWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    TMinimalWindow window;
    window.setWindowTitle(QStringLiteral("Kelmo-R"));
    window.setCentralWidget(new QLabel(QStringLiteral("Настройка прибора")));
    window.statusBar()->showMessage(QStringLiteral("Прибор подключен."));
    window.resize(800, 600);
    window.show();
    return app.exec();
}

// Milliseconds from start until the program printed its first-paint line; -1 when it never did.
double StartToFirstPaint(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    double elapsed = -1;
    while (process.waitForReadyRead(30000)) {
        if (process.readAllStandardOutput().contains("first paint")) {
            elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            break;
        }
    }
    if (!process.waitForFinished(10000))
        process.kill();
    return elapsed;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--window")
        return RunMinimalWindow(argc, argv);

    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString kelmo = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                   : QCoreApplication::applicationDirPath() + QStringLiteral("/kelmo-r");
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

    QTemporaryDir home; // settings of a user who has started the program before
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("KELMO_EXIT_AFTER_FIRST_PAINT"), QStringLiteral("1"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    // One unmeasured start each: the first start writes the settings, and the file cache warms.
    StartToFirstPaint(kelmo, {}, env);
    StartToFirstPaint(self, {QStringLiteral("--window")}, env);
    std::vector<double> program, minimal;
    for (int i = 0; i < runs; ++i) {
        program.push_back(StartToFirstPaint(kelmo, {}, env));
        minimal.push_back(StartToFirstPaint(self, {QStringLiteral("--window")}, env));
        if (program.back() < 0 || minimal.back() < 0) {
            std::fprintf(stderr, "%s never reported its first paint\n",
                         qPrintable(program.back() < 0 ? kelmo : self));
            return 1;
        }
    }
    const double programMs = Median(program);
    const double minimalMs = Median(minimal);
    std::printf("platform %s, median of %d starts\n", qPrintable(env.value(QStringLiteral("QT_QPA_PLATFORM"))),
                runs);
    std::printf("kelmo-r to first paint        %8.1f ms\n", programMs);
    std::printf("minimal window to first paint %8.1f ms\n", minimalMs);
    std::printf("ratio %.2f\n", programMs / minimalMs);
    return 0;
}
