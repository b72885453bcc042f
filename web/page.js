// SPDX-License-Identifier: GPL-3.0-or-later
// The browser edition's page: the worksheet of the chosen program, the
// results, the plot and the batch (the battery view is battery.js, which
// follows this script in the page's one module).  The core (in a Web Worker) reads,
// checks and computes everything; this script collects the texts, shows
// the answers and keeps the sample's statistics in the browser's storage.

const $ = (id) => document.getElementById(id);
const Storage_prefix = 'quillmar-es:';

// --- The worker -------------------------------------------------------------

const worker_url = URL.createObjectURL(new Blob([$('worker-source').textContent], { type: 'text/javascript' }));

class Core {
  constructor(on_progress) {
    this.worker = new Worker(worker_url);
    this.waiting = new Map();
    this.next = 1;
    this.worker.onmessage = (event) => {
      const message = event.data;
      if (message.type === 'progress') {
        if (on_progress) on_progress(message.done, message.total);
        return;
      }
      const resolve = this.waiting.get(message.id);
      this.waiting.delete(message.id);
      if (resolve) resolve(message.answer);
    };
  }
  ask(message) {
    const id = this.next++;
    return new Promise((resolve) => {
      this.waiting.set(id, resolve);
      this.worker.postMessage({ ...message, id });
    });
  }
  stop() {
    this.worker.terminate();
  }
}

const core = new Core();
let described = null;
let program = 'one';
const drafts = {};

// --- Building the worksheet -------------------------------------------------

function element(tag, attributes = {}, text) {
  const made = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, value);
  if (text !== undefined) made.textContent = text;
  return made;
}

function text_input(id, label) {
  const input = element('input', { type: 'text', id, autocomplete: 'off', spellcheck: 'false' });
  if (label) input.setAttribute('aria-label', label);
  return input;
}

function build_inputs(description) {
  const box = $('inputs');
  box.replaceChildren();
  description.captions.forEach((caption, i) => {
    const label = element('label', { for: `in-${i}`, id: `label-${i}` }, caption);
    const input = text_input(`in-${i}`);
    input.setAttribute('aria-describedby', `warn-${i}`);
    const warning = element('p', { id: `warn-${i}`, class: 'warning' });
    for (const part of [label, input, warning]) part.dataset.input = i;
    box.append(label, input, warning);
  });
}

function equation_form() {
  return document.querySelector('input[name="form"]:checked').value;
}

function show_used_inputs() {
  const used = described.programs[program].used;
  for (const part of $('inputs').children) {
    part.hidden = used ? !used[equation_form()][Number(part.dataset.input)] : false;
  }
  const weight_shown = equation_form() === 'equation';
  for (const cell of document.querySelectorAll('.weight')) cell.hidden = !weight_shown;
}

function build_grid(rows) {
  const head = $('grid-head');
  head.replaceChildren(element('th', { scope: 'col' }, '#'));
  described.grid_columns.forEach((name, c) => {
    head.append(element('th', { scope: 'col', class: c === 4 ? 'weight' : '' }, name));
  });
  const body = $('grid-body');
  body.replaceChildren();
  for (let r = 0; r < rows; ++r) {
    const row = element('tr');
    row.append(element('th', { scope: 'row' }, String(r + 1)));
    described.grid_columns.forEach((name, c) => {
      const cell = element('td', { class: c === 0 ? 'name' : c === 4 ? 'weight' : '' });
      const input = text_input(`g-${r}-${c}`, `Predictor ${r + 1}: ${name}`);
      input.addEventListener('input', update_matrix);
      cell.append(input);
      row.append(cell);
    });
    body.append(row);
  }
}

// The correlations by the kept matrix's variables: 1 the criterion, 2..k+1
// the predictors in the grid's order, so that each follows its predictor.
const matrix_values = {};

function predictor_rows() {
  const rows = described.programs.several.grid_rows;
  let last = -1;
  for (let r = 0; r < rows; ++r) {
    for (let c = 0; c < 5; ++c) if ($(`g-${r}-${c}`).value.trim() !== '') last = r;
  }
  return last + 1;
}

function variable_name(v) {
  if (v === 1) return 'Y';
  const name = $(`g-${v - 2}-0`).value.trim();
  return name === '' ? `Predictor ${v - 1}` : name;
}

