// The page's script moves texts between the document and the WebAssembly module, which runs
// in a worker (worker.js): every figure, message and copied text comes from the module (the
// C++ of ohmpair-cli best, divider and solve).
'use strict';

(function () {
  const fields = ['target', 'parts', 'topology', 'given', 'ratio', 'vin', 'vout', 'vref', 'legparts', 'totalmin',
    'totalmax', 'current', 'series', 'stock', 'exclude', 'min', 'max', 'tolerance'];
  const defaults = { series: 'E24', parts: '2', topology: 'any', given: 'ratio', legparts: '1' };
  const svgNs = 'http://www.w3.org/2000/svg';
  const $ = (id) => document.getElementById(id);

  // Timings that the browser test reads (performance.now(), from the start of navigation).
  // searches: the module's answers alone; answers: each keystroke's whole update, drawn.
  // workerResources: the files the worker fetched: name, bytes transferred, body bytes as sent.
  // handlers: the page's own work on the main thread for each input event and each answer.
  const timings = { moduleReadyMs: null, firstResultsMs: null, warmedMs: null, searches: [], answers: [],
    workerResources: null, handlers: [] };
  window.ohmpairTimings = timings;

  let worker = null;
  let nextId = 0;
  const replies = new Map(); // what waits for each message sent to the worker, by its id
  let running = null;   // the search the worker is on: { query, typed }
  let queued = null;    // the newest input typed meanwhile; it replaces any older one
  let last = null;      // the last answer with a report
  let chosen = 0;       // the chosen row of that answer
  let asked = null;     // the query of the last search asked for
  let askedStock = null; // and its stock list
  // The pasted stock list is kept here and in the browser's storage, never in the address:
  // a long list would make every keystroke encode it and the address too long to share.
  let stockText = '';
  let sentStock = null; // the list the worker holds: a list is sent again only when it changes
  let storing = 0;
  const stockKey = 'ohmpair-stock';

  // For the browser test: no search runs or waits, and the page shows the newest input's answer.
  window.ohmpairIdle = () => timings.moduleReadyMs !== null && running === null && queued === null;

  function failed() {
    $('status').textContent = 'The calculator could not start in this browser (it needs WebAssembly).';
  }

  // The module lives in a worker: the page's thread only moves texts, so it never waits.
  function startWorker() {
    worker = new Worker('worker.js');
    sentStock = null;
    worker.onmessage = (event) => {
      const reply = event.data;
      if (reply.warmed) {
        timings.warmedMs = performance.now();
        timings.workerResources = reply.resources;
        return;
      }
      const done = replies.get(reply.id);
      replies.delete(reply.id);
      if (done) done(reply);
    };
    worker.onerror = failed;
    resendDesign();
  }

  // stock: the pasted list, or null when none is used; files: a design's files to read.
  function ask(name, query, stock, files) {
    return new Promise((resolve) => {
      const id = ++nextId;
      replies.set(id, resolve);
      const same = stock != null && stock === sentStock;
      if (stock != null) sentStock = stock;
      worker.postMessage({ id, name, query, stock: same ? true : (stock ?? null), files });
    });
  }

  // Latest input wins: while a search runs, a newer input replaces any that waits, and an
  // answer whose input has been overtaken is dropped unseen.
  function search(query, stock, typed) {
    if (running) { queued = { query, stock, typed }; return; }
    running = { query, typed };
    ask('ohmpair_answer', query, stock).then((reply) => {
      const { typed: since } = running;
      running = null;
      if (reply.trapped) {
        // The module stopped on this input: a fresh one answers the next.
        worker.terminate();
        replies.clear();
        startWorker();
        $('status').textContent = 'The calculator stopped on this input and was restarted; ' +
          'change the input to try again.';
      } else if (reply.failed) {
        failed();
      } else if (queued === null) {
        window.ohmpairLastText = reply.text; // for the browser test
        const began = performance.now();
        const answer = JSON.parse(reply.text);
        show(answer);
        const finished = performance.now();
        timings.handlers.push(finished - began);
        timings.searches.push(reply.ms);
        timings.answers.push(finished - since);
        if (timings.firstResultsMs === null && answer.report) timings.firstResultsMs = finished;
      }
      if (queued !== null) {
        const next = queued;
        queued = null;
        search(next.query, next.stock, next.typed);
      }
    });
  }

  function mode() { return document.querySelector('input[name=mode]:checked').value; }

  // A field is in use when it and its group are shown.
  function inUse(name) { return !$(name).closest('[hidden]'); }

  // Shows the fields of the mode, of the divider's inputs and of the stock list.
  function showFields() {
    const divider = mode() === 'divider';
    $('network-fields').hidden = divider;
    $('divider-fields').hidden = !divider;
    for (const field of document.querySelectorAll('[data-given]')) {
      field.hidden = !field.dataset.given.split(' ').includes($('given').value);
    }
    $('stock-field').hidden = $('series').value !== 'stock';
    $('results-heading').textContent = divider ? 'Best dividers' : 'Best networks';
    showFormulaFields();
  }

  // The inputs in use as an address query; options left at their defaults are left out, but
  // the divider's address always says what is given. The stock list stays out (series=stock
  // says that one was used).
  function query() {
    const params = new URLSearchParams();
    params.set('mode', mode());
    formulaQuery(params);
    for (const name of fields) {
      const value = name === 'stock' ? '' : $(name).value;
      if (inUse(name) && value !== '' && (value !== defaults[name] || name === 'given')) params.set(name, value);
    }
    return readable(params.toString());
  }

  function keepStock() {
    clearTimeout(storing);
    storing = setTimeout(() => {
      try {
        if (stockText) localStorage.setItem(stockKey, stockText);
        else localStorage.removeItem(stockKey);
      } catch (error) {
        // Storage turned off or full: the list lasts as long as the page.
      }
    }, 300);
  }

  // A field's name: its label up to any explanation ("Stock list: one value a line, …").
  function label(name) { return $(name).labels[0].textContent.split(':')[0]; }

  // A field's problem is announced once, when it appears, not again at each keystroke.
  function showProblems(answer) {
    const appeared = [];
    for (const name of fields) {
      const problem = answer.problems[name] || '';
      const input = $(name);
      if (problem && !input.hasAttribute('aria-invalid')) appeared.push(label(name) + ': ' + problem);
      if (problem) input.setAttribute('aria-invalid', 'true');
      else input.removeAttribute('aria-invalid');
      $(name + '-problem').textContent = problem;
    }
    if (appeared.length) $('announcer').textContent = appeared.join(' ');
    $('problem').textContent = answer.problem || '';
    showFormulaProblems(answer);
  }

  // A typed target keeps its own unit: "4.7 kΩ", not "4.7 kΩ Ω".
  function ohms(text) { return /(\u03a9|\u2126|ohms?)\s*$/.test(text) ? text : text + ' Ω'; }

  // The input an answer is for, as the status line names it.
  function describe(answer) {
    const report = answer.report;
    if (answer.mode === 'formula') {
      return report.formula + ' = ' + report.target + ' (' + report.series + ')';
    }
    if (answer.mode !== 'divider') {
      return ohms(report.target) + ' (' + report.series + ', up to ' + report.parts + ')';
    }
    const volts = report.vout === null ? ''
      : (report.vin !== null ? report.vin + ' V → ' : 'Vref ' + report.vref + ' V → ') + report.vout + ' V, ';
    return volts + 'ratio ' + report.ratio_exact + ' (' + report.series + ')';
  }

  function cell(row, text, header) {
    const element = document.createElement(header ? 'th' : 'td');
    if (header) element.scope = 'row';
    element.textContent = text;
    row.appendChild(element);
    return element;
  }

  function showTable(answer) {
    const heading = $('heading');
    heading.textContent = '';
    for (const text of answer.heading) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.textContent = text;
      heading.appendChild(th);
    }
    const body = $('rows');
    body.textContent = '';
    answer.rows.forEach((row, index) => {
      const tr = document.createElement('tr');
      const result = answer.report.results[index];
      const rank = cell(tr, '', true);
      const label = document.createElement('label');
      const radio = document.createElement('input');
      radio.type = 'radio';
      radio.name = 'chosen';
      radio.value = String(index);
      radio.checked = index === chosen;
      radio.setAttribute('aria-label', 'Rank ' + row.cells[0] + ': ' + row.line);
      radio.addEventListener('change', () => choose(index));
      label.append(radio, row.cells[0]);
      rank.appendChild(label);
      const network = cell(tr, '');
      const text = document.createElement('span');
      text.className = 'network';
      text.textContent = row.cells[1];
      network.appendChild(text);
      if (answer.mode === 'formula' ? result.error_exact === '0' : result.error_percent === 0) {
        const mark = document.createElement('span');
        mark.className = 'exact';
        mark.textContent = 'exact';
        network.appendChild(mark);
      }
      for (let c = 2; c < row.cells.length; ++c) cell(tr, row.cells[c]);
      tr.addEventListener('click', (event) => {
        if (event.target !== radio) { radio.checked = true; choose(index); }
      });
      if (index === chosen) tr.className = 'chosen';
      body.appendChild(tr);
    });
  }

  function svgElement(parent, name, attributes, text) {
    const element = document.createElementNS(svgNs, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
    if (text !== undefined) element.textContent = text;
    parent.appendChild(element);
    return element;
  }

  // The network as a tree of series and parallel groups, laid out left to right, from the
  // module's shape: a resistor's text, or ['s', ...] and ['p', ...].
  function tree(shape) {
    if (typeof shape === 'string') return { kind: 'r', label: shape };
    return { kind: shape[0], items: shape.slice(1).map(tree) };
  }

  function measure(node) {
    if (node.kind === 'r') { node.w = 70; node.h = 44; return; }
    if (node.kind === 'tap') { node.w = 24; node.h = 44; return; }
    node.items.forEach(measure);
    if (node.kind === 's') {
      node.w = node.items.reduce((sum, item) => sum + item.w, 0) + 16 * (node.items.length - 1);
      node.h = Math.max(...node.items.map((item) => item.h));
    } else {
      node.w = Math.max(...node.items.map((item) => item.w)) + 32;
      node.h = node.items.reduce((sum, item) => sum + item.h, 0);
    }
  }

  // Draws the node between x and x + node.w on the wire at height y.
  function draw(svg, node, x, y) {
    if (node.kind === 'tap') {
      svgElement(svg, 'line', { class: 'wire', x1: x, y1: y, x2: x + 24, y2: y });
      svgElement(svg, 'circle', { cx: x + 12, cy: y, r: 3, fill: 'currentColor' });
      svgElement(svg, 'line', { class: 'wire', x1: x + 12, y1: y, x2: x + 12, y2: y + 22 });
      svgElement(svg, 'text', { x: x + 12, y: y + 36, 'text-anchor': 'middle' }, 'Vout');
      return;
    }
    if (node.kind === 'r') {
      svgElement(svg, 'line', { class: 'wire', x1: x, y1: y, x2: x + 13, y2: y });
      svgElement(svg, 'rect', { class: 'body', x: x + 13, y: y - 8, width: 44, height: 16 });
      svgElement(svg, 'line', { class: 'wire', x1: x + 57, y1: y, x2: x + 70, y2: y });
      svgElement(svg, 'text', { x: x + 35, y: y - 13, 'text-anchor': 'middle' }, node.label);
      return;
    }
    if (node.kind === 's') {
      let at = x;
      node.items.forEach((item, i) => {
        if (i > 0) { svgElement(svg, 'line', { class: 'wire', x1: at, y1: y, x2: at + 16, y2: y }); at += 16; }
        draw(svg, item, at, y);
        at += item.w;
      });
      return;
    }
    let top = y - node.h / 2;
    const ys = node.items.map((item) => { const middle = top + item.h / 2 + 6; top += item.h; return middle; });
    svgElement(svg, 'line', { class: 'wire', x1: x + 8, y1: ys[0], x2: x + 8, y2: ys[ys.length - 1] });
    svgElement(svg, 'line', { class: 'wire', x1: x + node.w - 8, y1: ys[0], x2: x + node.w - 8, y2: ys[ys.length - 1] });
    svgElement(svg, 'line', { class: 'wire', x1: x, y1: y, x2: x + 8, y2: y });
    svgElement(svg, 'line', { class: 'wire', x1: x + node.w - 8, y1: y, x2: x + node.w, y2: y });
    node.items.forEach((item, i) => {
      const left = x + 16 + (node.w - 32 - item.w) / 2;
      svgElement(svg, 'line', { class: 'wire', x1: x + 8, y1: ys[i], x2: left, y2: ys[i] });
      draw(svg, item, left, ys[i]);
      svgElement(svg, 'line', { class: 'wire', x1: left + item.w, y1: ys[i], x2: x + node.w - 8, y2: ys[i] });
    });
  }

  function clear(svg) {
    for (const child of Array.from(svg.childNodes)) if (child.nodeName !== 'title') svg.removeChild(child);
  }

  function showSchematic(answer, index) {
    const svg = $('schematic');
    clear(svg);
    const row = answer.rows[index];
    const divider = answer.mode === 'divider';
    // A divider: Vin, the top leg, the tap for Vout, the bottom leg, ground.
    const root = divider
      ? { kind: 's', items: [tree(row.top.shape), { kind: 'tap' }, tree(row.bottom.shape)] }
      : tree(row.shape);
    measure(root);
    const width = root.w + 70;
    const height = root.h + (divider ? 44 : 24);
    svg.setAttribute('viewBox', '0 0 ' + width + ' ' + height);
    svg.style.maxWidth = Math.max(width * 1.2, 160) + 'px';
    const y = (root.kind === 'p' ? root.h / 2 + 6 : root.h / 2 + 12);
    svgElement(svg, 'circle', { class: 'body', cx: 6, cy: y, r: 4 });
    if (divider) svgElement(svg, 'text', { x: 2, y: y - 10 }, 'Vin');
    svgElement(svg, 'line', { class: 'wire', x1: 10, y1: y, x2: 30, y2: y });
    draw(svg, root, 30, y);
    const end = 30 + root.w;
    if (divider) {
      svgElement(svg, 'line', { class: 'wire', x1: end, y1: y, x2: end + 20, y2: y });
      svgElement(svg, 'line', { class: 'wire', x1: end + 20, y1: y - 10, x2: end + 20, y2: y + 10 });
      svgElement(svg, 'line', { class: 'wire', x1: end + 26, y1: y - 6, x2: end + 26, y2: y + 6 });
      svgElement(svg, 'line', { class: 'wire', x1: end + 32, y1: y - 2, x2: end + 32, y2: y + 2 });
    } else {
      svgElement(svg, 'line', { class: 'wire', x1: end, y1: y, x2: width - 10, y2: y });
      svgElement(svg, 'circle', { class: 'body', cx: width - 6, cy: y, r: 4 });
    }
    $('schematic-title').textContent = 'Schematic: ' + row.line;
  }

  function showBar(answer, index) {
    const svg = $('bar');
    clear(svg);
    const result = answer.report.results[index];
    const divider = answer.mode === 'divider';
    const exact = divider ? answer.report.ratio_exact : answer.report.target_exact;
    const target = Number(exact.split('/').reduce((a, b) => a / b));
    const value = divider ? result.ratio : result.value;
    // A formula's band has no end where a corner divides by zero (null): only its value shows.
    const [low, high] = (divider ? result.worst_case_ratio : result.worst_case).map((end) => (end === null ? value : end));
    const cells = answer.rows[index].cells;
    // A formula's row: rank, a value per variable, value, error, error %, worst case.
    const n = answer.mode === 'formula' ? answer.report.variables.length : 0;
    const valueText = divider ? cells[3] : n ? cells[1 + n] : cells[2];
    const bandText = divider ? cells[5] : n ? cells[4 + n] : cells[4];
    const targetText = divider ? (answer.report.ratio || exact) : n ? answer.report.target : ohms(answer.report.target);
    const unit = divider || n ? '' : ' Ω';
    let from = Math.min(low, target);
    let to = Math.max(high, target);
    const margin = (to - from) * 0.08 || Math.abs(target) * 0.01 || 1;
    from -= margin; to += margin;
    const x = (v) => 10 + (340 * (v - from)) / (to - from);
    svgElement(svg, 'line', { class: 'wire', x1: 10, y1: 30, x2: 350, y2: 30 });
    svgElement(svg, 'rect', { class: 'band', x: x(low), y: 20, width: Math.max(x(high) - x(low), 1), height: 20 });
    svgElement(svg, 'line', { class: 'value', x1: x(value), y1: 14, x2: x(value), y2: 46 });
    svgElement(svg, 'line', { class: 'target', x1: x(target), y1: 18, x2: x(target), y2: 42 });
    svgElement(svg, 'text', { x: 10, y: 60 }, 'worst case ' + bandText);
    svgElement(svg, 'text', { x: 350, y: 60, 'text-anchor': 'end' }, 'target ' + targetText);
    svgElement(svg, 'text', { x: 10, y: 12 }, (divider ? 'ratio ' : 'value ') + valueText);
    $('bar-title').textContent = 'Target ' + targetText + ', ' + (divider ? 'ratio ' : 'value ') +
      valueText + unit + ', worst case ' + bandText + unit;
  }

  function choose(index) {
    chosen = index;
    const rows = $('rows').children;
    for (let i = 0; i < rows.length; ++i) rows[i].className = i === index ? 'chosen' : '';
    // A formula's values make no one network to draw.
    $('schematic').hidden = last.mode === 'formula';
    if (last.mode === 'formula') clear($('schematic'));
    else showSchematic(last, index);
    showBar(last, index);
    $('selected-line').textContent = last.rows[index].line;
  }

  function prompt() {
    if (mode() === 'formula') return 'Type a formula, or fill in an example, and a target.';
    return mode() === 'divider' ? 'Type a ratio, or the voltages.' : 'Type a target resistance.';
  }

  function show(answer) {
    showConstants(answer);
    showProblems(answer);
    if (!answer.report && last && answer.mode !== last.mode) {
      // Another mode: the other mode's results go.
      last = null;
      $('rows').textContent = '';
      $('heading').textContent = '';
      clear($('schematic'));
      clear($('bar'));
      $('selected-line').textContent = '';
      for (const id of ['copy-line', 'copy-table', 'download-csv']) $(id).disabled = true;
    }
    const stale = !answer.report && last !== null;
    $('results').classList.toggle('stale', stale);
    if (!answer.report) {
      // A field that does not read, or no target yet: the last good results stay, dimmed and
      // named as the results of the input they answer.
      const bad = Object.keys(answer.problems).map(label);
      const why = answer.empty || answer.problem ||
        (bad.length ? 'Does not read: ' + bad.join(', ') + '.' : prompt());
      const kept = stale ? 'Results for ' + describe(last) + ', kept. ' : '';
      $('status').textContent = kept + why;
      $('caption').textContent = kept || 'The ten best, best first; choose one to draw it';
      return;
    }
    last = answer;
    if (chosen >= answer.rows.length) chosen = 0;
    const best = answer.rows[0];
    const what = describe(answer);
    $('status').textContent = answer.rows.length === 0
      ? 'Nothing fits for ' + what + '.' : 'Best for ' + what + ': ' + best.line;
    $('caption').textContent = 'The ten best, best first; choose one to draw it';
    showTable(answer);
    for (const id of ['copy-line', 'copy-table', 'download-csv']) $(id).disabled = answer.rows.length === 0;
    if (answer.rows.length > 0) choose(chosen);
  }

  function update(event) {
    const began = performance.now();
    if (event && event.target.id === 'stock') {
      stockText = event.target.value;
      keepStock();
    }
    showFields();
    const q = query();
    const stock = inUse('stock') ? stockText : null;
    // A choice in a list sends both an input and a change event: one search.
    if (q === asked && stock === askedStock) return;
    asked = q;
    askedStock = stock;
    history.replaceState(null, '', '?' + q);
    search(q, stock, began);
    timings.handlers.push(performance.now() - began);
  }

  async function copy(text) {
    try {
      await navigator.clipboard.writeText(text);
    } catch (error) {
      // Older browsers and pages without the clipboard permission.
      const area = document.createElement('textarea');
      area.value = text;
      document.body.appendChild(area);
      area.select();
      document.execCommand('copy');
      area.remove();
    }
    $('copied').textContent = 'Copied.';
    setTimeout(() => { $('copied').textContent = ''; }, 2000);
  }

  function download() {
    const blob = new Blob([last.csv], { type: 'text/csv' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    const name = last.mode === 'divider' ? 'divider-' + last.report.ratio_exact
      : (last.mode === 'formula' ? 'formula-' : '') + last.report.target;
    link.download = 'ohmpair-' + name.replace(/[^0-9A-Za-z.]+/g, '_') + '.csv';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  function start(reading) {
    timings.moduleReadyMs = performance.now();
    for (const name of fields) $(name).value = reading.inputs[name];
    for (const radio of document.querySelectorAll('input[name=mode]')) {
      radio.checked = radio.value === reading.inputs.mode;
    }
    const notes = $('notes');
    stockText = reading.inputs.stock;
    if (stockText) {
      keepStock(); // an address from before lists were kept out of it
    } else if (reading.inputs.series === 'stock') {
      try {
        stockText = localStorage.getItem(stockKey) || '';
      } catch (error) {
        // Storage turned off: as if nothing were kept.
      }
      $('stock').value = stockText;
      if (!stockText) reading.notes.push('This address used a stock list, which this browser does not keep: paste it below.');
    }
    for (const note of reading.notes) {
      const item = document.createElement('li');
      item.textContent = note;
      notes.appendChild(item);
    }
    $('inputs').addEventListener('input', update);
    // Some ways of choosing an option (scripts, older browsers) send only a change event.
    $('inputs').addEventListener('change', (event) => { if (event.target.tagName === 'SELECT') update(event); });
    $('inputs').addEventListener('submit', (event) => event.preventDefault());
    $('copy-line').addEventListener('click', () => copy(last.rows[chosen].line));
    $('copy-table').addEventListener('click', () => copy(last.tsv));
    $('download-csv').addEventListener('click', download);
    startFormula(reading);
    $('status').textContent = prompt();
    update(null);
  }

  // Formula mode. The module names the formula's constants (answer.names, answer.constants);
  // each gets a field, kept while the formula names it, and its value is kept by name while
  // the formula changes. The target has a field of its own: it is a number, not a resistance.
  const letValues = new Map();
  let formulaNames = null; // the names of the last formula that read, or null before one

  function letInputs() { return Array.from(document.querySelectorAll('#lets input')); }

  function letText() {
    for (const input of letInputs()) letValues.set(input.dataset.name, input.value.trim());
    const names = formulaNames || Array.from(letValues.keys());
    return names.filter((name) => letValues.get(name)).map((name) => name + ':' + letValues.get(name)).join(',');
  }

  function formulaQuery(params) {
    if (mode() !== 'formula') return;
    if ($('f').value) params.set('f', $('f').value);
    const lets = letText();
    if (lets) params.set('let', lets);
    if ($('ftarget').value) params.set('target', $('ftarget').value);
  }

  // The address keeps a formula's signs as they are where they may stand in a query.
  function readable(query) {
    return query.replace(/%(2C|2F|3A|28|29)/g, (escape) => decodeURIComponent(escape));
  }

  function showFormulaFields() {
    const formula = mode() === 'formula';
    $('formula-fields').hidden = !formula;
    if (formula) {
      $('network-fields').hidden = true;
      $('results-heading').textContent = 'Best values';
    }
    $('design-field').hidden = $('series').value !== 'design';
    const preset = $('preset').selectedOptions[0];
    if (preset && preset.value && preset.dataset.f !== $('f').value) $('preset').value = '';
  }

  function letField(name) {
    const field = document.createElement('div');
    field.className = 'field';
    field.dataset.name = name;
    const id = 'let-' + name;
    const label = document.createElement('label');
    label.htmlFor = id;
    label.textContent = name;
    const input = document.createElement('input');
    Object.assign(input, { id, type: 'text', autocomplete: 'off', spellcheck: false, value: letValues.get(name) || '' });
    input.dataset.name = name;
    input.placeholder = /^R/.test(name) ? 'searched when empty' : '1.25, 50u, 10k';
    input.setAttribute('aria-describedby', id + '-problem');
    const problem = document.createElement('p');
    problem.id = id + '-problem';
    problem.className = 'problem';
    field.append(label, input, problem);
    return field;
  }

  // A field for each constant of the formula, in the order it names them; a field in use stays
  // while the formula names it. A formula that does not read keeps the fields it had.
  function showConstants(answer) {
    if (answer.mode !== 'formula' || !answer.names) return;
    formulaNames = answer.names;
    const box = $('lets');
    const shown = letInputs().map((input) => input.dataset.name);
    const wanted = answer.names.filter((name) => answer.constants.includes(name) || shown.includes(name));
    for (const field of Array.from(box.children)) if (!wanted.includes(field.dataset.name)) field.remove();
    let next = box.firstElementChild;
    for (const name of wanted) {
      const field = Array.from(box.children).find((element) => element.dataset.name === name) || letField(name);
      if (field === next) next = next.nextElementSibling;
      else box.insertBefore(field, next);
    }
  }

  function mark(id, problem) {
    if (problem) $(id).setAttribute('aria-invalid', 'true');
    else $(id).removeAttribute('aria-invalid');
    $(id + '-problem').textContent = problem || '';
  }

  function showFormulaProblems(answer) {
    const formula = answer.mode === 'formula';
    mark('f', answer.problems.f);
    mark('ftarget', formula && answer.problems.target);
    if (formula) mark('target', '');
    for (const input of letInputs()) mark(input.id, answer.problems[input.id]);
  }

  function fillLets(text) {
    letValues.clear();
    for (const pair of text.split(',')) {
      const colon = pair.indexOf(':');
      if (colon > 0) letValues.set(pair.slice(0, colon).trim(), pair.slice(colon + 1).trim());
    }
    for (const input of letInputs()) input.value = letValues.get(input.dataset.name) || '';
  }

  function applyPreset() {
    const preset = $('preset').selectedOptions[0];
    if (!preset || !preset.value) return;
    $('f').value = preset.dataset.f;
    $('ftarget').value = preset.dataset.target;
    formulaNames = null;
    fillLets(preset.dataset.let);
    update();
  }

  function startFormula(reading) {
    $('f').value = reading.inputs.f;
    fillLets(reading.inputs.let);
    if (reading.inputs.mode === 'formula') {
      $('ftarget').value = reading.inputs.target;
      $('target').value = '';
    }
    $('preset').addEventListener('change', applyPreset);
    $('design').addEventListener('change', pickDesign);
  }

  // A design's files, read in this browser and handed to the worker, which keeps the last that
  // read well for the searches over series=design. The bounds are the command line's
  // (designs/design_reader.h); a file beyond them is refused before it is read.
  const designBounds = { file: 4 * 1024 * 1024, files: 256, total: 64 * 1024 * 1024 };
  let design = null; // the last files that read well: [{ name, bytes }]

  function resendDesign() {
    if (design) worker.postMessage({ id: 0, name: 'ohmpair_read_design', query: '', files: design });
  }

  function readFile(file) {
    return new Promise((resolve, reject) => {
      const reader = new FileReader();
      reader.onload = () => resolve({ name: file.name, bytes: reader.result });
      reader.onerror = () => reject(new Error("'" + file.name + "' cannot be read: " + reader.error.message));
      reader.readAsArrayBuffer(file);
    });
  }

  function boundsProblem(files) {
    const large = files.find((file) => file.size > designBounds.file);
    if (large) return "'" + large.name + "' is larger than 4 MiB";
    if (files.length > designBounds.files) return 'more than 256 files; a design has at most 256 sheet files';
    const total = files.reduce((sum, file) => sum + file.size, 0);
    return total > designBounds.total ? 'the files hold more than 64 MiB together' : '';
  }

  async function pickDesign() {
    const files = Array.from($('design').files);
    if (files.length === 0) return;
    let problem = boundsProblem(files);
    if (!problem) {
      try {
        const read = await Promise.all(files.map(readFile));
        const reply = await ask('ohmpair_read_design', '', null, read);
        const shown = reply.text ? JSON.parse(reply.text) : { problem: 'the calculator stopped on these files' };
        problem = shown.problem;
        if (!problem) {
          design = read;
          $('design-shown').textContent = shown.name + ': ' + shown.count + (shown.count === 1 ? ' value' : ' values');
          $('design-values').textContent = shown.values;
          $('design-details').hidden = false;
          asked = null;
        }
        if (reply.trapped) {
          worker.terminate();
          replies.clear();
          running = queued = asked = null;
          startWorker();
        }
      } catch (error) {
        problem = error.message;
      }
    }
    // A refused file leaves the design read before in use.
    mark('design', problem);
    update();
  }

  if (!window.Worker || !window.WebAssembly) {
    failed();
    return;
  }
  startWorker();
  ask('ohmpair_read_address', location.search, null).then((reply) => {
    if (reply.failed || reply.trapped) failed();
    else start(JSON.parse(reply.text));
  });
})();
