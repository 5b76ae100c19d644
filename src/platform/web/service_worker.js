// Keeps the page working offline once it has been loaded, without loading
// anything twice: the page's own small files are kept when this worker is
// installed; the program's files (kontur.js, kontur.data and the one
// WebAssembly build this browser runs) the page hands over once it has loaded
// them. A new build changes this file (its stamp), so the browser installs it
// anew; that one fetches the program's files itself and waits until the page
// offers to reload, then drops the old cache.
'use strict';

var CACHE = 'kontur-@BUILD_STAMP@';
var FILES = [@CACHED_FILES@];
// The program's files; of the two WebAssembly builds a browser runs one.
var PROGRAM_FILES = ['kontur.js', 'kontur.data'];
var PROGRAMS = ['kontur.wasm', 'kontur-plain.wasm'];
// The page itself is kept once, as './' (index.html is the same file).
var PAGE_FILES = ['./'].concat(FILES.filter(function (file) {
  return file !== 'index.html' && PROGRAM_FILES.indexOf(file) < 0 && PROGRAMS.indexOf(file) < 0;
}));

function isProgramFile(name) {
  return PROGRAM_FILES.indexOf(name) >= 0 || PROGRAMS.indexOf(name) >= 0;
}

function fileName(url) {
  var path = new URL(url, self.location).pathname;
  return path.slice(path.lastIndexOf('/') + 1);
}

// Past the browser's HTTP cache (revalidated), so a new build never keeps an old file.
function fetchInto(cache, files) {
  return cache.addAll(files.map(function (file) { return new Request(file, { cache: 'no-cache' }); }));
}

// The WebAssembly build the kept old version ran: the browser runs the same one.
function programOfOldVersion() {
  return caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('kontur-') === 0 && name !== CACHE;
    }).map(function (name) {
      return caches.open(name).then(function (old) { return old.match(PROGRAMS[1]); });
    }));
  }).then(function (found) {
    return found.some(function (response) { return !!response; }) ? PROGRAMS[1] : PROGRAMS[0];
  });
}

self.addEventListener('install', function (event) {
  var isUpdate = !!self.registration.active;
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return fetchInto(cache, PAGE_FILES).then(function () {
      if (!isUpdate) return null;
      return programOfOldVersion().then(function (program) {
        return fetchInto(cache, PROGRAM_FILES.concat([program]));
      });
    });
  }).then(function () {
    // A first visit has nothing to replace; an update waits for the page's word.
    if (!isUpdate) return self.skipWaiting();
    return null;
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('kontur-') === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// The page's messages: the program's files it loaded ('keep'; only those this
// version has not kept yet, so no other build's file replaces one), and the
// word to replace the old version ('activate').
self.addEventListener('message', function (event) {
  var message = event.data || {};
  if (message.kind === 'activate') {
    self.skipWaiting();
    return;
  }
  if (message.kind !== 'keep' || !Array.isArray(message.files)) return;
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(message.files.filter(function (file) {
      return file && isProgramFile(file.name) && file.bytes instanceof ArrayBuffer;
    }).map(function (file) {
      return cache.match(file.name).then(function (kept) {
        if (kept) return null;
        return cache.put(file.name, new Response(file.bytes, {
          headers: { 'Content-Type': String(file.type), 'Content-Length': String(file.bytes.byteLength) },
        }));
      });
    }));
  }).then(function () {
    if (event.ports[0]) event.ports[0].postMessage('kept');
  }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  var url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  var name = fileName(request.url);
  event.respondWith(caches.open(CACHE).then(function (cache) {
    var key = name === 'index.html' ? new URL('./', self.location).href : request;
    return cache.match(key, { ignoreSearch: true }).then(function (kept) {
      if (kept) return kept;
      return fetch(request).then(function (response) {
        // A program file the page did not hand over is kept as it passes.
        if (response.ok && isProgramFile(name)) cache.put(name, response.clone());
        return response;
      });
    });
  }));
});