function matrix_variables() {
  const k = predictor_rows();
  const first = equation_form() === 'summary' ? 1 : 2;
  const variables = [];
  for (let v = first; v <= k + 1; ++v) variables.push(v);
  return variables;
}

function update_matrix() {
  for (const input of document.querySelectorAll('#matrix-body input')) matrix_values[input.dataset.key] = input.value;
  const variables = matrix_variables();
  const head = $('matrix-head');
  head.replaceChildren(element('td'));
  for (const v of variables) head.append(element('th', { scope: 'col' }, variable_name(v)));
  const body = $('matrix-body');
  body.replaceChildren();
  variables.forEach((i, a) => {
    const row = element('tr');
    row.append(element('th', { scope: 'row' }, variable_name(i)));
    variables.forEach((j, b) => {
      if (b > a) {
        row.append(element('td'));
      } else if (b === a) {
        row.append(element('td', { class: 'diagonal' }, '1'));
      } else {
        const key = `${i}-${j}`;
        const input = text_input(`m-${key}`, `Correlation of ${variable_name(i)} with ${variable_name(j)}`);
        input.dataset.key = key;
        input.value = matrix_values[key] ?? '';
        input.addEventListener('paste', paste_matrix);
        const cell = element('td');
        cell.append(input);
        row.append(cell);
      }
    });
    body.append(row);
  });
}

// A matrix pasted from a paper or a spreadsheet: rows by lines, values
// split at tabs, commas, semicolons or spaces, words (the variables'
// names) left out; the whole matrix, or its lower triangle with or without
// the diagonal.  Only the texts are placed: the core checks them.
function paste_matrix(event) {
  const text = event.clipboardData.getData('text/plain');
  const rows = text
    .split(/\r\n|\r|\n/)
    .map((line) => line.split(/[\t,;]|\s+/).filter((cell) => /^[-+\u2212]?(\d+\.?\d*|\.\d+)$/.test(cell.trim())))
    .filter((cells) => cells.length > 0);
  if (rows.length < 2 && (rows[0] || []).length < 2) return;
  event.preventDefault();
  const variables = matrix_variables();
  const m = variables.length;
  // Strictly lower without its empty first row: row r is variable r + 1.
  const shift = rows.length === m - 1 && rows[0].length === 1 ? 1 : 0;
  rows.forEach((cells, r) => {
    const a = r + shift;
    if (a >= m) return;
    for (let b = 0; b < a && b < cells.length; ++b) {
      matrix_values[`${variables[a]}-${variables[b]}`] = cells[b].trim().replace('\u2212', '-');
    }
  });
  for (const input of document.querySelectorAll('#matrix-body input')) {
    input.value = matrix_values[input.dataset.key] ?? '';
  }
}

// --- What is kept -------------------------------------------------------------

// The sample's statistics, as the program's data file keeps them: the
// leading inputs, and on several predictors the form, the predictors'
// names, means, SDs and weights and the correlations; never a case's scores.
function stored_state() {
  const description = described.programs[program];
  const state = { inputs: [] };
  for (let i = 0; i < description.stored_inputs; ++i) state.inputs.push($(`in-${i}`).value);
  if (description.grid_rows) {
    state.form = equation_form();
    state.rows = [];
    for (let r = 0; r < description.grid_rows; ++r) state.rows.push([0, 1, 2, 4].map((c) => $(`g-${r}-${c}`).value));
    update_matrix();
    state.matrix = { ...matrix_values };
  }
  return state;
}

function keep() {
  try {
    localStorage.setItem(Storage_prefix + program, JSON.stringify(stored_state()));
  } catch {
    $('status').textContent = 'The browser does not keep data for this page.';
  }
}

function kept() {
  try {
    return JSON.parse(localStorage.getItem(Storage_prefix + program) || 'null');
  } catch {
    return null;
  }
}

// The whole worksheet, kept in memory while another tab is shown.
function draft() {
  const description = described.programs[program];
  const state = { inputs: description.captions.map((_, i) => $(`in-${i}`).value), notes: $('notes').value };
  state.limits = document.querySelector('input[name="limits"]:checked').value;
  if (description.grid_rows) {
    state.form = equation_form();
    state.rows = [];
    for (let r = 0; r < description.grid_rows; ++r) state.rows.push([0, 1, 2, 3, 4].map((c) => $(`g-${r}-${c}`).value));
    update_matrix();
    state.matrix = { ...matrix_values };
  }
  return state;
}

