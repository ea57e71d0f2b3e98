// Runs the WebAssembly module off the page's thread, so a long search never holds up typing.
// Each message asks one call of the module ({id, name, query, stock}: stock is the pasted
// list, true for the one sent last, or null for none); each reply carries its JSON
// text and the time the module took ({id, text, ms}); {id, failed} when the module could not
// start, {id, trapped} when it stopped on an input (the page then starts a fresh worker).
// A design's files come once ({id, name: 'ohmpair_read_design', files: [{name, bytes}]}); the
// worker keeps the last that read well and hands them to each search over series=design.
'use strict';

importScripts('ohmpair.js');

const loading = createOhmpairModule();
let warmed = false;
let stockParameter = ''; // the last list sent, as a query's parameter
let design = null; // the frame of the last design that read well

// The files as the module reads them (web/chosen_design.h): name, NUL, size, NUL, bytes.
function frame(files) {
  const encoder = new TextEncoder();
  const parts = files.flatMap((file) => [encoder.encode(file.name + '\0' + file.bytes.byteLength + '\0'),
    new Uint8Array(file.bytes)]);
  const bytes = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of parts) {
    bytes.set(part, at);
    at += part.length;
  }
  return bytes;
}

function answer(module, name, query, bytes) {
  const size = module.lengthBytesUTF8(query) + 1;
  const input = module._malloc(size);
  module.stringToUTF8(query, input, size);
  const length = bytes ? bytes.length : 0;
  const files = length ? module._malloc(length) : 0;
  if (files) module.HEAPU8.set(bytes, files);
  const pointer = name === 'ohmpair_read_design' ? module._ohmpair_read_design(files, length)
    : module['_' + name](input, files, length);
  if (files) module._free(files);
  module._free(input);
  const text = module.UTF8ToString(pointer);
  module._ohmpair_release(pointer);
  return text;
}

// The browser compiles the module's code for speed only once that code has run for a while:
// two searches after the first answer spare the reader's first keystrokes the slow start.
function warmUp(module) {
  if (warmed) return;
  warmed = true;
  setTimeout(() => {
    for (const query of ['target=12345.6&series=E192&parts=3', 'target=12345.6&series=E96&parts=4',
      'mode=divider&ratio=0.2345&series=E192']) {
      answer(module, 'ohmpair_answer', query);
    }
    // What the worker fetched (the module's files), which the page's own timeline does not list.
    const resources = performance.getEntriesByType('resource')
      .map((entry) => [entry.name, entry.transferSize, entry.encodedBodySize]);
    postMessage({ warmed: true, resources });
  }, 0);
}

onmessage = (event) => {
  const { id, name, stock, files } = event.data;
  // The stock list comes apart from the page's query, and only when it changes: the page's
  // thread neither encodes nor copies a long list at every keystroke.
  if (typeof stock === 'string') stockParameter = '&' + new URLSearchParams({ stock });
  const query = stock == null ? event.data.query : event.data.query + stockParameter;
  loading.then((module) => {
    const started = performance.now();
    const bytes = files ? frame(files)
      : name === 'ohmpair_answer' && /(^|&)series=design(&|$)/.test(query) ? design : null;
    let text;
    try {
      text = answer(module, name, query, bytes);
      if (files && !JSON.parse(text).problem) design = bytes;
    } catch (error) {
      // A module that trapped may have left its memory half-written: it is not asked again.
      postMessage({ id, trapped: String(error) });
      close();
      return;
    }
    postMessage({ id, text, ms: performance.now() - started });
    if (name === 'ohmpair_answer') warmUp(module);
  }, () => postMessage({ id, failed: true }));
};
