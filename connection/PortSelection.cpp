#include "connection/PortSelection.h"

#include "link/Port.h"

std::function<std::unique_ptr<TPort>()> PortFactoryFor(const std::string& option, const std::string& dataFolder,
                                                       std::string& error, TPortOptions options)
{
    options.DataFolder = dataFolder;
    auto first = std::make_shared<std::unique_ptr<TPort>>(TPortFactory::Create(option, options, error));
    if (!*first)
        return {};
    return [first, option, options]() -> std::unique_ptr<TPort> {
        if (*first)
            return std::move(*first);
        std::string ignored; // the option was checked with the first port
        return TPortFactory::Create(option, options, ignored);
    };
}