function restore(state) {
  if (!state) return;
  (state.inputs || []).forEach((text, i) => {
    if ($(`in-${i}`)) $(`in-${i}`).value = text;
  });
  if (state.notes !== undefined) $('notes').value = state.notes;
  if (state.limits !== undefined) document.querySelector(`input[name="limits"][value="${state.limits}"]`).checked = true;
  if (state.form) document.querySelector(`input[name="form"][value="${state.form}"]`).checked = true;
  if (state.rows) {
    const columns = state.rows[0] && state.rows[0].length === 5 ? [0, 1, 2, 3, 4] : [0, 1, 2, 4];
    state.rows.forEach((row, r) => columns.forEach((c, n) => {
      if ($(`g-${r}-${c}`)) $(`g-${r}-${c}`).value = row[n] ?? '';
    }));
  }
  if (state.matrix) {
    for (const key of Object.keys(matrix_values)) delete matrix_values[key];
    Object.assign(matrix_values, state.matrix);
    for (const input of document.querySelectorAll('#matrix-body input')) input.value = '';
  }
}

function show_program(name, focus_tab) {
  show_battery(false);
  if (described && $('in-0')) drafts[program] = draft();
  program = name;
  for (const tab of document.querySelectorAll('[role="tab"]')) {
    const selected = tab.dataset.program === name;
    tab.setAttribute('aria-selected', String(selected));
    tab.tabIndex = selected ? 0 : -1;
    if (selected && focus_tab) tab.focus();
  }
  $('worksheet').setAttribute('aria-labelledby', `tab-${name}`);
  const description = described.programs[name];
  $('description').textContent = description.description;
  build_inputs(description);
  $('form-switch').hidden = !description.grid_rows;
  $('grid-part').hidden = !description.grid_rows;
  $('notes').value = '';
  document.querySelector('input[name="limits"][value="0"]').checked = true;
  if (description.grid_rows) {
    for (const key of Object.keys(matrix_values)) delete matrix_values[key];
    build_grid(description.grid_rows);
  }
  restore(drafts[name] || kept());
  if (description.grid_rows) {
    $('matrix-body').replaceChildren();
    update_matrix();
  }
  show_used_inputs();
  clear_warnings();
}

// --- Compute ----------------------------------------------------------------

function clear_warnings() {
  for (const warning of document.querySelectorAll('.warning')) warning.textContent = '';
  for (const input of document.querySelectorAll('[aria-invalid="true"]')) input.removeAttribute('aria-invalid');
}

function request() {
  const description = described.programs[program];
  const made = {
    program,
    texts: description.captions.map((_, i) => $(`in-${i}`).value),
    limits: Number(document.querySelector('input[name="limits"]:checked').value),
    notes: $('notes').value,
    results_have_lines: $('results').textContent !== '',
  };
  if (description.grid_rows) {
    made.form = equation_form();
    update_matrix();
    const k = predictor_rows();
    made.rows = [];
    for (let r = 0; r < k; ++r) made.rows.push([0, 1, 2, 3, 4].map((c) => $(`g-${r}-${c}`).value));
    made.pairs = [];
    for (let i = 0; i < k; ++i) for (let j = i + 1; j < k; ++j) made.pairs.push(matrix_values[`${j + 2}-${i + 2}`] ?? '');
    made.criterion = [];
    for (let i = 0; i < k; ++i) made.criterion.push(matrix_values[`${i + 2}-1`] ?? '');
  }
  return made;
}

