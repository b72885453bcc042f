// SPDX-License-Identifier: GPL-3.0-or-later
// The browser edition's battery view: a norm library opened from a file or
// built here (kept in the browser's storage), one patient's predictors and
// obtained scores, and the patient's profile (the table, the count of
// abnormal results, the base rate and the plot) as the core computes it
// after each key.  Follows page.js in the same module: $, element, svg,
// download and the worker's Core are there.  The core reads and checks
// everything; this script only places texts and shows answers.

const Library_key = Storage_prefix + 'library';
// The page's worker: a patient's update waits behind a case at most.
const battery_core = core;
// The library as JSON text (what the core reads), and what the core said
// of it (Library_json's answer) once accepted.
let library_text = '';
let library_view = null;
let latest_profile = null;

// --- The library ------------------------------------------------------------

function library_object() {
  return library_text ? JSON.parse(library_text) : { norms: [] };
}

function keep_library() {
  try {
    if (library_text) localStorage.setItem(Library_key, library_text);
    else localStorage.removeItem(Library_key);
  } catch {
    $('library-warning').textContent = 'The browser does not keep data for this page.';
  }
}

// Asks the core to check `text`; takes it when accepted, or says why not
// (and where) when refused.  Returns the refusal or null.
async function use_library(text, origin) {
  const answer = await battery_core.ask({ type: 'library', library: text });
  if (answer.library_refusal || answer.error) return answer.library_refusal || { path: '', message: answer.error };
  library_text = text;
  library_view = answer;
  keep_library();
  show_library();
  build_patient_form();
  $('library-warning').textContent = '';
  $('library-status').textContent = origin ? `${origin}: ${answer.norms.length} norms.` : '';
  return null;
}

function show_library() {
  const body = $('library-body');
  body.replaceChildren();
  const norms = library_view ? library_view.norms : [];
  norms.forEach((norm, i) => {
    const row = element('tr');
    row.append(element('th', { scope: 'row' }, norm.name), element('td', {}, norm.source), element('td', {}, norm.kind),
      element('td', {}, norm.abnormal));
    const remove = element('button', { type: 'button', id: `library-remove-${i}`, 'aria-label': `Remove ${norm.name}` }, 'Remove');
    remove.addEventListener('click', () => remove_norm(i));
    const cell = element('td');
    cell.append(remove);
    row.append(cell);
    body.append(row);
  });
  $('library-table').hidden = norms.length === 0;
  $('library-empty').hidden = norms.length > 0;
  const library = library_object();
  $('battery-correlations').value = library.battery && library.battery.correlations
    ? library.battery.correlations.map((row) => row.join(' ')).join('\n') : '';
}

async function open_library_file() {
  const file = $('library-file').files[0];
  if (!file) return;
  const text = await file.text();
  const refusal = await use_library(text, file.name);
  if (refusal) show_library_refusal($('library-warning'), $('library-file'), `${file.name}: ${refusal.message}`);
}

function show_library_refusal(warning, input, message) {
  $('library-status').textContent = '';
  warning.textContent = message;
  if (input) {
    input.setAttribute('aria-invalid', 'true');
    input.setAttribute('aria-describedby', warning.id);
    input.focus();
  }
}

function clear_library_warnings() {
  for (const warning of $('battery-view').querySelectorAll('.warning')) warning.textContent = '';
  for (const input of $('battery-view').querySelectorAll('[aria-invalid="true"]')) input.removeAttribute('aria-invalid');
}

// Without the removed norm, and without its row and column of the
// battery's correlations.
async function remove_norm(i) {
  const library = library_object();
  library.norms.splice(i, 1);
  if (library.battery && library.battery.correlations) {
    library.battery.correlations.splice(i, 1);
    for (const row of library.battery.correlations) row.splice(i, 1);
  }
  clear_library_warnings();
  const text = library.norms.length ? JSON.stringify(library, null, 2) : '';
  if (!text) {
    library_text = '';
    library_view = null;
    keep_library();
    show_library();
    build_patient_form();
    return;
  }
  const refusal = await use_library(text);
  if (refusal) $('library-warning').textContent = refusal.message;
}

