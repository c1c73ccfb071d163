// The page's engine under Node against the real planet-pelik-sim: for
// several seeds, parameter sets, a sweep, a drawn ocean and a continued
// state, the rows, the summary, the saved state and the plot the page puts
// together are the runner's bytes. The page's own scripts put the files
// together here, as in the browser; only the workers and the DOM are left
// out. PELIK_RUNNER and PELIK_WEB_BUILD come from ctest.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test, before } = require('node:test');

const runner = process.env.PELIK_RUNNER;
const build = process.env.PELIK_WEB_BUILD;
const source = path.join(__dirname, '..', '..', 'web');
require(path.join(source, 'page', 'scripts', 'experiment_files.js'));
require(path.join(source, 'worker', 'experiment_worker.js'));
const Pelik = globalThis.Pelik;

let engine;
before(async () => {
  // The engine's zlib compresses with pako, as in the page's workers.
  globalThis.pako = require(path.join(build, 'pako.min.js'));
  engine = await require(path.join(build, 'pelik-engine.js'))();
});

function scratch() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'pelik-web-'));
}

// The runner in a folder of its own; its files by name, the picture as bytes.
function runRunner(args, files, dir = scratch()) {
  execFileSync(runner, args, { cwd: dir, stdio: ['ignore', 'ignore', 'pipe'] });
  const read = {};
  for (const name of files)
    read[name] = fs.readFileSync(path.join(dir, name), name.endsWith('.png') ? null : 'utf8');
  return read;
}

const Parameters = ['fish-pop', 'fish-gestation', 'shark-pop', 'shark-gestation', 'stomach-size', 'width', 'height'];
const Defaults = { 'fish-pop': '150', 'fish-gestation': '5', 'shark-pop': '90', 'shark-gestation': '10',
                   'stomach-size': '10', width: '100', height: '100' };

// The page's form for these runner options.
function formOf(options, start = null) {
  const form = Object.assign({ runs: '1', generations: '100', every: '1', 'stop-when': 'never', seed: '0' },
                             Defaults, options, { start });
  return form;
}

function optionsOf(options) {
  return Object.entries(options).flatMap(([name, value]) => ['--' + name, value]);
}

// Every run of the experiment through the worker's code, put together by the page's.
function pageFiles(form) {
  const experiment = new engine.Experiment(form);
  assert.equal(experiment.problem(), '');
  const files = new Pelik.ExperimentFiles(experiment.runCount(), {
    rows: engine.Experiment.rowsHeader(),
    summary: engine.Experiment.summaryHeader(),
  });
  for (let run = experiment.runCount() - 1; run >= 0; --run) files.add(Pelik.computeRun(experiment, run));
  const plot = experiment.plot(files.plotRuns());
  const start = form.start ? form.start.name : '';
  const experimentFile = experiment.experimentFile(form, start);
  experiment.delete();
  return { rows: files.rows(), summary: files.summary(), plot, single: files.single(), experimentFile };
}

// The page's downloads in a folder, and the runner's files of the page's
// experiment file run there.
function rerunExperimentFile(page, start) {
  const dir = scratch();
  assert.equal(page.experimentFile.problem, undefined);
  fs.writeFileSync(path.join(dir, 'experiment.toml'), page.experimentFile.text);
  if (start) fs.writeFileSync(path.join(dir, start.name), start.text);
  const files = ['rows.csv', 'summary.csv', 'plot.svg', ...(page.single ? ['ocean.png', 'ocean.state'] : [])];
  return runRunner(['--experiment', 'experiment.toml'], files, dir);
}

const Outputs = ['--csv', 'rows.csv', '--summary', 'summary.csv', '--svg', 'plot.svg'];

// The summary's time measures need FFTW, which the page has not: it leaves
// them empty, and every other cell is the runner's.
const TimeMeasureColumns = ['fish_late_mean', 'fish_late_sd', 'fish_cv', 'fish_period', 'fish_power',
                            'sharks_late_mean', 'sharks_late_sd', 'sharks_cv', 'sharks_period', 'sharks_power',
                            'sharks_lag', 'lag_correlation'];