// The warning beside the input it refuses, with the focus on that input.
function show_refusal(refusal) {
  let input;
  let warning;
  if (refusal.input >= 0) {
    input = $(`in-${refusal.input}`);
    warning = $(`warn-${refusal.input}`);
  } else if (refusal.row >= 0) {
    input = $(`g-${refusal.row}-${refusal.column}`);
    warning = $('grid-warning');
  } else if (refusal.matrix_row >= 0) {
    const i = Math.max(refusal.matrix_row, refusal.matrix_column);
    const j = Math.min(refusal.matrix_row, refusal.matrix_column);
    input = $(`m-${i}-${j}`);
    warning = $('matrix-warning');
  }
  if (!warning) warning = $('warn-0');
  warning.textContent = refusal.warning.join('\n');
  if (input) {
    input.setAttribute('aria-invalid', 'true');
    input.setAttribute('aria-describedby', warning.id);
    input.focus();
    input.select();
  }
}

let unsaved = false;

function append_report(lines) {
  const report = element('span', { class: 'report' }, lines.map((line) => line + '\n').join(''));
  $('results').append(report);
  // The new report in sight, as the desktop program brings its results
  // window forward; the focus stays in the worksheet for the next case.
  $('results').scrollTop = report.offsetTop;
  $('results-part').scrollIntoView({ block: 'start' });
  $('status').textContent = 'Report added to the results.';
  unsaved = true;
}

async function compute(event) {
  event.preventDefault();
  clear_warnings();
  const asked = program;
  const answer = await core.ask({ type: 'assess', request: request() });
  if (asked !== program) return;
  if (answer.refusal) {
    // Correlations are refused after the inputs were read: the data are kept
    // as the desktop program keeps them before computing.
    if (answer.refusal.matrix_row >= 0) keep();
    show_refusal(answer.refusal);
    return;
  }
  keep();
  $('status').textContent = '';
  if (answer.error) {
    $('status').textContent = answer.error;
    return;
  }
  append_report(answer.report);
  draw_plot(answer.plot);
}

// --- The plot ---------------------------------------------------------------

const Svg = 'http://www.w3.org/2000/svg';

function svg(tag, attributes = {}, text) {
  const made = document.createElementNS(Svg, tag);
  for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, String(value));
  if (text !== undefined) made.textContent = text;
  return made;
}

// One panel: the axes' ticks and labels, and a mapping of values to the
// panel's box.
function panel(root, box, x_axis, y_axis, x_title, y_title, heading) {
  const sx = (x) => box.left + ((x - x_axis.lower) / (x_axis.upper - x_axis.lower)) * box.width;
  const sy = (y) => box.top + box.height - ((y - y_axis.lower) / (y_axis.upper - y_axis.lower)) * box.height;
  root.append(svg('rect', { x: box.left, y: box.top, width: box.width, height: box.height, fill: 'none', stroke: '#000' }));
  x_axis.ticks.forEach((tick, n) => {
    root.append(svg('line', { x1: sx(tick), x2: sx(tick), y1: box.top + box.height, y2: box.top + box.height + 5, stroke: '#000' }));
    root.append(svg('text', { x: sx(tick), y: box.top + box.height + 18, 'text-anchor': 'middle', 'font-size': 11 }, x_axis.labels[n] ?? ''));
  });
  y_axis.ticks.forEach((tick, n) => {
    root.append(svg('line', { x1: box.left - 5, x2: box.left, y1: sy(tick), y2: sy(tick), stroke: '#000' }));
    root.append(svg('text', { x: box.left - 8, y: sy(tick) + 4, 'text-anchor': 'end', 'font-size': 11 }, y_axis.labels[n] ?? ''));
  });
  root.append(svg('text', { x: box.left + box.width / 2, y: box.top + box.height + 36, 'text-anchor': 'middle', 'font-size': 12 }, x_title));
  root.append(svg('text', { x: box.left - 44, y: box.top + box.height / 2, 'text-anchor': 'middle', 'font-size': 12,
    transform: `rotate(-90 ${box.left - 44} ${box.top + box.height / 2})` }, y_title));
  root.append(svg('text', { x: box.left + box.width / 2, y: box.top - 8, 'text-anchor': 'middle', 'font-size': 13, 'font-weight': 'bold' }, heading));
  return { sx, sy };
}

function polyline(points, attributes) {
  return svg('polyline', { points: points.map(([x, y]) => `${x.toFixed(2)},${y.toFixed(2)}`).join(' '), fill: 'none', ...attributes });
}

