/*
 * Puts the data folder into the port options, then leaves the choice of transport and any error
 * text to TPortSelection::FactoryFor.
 */
#include "connection/PortSelection.h"

std::function<std::unique_ptr<TPort>()> PortFactoryFor(const std::string& option, const std::string& dataFolder,
                                                       std::string& error, TPortOptions options)
{
    options.DataFolder = dataFolder;
    return TPortSelection::FactoryFor(option, options, error);
}
