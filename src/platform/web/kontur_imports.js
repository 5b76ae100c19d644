// The functions the web device imports. Each hands over to the page's
// KonturPage (kontur_page.js), which owns the canvas, the keys and the sound.
mergeInto(LibraryManager.library, {
  kontur_page_present: function (rgba) {
    KonturPage.present(HEAPU8.buffer, rgba);
  },
  kontur_page_take_key: function (buffer, size) {
    var key = KonturPage.takeKey(function (name) { return lengthBytesUTF8(name) < size; });
    if (key === null) return 0;
    return stringToUTF8(key, buffer, size);
  },
  // Suspends the program (through Asyncify) until the page's promise settles.
  kontur_page_wait_key: function (limit) {
    return Asyncify.handleAsync(function () { return KonturPage.waitForKey(limit); });
  },
  kontur_page_clear_keys: function () {
    KonturPage.clearKeys();
  },
  kontur_page_beep: function (frequency, seconds) {
    KonturPage.beep(frequency, seconds);
  },
  kontur_page_finished: function (kind, message) {
    KonturPage.finished(kind, UTF8ToString(message));
  },
});
