// The window's entry: create the application and the main form, then run.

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
    return std::cout ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const pelik::WindowOptions options = pelik::ParseWindowOptions(args);
    if (options.help) return PrintAndStop(pelik::WindowUsageText());
    if (options.version) return PrintAndStop(pelik::WindowVersionText());

    auto& application = forms::Application();
    try {
        application.Initialize(argc, argv);
        pelik::TForm1* form1 = nullptr;
        application.CreateForm(form1);
        application.Run();
    } catch (const forms::Exception& error) {
        application.ShowException(error);
    }
    application.Finalize();
    return 0;
}
