/*
 * Reads --format (text by default), sets json only for "json", and rejects any other value with a
 * message.
 */
#include "cli/OutputFormat.h"

#include <ostream>

bool CliFormat::Parse(TCliContext& context, bool& json)
{
    const std::string format = context.Args.Option("--format").value_or("text");
    json = format == "json";
    if (json || format == "text")
        return true;
    context.Err << "kelmo: --format is text or json\n";
    return false;
}
