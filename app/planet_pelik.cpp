// The window's entry: read the command line, create the application and the
// main form, then run.

#include "forms/application.h"
#include "ui/command_line.h"
#include "ui/unit1.h"

#include <iostream>
#include <string_view>
#include <vector>

namespace {

// --help and --version answer without a display, so that they work on any
// terminal and the man page can be made from them at build time.
int PrintAndStop(const std::string& text)
{
    std::cout << text << std::flush;
    if (std::cout) return pelik::WindowExitDone;
    std::cerr << "planet-pelik: could not write to standard output\n" << std::flush;
    return pelik::WindowExitFailed;
}

int RunWindow(int argc, char* argv[], const pelik::WindowOptions& options)
{
    auto& application = forms::Application();
    try {
        application.Initialize(argc, argv, pelik::WindowExitFailed);
        pelik::TForm1* form1 = nullptr;
        application.CreateForm(form1, options.start);
        // Shown before the main window, which then opens on top with the focus.
        if (options.chart) form1->ShowPopulations();
        application.Run();
    } catch (const forms::Exception& error) {
        application.ShowException(error);
    }
    application.Finalize();
    return pelik::WindowExitDone;
}

}  // namespace

int main(int argc, char* argv[])
{
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const pelik::ParsedWindowOptions parsed = pelik::ParseWindowOptions(args);
    // Refused before Qt starts, so a mistyped option never opens a window.
    if (!parsed.options) {
        std::cerr << "planet-pelik: " << parsed.error << '\n' << std::flush;
        return pelik::WindowExitBadCommandLine;
    }
    if (parsed.options->help) return PrintAndStop(pelik::WindowUsageText());
    if (parsed.options->version) return PrintAndStop(pelik::WindowVersionText());
    return RunWindow(argc, argv, *parsed.options);
}