function summaryCells(csv) {
  const lines = csv.trimEnd().split('\n').map((line) => line.split(','));
  const keep = lines[0].map((name, k) => (TimeMeasureColumns.includes(name) ? -1 : k)).filter((k) => k >= 0);
  const time = lines[0].map((name, k) => (TimeMeasureColumns.includes(name) ? k : -1)).filter((k) => k >= 0);
  assert.equal(time.length, TimeMeasureColumns.length, 'the summary names every time measure');
  return { kept: lines.map((cells) => keep.map((k) => cells[k]).join(',')),
           time: lines.slice(1).flatMap((cells) => time.map((k) => cells[k])) };
}

function assertSameSummary(page, theirs) {
  const ours = summaryCells(page);
  assert.deepEqual(ours.kept, summaryCells(theirs).kept, 'summary');
  assert.ok(ours.time.every((cell) => cell === ''), 'the page leaves the time measures empty');
}

function assertSameFiles(page, theirs) {
  assert.equal(page.rows, theirs['rows.csv'], 'rows');
  assertSameSummary(page.summary, theirs['summary.csv']);
  assert.equal(page.plot, theirs['plot.svg'], 'plot');
  if (theirs['ocean.state'] !== undefined) assert.equal(page.single.state, theirs['ocean.state'], 'state');
  if (theirs['ocean.png'] !== undefined) assert.deepEqual(Buffer.from(page.single.png), theirs['ocean.png'], 'png');
}

const SingleRuns = [
  { name: 'seed 11, the defaults', options: { seed: '11', generations: '200' } },
  { name: 'seed 7, fish gestation 3, every 5th', options: { seed: '7', 'fish-gestation': '3', generations: '100',
                                                             every: '5' } },
  { name: 'the last seed, many sharks, stopped', options: { seed: '4294967295', 'shark-pop': '500',
                                                             'stomach-size': '3', generations: '80',
                                                             'stop-when': 'sharks-extinct' } },
  { name: 'a scatter that jumps the engine ahead', options: { seed: '0', 'fish-pop': '200000',
                                                              'shark-pop': '160001', generations: '20' } },
  { name: 'gestations and stomach at their extremes', options: { seed: '12345', 'fish-gestation': '-2147483648',
                                                                  'shark-gestation': '0', 'stomach-size': '2147483647',
                                                                  generations: '30' } },
  { name: 'no generations', options: { seed: '3', generations: '0' } },
  { name: 'an ocean of 37 by 23', options: { seed: '8', width: '37', height: '23', 'fish-pop': '60',
                                             'shark-pop': '20', generations: '150' } },
];

for (const { name, options } of SingleRuns) {
  test(`a single run: ${name}`, () => {
    const theirs = runRunner([...optionsOf(options), ...Outputs, '--save-state', 'ocean.state', '--png',
                              'ocean.png'], ['rows.csv', 'summary.csv', 'plot.svg', 'ocean.state', 'ocean.png']);
    const page = pageFiles(formOf(options));
    assertSameFiles(page, theirs);
    assertSameFiles(page, rerunExperimentFile(page));
  });
}

test('a sweep of the ocean\'s width, two runs of each', () => {
  const options = { seed: '4', runs: '2', width: '20,64,130', height: '50', generations: '40' };
  const theirs = runRunner([...optionsOf(options), ...Outputs], ['rows.csv', 'summary.csv', 'plot.svg']);
  const page = pageFiles(formOf(options));
  assertSameFiles(page, theirs);
  assertSameFiles(page, rerunExperimentFile(page));
});

test('a sweep over two parameters, three runs of each point, every third generation', () => {
  const options = { seed: '1', runs: '3', 'fish-gestation': '3,6', 'shark-pop': '50:50:150', generations: '60',
                    every: '3' };
  const theirs = runRunner([...optionsOf(options), ...Outputs, '--jobs', '3'], ['rows.csv', 'summary.csv', 'plot.svg']);
  const page = pageFiles(formOf(options));
  assert.equal(page.rows.split('\n').length - 2, 6 * 3 * 21, 'every row of every run');
  assertSameFiles(page, theirs);
  assertSameFiles(page, rerunExperimentFile(page));
});

