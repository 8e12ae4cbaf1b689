// kelmo: the command-line tool of Kelmo-R.
#include "cli/CommandRegistry.h"

#include <iostream>

namespace {
// Lists each command's synopsis and summary in the order Commands() returns them, then the fixed
// help on ports, links, output and exit codes.
void PrintUsage(std::ostream& out)
{
    out << "usage: kelmo <command> [options]\n\ncommands:\n";
    for (const TCliCommand& command : TCommandRegistry::Instance().Commands())
        out << "  " << command.Synopsis << "\n      " << command.Summary << '\n';
    out << "\nports: --port usb (default), --port sim:<device type>, --port unix:<socket path>;\n"
           "       without --port the environment variable KELMO_PORT, if set\n"
           "       --sim-memory FILE seeds the in-process simulator with a memory image\n"
           "links: --link 0-4 or firmware, module, config, short, radio\n"
           "output: --format json for identify, config show, config diff and radio tables\n"
           "firmware: files in --dir D (default: base beside the program); write asks unless --yes\n"
           "--version prints the version\n"
           "exit codes: 0 success, 1 device or protocol error, 2 usage, 130 stopped by Ctrl-C or SIGTERM\n";
}
} // namespace

int main(int argc, char** argv)
{
    TCliArguments args;
    std::string error;
    if (!args.Parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
        std::cerr << "kelmo: " << error << '\n';
        return CliExit::kUsage;
    }
    // --version is checked before help and before any command lookup, so it wins whatever else is
    // on the line.
    if (args.Flag("--version")) {
        std::cout << "kelmo " << KELMO_VERSION << '\n';
        return CliExit::kOk;
    }
    // Only an explicit --help or -h prints usage to stdout and exits 0; no command word at all
    // prints it to stderr and exits with the usage code.
    if (args.Flag("--help") || args.Flag("-h") || args.Positional().empty()) {
        PrintUsage(args.Positional().empty() && !args.Flag("--help") && !args.Flag("-h") ? std::cerr : std::cout);
        return args.Positional().empty() && !args.Flag("--help") && !args.Flag("-h") ? CliExit::kUsage : CliExit::kOk;
    }
    size_t consumed = 0;
    // Find matches the leading positional words to a command and reports in consumed how many it
    // used; the rest are operands, and more than MaxOperands is reported as an unknown command.
    const TCliCommand* command = TCommandRegistry::Instance().Find(args.Positional(), consumed);
    if (command == nullptr || args.Positional().size() - consumed > command->MaxOperands) {
        std::cerr << "kelmo: unknown command";
        for (const std::string& word : args.Positional())
            std::cerr << ' ' << word;
        std::cerr << "\n\n";
        PrintUsage(std::cerr);
        return CliExit::kUsage;
    }
    // Each flag is checked against this command, so an option valid only for another command is
    // refused here.
    for (const std::string& flag : args.Flags()) {
        if (TCommandRegistry::Instance().AcceptsFlag(*command, flag))
            continue;
        std::cerr << "kelmo: unknown option " << flag << '\n';
        return CliExit::kUsage;
    }
    TCliContext context{args, std::cout, std::cerr};
    // Any std::exception escaping a command is printed and mapped to the device error exit code.
    try {
        return command->Run(context);
    } catch (const std::exception& exception) {
        std::cerr << "kelmo: " << exception.what() << '\n';
        return CliExit::kDeviceError;
    }
}