// A typed number goes into the JSON as a number when it reads as one, and
// as the text otherwise, for the core to refuse with its path.
function number_or_text(text) {
  const trimmed = text.trim();
  return /^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$/.test(trimmed) ? Number(trimmed) : trimmed;
}

// A matrix typed a row per line, values split at blanks, commas or
// semicolons.
function matrix_of(text) {
  return text.split(/\r\n|\r|\n/).map((line) => line.trim()).filter((line) => line !== '')
    .map((line) => line.split(/[\s,;]+/).filter((cell) => cell !== '').map(number_or_text));
}

async function apply_battery_correlations() {
  clear_library_warnings();
  const library = library_object();
  const rows = matrix_of($('battery-correlations').value);
  if (rows.length) library.battery = { correlations: rows };
  else delete library.battery;
  const refusal = await use_library(JSON.stringify(library, null, 2));
  if (refusal) show_library_refusal($('battery-correlations-warning'), $('battery-correlations'), refusal.message);
}

// --- Building a norm ----------------------------------------------------------

const Norm_fields = [
  // id, caption, the norm's path, the kinds that have it
  ['nb-name', 'Name', 'name', ['control', 'summary', 'equation']],
  ['nb-source', 'Source (where the norm comes from)', 'source', ['control', 'summary', 'equation']],
  ['nb-n', 'Sample size N', 'n', ['control', 'summary', 'equation']],
  ['nb-mean', "The test's mean", 'criterion.mean', ['control', 'summary']],
  ['nb-sd', "The test's SD", 'criterion.sd', ['control', 'summary']],
  ['nb-intercept', 'Intercept', 'equation.intercept', ['equation']],
  ['nb-see', 'Standard error of estimate', 'equation.see', ['equation']],
];

function norm_kind() {
  return document.querySelector('input[name="norm-kind"]:checked').value;
}

function build_norm_fields() {
  const box = $('norm-fields');
  box.replaceChildren();
  for (const [id, caption] of Norm_fields) {
    const label = element('label', { for: id }, caption);
    const input = element('input', { type: 'text', id, autocomplete: 'off', spellcheck: 'false', 'aria-describedby': `${id}-warning` });
    const warning = element('p', { id: `${id}-warning`, class: 'warning' });
    for (const part of [label, input, warning]) part.dataset.field = id;
    box.append(label, input, warning);
  }
  const direction = element('label', { for: 'nb-abnormal' }, 'Abnormal scores are');
  const select = element('select', { id: 'nb-abnormal' });
  select.append(element('option', { value: 'low' }, 'low'), element('option', { value: 'high' }, 'high'));
  select.setAttribute('aria-describedby', 'nb-abnormal-warning');
  box.append(direction, select, element('p', { id: 'nb-abnormal-warning', class: 'warning' }));
  show_norm_kind();
}

function show_norm_kind() {
  const kind = norm_kind();
  for (const part of $('norm-fields').children) {
    const field = Norm_fields.find(([id]) => id === part.dataset.field);
    part.hidden = field ? !field[3].includes(kind) : false;
  }
  $('norm-predictors-part').hidden = kind === 'control';
  show_kind_cells();
  if (kind !== 'control' && $('norm-predictors').children.length === 0) add_predictor_row();
}

function add_predictor_row() {
  const body = $('norm-predictors');
  const r = body.children.length;
  if (r >= 10) return;
  const row = element('tr');
  row.append(element('th', { scope: 'row' }, String(r + 1)));
  for (const [key, caption, kind] of [['name', 'name'], ['mean', 'mean'], ['sd', 'SD'], ['r', 'r with the test', 'summary'],
    ['w', 'weight', 'equation']]) {
    const cell = element('td', kind ? { class: `nb-${kind}` } : {});
    cell.append(element('input', { type: 'text', id: `nb-p-${r}-${key}`, 'aria-label': `Predictor ${r + 1}: ${caption}`,
      autocomplete: 'off', spellcheck: 'false' }));
    row.append(cell);
  }
  const remove = element('button', { type: 'button', 'aria-label': `Remove predictor ${r + 1}` }, 'Remove');
  remove.addEventListener('click', () => {
    row.remove();
    renumber_predictor_rows();
  });
  const cell = element('td');
  cell.append(remove);
  row.append(cell);
  body.append(row);
  show_kind_cells();
}

