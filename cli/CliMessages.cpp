/*
 * Writes CLI failures to the error stream and loads the message catalogue, turning any exception
 * during loading into such a failure report.
 */
#include "cli/CliMessages.h"

#include "cli/CliPaths.h"
#include "messages/Mui.h"

#include <exception>
#include <ostream>

int CliFail(TCliContext& context, const std::string& text, int code)
{
    context.Err << "kelmo: " << text << '\n';
    return code;
}

bool LoadCliCatalogue(TCliContext& context)
{
    try {
        // The catalogue is looked up in the data folder's parent directory, passed with a trailing
        // slash.
        Mui::SetProgramFolder(CliDataFolder(context.Args).parent_path().string() + "/");
        Mui::LoadMessages("");
        return true;
    } catch (const std::exception& e) {
        CliFail(context, e.what());
        return false;
    }
}
