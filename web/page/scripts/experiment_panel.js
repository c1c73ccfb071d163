// The experiment panel: a batch or sweep set up as the runner's options are,
// checked by the core, its runs computed in several workers at once with
// the progress shown, then its plot and its files to download.
(function (Pelik) {
  'use strict';

  const byId = (id) => document.getElementById(id);

  // One worker fewer than the browser's cores, so the page and the ocean
  // keep one; at most this many.
  const MostWorkers = 8;

  // Where the runs start, when not from fish and sharks put in at random:
  // what the ocean worker is asked for, and the name of the file the
  // experiment file reads it from.
  const StartFiles = {
    drawn: { ask: 'cells', name: 'start-cells.txt' },
    state: { ask: 'saveState', name: 'start.state' },
  };

  class ExperimentPanel {
    constructor(engine, world) {
      this.engine = engine;
      this.world = world;
      this.workers = [];
      this.edited = new Set(); // fields the user typed into, which no longer follow the world
      this.makeFields();
      byId('experiment').addEventListener('submit', (event) => {
        event.preventDefault();
        this.start();
      });
      byId('experiment-stop').addEventListener('click', () => this.stop('Stopped'));
      this.wireDownloads();
    }

    makeFields() {
      const values = byId('experiment-values');
      for (const parameter of this.engine.parameters()) {
        const label = document.createElement('label');
        label.title = parameter.help;
        const input = document.createElement('input');
        Object.assign(input, { type: 'text', id: 'experiment-' + parameter.option, value: String(parameter.default) });
        label.append(parameter.option, input);
        values.append(label);
      }
      const stopWhen = byId('experiment-stop-when');
      for (const stop of this.engine.stopWords()) stopWhen.append(new Option(stop.meaning, stop.word));
      for (const input of document.querySelectorAll('#experiment input')) {
        input.addEventListener('input', () => this.edited.add(input.id));
      }
      byId('experiment-start').addEventListener('change', () => this.showStart());
    }

    // A continued world brings its seed and parameters and is one run, as
    // a saved state is for the runner: those fields then say nothing.
    showStart() {
      const continued = byId('experiment-start').value === 'state';
      const ids = ['experiment-seed', 'experiment-runs', ...this.engine.parameters().map((p) => 'experiment-' + p.option)];
      for (const id of ids) byId(id).disabled = continued;
    }

    // The world's seed and parameters, in the fields the user has not changed.
    follow(seed, params) {
      const follows = (id) => !this.edited.has(id);
      if (follows('experiment-seed')) byId('experiment-seed').value = String(seed);
      for (const parameter of this.engine.parameters()) {
        const id = 'experiment-' + parameter.option;
        if (follows(id)) byId(id).value = String(params[parameter.name]);
      }
    }

    // The form as the core reads it: each field's text as typed.
    async form() {
      const form = {
        runs: byId('experiment-runs').value.trim(),
        generations: byId('experiment-generations').value.trim(),
        every: byId('experiment-every').value.trim(),
        'stop-when': byId('experiment-stop-when').value,
        seed: byId('experiment-seed').value.trim(),
        start: null,
      };
      for (const parameter of this.engine.parameters())
        form[parameter.option] = byId('experiment-' + parameter.option).value.trim();
      const start = StartFiles[byId('experiment-start').value];
      if (start) form.start = { text: (await this.world.ask(start.ask)).text, name: start.name };
      return form;
    }

    async start() {
      this.stop('');
      const form = await this.form();
      const checked = new this.engine.Experiment(form);
      const problem = checked.problem();
      const runCount = checked.runCount();
      checked.delete();
      this.showMessage(problem);
      if (problem !== '') return;
      this.settings = form;
      this.files = new Pelik.ExperimentFiles(runCount, {
        rows: this.engine.Experiment.rowsHeader(),
        summary: this.engine.Experiment.summaryHeader(),
      });
      this.nextRun = 0;
      this.showProgress();
      byId('experiment-downloads').hidden = true;
      byId('experiment-plot').hidden = true;
      byId('experiment-run').disabled = true;
      byId('experiment-stop').disabled = false;
      const count = Math.min(runCount, MostWorkers, Math.max(1, (navigator.hardwareConcurrency || 2) - 1));
      for (let k = 0; k < count; ++k) this.workers.push(this.startWorker(form));
    }

    startWorker(form) {
      const worker = Pelik.startWorker('experiment', (message) => this.received(worker, message),
        (text) => this.stop('The experiment stopped: ' + text));
      worker.postMessage({ op: 'experiment', id: 1, form });
      return worker;
    }

    received(worker, message) {
      if (message.type === 'ready') return;
      if (message.type === 'experiment') {
        if (message.problem !== '') this.stop(message.problem);
      } else if (message.type === 'run') {
        this.files.add(message);
        this.showProgress();
      }
      if (this.files.complete) {
        this.finish();
      } else if (this.nextRun < this.files.runs.length && this.workers.includes(worker)) {
        worker.postMessage({ op: 'run', run: this.nextRun++ });
      }
    }

    stop(text) {
      for (const worker of this.workers) worker.terminate();
      this.workers = [];
      byId('experiment-run').disabled = false;
      byId('experiment-stop').disabled = true;
      if (text !== '') this.showMessage(text + (this.files ? ` after ${this.files.done} of ${this.files.runs.length} runs` : ''));
    }

    finish() {
      this.stop('');
      const checked = new this.engine.Experiment(this.settings);
      const svg = checked.plot(this.files.plotRuns());
      const start = this.settings.start;
      this.experimentFile = checked.experimentFile(this.settings, start ? start.name : '');
      checked.delete();
      this.plot = svg;
      const image = byId('experiment-plot');
      if (this.plotUrl) URL.revokeObjectURL(this.plotUrl);
      this.plotUrl = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
      image.src = this.plotUrl;
      image.hidden = svg === '';
      const batch = this.files.single() === null; // shows no one ocean
      for (const id of ['download-picture', 'download-state']) byId(id).hidden = batch;
      byId('download-start').hidden = start === null;
      if (this.experimentFile.problem !== undefined) this.showMessage(this.experimentFile.problem);
      byId('experiment-downloads').hidden = false;
      byId('experiment-status').textContent = `${this.files.done} of ${this.files.runs.length} runs: done`;
      document.body.dataset.experimentsDone = String(Number(document.body.dataset.experimentsDone || 0) + 1);
    }

    showProgress() {
      const files = this.files;
      byId('experiment-progress').max = files.runs.length;
      byId('experiment-progress').value = files.done;
      byId('experiment-status').textContent = `${files.done} of ${files.runs.length} runs`;
    }

    showMessage(text) {
      byId('experiment-message').textContent = text;
    }

    wireDownloads() {
      const files = () => this.files;
      const downloads = {
        'download-rows': () => ['rows.csv', files().rows(), 'text/csv'],
        'download-summary': () => ['summary.csv', files().summary(), 'text/csv'],
        'download-plot': () => ['plot.svg', this.plot, 'image/svg+xml'],
        'download-state': () => ['ocean.state', files().single().state, 'text/plain'],
        'download-picture': () => ['ocean.png', files().single().png, 'image/png'],
        'download-experiment': () => ['experiment.toml', this.experimentFile.text || '', 'application/toml'],
        'download-start': () => [this.settings.start.name, this.settings.start.text, 'text/plain'],
      };
      for (const [id, file] of Object.entries(downloads))
        byId(id).addEventListener('click', () => Pelik.download(...file()));
    }
  }

  Pelik.ExperimentPanel = ExperimentPanel;
})((globalThis.Pelik = globalThis.Pelik || {}));
