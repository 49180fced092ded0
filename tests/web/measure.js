// Measures a drawn menu inside the document that holds it; put into that document (by the browser
// driver, or by probe.htm into its frames) as window.tvnrMeasure.
window.tvnrMeasure = (function () {
  'use strict';
  // Every entry a visitor can reach: links and buttons of the menu's navigation.
  function entries() {
    return Array.from(document.querySelectorAll('nav a, nav button, nav [role="button"]'))
      .filter(function (e, i, all) { return all.indexOf(e) === i; });
  }
  function entry(caption) {
    return entries().find(function (e) { return e.textContent.trim() === caption; }) || null;
  }
  function shown(el) {
    if (!el || !el.isConnected) return false;
    var r = el.getBoundingClientRect();
    if (r.width < 1 || r.height < 1) return false;
    if (el.checkVisibility) return el.checkVisibility({ checkOpacity: true, checkVisibilityCSS: true });
    return getComputedStyle(el).visibility !== 'hidden';
  }
  function isShown(caption) { return shown(entry(caption)); }
  // The phone's zoom of the whole page (a page without a viewport line is shown zoomed out).
  function pageScale() {
    try { return window.top.visualViewport ? window.top.visualViewport.scale : 1; } catch (e) { return 1; }
  }
  // The scale the page draws an element at (transforms of the stage and the like).
  function drawnScale(el) {
    var r = el.getBoundingClientRect();
    return el.offsetWidth ? r.width / el.offsetWidth : 1;
  }
  // The smallest caption letters of an entry as a visitor sees them, in CSS px of the device.
  function captionPx(el) {
    var k = drawnScale(el) * pageScale(), min = Infinity;
    (function walk(n) {
      for (var c = n.firstChild; c; c = c.nextSibling) {
        if (c.nodeType === 3 && c.nodeValue.trim()) min = Math.min(min, parseFloat(getComputedStyle(n).fontSize) * k);
        else if (c.nodeType === 1) walk(c);
      }
    })(el);
    return min;
  }
  function size(el) {
    var r = el.getBoundingClientRect(), s = pageScale();
    return { caption: el.textContent.trim(), w: r.width * s, h: r.height * s, font: captionPx(el) };
  }
  function box(el) {
    var r = el.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
  }
  // Entries with a sub-menu: the ones that say what they show or hide.
  function parents() {
    return entries().filter(function (e) { return e.hasAttribute('aria-expanded') || e.hasAttribute('aria-controls'); });
  }
  function listOf(parent) {
    var id = parent.getAttribute('aria-controls');
    var list = id ? document.getElementById(id) : null;
    return list || (parent.parentNode && parent.parentNode.querySelector('ul'));
  }
  function entriesOf(parent) {
    var list = listOf(parent);
    return list ? Array.prototype.filter.call(list.querySelectorAll('a, button, [role="button"]'), function (e) {
      return listOf(parent) === e.closest('ul');
    }) : [];
  }
  // Whether "!" of a caption is drawn at its left end: the room its other letters leave at the
  // left of the whole text against the room at the right (a range of one letter in a line of both
  // directions is, in some engines, as wide as the line).
  function bangAtLeft(caption) {
    var el = entry(caption) || Array.from(document.querySelectorAll('nav *')).find(function (e) {
      return e.textContent.trim() === caption;
    });
    if (!el) return { found: false };
    var walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT), n, bang = false, rest = [], whole = [];
    while ((n = walker.nextNode())) {
      var all = document.createRange();
      all.selectNodeContents(n);
      whole.push(all.getBoundingClientRect());
      for (var i = 0; i < n.nodeValue.length; i++) {
        if (!n.nodeValue[i].trim()) continue;
        if (n.nodeValue[i] === '!') { bang = true; continue; }
        var r = document.createRange();
        r.setStart(n, i);
        r.setEnd(n, i + 1);
        rest.push(r.getBoundingClientRect());
      }
    }
    if (!bang || !rest.length) return { found: false };
    var edge = function (list, side, pick) { return pick.apply(null, list.map(function (b) { return b[side]; })); };
    var left = edge(whole, 'left', Math.min), right = edge(whole, 'right', Math.max);
    var restLeft = edge(rest, 'left', Math.min), restRight = edge(rest, 'right', Math.max);
    return { found: true, left: left, right: right, restLeft: restLeft, restRight: restRight,
             atLeft: restLeft - left > right - restRight };
  }
  // A point of the window clear of the menu by 16 px all round: a browser fits a tap to a link
  // that lies that near.
  function outsidePoint() {
    var w = document.documentElement.clientWidth, h = document.documentElement.clientHeight, near = 16;
    var clear = function (x, y) {
      for (var dy = -near; dy <= near; dy += near) {
        for (var dx = -near; dx <= near; dx += near) {
          var hit = document.elementFromPoint(x + dx, y + dy);
          if (!hit || hit.closest('nav')) return false;
        }
      }
      return true;
    };
    for (var y = h - near - 2; y >= near; y -= 8) {
      for (var x = w - near - 2; x >= near; x -= 8) {
        if (clear(x, y)) return { x: x, y: y };
      }
    }
    return null;
  }
  // Why a visitor cannot hit an entry, scrolled into view first: it lies outside the window or
  // something else is drawn over its middle; '' when they can.
  function unreachable(e) {
    e.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    var r = box(e), w = document.documentElement.clientWidth, h = document.documentElement.clientHeight;
    var name = '"' + e.textContent.trim() + '"';
    if (!(r.left >= -0.5 && r.top >= -0.5 && r.right <= w + 0.5 && r.bottom <= h + 0.5)) return name + ' lies outside the window: ' + JSON.stringify(r);
    var hit = document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    return hit && (hit === e || e.contains(hit)) ? '' : name + ' cannot be reached';
  }
  // Nothing of the page scrolls sideways.
  function sideways() {
    var d = document.scrollingElement || document.documentElement;
    return { scrollWidth: d.scrollWidth, clientWidth: d.clientWidth };
  }
  function viewportLine() { return !!document.querySelector('meta[name="viewport"]'); }
  return { entries: entries, entry: entry, shown: shown, isShown: isShown, size: size, box: box, parents: parents,
           listOf: listOf, entriesOf: entriesOf, unreachable: unreachable, bangAtLeft: bangAtLeft, outsidePoint: outsidePoint,
           sideways: sideways, viewportLine: viewportLine, pageScale: pageScale, captionPx: captionPx };
})();
