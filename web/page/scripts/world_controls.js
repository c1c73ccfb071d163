// The window's controls on the page, wired to the ocean worker: the
// buttons, the monitors, the seed, the speed of Go, the parameters,
// drawing, and saving and opening the world. Each control only sends the
// worker a message; what the page shows comes back from the worker.
(function (Pelik) {
  'use strict';

  const byId = (id) => document.getElementById(id);

  class WorldControls {
    // onStatus(status) hears each status of the world after it is shown.
    constructor(engine, onProblem, onStatus) {
      this.engine = engine;
      this.onProblem = onProblem;
      this.onStatus = onStatus;
      this.seed = null;
      this.running = false;
      this.wanted = null;
      this.requests = new Map();
      this.nextRequest = 1;
      this.worker = Pelik.startWorker('ocean', (message) => this.received(message), (text) => this.failed(text));
      this.picture = new Pelik.OceanCanvas(byId('ocean'), engine.palette(), (cells) => this.send('draw', { cells }));
      this.picture.kind = () => Number(document.querySelector('input[name="draw-kind"]:checked').value);
      this.chart = new Pelik.PopulationChart(byId('chart'));
      this.parameters = new Pelik.ParameterRows(byId('parameters'), engine,
        (name, value) => this.send('parameter', { name, value }), onProblem);
      this.wireButtons();
      this.wireSeedAndSpeed();
      this.wireFiles();
    }

    send(op, fields) {
      this.worker.postMessage(Object.assign({ op }, fields || {}));
    }

    wireButtons() {
      const commands = { step: 'step', empty: 'empty', 'put-in-fish': 'putInFish',
                         'put-in-sharks': 'putInSharks', render: 'render', 'count-them': 'count' };
      for (const [id, op] of Object.entries(commands)) byId(id).addEventListener('click', () => this.send(op));
      byId('go').addEventListener('click', () => this.goOrStop());
      byId('initialize').addEventListener('click', () => this.initialize());
    }

    // The caption changes at once, as the window's does; the worker's
    // status confirms it.
    goOrStop() {
      this.running = !this.running;
      this.wanted = this.running; // until the worker's status agrees
      byId('go').textContent = this.running ? 'Stop' : 'Go';
      if (this.running) {
        this.send('go', this.speed());
      } else {
        this.send('stop');
      }
    }

    speed() {
      const rate = byId('rate').value;
      return { rate: rate === '' ? null : Number(rate), paintEvery: Number(byId('paint-every').value) };
    }

    wireSeedAndSpeed() {
      byId('seed').addEventListener('keydown', (event) => {
        if (event.key === 'Enter') this.initialize();
      });
      for (const id of ['rate', 'paint-every']) byId(id).addEventListener('change', () => this.send('speed', this.speed()));
    }

    // The seed typed in the field, or the next one after this ocean's.
    initialize() {
      const text = byId('seed').value.trim();
      let seed = (this.seed + 1) >>> 0;
      if (this.seed === null || text !== String(this.seed)) {
        const reading = this.engine.readSeed(text);
        if (reading.problem !== undefined) {
          byId('seed').setAttribute('aria-invalid', 'true');
          this.onProblem(reading.problem);
          return;
        }
        seed = reading.value;
      }
      byId('seed').removeAttribute('aria-invalid');
      this.onProblem('');
      this.initializeWith(seed);
    }

    initializeWith(seed) {
      this.seed = seed;
      byId('seed').value = String(seed);
      this.send('initialize', { seed });
    }

    wireFiles() {
      byId('save-state').addEventListener('click', async () => {
        const state = await this.ask('saveState');
        Pelik.download(`ocean-seed-${state.seed}-generation-${state.generation}.state`, state.text, 'text/plain');
      });
      byId('save-picture').addEventListener('click', async () => {
        const picture = await this.ask('png');
        Pelik.download(`ocean-seed-${picture.seed}-generation-${picture.generation}.png`, picture.bytes, 'image/png');
      });
      byId('open-file').addEventListener('change', async (event) => {
        const file = event.target.files[0];
        event.target.value = '';
        if (!file) return;
        this.send('open', { text: await file.text(), name: file.name });
      });
    }

    // A reply the worker sends for this very request: the state or the cells.
    ask(op) {
      const request = this.nextRequest++;
      return new Promise((resolve) => {
        this.requests.set(request, resolve);
        this.send(op, { request });
      });
    }

    received(message) {
      switch (message.type) {
        case 'ready': break;
        case 'frame': this.paint(message); break;
        case 'status': this.showStatus(message); break;
        case 'counted':
          byId('fish-count').textContent = String(message.fish);
          byId('shark-count').textContent = String(message.sharks);
          break;
        case 'chartReset': this.chart.reset(); break;
        case 'opened': this.onProblem(message.problem); break;
        case 'refused': this.onProblem(message.problem); break;
        case 'state':
        case 'cells':
        case 'png':
          this.requests.get(message.request)(message);
          this.requests.delete(message.request);
          break;
        default: this.failed('the page has no answer to ' + message.type);
      }
    }

    // At the display's rate: the next picture is asked for once this one is up.
    paint(frame) {
      requestAnimationFrame(() => {
        this.picture.paint(frame);
        const canvas = byId('ocean');
        canvas.dataset.generation = String(frame.generation);
        canvas.dataset.frames = String(Number(canvas.dataset.frames || 0) + 1);
        this.send('painted');
      });
    }

    showStatus(status) {
      byId('generation').textContent = String(status.generation);
      this.seed = status.seed;
      if (document.activeElement !== byId('seed')) byId('seed').value = String(status.seed);
      for (const [name, value] of Object.entries(status.params)) this.parameters.show(name, value);
      // A status sent before the worker saw the last Go or Stop says nothing of it.
      if (this.wanted === null || status.running === this.wanted) {
        this.wanted = null;
        this.running = status.running;
        byId('go').textContent = status.running ? 'Stop' : 'Go';
      }
      this.chart.add(new Float64Array(status.points));
      this.onStatus(status);
      document.body.dataset.worldStatus = String(Number(document.body.dataset.worldStatus || 0) + 1);
    }

    failed(text) {
      this.onProblem('The simulation stopped: ' + text);
      console.error(text);
    }
  }

  Pelik.WorldControls = WorldControls;
})((globalThis.Pelik = globalThis.Pelik || {}));
