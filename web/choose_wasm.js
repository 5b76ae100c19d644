// Runs first inside kontur.js, and in the page before it (so the page fetches
// the right build from the start; asked twice, the choice is the same). The
// program comes in two builds: kontur.wasm with WebAssembly's 128-bit vector
// instructions (the fast frame conversion) and kontur-plain.wasm without them.
// Both share this loader; a browser that cannot compile a vector instruction
// is given the plain build.
(function () {
  // A module of one function that returns an i8x16.splat of 0.
  var VECTOR_PROBE = new Uint8Array([
    0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,  // header
    0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7b,        // type: () -> v128
    0x03, 0x02, 0x01, 0x00,                          // one function of that type
    0x0a, 0x08, 0x01, 0x06, 0x00, 0x41, 0x00, 0xfd, 0x0f, 0x0b]);  // i32.const 0, i8x16.splat
  if (typeof WebAssembly !== 'object' || WebAssembly.validate(VECTOR_PROBE)) return;
  var locate = Module['locateFile'];
  Module['locateFile'] = function (path, prefix) {
    if (path === 'kontur.wasm') path = 'kontur-plain.wasm';
    return locate ? locate(path, prefix) : prefix + path;
  };
})();
