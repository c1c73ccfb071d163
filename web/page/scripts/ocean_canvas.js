// The picture of the ocean: each picture the worker sends, pixel for pixel
// as the runner draws it, and the cells the mouse draws, shown at once and
// handed on to the worker.
(function (Pelik) {
  'use strict';

  const PictureSide = 300;

  class OceanCanvas {
    // palette: {colors: [[r, g, b] for water, fish, shark], cellPixels}.
    constructor(canvas, palette, onDraw) {
      this.canvas = canvas;
      this.context = canvas.getContext('2d');
      this.palette = palette;
      this.onDraw = onDraw;
      this.kind = () => 1;
      this.stroke = null; // the cells of the drag going on
      canvas.addEventListener('pointerdown', (event) => this.begin(event));
      canvas.addEventListener('pointermove', (event) => this.extend(event));
      for (const end of ['pointerup', 'pointercancel']) canvas.addEventListener(end, () => this.end());
    }

    // A picture from the worker: three bytes a pixel.
    paint(frame) {
      const rgb = new Uint8Array(frame.pixels);
      if (this.canvas.width !== frame.width || this.canvas.height !== frame.height) this.resize(frame);
      const image = this.context.createImageData(frame.width, frame.height);
      const rgba = image.data;
      for (let p = 0, q = 0; p < rgb.length; p += 3, q += 4) {
        rgba[q] = rgb[p];
        rgba[q + 1] = rgb[p + 1];
        rgba[q + 2] = rgb[p + 2];
        rgba[q + 3] = 255;
      }
      this.context.putImageData(image, 0, 0);
    }

    // The whole ocean in the picture's 300 x 300 pixels: whole pixels per
    // pixel of the picture where they fit, the browser's sampling where the
    // ocean is larger.
    resize(frame) {
      this.canvas.width = frame.width;
      this.canvas.height = frame.height;
      const fit = Math.min(PictureSide / frame.width, PictureSide / frame.height);
      const scale = fit >= 1 ? Math.floor(fit) : fit;
      this.canvas.style.width = `${frame.width * scale}px`;
      this.canvas.style.height = `${frame.height * scale}px`;
    }

    cellAt(event) {
      const box = this.canvas.getBoundingClientRect();
      const size = this.palette.cellPixels;
      const x = Math.floor(((event.clientX - box.left) * this.canvas.width) / box.width / size);
      const y = Math.floor(((event.clientY - box.top) * this.canvas.height) / box.height / size);
      const columns = this.canvas.width / size;
      const rows = this.canvas.height / size;
      return x >= 0 && y >= 0 && x < columns && y < rows ? { x, y } : null;
    }

    begin(event) {
      if (event.button !== 0) return;
      this.canvas.setPointerCapture(event.pointerId);
      this.stroke = new Set();
      this.extend(event);
    }

    extend(event) {
      if (!this.stroke) return;
      const cell = this.cellAt(event);
      if (!cell || this.stroke.has(cell.x + ',' + cell.y)) return;
      this.stroke.add(cell.x + ',' + cell.y);
      const kind = this.kind();
      this.paintCell(cell, kind);
      this.onDraw([cell.x, cell.y, kind]);
    }

    end() {
      this.stroke = null;
    }

    paintCell(cell, kind) {
      const [red, green, blue] = this.palette.colors[kind];
      const size = this.palette.cellPixels;
      this.context.fillStyle = `rgb(${red}, ${green}, ${blue})`;
      this.context.fillRect(cell.x * size, cell.y * size, size, size);
    }
  }

  Pelik.OceanCanvas = OceanCanvas;
})((globalThis.Pelik = globalThis.Pelik || {}));
