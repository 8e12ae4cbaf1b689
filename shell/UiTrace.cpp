/*
 * Appends trace lines to the file named by KELMO_UI_TRACE. The file is opened once, on first use,
 * and kept open for the rest of the process.
 */
#include "shell/UiTrace.h"

#include <QFile>
#include <memory>

namespace {

QFile* TraceFile()
{
    static const std::unique_ptr<QFile> file = []() -> std::unique_ptr<QFile> {
        const QString path = qEnvironmentVariable("KELMO_UI_TRACE");
        if (path.isEmpty())
            return nullptr;
        auto opened = std::make_unique<QFile>(path);
        // A path that cannot be opened turns tracing off for the whole run, just like an unset
        // variable.
        if (!opened->open(QIODevice::Append | QIODevice::Text))
            return nullptr;
        return opened;
    }();
    return file.get();
}

} // namespace

bool UiTrace::Enabled()
{
    return TraceFile() != nullptr;
}

void UiTrace::Note(const QString& kind, const QString& text)
{
    QFile* file = TraceFile();
    if (!file)
        return;
    QString flat = text;
    flat.replace(QLatin1Char('\n'), QStringLiteral(" | "));
    file->write((kind + QStringLiteral(": ") + flat + QLatin1Char('\n')).toUtf8());
    file->flush();
}
