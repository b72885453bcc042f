// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into the test programs of the WebAssembly build: a program under
// node sees only emscripten's own environment, so the variables by which
// ctest splits a test program into shards are copied in before main runs.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ['GTEST_TOTAL_SHARDS', 'GTEST_SHARD_INDEX'].forEach(function (name) {
    if (process.env[name] !== undefined) ENV[name] = process.env[name];
  });
});
