// SPDX-License-Identifier: GPL-3.0-or-later
// The page's worker: the WebAssembly core (QuillmarCore, above this text
// in the same Blob) answering the page's messages, one at a time, so that
// a long case or batch never holds up the page.  It computes nothing itself.
'use strict';

const core = QuillmarCore({
  onBatchProgress(done, total) {
    self.postMessage({ type: 'progress', done, total });
  },
});

function call(module, name, texts) {
  const pointers = texts.map((text) => module.allocateUTF8(text));
  try {
    const answer = module['_' + name](...pointers);
    const text = module.UTF8ToString(answer);
    module._free(answer);
    return JSON.parse(text);
  } finally {
    pointers.forEach((pointer) => module._free(pointer));
  }
}

self.onmessage = async (event) => {
  const { id, type } = event.data;
  let answer;
  try {
    const module = await core;
    if (type === 'describe') answer = call(module, 'quillmar_describe', []);
    else if (type === 'assess') answer = call(module, 'quillmar_assess', [JSON.stringify(event.data.request)]);
    else if (type === 'library') answer = call(module, 'quillmar_library', [event.data.library]);
    else if (type === 'battery') {
      answer = call(module, 'quillmar_battery', [event.data.library, JSON.stringify(event.data.patient)]);
    } else if (type === 'batch') {
      const { csv, name, limits, format, notes } = event.data;
      answer = call(module, 'quillmar_batch', [csv, name, limits, format, notes]);
    }
  } catch (failure) {
    // The core stopped (out of memory, say): the page says so.
    answer = { error: `The calculator stopped: ${failure}` };
  }
  self.postMessage({ type: 'answer', id, answer });
};