test('runs that start from an ocean drawn as cells', () => {
  const dir = scratch();
  const cells = '50 50 2 0 20\n49 50 1 3 0\n51 50 1 0 0\n';
  fs.writeFileSync(path.join(dir, 'duel.txt'), cells);
  const options = { seed: '1', runs: '4', generations: '100' };
  const theirs = runRunner([...optionsOf(options), '--load-state', 'duel.txt', ...Outputs],
                           ['rows.csv', 'summary.csv', 'plot.svg'], dir);
  const start = { text: cells, name: 'duel.txt' };
  const page = pageFiles(formOf(options, start));
  assertSameFiles(page, theirs);
  assertSameFiles(page, rerunExperimentFile(page, start));
});

test('a saved state goes on exactly as the runner continues it', () => {
  const dir = scratch();
  runRunner(['--seed', '9', '--generations', '300', '--csv', 'first.csv', '--save-state', 'a.state'], [], dir);
  const state = fs.readFileSync(path.join(dir, 'a.state'), 'utf8');
  const theirs = runRunner(['--load-state', 'a.state', '--generations', '200', ...Outputs, '--save-state',
                            'ocean.state', '--png', 'ocean.png'],
                           ['rows.csv', 'summary.csv', 'plot.svg', 'ocean.state', 'ocean.png'], dir);
  // The form's seed and parameters give way to the state's.
  const start = { text: state, name: 'a.state' };
  const page = pageFiles(formOf({ generations: '200', seed: '5', 'fish-pop': '1' }, start));
  assertSameFiles(page, theirs);
  assertSameFiles(page, rerunExperimentFile(page, start));
});

test('the world of the window: commands, drawing, saving and opening', () => {
  const dir = scratch();
  const world = new engine.World();
  world.setParameter('FishGestation', 3);
  world.initialize(21);
  world.putInFish();
  world.putInSharks();
  world.step(40);
  const theirs = runRunner(['--seed', '21', '--fish-gestation', '3', '--generations', '40', '--csv', 'r.csv',
                            '--save-state', 'ocean.state', '--png', 'ocean.png'], ['ocean.state', 'ocean.png'], dir);
  assert.equal(world.stateText(), theirs['ocean.state'], 'after the fills and 40 steps');
  assert.deepEqual(Buffer.from(world.png()), theirs['ocean.png'], 'the picture');

  for (const [x, y, kind] of [[0, 0, 1], [99, 0, 2], [50, 99, 0], [10, 20, 2]]) assert.ok(world.draw(x, y, kind));
  assert.equal(world.draw(100, 0, 1), false, 'outside the ocean');
  assert.equal(world.draw(0, 0, 3), false, 'no such kind');
  fs.writeFileSync(path.join(dir, 'drawn.state'), world.stateText());
  const continued = runRunner(['--load-state', 'drawn.state', '--generations', '25', '--csv', 'c.csv',
                               '--save-state', 'ocean.state'], ['ocean.state'], dir);
  world.step(25);
  assert.equal(world.stateText(), continued['ocean.state'], 'a drawn ocean is exact state');

  const opened = new engine.World();
  assert.equal(opened.open(theirs['ocean.state'], 'ocean.state'), '');
  assert.equal(opened.seed(), 21);
  assert.equal(opened.iterations(), 40);
  assert.equal(opened.stateText(), theirs['ocean.state'], 'opened and saved again, unchanged');
  world.delete();
  opened.delete();
});

// zlib's CRC-32, to seal a state edited here as the state's last line wants it.
function crc32(text) {
  let crc = 0xffffffff;
  for (const byte of Buffer.from(text)) {
    crc ^= byte;
    for (let bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >>> 1) ^ 0xedb88320 : crc >>> 1;
  }
  return ((crc ^ 0xffffffff) >>> 0).toString(16).padStart(8, '0');
}