function show_kind_cells() {
  const kind = norm_kind();
  for (const cell of $('norm-builder').querySelectorAll('.nb-summary')) cell.hidden = kind !== 'summary';
  for (const cell of $('norm-builder').querySelectorAll('.nb-equation')) cell.hidden = kind !== 'equation';
}

// The rows' inputs keep ids by their place, so that a refusal's path
// finds its cell.
function renumber_predictor_rows() {
  [...$('norm-predictors').children].forEach((row, r) => {
    row.firstElementChild.textContent = String(r + 1);
    for (const input of row.querySelectorAll('input')) {
      const key = input.id.split('-').pop();
      input.id = `nb-p-${r}-${key}`;
      input.setAttribute('aria-label', input.getAttribute('aria-label').replace(/^Predictor \d+/, `Predictor ${r + 1}`));
    }
  });
}

function built_norm() {
  const kind = norm_kind();
  const value = (id) => $(id).value;
  const norm = { name: value('nb-name'), source: value('nb-source'), abnormal: value('nb-abnormal'), n: number_or_text(value('nb-n')) };
  if (kind !== 'equation') norm.criterion = { mean: number_or_text(value('nb-mean')), sd: number_or_text(value('nb-sd')) };
  if (kind === 'control') return norm;
  const rows = [...$('norm-predictors').children].map((_, r) => r);
  norm.predictors = rows.map((r) => ({ name: value(`nb-p-${r}-name`), mean: number_or_text(value(`nb-p-${r}-mean`)),
    sd: number_or_text(value(`nb-p-${r}-sd`)) }));
  const matrix = matrix_of($('nb-matrix').value);
  norm.correlations = {};
  if (kind === 'summary') norm.correlations.criterion = rows.map((r) => number_or_text(value(`nb-p-${r}-r`)));
  if (matrix.length) norm.correlations.predictors = matrix;
  if (Object.keys(norm.correlations).length === 0) delete norm.correlations;
  if (kind === 'equation') {
    norm.equation = { intercept: number_or_text(value('nb-intercept')),
      weights: rows.map((r) => number_or_text(value(`nb-p-${r}-w`))), see: number_or_text(value('nb-see')) };
  }
  return norm;
}

// The builder's input that holds what a refusal's path names (after
// "norms[i]."), with the warning beside it.
function builder_place(path) {
  const field = Norm_fields.find(([, , at]) => path === at);
  if (field) return [$(field[0]), $(`${field[0]}-warning`)];
  if (path === 'abnormal') return [$('nb-abnormal'), $('nb-abnormal-warning')];
  let found = /^predictors\[(\d+)\]\.(name|mean|sd)/.exec(path);
  if (found) return [$(`nb-p-${found[1]}-${found[2]}`), $('nb-predictors-warning')];
  found = /^correlations\.criterion\[(\d+)\]/.exec(path);
  if (found) return [$(`nb-p-${found[1]}-r`), $('nb-predictors-warning')];
  found = /^equation\.weights\[(\d+)\]/.exec(path);
  if (found) return [$(`nb-p-${found[1]}-w`), $('nb-predictors-warning')];
  if (path.startsWith('correlations.predictors')) return [$('nb-matrix'), $('nb-matrix-warning')];
  return [null, $('norm-warning')];
}

async function add_norm(event) {
  event.preventDefault();
  clear_library_warnings();
  const library = library_object();
  const at = library.norms.length;
  library.norms.push(built_norm());
  const refusal = await use_library(JSON.stringify(library, null, 2));
  if (!refusal) {
    $('library-status').textContent = `Added ${library.norms[at].name}.`;
    for (const input of $('norm-form').querySelectorAll('input[type="text"], textarea')) input.value = '';
    $('norm-predictors').replaceChildren();
    show_norm_kind();
    $('nb-name').focus();
    return;
  }
  const prefix = `norms[${at}].`;
  const [input, warning] = refusal.path.startsWith(prefix) ? builder_place(refusal.path.slice(prefix.length))
    : refusal.path.startsWith('battery') ? [$('battery-correlations'), $('battery-correlations-warning')] : [null, $('norm-warning')];
  const cell = input && (input.closest('tr') || !input.hidden) ? input : null;
  show_library_refusal(warning, cell || $('nb-name'), refusal.message);
}

