// The window's entry: create the application and the main form, then run.

#include "forms/application.h"
#include "ui/unit1.h"

int main(int argc, char* argv[])
{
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