test('the engine\'s block and index round-trip at every kind of position', () => {
  // The page's C++ library keeps the engine in a ring of its own; the state
  // holds libstdc++'s block and index, which must come back as they went.
  const dir = scratch();
  const saved = runRunner(['--seed', '17', '--generations', '5', '--csv', 'r.csv', '--save-state', 'ocean.state'],
                          ['ocean.state'], dir)['ocean.state'];
  for (const position of [1, 2, 227, 396, 397, 623, 624]) {
    const lines = saved.split('\n');
    const random = lines.findIndex((line) => line.startsWith('random '));
    const words = lines[random].split(' ');
    words[words.length - 1] = String(position);
    lines[random] = words.join(' ');
    const body = lines.slice(0, -2).join('\n') + '\n';
    const state = body + 'crc32 ' + crc32(body) + '\n';
    const world = new engine.World();
    assert.equal(world.open(state, 'edited.state'), '', `position ${position}`);
    assert.equal(world.stateText(), state, `position ${position} saved again`);
    fs.writeFileSync(path.join(dir, 'edited.state'), state);
    const next = runRunner(['--load-state', 'edited.state', '--generations', '3', '--csv', 'c.csv',
                            '--save-state', 'next.state'], ['next.state'], dir)['next.state'];
    world.step(3);
    assert.equal(world.stateText(), next, `position ${position} continued`);
    world.delete();
  }
});

test('damaged files and bad fields are refused with the runner\'s words', () => {
  const dir = scratch();
  const damaged = 'planet-pelik-state 2\nseed x\n';
  fs.writeFileSync(path.join(dir, 'bad.state'), damaged);
  let said = '';
  try {
    execFileSync(runner, ['--load-state', 'bad.state'], { cwd: dir, stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (failure) {
    said = failure.stderr.toString().trim();
  }
  const world = new engine.World();
  world.initialize(5);
  const before = world.stateText();
  assert.equal('planet-pelik-sim: ' + world.open(damaged, 'bad.state'), said);
  assert.equal(world.stateText(), before, 'the world is left as it was');
  world.delete();

  const refusals = [
    [{ runs: '0' }, "runs must be at least 1, got '0'"],
    [{ every: '-1' }, "every must be at least 1, got '-1'"],
    [{ generations: 'ten' }, "generations needs a 32-bit integer (-2147483648..2147483647), got 'ten'"],
    [{ 'fish-pop': '3,x' }, "fish-pop: expected a 32-bit integer, got 'x'"],
    [{ 'shark-gestation': '1:0:5' }, "shark-gestation: the step of '1:0:5' must lead from FIRST towards LAST"],
    [{ seed: '-1' }, "seed needs an integer in 0..4294967295, got '-1'"],
    [{ 'stop-when': 'soon' }, "stop-when takes never, fish-extinct, sharks-extinct or either-extinct, got 'soon'"],
    [{ runs: '1000', generations: '10000' }, 'up to 10002000 rows is more than the page holds (2000000); ' +
                                             'planet-pelik-sim runs it with the experiment file'],
    [{ runs: '2147483647', 'fish-pop': '1,2' }, 'the experiment would hold more than 2147483647 runs'],
  ];
  for (const [options, problem] of refusals) {
    const experiment = new engine.Experiment(formOf(options));
    assert.equal(experiment.problem(), problem, JSON.stringify(options));
    assert.equal(experiment.runCount(), 0);
    experiment.delete();
  }
  const empty = new engine.Experiment(formOf({}, { text: '', name: 'empty.txt' }));
  assert.equal(empty.problem(), "cannot load 'empty.txt': the file is empty");
  empty.delete();
});

test('the fields the page reads one number from', () => {
  assert.deepEqual(engine.readInt32('fish-pop', '-12'), { value: -12 });
  assert.deepEqual(engine.readInt32('fish-pop', '2147483648'),
                   { problem: "fish-pop needs a 32-bit integer (-2147483648..2147483647), got '2147483648'" });
  assert.deepEqual(engine.readInt32('fish-pop', ' 5'),
                   { problem: "fish-pop needs a 32-bit integer (-2147483648..2147483647), got ' 5'" });
  assert.deepEqual(engine.readSeed('4294967295'), { value: 4294967295 });
  assert.deepEqual(engine.readSeed('4294967296'),
                   { problem: "seed needs an integer in 0..4294967295, got '4294967296'" });
  assert.deepEqual(engine.parameters().map((parameter) => parameter.option), Parameters);
});
