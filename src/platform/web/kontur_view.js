// How the program's 640 x 480 picture is shown: the canvas fitted into the
// window at whole device pixels (at a whole multiple where the picture fits at
// one CSS pixel per pixel, filling a narrower screen by nearest neighbour
// otherwise), fitted anew when the window or the device pixel ratio changes
// and for print, and the page in full screen.
'use strict';

var KonturView = (function () {
  var WIDTH = 640;
  var HEIGHT = 480;
  // Free room around a picture shown at a whole multiple (CSS px).
  var MARGIN = 8;

  var page = document.getElementById('page');
  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d');
  var picture = new ImageData(WIDTH, HEIGHT);  // the program's picture, as it was shown last
  var scaled = null;         // the picture filling a narrow screen, device pixel for pixel

  // How the picture is fitted, and how often full screen was asked for (for
  // the curious and the browser test).
  var state = { fit: null, fullscreenToggles: 0 };
  var printing = false;

  function wholeMultipleFit(roomWidth, roomHeight, ratio) {
    var scale = Math.max(1, Math.floor(Math.min(roomWidth * ratio / WIDTH,
                                                roomHeight * ratio / HEIGHT)));
    return { mode: 'whole', scale: scale, width: WIDTH * scale, height: HEIGHT * scale };
  }

  // A screen narrower than the picture: the picture fills it, each device
  // pixel showing the picture pixel nearest its centre.
  function fillingFit(roomWidth, roomHeight, ratio) {
    var width = layoutExact(Math.min(roomWidth * ratio, roomHeight * ratio * WIDTH / HEIGHT), ratio);
    var height = layoutExact(width * HEIGHT / WIDTH + 0.5, ratio);
    return { mode: 'fill', scale: width / WIDTH, width: width, height: height };
  }

  // Layout keeps lengths to 1/64 CSS px: a length of whole device pixels that
  // layout holds exactly, no larger than device (pixels).
  function layoutExact(device, ratio) {
    for (var length = Math.floor(device); length > 0; --length) {
      var units = length / ratio * 64;
      if (Math.abs(units - Math.round(units)) < 1e-6) return length;
    }
    return 0;
  }

  function chooseFit(forPrint) {
    var ratio = window.devicePixelRatio || 1;
    if (forPrint) return { mode: 'whole', scale: 1, width: WIDTH, height: HEIGHT, ratio: 1 };
    var bars = 0;
    // Their exact heights: rounded ones can leave the page a pixel too tall.
    page.querySelectorAll('.bar').forEach(function (bar) { bars += bar.getBoundingClientRect().height; });
    var clientWidth = document.documentElement.clientWidth;
    var roomHeight = window.innerHeight - bars;
    var fits = clientWidth - 2 * MARGIN >= WIDTH && roomHeight - 2 * MARGIN >= HEIGHT;
    var fit = fits ? wholeMultipleFit(clientWidth - 2 * MARGIN, roomHeight - 2 * MARGIN, ratio)
                   : fillingFit(clientWidth, Math.max(1, roomHeight), ratio);
    fit.ratio = ratio;
    // Offsets in whole device pixels, so that no picture row or column is split.
    fit.left = layoutExact(Math.max(0, (clientWidth * ratio - fit.width) / 2), ratio) / ratio;
    // A narrow screen (a phone upright) has the picture at its top, the bars below.
    fit.top = fits ? layoutExact(Math.max(0, (roomHeight * ratio - fit.height) / 2), ratio) / ratio : 0;
    return fit;
  }

  function fitCanvas(forPrint) {
    var fit = chooseFit(forPrint);
    var backingWidth = fit.mode === 'fill' ? fit.width : WIDTH;
    var backingHeight = fit.mode === 'fill' ? fit.height : HEIGHT;
    if (canvas.width !== backingWidth || canvas.height !== backingHeight) {
      canvas.width = backingWidth;
      canvas.height = backingHeight;
      scaled = fit.mode === 'fill' ? new ImageData(backingWidth, backingHeight) : null;
    }
    canvas.style.width = fit.width / fit.ratio + 'px';
    canvas.style.height = fit.height / fit.ratio + 'px';
    canvas.style.marginLeft = (fit.left || 0) + 'px';
    canvas.style.marginTop = (fit.top || 0) + 'px';
    state.fit = fit;
    drawPicture();
  }

  // The picture into the canvas: as it is, or scaled to the device pixels of a
  // narrow screen by nearest neighbour, in whole numbers so no pixel wavers.
  function drawPicture() {
    if (!scaled) {
      context.putImageData(picture, 0, 0);
      return;
    }
    var source = new Uint32Array(picture.data.buffer);
    var target = new Uint32Array(scaled.data.buffer);
    var width = scaled.width;
    var height = scaled.height;
    var columns = new Uint32Array(width);
    for (var x = 0; x < width; ++x) columns[x] = Math.floor(((2 * x + 1) * WIDTH) / (2 * width));
    var previousRow = -1;
    for (var y = 0; y < height; ++y) {
      var row = Math.floor(((2 * y + 1) * HEIGHT) / (2 * height));
      var start = y * width;
      if (row === previousRow) {
        target.copyWithin(start, start - width, start);
        continue;
      }
      var from = row * WIDTH;
      for (var c = 0; c < width; ++c) target[start + c] = source[from + columns[c]];
      previousRow = row;
    }
    context.putImageData(scaled, 0, 0);
  }

  // A change of the device pixel ratio (another monitor, the browser's zoom)
  // without a resize: the query for the current ratio stops matching.
  function watchPixelRatio() {
    var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    var changed = function () {
      query.removeEventListener('change', changed);
      fitCanvas();
      watchPixelRatio();
    };
    query.addEventListener('change', changed);
  }

  function toggleFullscreen() {
    state.fullscreenToggles += 1;
    var request;
    if (document.fullscreenElement) request = document.exitFullscreen();
    else if (document.documentElement.requestFullscreen)
      request = document.documentElement.requestFullscreen();
    if (request && request.catch) request.catch(function () {});
  }

  window.addEventListener('resize', function () { fitCanvas(); });
  window.addEventListener('beforeprint', function () {
    printing = true;
    fitCanvas(true);
  });
  window.addEventListener('afterprint', function () {
    printing = false;
    fitCanvas();
  });
  watchPixelRatio();
  // The bars change their height with the screens (the key bar, a message,
  // the notice of a new version): the picture is fitted anew in the same
  // frame, so it stands between them from the first picture on.
  if (typeof ResizeObserver === 'function') {
    var bars = new ResizeObserver(function () { if (!printing) fitCanvas(); });
    page.querySelectorAll('.bar').forEach(function (bar) { bars.observe(bar); });
  }

  return {
    WIDTH: WIDTH,
    HEIGHT: HEIGHT,
    canvas: canvas,
    picture: picture,
    state: state,
    // Fits the canvas to the page as it now stands (the bars below the picture included).
    fit: function () { fitCanvas(false); },
    // Draws the picture as it now stands.
    draw: drawPicture,
    toggleFullscreen: toggleFullscreen,
  };
})();
