// The ocean worker: holds the page's world and runs Go, so that the page
// stays responsive at full speed. Every message from the page is handled
// between two generations, as the window handles a button pressed during a
// run. Pictures go to the page one at a time: the next is sent once the
// page has painted the last, so a fast run never queues up pictures the
// display could not show.
(function (Pelik) {
  'use strict';

  // Populations and the generation are sent to the page at most this often
  // during a run.
  const StatusMilliseconds = 40;
  // A run reads its messages after at most this long...
  const SliceMilliseconds = 8;
  // ...and steps at most this many generations in one call of the engine.
  const MostPerCall = 64;

  class OceanWorker {
    constructor(engine, post) {
      this.engine = engine;
      this.world = new engine.World();
      this.post = post;
      this.pace = null;
      this.paintEvery = 1;
      this.rate = Infinity;
      this.frameOut = false; // a picture the page has not painted yet
      this.paintWaiting = false; // a generation to paint once it has
      this.points = []; // generation, fish, sharks, not yet sent
      this.lastStatus = 0;
      this.tick = new MessageChannel();
      this.tick.port1.onmessage = () => this.runSlice();
    }

    handle(message) {
      const handler = this.handlers()[message.op];
      if (!handler) throw new Error('the ocean worker has no operation ' + message.op);
      handler(message);
    }

    handlers() {
      return {
        initialize: (m) => this.initialize(m.seed),
        empty: () => this.changed(() => this.world.empty()),
        putInFish: () => this.changed(() => this.world.putInFish()),
        putInSharks: () => this.changed(() => this.world.putInSharks()),
        render: () => this.changed(() => this.paint()),
        step: () => this.step(),
        count: () => this.post({ type: 'counted', fish: this.world.fish(), sharks: this.world.sharks() }),
        go: (m) => this.go(m.rate, m.paintEvery),
        stop: () => this.stop(),
        speed: (m) => this.setSpeed(m.rate, m.paintEvery),
        parameter: (m) => {
          this.world.setParameter(m.name, m.value);
          this.sendStatus();
        },
        draw: (m) => this.changed(() => this.draw(m.cells)),
        painted: () => this.painted(),
        saveState: (m) => this.post({ type: 'state', request: m.request, text: this.world.stateText(),
                                      seed: this.world.seed(), generation: this.world.iterations() }),
        cells: (m) => this.post({ type: 'cells', request: m.request, text: this.world.cellsText() }),
        png: (m) => {
          const png = this.world.png();
          this.post({ type: 'png', request: m.request, bytes: png.buffer, seed: this.world.seed(),
                      generation: this.world.iterations() }, [png.buffer]);
        },
        open: (m) => this.open(m.text, m.name),
      };
    }

    // An ocean too large to be made here is refused and the world stays.
    initialize(seed) {
      const problem = this.world.initialize(seed);
      if (problem !== '') {
        this.post({ type: 'refused', problem });
        this.sendStatus();
        return;
      }
      this.points = [];
      this.post({ type: 'chartReset' });
      this.changed(() => {});
    }

    // A change between generations: the chart's point of this generation
    // is counted again, and the page hears of it at once.
    changed(action) {
      action();
      this.countPoint();
      this.sendStatus();
    }

    countPoint() {
      this.points.push(this.world.iterations(), this.world.fish(), this.world.sharks());
    }

    draw(cells) {
      for (let k = 0; k + 2 < cells.length; k += 3) this.world.draw(cells[k], cells[k + 1], cells[k + 2]);
    }

    open(text, name) {
      const problem = this.world.open(text, name);
      if (problem === '') {
        this.points = [];
        this.post({ type: 'chartReset' });
        this.changed(() => this.paint());
      }
      this.post({ type: 'opened', name, problem });
    }

    // One generation, painted, whether or not a run goes on.
    step() {
      this.advance(1);
      this.paint();
      this.sendStatus();
    }

    advance(generations) {
      this.world.stepCounted(generations);
      const counts = this.world.counts();
      const first = this.world.iterations() - generations + 1;
      for (let k = 0; k < generations; ++k) this.points.push(first + k, counts[2 * k], counts[2 * k + 1]);
    }

    paint() {
      const pixels = this.world.pixels().slice(); // a copy the page takes over
      this.frameOut = true;
      this.paintWaiting = false;
      this.post({ type: 'frame', generation: this.world.iterations(), width: this.world.width() * 3,
                  height: this.world.height() * 3, pixels: pixels.buffer }, [pixels.buffer]);
    }

    painted() {
      this.frameOut = false;
      if (this.paintWaiting) this.paint();
    }

    // A generation that should be painted: now, or once the page is ready.
    paintWhenReady() {
      if (this.frameOut) {
        this.paintWaiting = true;
      } else {
        this.paint();
      }
    }

    go(rate, paintEvery) {
      if (this.pace) return;
      this.setSpeed(rate, paintEvery);
      this.pace = new Pelik.GoPace(this.rate, performance.now());
      this.sendStatus();
      this.schedule(0);
    }

    // A run going on keeps going at the new speed from now on.
    setSpeed(rate, paintEvery) {
      this.rate = rate === null ? Infinity : rate;
      this.paintEvery = paintEvery;
      if (this.pace) this.pace = new Pelik.GoPace(this.rate, performance.now());
    }

    get running() {
      return this.pace !== null;
    }

    // The generation Stop leaves is painted, so that the picture shows the
    // ocean the counter names.
    stop() {
      if (!this.pace) return;
      this.pace = null;
      clearTimeout(this.timer);
      this.paintWhenReady();
      this.sendStatus();
    }

    schedule(milliseconds) {
      if (milliseconds <= 0) {
        this.tick.port2.postMessage(null);
      } else {
        this.timer = setTimeout(() => this.runSlice(), milliseconds);
      }
    }

    // The generations due now, stopping at every one that is to be painted,
    // for at most a slice's time.
    runSlice() {
      if (!this.pace) return;
      const begin = performance.now();
      let due = this.pace.due(begin);
      while (due > 0) {
        const toPaint = this.paintEvery - this.paintPhase();
        const now = Math.min(due, toPaint, MostPerCall);
        this.advance(now);
        this.pace.took(now);
        due -= now;
        if (this.paintPhase() === 0) this.paintWhenReady();
        if (performance.now() - begin >= SliceMilliseconds) break;
      }
      if (performance.now() - this.lastStatus >= StatusMilliseconds) this.sendStatus();
      this.schedule(this.pace.wait(performance.now()));
    }

    // Generations since the last one to paint, a multiple of paintEvery
    // (the counter may have wrapped to negative numbers).
    paintPhase() {
      const k = this.paintEvery;
      return ((this.world.iterations() % k) + k) % k;
    }

    sendStatus() {
      this.lastStatus = performance.now();
      const points = Float64Array.from(this.points); // counts of a large ocean pass 2^31
      this.points = [];
      this.post({ type: 'status', generation: this.world.iterations(), seed: this.world.seed(),
                  running: this.running, params: this.parameters(), points: points.buffer }, [points.buffer]);
    }

    parameters() {
      const values = {};
      for (const parameter of this.engine.parameters()) values[parameter.name] = this.world.parameter(parameter.name);
      return values;
    }
  }

  Pelik.OceanWorker = OceanWorker;
})((globalThis.Pelik = globalThis.Pelik || {}));
