// An experiment worker: computes the runs of the page's experiment that it
// is given, one at a time, each from its own start as the runner computes
// it. The page keeps several busy and puts their runs together in order.
(function (Pelik) {
  'use strict';

  // Run `run` of `experiment` as the page takes it: its rows and summary
  // lines, its samples, and for a single run the ocean it ends with.
  function computeRun(experiment, run) {
    const result = experiment.computeRun(run);
    const done = { run, rows: result.rows, summary: result.summary, samples: result.samples };
    if (experiment.singleRun()) {
      done.state = experiment.stateText();
      done.png = experiment.png();
    }
    return done;
  }

  class ExperimentWorker {
    constructor(engine, post) {
      this.engine = engine;
      this.post = post;
      this.experiment = null;
      this.id = null;
    }

    handle(message) {
      if (message.op === 'experiment') {
        if (this.experiment) this.experiment.delete();
        this.experiment = new this.engine.Experiment(message.form);
        this.id = message.id;
        this.post({ type: 'experiment', id: this.id, problem: this.experiment.problem() });
      } else if (message.op === 'run') {
        const done = computeRun(this.experiment, message.run);
        const moved = [done.samples.buffer];
        if (done.png) moved.push(done.png.buffer);
        this.post(Object.assign({ type: 'run', id: this.id }, done), moved);
      } else {
        throw new Error('the experiment worker has no operation ' + message.op);
      }
    }
  }

  Pelik.computeRun = computeRun;
  Pelik.ExperimentWorker = ExperimentWorker;
})((globalThis.Pelik = globalThis.Pelik || {}));
