// The live chart of fish (blue) and sharks (red) since the last Initialize,
// each kind in a band of its own with its own scale, the current numbers
// beside their names. A change that leaves the generation where it is
// (Empty, Put in Fish, drawing) moves that generation's point.
(function (Pelik) {
  'use strict';

  // Points kept at most; beyond that every other one is let go, so that a
  // long run costs bounded memory and the chart still spans all of it.
  const MostPoints = 100000;
  const Bands = [
    { name: 'Fish', field: 1, color: 'rgb(0, 0, 255)' },
    { name: 'Sharks', field: 2, color: 'rgb(255, 0, 0)' },
  ];

  class PopulationChart {
    constructor(canvas) {
      this.canvas = canvas;
      this.context = canvas.getContext('2d');
      this.reset();
    }

    reset() {
      this.points = []; // [generation, fish, sharks]
      this.stride = 1; // generations apart, once thinned
      this.redraw();
    }

    // Points as generation, fish, sharks, ... in the order they happened.
    add(flat) {
      for (let k = 0; k + 2 < flat.length; k += 3) this.addPoint(flat[k], flat[k + 1], flat[k + 2]);
      this.redraw();
    }

    addPoint(generation, fish, sharks) {
      const last = this.points[this.points.length - 1];
      if (last && last[0] === generation) {
        last[1] = fish;
        last[2] = sharks;
        return;
      }
      if (last && generation % this.stride !== 0) return;
      this.points.push([generation, fish, sharks]);
      if (this.points.length > MostPoints) {
        this.stride *= 2;
        this.points = this.points.filter((point, k) => k === 0 || point[0] % this.stride === 0 ||
                                                       k === this.points.length - 1);
      }
    }

    // At most once a display frame.
    redraw() {
      if (this.pending) return;
      this.pending = true;
      requestAnimationFrame(() => {
        this.pending = false;
        this.draw();
      });
    }

    draw() {
      const { width, height } = this.canvas;
      const context = this.context;
      context.fillStyle = '#fff';
      context.fillRect(0, 0, width, height);
      const band = height / Bands.length;
      Bands.forEach((kind, k) => this.drawBand(kind, k * band, band, width));
    }

    drawBand(kind, top, height, width) {
      const context = this.context;
      const points = this.points;
      const last = points[points.length - 1];
      context.fillStyle = kind.color;
      context.font = '12px "Liberation Sans", Arial, sans-serif';
      context.fillText(kind.name + (last ? ' ' + last[kind.field] : ''), 4, top + 13);
      if (points.length === 0) return;
      const most = Math.max(1, ...this.sampled(width).map((point) => point[kind.field]));
      const first = points[0][0];
      const span = Math.max(1, last[0] - first);
      const inner = height - 20;
      context.strokeStyle = kind.color;
      context.lineWidth = 1.5;
      context.beginPath();
      for (const point of this.sampled(width)) {
        const x = ((point[0] - first) / span) * (width - 1);
        const y = top + 17 + inner - (point[kind.field] / most) * inner;
        context.lineTo(x, y);
      }
      context.stroke();
    }

    // About two points a pixel column, the last one always.
    sampled(width) {
      const points = this.points;
      const step = Math.max(1, Math.floor(points.length / (2 * width)));
      const chosen = [];
      for (let k = 0; k < points.length; k += step) chosen.push(points[k]);
      if (chosen[chosen.length - 1] !== points[points.length - 1]) chosen.push(points[points.length - 1]);
      return chosen;
    }
  }

  Pelik.PopulationChart = PopulationChart;
})((globalThis.Pelik = globalThis.Pelik || {}));