// --- The patient --------------------------------------------------------------

function patient_input(box, id, caption) {
  const label = element('label', { for: id }, caption);
  const input = element('input', { type: 'text', id, autocomplete: 'off', spellcheck: 'false', 'aria-describedby': `${id}-warning` });
  const warning = element('p', { id: `${id}-warning`, class: 'warning' });
  box.append(label, input, warning);
  return input;
}

// The patient's inputs follow the library; texts already typed stay with
// their names.
function build_patient_form() {
  const typed = {};
  for (const input of $('patient-form').querySelectorAll('[data-name]')) typed[input.dataset.kind + ':' + input.dataset.name] = input.value;
  const predictors = $('patient-predictors');
  const scores = $('patient-scores');
  predictors.replaceChildren();
  scores.replaceChildren();
  const view = library_view || { norms: [], predictors: [] };
  view.predictors.forEach((name, i) => {
    const input = patient_input(predictors, `patient-p-${i}`, name);
    Object.assign(input.dataset, { kind: 'p', name });
    input.value = typed['p:' + name] ?? '';
  });
  predictors.closest('fieldset').hidden = view.predictors.length === 0;
  view.norms.forEach((norm, i) => {
    const input = patient_input(scores, `patient-s-${i}`, norm.name);
    Object.assign(input.dataset, { kind: 's', name: norm.name });
    input.value = typed['s:' + norm.name] ?? '';
  });
  $('patient-form').hidden = view.norms.length === 0;
  $('profile-part').hidden = view.norms.length === 0;
  update_profile();
}

function patient_request() {
  const view = library_view;
  return {
    id: $('patient-id').value,
    predictors: view.predictors.map((_, i) => $(`patient-p-${i}`).value),
    obtained: view.norms.map((_, i) => $(`patient-s-${i}`).value),
    cutoff: $('patient-cutoff').value,
    limits: Number(document.querySelector('input[name="battery-limits"]:checked').value),
  };
}

// Each worker takes one request at a time: keys typed while it computes
// wait as one newer request, and an answer is shown only when the inputs
// are still those it was asked for, so the profile never shows figures of
// an earlier input.  The page's worker answers every key at once, leaving
// out a base rate that is not known yet; a worker of its own computes that
// one (up to some seconds for 20 tests) and its answer, still current,
// completes the profile.
class Latest_only {
  constructor(make_core, options) {
    this.make_core = make_core;
    this.options = options;
    this.core = null;
    this.busy = false;
    this.again = false;
  }
  ask(on_answer) {
    if (this.busy) {
      this.again = true;
      return;
    }
    if (!this.core) this.core = this.make_core();
    this.busy = true;
    this.again = false;
    const asked = { library: library_text, patient: { ...patient_request(), ...this.options } };
    this.core.ask({ type: 'battery', ...asked }).then((answer) => {
      this.busy = false;
      if (this.again) {
        this.ask(on_answer);
        return;
      }
      if (asked.library === library_text && same_patient(asked.patient, patient_request())) on_answer(answer, asked.patient);
    });
  }
}

function same_patient(a, b) {
  return JSON.stringify([a.id, a.predictors, a.obtained, a.cutoff, a.limits]) ===
    JSON.stringify([b.id, b.predictors, b.obtained, b.cutoff, b.limits]);
}

const quick_profile = new Latest_only(() => battery_core, { base_rate_if_known: true });
const whole_profile = new Latest_only(() => new Core(), {});
let typed_at = 0;

function update_profile() {
  typed_at = performance.now();
  if (!library_view || library_view.norms.length === 0) return;
  quick_profile.ask((answer, asked) => {
    shown_profile(answer, asked);
    if (answer.base_rate_pending) whole_profile.ask(shown_profile);
  });
}

function shown_profile(answer, asked) {
  show_profile(answer, asked);
  const part = $('profile-part');
  part.dataset.updateMs = String(performance.now() - typed_at);
  part.dataset.shown = String(Number(part.dataset.shown || 0) + 1);
  part.dataset.complete = String(!answer.base_rate_pending);
}