function draw_plot(plot) {
  const width = 960;
  const height = 440;
  const root = svg('svg', { xmlns: Svg, viewBox: `0 0 ${width} ${height}`, width, height, role: 'img',
    'aria-label': `Plot of the latest case: ${plot.caption}`, 'font-family': 'DejaVu Sans, Arial, sans-serif' });
  root.append(svg('rect', { x: 0, y: 0, width, height, fill: '#fff' }));
  root.append(svg('text', { x: width / 2, y: 20, 'text-anchor': 'middle', 'font-size': 12 }, plot.caption));
  const left = { left: 70, top: 60, width: 370, height: 300 };
  const right = { left: 550, top: 60, width: 370, height: 300 };
  const a = panel(root, left, plot.x_axis, plot.y_axis, plot.x_title || 'X', 'Y',
    plot.scatter_heading || 'Regression line with 95% prediction band');
  root.append(polyline(plot.band.map((p) => [a.sx(p[0]), a.sy(p[2])]), { stroke: '#3465a4', 'stroke-dasharray': '5 4' }));
  root.append(polyline(plot.band.map((p) => [a.sx(p[0]), a.sy(p[3])]), { stroke: '#3465a4', 'stroke-dasharray': '5 4' }));
  root.append(polyline(plot.band.map((p) => [a.sx(p[0]), a.sy(p[1])]), { stroke: '#204a87', 'stroke-width': 2 }));
  root.append(svg('circle', { cx: a.sx(plot.case_x), cy: a.sy(plot.predicted_y), r: 4, fill: '#fff', stroke: '#204a87', 'stroke-width': 2 }));
  root.append(svg('circle', { cx: a.sx(plot.case_x), cy: a.sy(plot.case_y), r: 5, fill: '#cc0000' }));
  root.append(svg('text', { x: left.left + 8, y: left.top + 16, 'font-size': 11 }, plot.line_legend || 'line, 95% band; red: the case, open: predicted'));
  const b = panel(root, right, plot.t_axis, plot.density_axis, 't', 'Density', `t distribution on ${plot.df} df`);
  if (plot.tail.length > 0) {
    const floor = b.sy(Math.max(0, plot.density_axis.lower));
    const tail = plot.tail.map(([t, d]) => [b.sx(t), b.sy(d)]);
    const area = [[tail[0][0], floor], ...tail, [tail[tail.length - 1][0], floor]];
    root.append(svg('polygon', { points: area.map(([x, y]) => `${x.toFixed(2)},${y.toFixed(2)}`).join(' '), fill: '#f5a3a3', stroke: 'none' }));
  }
  root.append(polyline(plot.curve.map(([t, d]) => [b.sx(t), b.sy(d)]), { stroke: '#000', 'stroke-width': 2 }));
  root.append(svg('line', { x1: b.sx(plot.t), x2: b.sx(plot.t), y1: right.top, y2: right.top + right.height, stroke: '#cc0000' }));
  root.append(svg('text', { x: right.left + 8, y: right.top + 16, 'font-size': 11 }, plot.tail_label));
  root.append(svg('text', { x: right.left + 8, y: right.top + 32, 'font-size': 11 }, plot.percentage_label));
  $('plot').replaceChildren(root);
  $('plot-part').hidden = false;
}

