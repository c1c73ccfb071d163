// How many generations a Go run should make now: as many as its speed
// allows since the run (or the last change of speed) began, or, at full
// speed, as many as fit in a short slice, so that the worker reads the
// page's messages between slices.
(function (Pelik) {
  'use strict';

  // After a pause (a hidden tab, a slow machine) a run at a set speed does
  // not try to catch up more than this.
  const MostBehindSeconds = 0.25;

  class GoPace {
    constructor(rate, now) {
      this.rate = rate; // generations a second, Infinity for full speed
      this.start = now;
      this.made = 0;
    }

    // Generations to make at `now`: Infinity at full speed, where the
    // slice's length decides.
    due(now) {
      if (this.rate === Infinity) return Infinity;
      const elapsed = (now - this.start) / 1000;
      const due = Math.floor(elapsed * this.rate) - this.made;
      const most = Math.max(1, Math.floor(this.rate * MostBehindSeconds));
      if (due > most) {
        this.made += due - most;
        return most;
      }
      return Math.max(0, due);
    }

    // Milliseconds until the next generation is due.
    wait(now) {
      if (this.rate === Infinity) return 0;
      return Math.max(0, ((this.made + 1) / this.rate) * 1000 - (now - this.start));
    }

    took(generations) {
      this.made += generations;
    }
  }

  Pelik.GoPace = GoPace;
})((globalThis.Pelik = globalThis.Pelik || {}));
