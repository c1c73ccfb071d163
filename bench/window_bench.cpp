// The window's speed: generations per second of a "Go" run through the real
// form, painting every generation, with the Populations chart closed (chart:0)
// and open (chart:1), and the cost of painting one ocean. Then the speeds a
// user chooses: full speed painting every k-th generation, and how close a
// run held to 1000 or 100 a second comes to it.
// Last, the frames a second of a 1000 x 1000 ocean at the default densities,
// shown whole (sampled) and zoomed in to 4 pixels a cell, and the cost of
// painting it.
// Runs on whichever Qt platform is set (offscreen by default, xcb under Xvfb).

#include "sim/generation_step.h"
#include "sim/ocean_commands.h"
#include "ui/ocean_picture.h"
#include "ui/unit1.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace pelik;

std::unique_ptr<TForm1> ShownForm()
{
    auto form = std::make_unique<TForm1>();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) qWarning("Form1 was not exposed");
    InitializeOcean(form->World(), 11);
    PutInFish(form->World());
    PutInSharks(form->World());
    return form;
}

// Presses "Go", and "Stop" once the run has made the given number of
// generations; the check runs in the run's own event processing.
void RunGenerations(TForm1& form, int generations)
{
    const int target = form.World().Iterations + generations;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (form.World().Iterations >= target && form.Running())
            QTest::mouseClick(form.ButtonGoStop, Qt::LeftButton);
    });
    watch.start(0);
    QTest::mouseClick(form.ButtonGoStop, Qt::LeftButton);
}

void BM_GoRunPaintingEveryGeneration(benchmark::State& state)
{
    auto form = ShownForm();
    if (state.range(0) != 0) {
        form->ShowPopulations();
        if (!QTest::qWaitForWindowExposed(form->Populations())) qWarning("the chart was not exposed");
    }
    constexpr int GenerationsPerRun = 500;
    const int before = form->World().Iterations;
    for (auto _ : state) RunGenerations(*form, GenerationsPerRun);
    state.SetItemsProcessed(form->World().Iterations - before);
    state.counters["generations_per_second"] =
        benchmark::Counter(form->World().Iterations - before, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GoRunPaintingEveryGeneration)
    ->ArgName("chart")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_GoRunPaintingEveryKth(benchmark::State& state)
{
    auto form = ShownForm();
    form->SetSpeed({FullSpeed, static_cast<std::int32_t>(state.range(0))});
    constexpr int GenerationsPerRun = 500;
    const int before = form->World().Iterations;
    for (auto _ : state) RunGenerations(*form, GenerationsPerRun);
    state.counters["generations_per_second"] =
        benchmark::Counter(form->World().Iterations - before, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GoRunPaintingEveryKth)
    ->ArgName("k")
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A second of generations at the chosen pace, every one painted.
void BM_GoRunAtPace(benchmark::State& state)
{
    auto form = ShownForm();
    const auto perSecond = static_cast<std::int32_t>(state.range(0));
    form->SetSpeed({perSecond, 1});
    const int before = form->World().Iterations;
    for (auto _ : state) RunGenerations(*form, perSecond);
    state.counters["generations_per_second"] =
        benchmark::Counter(form->World().Iterations - before, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GoRunAtPace)
    ->ArgName("perSecond")
    ->Arg(1000)
    ->Arg(100)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_DrawOcean(benchmark::State& state)
{
    auto form = ShownForm();
    for (int i = 0; i < 200; ++i) StepGeneration(form->World());
    for (auto _ : state)
        DrawOcean(form->Canvas, form->View(), form->World().grids.CurrentView(), form->Color());
    QCoreApplication::processEvents();
}
BENCHMARK(BM_DrawOcean)->Unit(benchmark::kMicrosecond);

// The default parameters' densities on an ocean of a million cells, made
// as --width 1000 --height 1000 makes it.
std::unique_ptr<TForm1> ShownLargeForm(int zoomSteps)
{
    WindowSettings settings{.seed = 11};
    settings.params.FishBeginPop = 15000;
    settings.params.SharksBeginPop = 9000;
    settings.params.Width = 1000;
    settings.params.Height = 1000;
    auto form = std::make_unique<TForm1>(settings);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) qWarning("Form1 was not exposed");
    QTest::mouseClick(form->ButtonFillOceanFish, Qt::LeftButton);
    QTest::mouseClick(form->ButtonFillOceanSharks, Qt::LeftButton);
    for (int step = 0; step < zoomSteps; ++step) form->ActionNamed(QStringLiteral("ActionZoomIn"))->trigger();
    return form;
}

void BM_GoRunLargeOcean(benchmark::State& state)
{
    auto form = ShownLargeForm(static_cast<int>(state.range(0)));
    constexpr int GenerationsPerRun = 20;
    const int before = form->World().Iterations;
    for (auto _ : state) RunGenerations(*form, GenerationsPerRun);
    state.counters["frames_per_second"] =
        benchmark::Counter(form->World().Iterations - before, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GoRunLargeOcean)
    ->ArgName("zoomSteps")
    ->Arg(0)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_DrawLargeOcean(benchmark::State& state)
{
    auto form = ShownLargeForm(static_cast<int>(state.range(0)));
    for (int i = 0; i < 20; ++i) StepGeneration(form->World());
    for (auto _ : state)
        DrawOcean(form->Canvas, form->View(), form->World().grids.CurrentView(), form->Color());
    QCoreApplication::processEvents();
}
BENCHMARK(BM_DrawLargeOcean)->ArgName("zoomSteps")->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