function download(name, type, content) {
  const url = URL.createObjectURL(content instanceof Blob ? content : new Blob([content], { type }));
  const link = element('a', { href: url, download: name });
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

function svg_text() {
  return new XMLSerializer().serializeToString($('plot').firstElementChild);
}

function save_png() {
  const root = $('plot').firstElementChild;
  const image = new Image();
  image.onload = () => {
    const canvas = element('canvas', { width: root.getAttribute('width') * 2, height: root.getAttribute('height') * 2 });
    const context = canvas.getContext('2d');
    context.scale(2, 2);
    context.drawImage(image, 0, 0);
    try {
      canvas.toBlob((blob) => download('quillmar_plot.png', 'image/png', blob), 'image/png');
    } catch {
      $('status').textContent = 'This browser does not make a PNG of the plot here; save it as SVG.';
    }
  };
  image.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(svg_text());
}

// --- The batch --------------------------------------------------------------

let batch = null;

function batch_done(message) {
  if (batch) batch.stop();
  batch = null;
  $('batch-run').disabled = !$('batch-file').files.length;
  $('batch-cancel').disabled = true;
  if (message !== undefined) $('batch-messages').textContent = message;
}

async function run_batch() {
  const file = $('batch-file').files[0];
  if (!file || batch) return;
  const csv = await file.text();
  $('batch-progress').value = 0;
  $('batch-messages').textContent = 'Computing...';
  $('batch-run').disabled = true;
  $('batch-cancel').disabled = false;
  const running = new Core((done, total) => {
    $('batch-progress').value = total > 0 ? done / total : 1;
  });
  batch = running;
  const answer = await running.ask({ type: 'batch', csv, name: file.name, limits: $('batch-limits').value, format: 'csv', notes: '' });
  if (batch !== running) return;
  $('batch-progress').value = 1;
  const name = file.name.replace(/\.[^.]*$/, '') + '_results.csv';
  if (answer.output) download(name, 'text/csv', answer.output);
  const rows = Math.max(0, answer.output.split('\n').length - 2);
  const summary = `${rows} result rows in ${name}` + (answer.messages.length ? `; ${answer.messages.length} messages:` : '.');
  batch_done([summary, ...answer.messages].join('\n'));
  $('batch-part').dataset.status = String(answer.status);
}

// --- Wiring -----------------------------------------------------------------

function wire() {
  $('case-form').addEventListener('submit', compute);
  // A tab names a program's worksheet, or the battery view.
  const select_tab = (tab) => {
    if (tab.dataset.program) {
      show_program(tab.dataset.program, true);
      return;
    }
    for (const other of document.querySelectorAll('[role="tab"]')) {
      other.setAttribute('aria-selected', String(other === tab));
      other.tabIndex = other === tab ? 0 : -1;
    }
    tab.focus();
    show_battery(true);
  };
  for (const tab of document.querySelectorAll('[role="tab"]')) {
    tab.addEventListener('click', () => select_tab(tab));
    tab.addEventListener('keydown', (event) => {
      const tabs = [...document.querySelectorAll('[role="tab"]')];
      const at = tabs.indexOf(tab);
      const to = { ArrowRight: at + 1, ArrowLeft: at - 1, Home: 0, End: tabs.length - 1 }[event.key];
      if (to === undefined) return;
      event.preventDefault();
      select_tab(tabs[(to + tabs.length) % tabs.length]);
    });
  }
  for (const radio of document.querySelectorAll('input[name="form"]')) {
    radio.addEventListener('change', () => {
      update_matrix();
      show_used_inputs();
    });
  }
  $('clear-data').addEventListener('click', () => {
    localStorage.removeItem(Storage_prefix + program);
    delete drafts[program];
    for (const input of $('worksheet').querySelectorAll('input[type="text"]')) input.value = '';
    for (const key of Object.keys(matrix_values)) delete matrix_values[key];
    if (described.programs[program].grid_rows) update_matrix();
    clear_warnings();
    $('in-0').focus();
  });
  $('save-results').addEventListener('click', () => {
    download('quillmar_results.txt', 'text/plain', $('results').textContent);
    unsaved = false;
  });
  $('print-results').addEventListener('click', () => window.print());
  $('clear-results').addEventListener('click', () => {
    if (unsaved && !window.confirm('Clear the results that are not saved?')) return;
    $('results').replaceChildren();
    $('plot').replaceChildren();
    $('plot-part').hidden = true;
    unsaved = false;
  });
  $('save-svg').addEventListener('click', () => download('quillmar_plot.svg', 'image/svg+xml', svg_text()));
  $('save-png').addEventListener('click', save_png);
  $('batch-file').addEventListener('change', () => {
    $('batch-run').disabled = !$('batch-file').files.length || batch !== null;
  });
  $('batch-run').addEventListener('click', run_batch);
  $('batch-cancel').addEventListener('click', () => batch_done('Cancelled.'));
  window.addEventListener('beforeunload', (event) => {
    if (!unsaved) return;
    event.preventDefault();
    event.returnValue = '';
  });
}

async function start() {
  wire();
  described = await core.ask({ type: 'describe' });
  $('notes-label').textContent = described.notes_caption;
  show_program('one', false);
  $('compute').disabled = false;
  $('in-0').focus();
  await start_battery();
  document.documentElement.dataset.ready = String(performance.now());
}

start();