function clear_patient_warnings() {
  for (const warning of $('patient-form').querySelectorAll('.warning')) warning.textContent = '';
  for (const input of $('patient-form').querySelectorAll('[aria-invalid="true"]')) input.removeAttribute('aria-invalid');
}

function warn_beside(input, text) {
  const warning = $(`${input.id}-warning`);
  warning.textContent = warning.textContent ? `${warning.textContent}\n${text}` : text;
  input.setAttribute('aria-invalid', 'true');
}

function show_profile(answer, request) {
  clear_patient_warnings();
  $('battery-error').textContent = '';
  if (answer.cutoff_refusal) {
    warn_beside($('patient-cutoff'), answer.cutoff_refusal);
    return;
  }
  if (answer.library_refusal || answer.error) {
    $('battery-error').textContent = answer.library_refusal ? answer.library_refusal.message : answer.error;
    return;
  }
  latest_profile = answer;
  for (const test of answer.tests) {
    if (!test.refusal) continue;
    const input = test.refused_predictor !== null ? $(`patient-p-${test.refused_predictor}`) : $(`patient-s-${test.norm}`);
    warn_beside(input, test.refused_predictor !== null ? `${test.name}: ${test.refusal}` : test.refusal);
  }
  const abnormal = answer.columns.indexOf('Abnormal');
  const head = $('profile-head');
  head.replaceChildren(...answer.columns.map((name) => element('th', { scope: 'col' }, name)));
  // Each figure as the profile report rounds it; the whole value, as the
  // CSV holds it, in the cell's data and its tooltip.
  $('profile-body').replaceChildren(...answer.rows.map((cells, r) => {
    const row = element('tr', cells[abnormal] === 'yes' ? { class: 'abnormal' } : {});
    row.append(...cells.map((cell, c) => {
      const shown = answer.shown_rows[r][c];
      return element('td', shown === cell ? {} : { 'data-value': cell, title: cell }, shown);
    }));
    return row;
  }));
  $('profile-text').textContent = answer.text ?? '';
  $('battery-summary').textContent = answer.summary + (answer.base_rate_pending ? 'Base rate: being computed...' : '');
  for (const id of ['profile-save-text', 'profile-save-csv', 'profile-print']) $(id).disabled = answer.base_rate_pending;
  draw_profile(answer.plot);
  $('profile-part').dataset.patient = JSON.stringify(request);
}

