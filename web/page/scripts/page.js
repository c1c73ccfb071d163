// The page's start: the engine, the world in its worker, initialised with a
// fresh seed (or ?seed=N from the address), and the experiment panel.
(function (Pelik) {
  'use strict';

  function freshSeed() {
    return crypto.getRandomValues(new Uint32Array(1))[0];
  }

  function seedFromAddress(engine) {
    const text = new URLSearchParams(location.search).get('seed');
    if (text === null) return freshSeed();
    const reading = engine.readSeed(text);
    return reading.problem === undefined ? reading.value : freshSeed();
  }

  Pelik.loadEngine().then((engine) => {
    const message = document.getElementById('message');
    let experiment = null;
    const world = new Pelik.WorldControls(engine, (text) => (message.textContent = text),
      (status) => experiment && experiment.follow(status.seed, status.params));
    experiment = new Pelik.ExperimentPanel(engine, world);
    world.initializeWith(seedFromAddress(engine));
    Pelik.page = { engine, world, experiment }; // for the console and the browser tests
    document.body.dataset.ready = 'true';
  }).catch((failure) => {
    document.getElementById('message').textContent =
      'This browser cannot run the simulation (it needs WebAssembly and Web Workers): ' + failure;
    throw failure;
  });
})((globalThis.Pelik = globalThis.Pelik || {}));
