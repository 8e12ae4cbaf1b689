/*
 * Runs one open or save dialog from a TRequest and returns the chosen path together with the
 * chosen filter's index. A chooser installed through SetChooser answers every request instead of
 * the dialog, until ResetChooser empties it.
 */
#include "shell/FileDialogs.h"

#include <QDir>
#include <QFileDialog>

TFileDialogs::Chooser& TFileDialogs::Current()
{
    static Chooser chooser;
    return chooser;
}

void TFileDialogs::SetChooser(Chooser chooser)
{
    Current() = std::move(chooser);
}

void TFileDialogs::ResetChooser()
{
    Current() = {};
}

TFileDialogs::TChoice TFileDialogs::Choose(QWidget* parent, const TRequest& request)
{
    if (Current())
        return Current()(request);
    QFileDialog dialog(parent, request.Title, request.Folder);
    dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The overwrite question is the program's own (a catalogue message).
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilters(request.Filters);
    if (request.Filter >= 0 && request.Filter < request.Filters.size())
        dialog.selectNameFilter(request.Filters[request.Filter]);
    dialog.setDefaultSuffix(request.DefaultSuffix);
    if (!request.ProposedName.isEmpty())
        dialog.selectFile(request.ProposedName);
    TChoice choice;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return choice;
    choice.Path = dialog.selectedFiles().first();
    // indexOf gives -1 when the selected filter is not in the request's list; that case is
    // reported as filter 0.
    choice.Filter = std::max<int>(0, request.Filters.indexOf(dialog.selectedNameFilter()));
    return choice;
}
