// An experiment's files, put together from its runs as they come back from
// the workers in any order: the rows and the summary in run order under
// their headers, as the runner writes them, and the runs for the plot.
(function (Pelik) {
  'use strict';

  class ExperimentFiles {
    // headers: {rows, summary}, the header lines of the two CSV files.
    constructor(runCount, headers) {
      this.runs = new Array(runCount);
      this.headers = headers;
      this.done = 0;
    }

    add(run) {
      if (this.runs[run.run] === undefined) this.done += 1;
      this.runs[run.run] = run;
    }

    get complete() {
      return this.done === this.runs.length;
    }

    rows() {
      return this.headers.rows + this.runs.map((run) => run.rows).join('');
    }

    summary() {
      return this.headers.summary + this.runs.map((run) => run.summary).join('');
    }

    plotRuns() {
      return this.runs.map((run) => ({ run: run.run, samples: run.samples }));
    }

    // The one run of a single-run experiment, with the ocean it ended with.
    single() {
      return this.runs.length === 1 ? this.runs[0] : null;
    }
  }

  Pelik.ExperimentFiles = ExperimentFiles;
})((globalThis.Pelik = globalThis.Pelik || {}));
