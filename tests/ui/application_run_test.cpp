#include "forms/application.h"
#include "tests/support/modal_box_watcher.h"
#include "tests/ui/form1_fixture.h"

#include <QtTest>

using namespace pelik;

// Drives the whole application through its event loop, as the program's
// entry does: closing the window during a run leaves it up until "Stop".
class ApplicationRunTest : public QObject {
    Q_OBJECT

private slots:
    void closeDuringARunTakesEffectOnceStopped()
    {
        ModalBoxWatcher boxes;
        auto& application = forms::Application();
        TForm1* form = nullptr;
        application.CreateForm(form);
        int iterationsAtClose = 0;
        int iterationsAtStop = 0;
        bool visibleAtStop = false;
        QTimer::singleShot(0, form, [&] {
            DuringRun(*form, {[&] {
                                  iterationsAtClose = form->World().Iterations;
                                  form->close();
                              },
                              [&] { TypeInto(EditOf(*form, "FishGestation"), QStringLiteral("-")); }, [] {},
                              [&] {
                                  iterationsAtStop = form->World().Iterations;
                                  visibleAtStop = form->isVisible();
                              }});
        });
        application.Run();  // returns only once the application has ended
        QVERIFY(application.Terminated());
        QVERIFY(visibleAtStop);
        QVERIFY(iterationsAtStop > iterationsAtClose);
        // Error boxes still show after the close request.
        QCOMPARE(boxes.Seen().size(), 1u);
        QCOMPARE(boxes.Seen()[0].text, QStringLiteral("'-' is not a valid integer value."));
        QCOMPARE(form->ButtonGoStop->Caption(), QStringLiteral("Go"));
        application.Finalize();
    }
};

QTEST_MAIN(ApplicationRunTest)
#include "application_run_test.moc"
