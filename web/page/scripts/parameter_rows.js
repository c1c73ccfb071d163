// A slider and a number for each of the five parameters, made from the
// engine's parameter table, kept in step with each other and with the
// world. A typed number may lie beyond the slider's range (the slider then
// stands at its end); text that is not a 32-bit integer is reported and
// changes nothing.
(function (Pelik) {
  'use strict';

  function capitalised(text) {
    return text.charAt(0).toUpperCase() + text.slice(1);
  }

  class ParameterRows {
    // onChange(name, value) sets a parameter; onProblem(text) shows one ("" clears it).
    constructor(container, engine, onChange, onProblem) {
      this.engine = engine;
      this.onChange = onChange;
      this.onProblem = onProblem;
      this.rows = new Map();
      for (const parameter of engine.parameters()) container.append(this.makeRow(parameter));
    }

    // The ocean's sides have no slider: they take effect at the next
    // Initialize, as in the window.
    makeRow(parameter) {
      const row = document.createElement('label');
      row.className = 'parameter';
      const caption = document.createElement('span');
      caption.textContent = capitalised(parameter.help);
      const slider = document.createElement('input');
      Object.assign(slider, { type: 'range', min: parameter.sliderMin, max: parameter.sliderMax, step: 1 });
      slider.id = 'slider-' + parameter.option;
      slider.hidden = !parameter.hasSlider;
      const number = document.createElement('input');
      Object.assign(number, { type: 'text', inputMode: 'numeric', autocomplete: 'off' });
      number.id = 'value-' + parameter.option;
      number.setAttribute('aria-label', caption.textContent);
      slider.setAttribute('aria-label', caption.textContent);
      slider.addEventListener('input', () => this.slid(parameter, slider, number));
      number.addEventListener('input', () => this.typed(parameter, slider, number));
      row.append(caption, slider, number);
      this.rows.set(parameter.name, { parameter, slider, number, value: parameter.default });
      this.show(parameter.name, parameter.default);
      return row;
    }

    slid(parameter, slider, number) {
      const value = Number(slider.value);
      number.value = String(value);
      number.removeAttribute('aria-invalid');
      this.onProblem('');
      this.take(parameter, value);
    }

    typed(parameter, slider, number) {
      const text = number.value;
      if (text === '') return; // on the way to a new number: nothing changes yet
      const reading = this.engine.readInt32(parameter.option, text);
      if (reading.problem === undefined && (reading.value < parameter.least || reading.value > parameter.most))
        reading.problem = `${parameter.option} takes ${parameter.least}..${parameter.most}, got ${reading.value}`;
      if (reading.problem !== undefined) {
        number.setAttribute('aria-invalid', 'true');
        this.onProblem(reading.problem);
        return;
      }
      number.removeAttribute('aria-invalid');
      this.onProblem('');
      slider.value = String(reading.value); // the range input clamps it
      this.take(parameter, reading.value);
    }

    take(parameter, value) {
      this.rows.get(parameter.name).value = value;
      this.onChange(parameter.name, value);
    }

    // The world's value, shown unless the user is typing into its field.
    show(name, value) {
      const row = this.rows.get(name);
      row.value = value;
      row.slider.value = String(value);
      if (document.activeElement !== row.number) {
        row.number.value = String(value);
        row.number.removeAttribute('aria-invalid');
      }
    }

    values() {
      const values = {};
      for (const [name, row] of this.rows) values[name] = row.value;
      return values;
    }
  }

  Pelik.ParameterRows = ParameterRows;
})((globalThis.Pelik = globalThis.Pelik || {}));
