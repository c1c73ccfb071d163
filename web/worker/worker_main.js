// The worker's start: the engine is loaded once, and each message goes to
// the ocean or the experiment side, whichever the page started this worker
// for. A failure is reported to the page, which shows it.
(function (Pelik) {
  'use strict';

  const post = (message, moved) => self.postMessage(message, moved || []);
  const started = createPelikEngine().then((engine) => {
    const role = self.name === 'ocean' ? Pelik.OceanWorker : Pelik.ExperimentWorker;
    const worker = new role(engine, post);
    post({ type: 'ready' });
    return worker;
  });

  self.onmessage = (event) => {
    started
      .then((worker) => worker.handle(event.data))
      .catch((failure) => post({ type: 'failure', message: String(failure && failure.stack || failure) }));
  };
})((globalThis.Pelik = globalThis.Pelik || {}));