// The profile's plot from the core's geometry: a row per test, its effect
// size and 95% limits, the cut-off's lines, the abnormal tests marked.
function draw_profile(plot) {
  const row_height = 26;
  const label = 24 + 7.5 * plot.label_characters + 110;
  const plot_width = 520;
  const top = 44;
  const bottom = top + row_height * plot.rows.length;
  const width = label + plot_width + 24;
  const height = bottom + 88;
  const axis = plot.z_axis;
  const x = (z) => label + ((z - axis.lower) / (axis.upper - axis.lower)) * plot_width;
  const root = svg('svg', { xmlns: Svg, viewBox: `0 0 ${width} ${height}`, width, height, role: 'img',
    'aria-label': `Profile of ${plot.title}: ${plot.caption}`, 'font-family': 'DejaVu Sans, Arial, sans-serif', 'font-size': 13 });
  root.append(svg('rect', { x: 0, y: 0, width, height, fill: '#fff' }));
  root.append(svg('text', { x: 16, y: 24, 'font-size': 15, 'font-weight': 'bold' }, plot.title));
  root.append(svg('line', { x1: label, x2: label + plot_width, y1: bottom, y2: bottom, stroke: '#000' }));
  axis.ticks.forEach((tick, n) => {
    root.append(svg('line', { x1: x(tick), x2: x(tick), y1: bottom, y2: bottom + 5, stroke: '#000' }));
    root.append(svg('text', { x: x(tick), y: bottom + 19, 'text-anchor': 'middle', 'font-size': 12 }, axis.labels[n] ?? ''));
  });
  root.append(svg('text', { x: label + plot_width / 2, y: bottom + 38, 'text-anchor': 'middle', 'font-size': 12 },
    'Effect size (Z-OP; Z-CC for a control sample) with 95% limits'));
  root.append(svg('line', { x1: x(0), x2: x(0), y1: top, y2: bottom, stroke: '#888' }));
  for (const z of [-plot.cutoff_z, plot.cutoff_z]) {
    root.append(svg('line', { x1: x(z), x2: x(z), y1: top, y2: bottom, stroke: '#b22222', 'stroke-dasharray': '4 3', class: 'cutoff' }));
  }
  root.append(svg('text', { x: x(plot.cutoff_z), y: top - 6, 'text-anchor': 'middle', fill: '#b22222', 'font-size': 12 }, plot.cutoff_label));
  plot.rows.forEach((row, i) => {
    const y = top + row_height * (i + 0.5);
    const name = svg('text', { x: label - 12, y: y + 4, 'text-anchor': 'end', class: row.abnormal ? 'abnormal' : '' },
      row.name + (row.computed ? (row.abnormal ? ' (abnormal)' : '') : ' (not computed)'));
    if (row.abnormal) {
      name.setAttribute('font-weight', 'bold');
      name.setAttribute('fill', '#b22222');
    }
    root.append(name);
    if (!row.computed) return;
    // A one-sided limit leaves the interval open to the axis' end.
    const lower = row.lower ?? axis.lower;
    const upper = row.upper ?? axis.upper;
    root.append(svg('line', { x1: x(lower), x2: x(upper), y1: y, y2: y, stroke: '#000', 'stroke-width': 1.5,
      'stroke-dasharray': row.lower === null || row.upper === null ? '6 3' : 'none' }));
    const marker = svg('circle', { cx: x(row.z), cy: y, r: 5, fill: row.abnormal ? '#b22222' : '#fff',
      stroke: row.abnormal ? '#b22222' : '#000', 'stroke-width': 1.5, class: row.abnormal ? 'marker abnormal' : 'marker' });
    marker.append(svg('title', {}, row.name + (row.abnormal ? ': abnormal' : '')));
    root.append(marker);
  });
  root.append(svg('text', { x: 16, y: bottom + 66, 'font-size': 12 }, plot.caption));
  $('profile-plot').replaceChildren(root);
}

function save_profile(kind) {
  if (!latest_profile) return;
  const stem = latest_profile.file_stem;
  if (kind === 'text') download(`${stem}_profile.txt`, 'text/plain', latest_profile.text);
  else download(`${stem}_profile.csv`, 'text/csv', latest_profile.csv);
}

// --- The view -----------------------------------------------------------------

// Shown in place of the worksheet, its results and the batch.
function show_battery(shown) {
  $('battery-view').hidden = !shown;
  for (const id of ['worksheet', 'results-part', 'batch-part']) $(id).hidden = shown;
}

function wire_battery() {
  $('library-file').addEventListener('change', () => {
    clear_library_warnings();
    open_library_file();
  });
  $('library-save').addEventListener('click', () => {
    if (library_text) download('norms.json', 'application/json', library_text.endsWith('\n') ? library_text : library_text + '\n');
  });
  $('library-clear').addEventListener('click', () => {
    library_text = '';
    library_view = null;
    keep_library();
    show_library();
    build_patient_form();
  });
  $('library-apply-correlations').addEventListener('click', apply_battery_correlations);
  for (const radio of document.querySelectorAll('input[name="norm-kind"]')) radio.addEventListener('change', show_norm_kind);
  $('norm-add-predictor').addEventListener('click', add_predictor_row);
  $('norm-form').addEventListener('submit', add_norm);
  // Texts and the limits' radio buttons alike tell each change by 'input'.
  $('patient-form').addEventListener('input', update_profile);
  $('patient-form').addEventListener('submit', (event) => event.preventDefault());
  $('profile-save-text').addEventListener('click', () => save_profile('text'));
  $('profile-save-csv').addEventListener('click', () => save_profile('csv'));
  $('profile-print').addEventListener('click', () => window.print());
}

async function start_battery() {
  wire_battery();
  build_norm_fields();
  let kept_text = null;
  try {
    kept_text = localStorage.getItem(Library_key);
  } catch {
    kept_text = null;
  }
  if (kept_text) {
    const refusal = await use_library(kept_text);
    if (refusal) $('library-warning').textContent = `The kept library: ${refusal.message}`;
  } else {
    show_library();
    build_patient_form();
  }
}
