// The engine on the page and in its workers. The build puts the engine and
// the worker's scripts into one function, pelikWorkerScope; a worker runs
// that function's own text from a blob, which works from a folder
// (file://) as well as from a web server, where a worker script file
// would not.
(function (Pelik) {
  'use strict';

  let workerUrl = null;

  // The engine for the page itself: the parameter table, reading what the
  // user types, and the plot.
  Pelik.loadEngine = () => pelikWorkerScope(true)();

  // A worker named 'ocean' holds the world; any other name computes runs.
  Pelik.startWorker = function (name, onMessage, onFailure) {
    if (!workerUrl) {
      const source = '(' + pelikWorkerScope.toString() + ')(false);\n';
      workerUrl = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    }
    const worker = new Worker(workerUrl, { name });
    worker.onmessage = (event) => {
      if (event.data.type === 'failure') {
        onFailure(event.data.message);
      } else {
        onMessage(event.data);
      }
    };
    worker.onerror = (event) => onFailure(event.message || 'the worker failed');
    return worker;
  };
})((globalThis.Pelik = globalThis.Pelik || {}));
