// The functions the web device imports. Each hands over to the page's
// KonturPage (kontur_page.js), which owns the picture, the keys, the sound and
// everything around the picture.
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
  kontur_page_wait_key: function () {
    return Asyncify.handleAsync(function () { return KonturPage.waitForKey(); });
  },
  kontur_page_take_request: function () {
    return KonturPage.takeRequest();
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
  kontur_page_fragment_length: function () {
    return lengthBytesUTF8(KonturPage.startFragment());
  },
  kontur_page_fragment: function (buffer, size) {
    stringToUTF8(KonturPage.startFragment(), buffer, size);
  },
  kontur_page_key_bar: function (keys) {
    KonturPage.setPageKeys(UTF8ToString(keys));
  },
  kontur_page_show_screen: function (kind, keys) {
    KonturPage.showScreen(kind, UTF8ToString(keys));
  },
  kontur_page_values: function (fragment) {
    KonturPage.keepValues(UTF8ToString(fragment));
  },
  kontur_page_panel_text: function (text) {
    KonturPage.showPanelText(UTF8ToString(text));
  },
  kontur_page_announce: function (text, urgent) {
    KonturPage.announce(UTF8ToString(text), urgent !== 0);
  },
  kontur_page_refusal: function (message) {
    KonturPage.refused(UTF8ToString(message));
  },
  kontur_page_views: function (views) {
    KonturPage.keepViews(UTF8ToString(views));
  },
  kontur_page_gcode_offered: function (offered) {
    KonturPage.offerGcode(offered !== 0);
  },
  kontur_page_gcode_refused: function (message) {
    KonturMachining.refused(UTF8ToString(message));
  },
  kontur_page_machining_length: function () {
    return lengthBytesUTF8(KonturMachining.fields());
  },
  kontur_page_machining: function (buffer, size) {
    stringToUTF8(KonturMachining.fields(), buffer, size);
  },
  kontur_page_download: function (download, data, size) {
    KonturPage.download(download, HEAPU8.slice(data, data + size));
  },
});
