#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The file dialogs of the main window. The chosen type matters as much as the name
// (it selects the file format), so both come back. Tests replace the chooser.
class TFileDialogs {
public:
    struct TRequest {
        bool Save = false;
        QString Title;
        QString Folder;
        QString ProposedName;
        QString DefaultSuffix;
        QStringList Filters;
        int Filter = 0;
    };
    struct TChoice {
        QString Path; // empty: cancelled
        int Filter = 0;
    };
    using Chooser = std::function<TChoice(const TRequest&)>;

    static TChoice Choose(QWidget* parent, const TRequest& request);
    static void SetChooser(Chooser chooser);
    static void ResetChooser();

private:
    static Chooser& Current();
};
