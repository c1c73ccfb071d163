// The pace of "Go": a generation let go at each interval of its speed,
// read from a clock the test moves by a millisecond at each pass of the
// event loop, so that every figure is exact on any machine.

#include "ui/run_pacer.h"
#include "ui/run_speed.h"

#include <QtTest>

#include <chrono>
#include <vector>

using pelik::RunPacer;
using namespace std::chrono_literals;

namespace {

// A clock that moves on by a millisecond whenever events are handled.
class SteppedClock {
public:
    SteppedClock()
    {
        QObject::connect(&tick_, &QTimer::timeout, [this] { now_ += 1ms; });
        tick_.start(0);
    }

    RunPacer::ReadClock Reader()
    {
        return [this] { return RunPacer::Clock::time_point(now_); };
    }
    std::chrono::milliseconds Now() const { return now_; }
    void JumpBy(std::chrono::milliseconds by) { now_ += by; }

private:
    QTimer tick_;
    std::chrono::milliseconds now_{0};
};

// When each of `count` generations was let go, at the speed.
std::vector<std::chrono::milliseconds> LetGo(RunPacer& pacer, SteppedClock& clock, int perSecond, int count)
{
    std::vector<std::chrono::milliseconds> times;
    for (int k = 0; k < count; ++k) {
        pacer.AwaitNextGeneration([perSecond] { return perSecond; }, [] { return true; });
        times.push_back(clock.Now());
    }
    return times;
}

using Times = std::vector<std::chrono::milliseconds>;

}  // namespace

class RunPacerTest : public QObject {
    Q_OBJECT

private slots:
    void eachGenerationComesAtItsInterval()
    {
        SteppedClock clock;
        RunPacer pacer(clock.Reader());
        QCOMPARE(LetGo(pacer, clock, 10, 4), (Times{0ms, 100ms, 200ms, 300ms}));
    }

    void fullSpeedNeverWaitsNorReadsTheClock()
    {
        int reads = 0;
        RunPacer pacer([&reads] {
            ++reads;
            return RunPacer::Clock::time_point{};
        });
        for (int k = 0; k < 1000; ++k)
            pacer.AwaitNextGeneration([] { return pelik::FullSpeed; }, [] { return true; });
        QCOMPARE(reads, 0);
    }

    // A little late, the next generation comes sooner, so the pace holds on
    // average; far behind, the pace starts afresh instead of in a burst.
    void aLateGenerationIsMadeUpButALongStopIsNot()
    {
        SteppedClock clock;
        RunPacer pacer(clock.Reader());
        QCOMPARE(LetGo(pacer, clock, 10, 2), (Times{0ms, 100ms}));
        clock.JumpBy(130ms);
        QCOMPARE(LetGo(pacer, clock, 10, 2), (Times{230ms, 300ms}));
        clock.JumpBy(10s);
        QCOMPARE(LetGo(pacer, clock, 10, 2), (Times{10300ms, 10400ms}));
    }

    // At 1000 a second the timers' whole milliseconds lose time: up to 50 ms
    // of it is made up by generations let go at once.
    void aThousandASecondMakesUpWhatTheTimersLose()
    {
        SteppedClock clock;
        RunPacer pacer(clock.Reader());
        QCOMPARE(LetGo(pacer, clock, 1000, 2), (Times{0ms, 1ms}));
        clock.JumpBy(20ms);
        const Times madeUp = LetGo(pacer, clock, 1000, 25);
        QCOMPARE(madeUp.front(), 21ms);
        QCOMPARE(madeUp[19], 21ms);
        QCOMPARE(madeUp.back(), 26ms);
    }

    // A faster speed chosen during a wait ends it; so does the run's end.
    void theWaitEndsWithANewSpeedOrTheRunsEnd()
    {
        SteppedClock clock;
        RunPacer pacer(clock.Reader());
        LetGo(pacer, clock, 1, 1);
        int asked = 0;
        pacer.AwaitNextGeneration([&asked] { return ++asked < 20 ? 1 : 1000; }, [] { return true; });
        QVERIFY(clock.Now() < 100ms);
        bool running = true;
        QTimer::singleShot(0, [&running] { running = false; });
        pacer.AwaitNextGeneration([] { return 1; }, [&running] { return running; });
        QVERIFY(clock.Now() < 1000ms);
    }
};

QTEST_MAIN(RunPacerTest)
#include "run_pacer_test.moc"
