//# allFunctionsCalledOnLoad
/*
 * Tolvanar menu player.
 *
 * Draws the menu of a page from its description "flashmenu.xml" (the same text as the script
 * "flashmenu.xml.js" that the page loads first): background, menu bar with sub-menus, title,
 * description, logo, icon links and background sound. The .swf file that the page names stands for
 * the button set; the look comes from the description.
 *
 * Pages call TvnrRunMenu('movie', name, 'width', w, 'height', h) where the menu belongs, or
 * carry <div class="tvnr-menu" data-movie=".." data-width=".." data-height=".."> and load this
 * script after it. A frameset page loads it too: the menu frame then gets the room its menu asks for.
 * Plain ES2017, no libraries, nothing fetched but the description and its media. The first line
 * asks browsers that know it to compile every function while the script downloads, off the page's
 * thread: most of them run before the menu is first drawn.
 */
(function () {
  'use strict';

  var XML_NAME = 'flashmenu.xml';
  var NOTICE_BROKEN = 'The menu cannot be shown: "flashmenu.xml" is missing or damaged.';
  // From file:// a missing file and a refused read look the same to the page.
  var NOTICE_REFUSED = 'The menu cannot be shown: "flashmenu.xml" is missing, or the browser refused to ' +
      'read it from this folder. Open the page through a web server, or allow pages to read local files.';
  var SUBMENU_CLOSE_DELAY = 350;
  var menuCount = 0;
  var subMenuCount = 0;

  // ---- values from the file ----

  function intOf(text, fallback) {
    if (text === null || text === undefined) return fallback;
    var t = String(text).trim();
    var n;
    if (/^(0x|\$)[0-9a-f]+$/i.test(t)) n = parseInt(t.replace(/^(0x|\$)/i, ''), 16);
    else if (/^-?\d+$/.test(t)) n = parseInt(t, 10);
    else return fallback;
    return isFinite(n) ? n : fallback;
  }

  function clamp(n, lo, hi) { return Math.max(lo, Math.min(hi, n)); }

  // "0xRRGGBB" and an alpha 0-100 as a CSS colour; null when the colour does not read.
  function cssColor(value, alpha) {
    var n = intOf(value, null);
    if (n === null) return null;
    n = n & 0xFFFFFF;
    var a = clamp(intOf(alpha, 100), 0, 100) / 100;
    return 'rgba(' + ((n >> 16) & 255) + ', ' + ((n >> 8) & 255) + ', ' + (n & 255) + ', ' + a + ')';
  }

  // Text as a page may hold it: controls other than blanks, noncharacters and lone surrogates,
  // which the HTML checker refuses, are left out.
  function pageText(text) {
    return String(text).replace(/[^\t\n\f\r\x20-\x7E\xA0-\uD7FF\uE000-\uFDCF\uFDF0-\uFFFD]/gu, function (c) {
      var n = c.codePointAt(0);
      return n > 0xFFFF && (n & 0xFFFE) !== 0xFFFE ? c : '';
    });
  }

  // A face goes whole into a quoted CSS string, whatever its letters; only what would end the
  // string is escaped.
  function cssFontFamily(face) {
    var clean = pageText(String(face || '').replace(/[\u0000-\u001F]/g, '')).trim();
    var generic = 'Verdana, Arial, Helvetica, sans-serif';
    return clean ? '"' + clean.replace(/["\\<>]/g, function (c) { return '\\' + c.charCodeAt(0).toString(16) + ' '; }) +
        '", ' + generic : generic;
  }

  function isTrue(text) { return String(text || '').trim().toLowerCase() === 'true'; }

  function childrenNamed(node, name) {
    var list = [];
    if (!node) return list;
    for (var c = node.firstElementChild; c; c = c.nextElementSibling) {
      if (c.nodeName === name) list.push(c);
    }
    return list;
  }

  function child(node, name) { return childrenNamed(node, name)[0] || null; }

  function byId(list, id) {
    for (var i = 0; i < list.length; i++) {
      if (list[i].getAttribute('id') === id) return list[i];
    }
    return null;
  }

  function attr(node, name, fallback) {
    if (!node || !node.hasAttribute(name)) return fallback;
    return node.getAttribute(name);
  }

  // The text held by an element's "text" child (CDATA and text joined).
  function textChild(node) {
    var t = child(node, 'text');
    return t ? t.textContent : '';
  }

  // Captions and labels are escaped once more inside their CDATA sections: undo that one level.
  function unescapeOnce(text) {
    return String(text).replace(/&(#x[0-9a-f]+|#\d+|amp|lt|gt|quot|apos);/gi, function (all, code) {
      var c = code.toLowerCase();
      if (c === 'amp') return '&';
      if (c === 'lt') return '<';
      if (c === 'gt') return '>';
      if (c === 'quot') return '"';
      if (c === 'apos') return '\'';
      var n = c.charAt(1) === 'x' ? parseInt(c.slice(2), 16) : parseInt(c.slice(1), 10);
      if (!(n > 0 && n <= 0x10FFFF) || (n >= 0xD800 && n <= 0xDFFF)) return all;
      return String.fromCodePoint(n);
    });
  }

  // A media name of the file ("flashmenu\bg.jpg") as a URL relative to the page, or "" when it
  // names no file or tries to leave the page's folder.
  function mediaUrl(stored) {
    var parts = String(stored || '').split(/[\\\/]+/);
    if (/^\s*[\\\/]/.test(stored || '') || /:/.test(stored || '')) return '';
    var kept = [];
    for (var i = 0; i < parts.length; i++) {
      if (parts[i] === '' || parts[i] === '.') continue;
      if (parts[i] === '..') return '';
      kept.push(encodeURIComponent(parts[i]));
    }
    if (!kept.length || /[\\\/]\s*$/.test(stored)) return '';
    return kept.join('/');
  }

  function isPicture(url) { return /\.(jpe?g|jpe|png|gif|bmp|ico|svg|webp)$/i.test(url); }

  // Links are the author's; only schemes that would run code in the page are refused. What an
  // address may not hold as written (blanks, quotes, a second "#", a "%" that starts no escape,
  // noncharacters) is escaped, and a backslash before the query is the slash browsers take it for.
  function safeHref(href) {
    var h = String(href || '').trim();
    if (!h || /^(javascript|vbscript|data):/i.test(h.replace(/[\u0000-\u001F\s]+/g, ''))) return '';
    var at = h.indexOf('#'), parts = at < 0 ? [h] : [h.slice(0, at), h.slice(at + 1)];
    parts[0] = parts[0].replace(/^[^?]*/, function (path) { return path.replace(/\\/g, '/'); });
    return parts.map(function (p) {
      return p.replace(/%(?![0-9a-f]{2})|[^\w!$&'()*+,\-.\/:;=?@~%\u00A0-\uFDCF\uFDF0-\uFFFD]/gi, encodeURIComponent);
    }).join('#');
  }

  // A link's target as written; a name that begins with "_" but is no keyword opens a new window,
  // which "_blank" says in a form the checkers accept.
  function windowName(target) {
    var t = String(target || '');
    return /^_/.test(t) && !/^_(blank|self|parent|top)$/i.test(t) ? '_blank' : t;
  }

  // ---- caption markup ----

  // Harmless text formatting, each as the element it is drawn with today: the old ones become a
  // span or their current name.
  var ALLOWED_TAGS = {
    B: 'b', I: 'i', U: 'u', EM: 'em', STRONG: 'strong', SMALL: 'small', SUB: 'sub', SUP: 'sup', BR: 'br',
    SPAN: 'span', S: 's', STRIKE: 's', P: 'span', FONT: 'span', BIG: 'span'
  };

  function copySafe(from, to) {
    for (var n = from.firstChild; n; n = n.nextSibling) {
      if (n.nodeType === 3) {
        to.appendChild(document.createTextNode(pageText(n.nodeValue)));
      } else if (n.nodeType === 1) {
        var tag = n.nodeName.toUpperCase();
        if (!ALLOWED_TAGS[tag]) {
          if (tag !== 'SCRIPT' && tag !== 'STYLE') copySafe(n, to);
          continue;
        }
        var el = document.createElement(ALLOWED_TAGS[tag]);
        if (tag === 'BIG') el.style.fontSize = 'larger';
        if (tag === 'FONT') {
          var color = n.getAttribute('color');
          if (color && /^#?[0-9a-f]{3,8}$|^[a-z]+$/i.test(color)) {
            el.style.color = /^[0-9a-f]{6}$/i.test(color) ? '#' + color : color;
          }
          var face = n.getAttribute('face');
          if (face) el.style.fontFamily = cssFontFamily(face);
          var size = intOf(n.getAttribute('size'), null);
          if (size !== null && size > 7) el.style.fontSize = clamp(size, 6, 96) + 'px';
        }
        copySafe(n, el);
        to.appendChild(el);
      }
    }
  }

  // The browser's parser takes time that grows with the square of how deep tags nest: a caption
  // with more tags than a label needs is drawn as its text alone.
  var CAPTION_TAGS_MAX = 200;

  // Fills el with the caption as markup, keeping only harmless text formatting.
  function setCaption(el, caption) {
    var html = unescapeOnce(caption);
    if (!/[<&]/.test(html)) {
      el.textContent = pageText(html);
      return;
    }
    if (html.split('<').length > CAPTION_TAGS_MAX + 1) html = html.replace(/<[^>]*>?/g, '');
    var inert = new DOMParser().parseFromString('<!DOCTYPE html><body>' + html, 'text/html');
    copySafe(inert.body, el);
  }

  function plainText(caption) {
    var el = document.createElement('span');
    setCaption(el, caption);
    return el.textContent;
  }

  // ---- reading the file ----

  function parseDescription(text) {
    if (typeof text !== 'string' || !text.trim()) return null;
    var doc = new DOMParser().parseFromString(text.replace(/^\uFEFF/, ''), 'application/xml');
    if (!doc || doc.getElementsByTagName('parsererror').length) return null;
    var root = doc.documentElement;
    if (!root || root.nodeName !== 'WebMenuOptions') return null;
    return root;
  }

  function readFont(fonts, id, fallback) {
    var f = byId(fonts, id);
    if (!f) return fallback;
    return {
      face: attr(f, 'face', fallback.face),
      size: clamp(intOf(attr(f, 'size'), fallback.size), 6, 96),
      color: cssColor(attr(f, 'color'), 100) || fallback.color,
      bold: isTrue(attr(f, 'bold')),
      italic: isTrue(attr(f, 'italic')),
      underline: isTrue(attr(f, 'underline'))
    };
  }

  function readColor(colors, id, fallback) {
    var c = byId(colors, id);
    return (c && cssColor(attr(c, 'value'), attr(c, 'alpha', '100'))) || fallback;
  }

  // A size of the design's area; null when the file gives none (the page's area is taken then).
  function areaSize(text) {
    var n = intOf(text, null);
    return n === null ? null : clamp(n, 0, 100000);
  }

  function readEntries(node, depth) {
    var list = [];
    if (depth > 8) return list;
    childrenNamed(node, 'menu').forEach(function (m) {
      list.push({
        caption: textChild(m),
        href: attr(m, 'href', ''),
        target: attr(m, 'target', ''),
        children: readEntries(m, depth + 1)
      });
    });
    return list;
  }

  function readDesign(root) {
    var design = child(root, 'design');
    var main = child(root, 'main');
    var colors = childrenNamed(design, 'color');
    var fonts = childrenNamed(design, 'font');
    var bg = child(design, 'background');
    var bar = child(design, 'menubar');
    var icons = child(design, 'iconlink');
    var music = child(design, 'music');
    var texts = childrenNamed(main, 'text');
    var logo = child(main, 'img');
    var sound = child(main, 'sound');
    var baseFont = { face: 'Verdana', size: 12, color: 'rgba(0, 0, 0, 1)', bold: false, italic: false,
                     underline: false };
    var entries = readEntries(child(root, 'menubar'), 0).filter(function (e) {
      return e.caption.replace(/[\u0000-\u0020]+/g, '') !== '';
    });
    var type = String(attr(root, 'type', 'h')).toLowerCase() === 'v' ? 'v' : 'h';

    return {
      vertical: type === 'v',
      background: {
        url: mediaUrl(attr(bg, 'src', '')),
        alpha: clamp(intOf(attr(bg, 'alpha'), 100), 0, 100),
        width: areaSize(attr(bg, 'width')),
        height: areaSize(attr(bg, 'height')),
        color: readColor(colors, 'background', 'rgba(255, 255, 255, 0)')
      },
      bar: {
        x: intOf(attr(bar, 'x'), 0),
        y: intOf(attr(bar, 'y'), 0),
        space: clamp(intOf(attr(bar, 'space'), 0), 0, 500),
        type: clamp(intOf(attr(bar, 'buttontype'), 1), 1, 3),
        fixed: attr(bar, 'size', 'fix') !== 'variable',
        align: String(attr(bar, 'align', 'right')).toLowerCase()
      },
      colors: {
        mainNormal: readColor(colors, 'main_menu_normal', 'rgba(51, 51, 51, 1)'),
        mainActive: readColor(colors, 'main_menu_active', 'rgba(102, 102, 102, 1)'),
        subNormal: readColor(colors, 'sub_menu_normal', 'rgba(238, 238, 238, 1)'),
        subActive: readColor(colors, 'sub_menu_active', 'rgba(204, 204, 204, 1)'),
        iconNormal: readColor(colors, 'icon_link_normal', 'rgba(255, 255, 255, 0)'),
        iconActive: readColor(colors, 'icon_link_active', 'rgba(255, 255, 255, 0.3)')
      },
      fonts: {
        mainNormal: readFont(fonts, 'main_menu_normal', baseFont),
        mainActive: readFont(fonts, 'main_menu_active', baseFont),
        subNormal: readFont(fonts, 'sub_menu_normal', baseFont),
        subActive: readFont(fonts, 'sub_menu_active', baseFont),
        title: readFont(fonts, 'title', baseFont),
        desc: readFont(fonts, 'desc', baseFont)
      },
      title: texts[0] ? { x: intOf(attr(texts[0], 'x'), 0), y: intOf(attr(texts[0], 'y'), 0),
                          text: textChild(texts[0]) } : null,
      desc: texts[1] ? { x: intOf(attr(texts[1], 'x'), 0), y: intOf(attr(texts[1], 'y'), 0),
                         text: textChild(texts[1]) } : null,
      logo: logo ? { url: mediaUrl(attr(logo, 'src', '')), x: intOf(attr(logo, 'x'), 0),
                     y: intOf(attr(logo, 'y'), 0) } : null,
      sound: sound ? { url: mediaUrl(attr(sound, 'src', '')),
                       volume: clamp(intOf(attr(sound, 'volume'), 100), 0, 100) } : null,
      music: { x: intOf(attr(music, 'x'), 0), y: intOf(attr(music, 'y'), 0) },
      icons: {
        x: intOf(attr(icons, 'x'), 0),
        y: intOf(attr(icons, 'y'), 0),
        items: childrenNamed(child(root, 'iconlink'), 'item').map(function (it) {
          return {
            id: intOf(attr(it, 'id'), 0),
            url: mediaUrl(attr(it, 'img', '')),
            href: attr(it, 'url', ''),
            target: attr(it, 'target', ''),
            active: (intOf(attr(it, 'active'), 0) & 255) !== 0,
            alpha: clamp(intOf(attr(it, 'alpha'), 100), 0, 100),
            label: textChild(it)
          };
        }).filter(function (it) { return it.id >= 1 && it.id <= 4 && it.active && it.url; })
      },
      entries: entries
    };
  }

  // ---- drawing ----

  function fontCss(f) {
    return 'font-family:' + cssFontFamily(f.face) + ';font-size:' + f.size + 'px;color:' + f.color +
        ';font-weight:' + (f.bold ? 'bold' : 'normal') + ';font-style:' + (f.italic ? 'italic' : 'normal') +
        ';text-decoration:' + (f.underline ? 'underline' : 'none') + ';';
  }

  function buttonLook(type, color, pressed) {
    var css = 'background-color:' + color + ';';
    if (type === 2) {
      css += pressed
        ? 'box-shadow:inset 1px 1px 0 rgba(0,0,0,.35),inset -1px -1px 0 rgba(255,255,255,.35);'
        : 'box-shadow:inset 1px 1px 0 rgba(255,255,255,.5),inset -1px -1px 0 rgba(0,0,0,.4);';
    } else if (type === 3) {
      css += pressed
        ? 'background-image:linear-gradient(rgba(0,0,0,.12),rgba(255,255,255,0) 45%,rgba(255,255,255,.22));'
        : 'background-image:linear-gradient(rgba(255,255,255,.38),rgba(255,255,255,.06) 50%,rgba(0,0,0,.14));';
    } else {
      css += 'background-image:none;box-shadow:none;';
    }
    return css;
  }

  // On phones and touch screens captions are at least 12 px; the designer's preview page
  // (scroll="no") shows the design as it is.
  function atLeast12(selectors, font) {
    if (font.size >= 12) return '';
    return selectors.split(',').map(function (sel) { return 'body:not([scroll="no"]) ' + sel; }).join(',') +
        '{font-size:12px}';
  }

  function buildStyle(scope, d) {
    var align = d.bar.align === 'left' ? 'left' : d.bar.align === 'center' ? 'center' : 'right';
    var justify = align === 'left' ? 'flex-start' : align === 'center' ? 'center' : 'flex-end';
    var t = d.bar.type;
    var s = '#' + scope, f = d.fonts;
    var on = function (cls) { return s + ' .' + cls + ':hover,' + s + ' .' + cls + ':focus,' + s + ' .tvnr-open>.' + cls; };
    return [
      // The page gives the size; the area never leaves the width its container has.
      s + '{position:relative;overflow:visible;box-sizing:border-box;text-align:left;line-height:normal;max-width:100%;}',
      s + ' *{box-sizing:border-box;}',
      s + ' .tvnr-stage{position:absolute;left:0;top:0;transform-origin:0 0;}',
      s + ' .tvnr-layer{position:absolute;left:0;top:0;right:0;bottom:0;overflow:hidden;}',
      s + ' .tvnr-bg{position:absolute;left:0;top:0;right:0;bottom:0;background-color:' + d.background.color + ';}',
      s + ' .tvnr-bgpic{position:absolute;left:0;top:0;right:0;bottom:0;background-size:cover;' +
          'background-position:center;background-repeat:no-repeat;}',
      s + ' .tvnr-abs{position:absolute;white-space:nowrap;margin:0;}',
      s + ' .tvnr-bar{position:absolute;z-index:20;transform-origin:0 0;display:' + (d.vertical ? 'inline-flex' : 'inline-grid') +
          ';' + (d.vertical ? 'flex-direction:column;align-items:' + (d.bar.fixed ? 'stretch' : 'flex-start') + ';'
                 : 'grid-auto-flow:column;grid-auto-columns:' + (d.bar.fixed ? '1fr' : 'auto') + ';') +
          'gap:' + d.bar.space + 'px;margin:0;padding:0;list-style:none;}',
      // A bar wider than a small window wraps into rows.
      s + ' .tvnr-bar.tvnr-wrap{display:flex;flex-wrap:wrap;}',
      s + ' .tvnr-wrap>.tvnr-item{flex:1 1 auto;}',
      s + ' .tvnr-item{position:relative;display:flex;}',
      s + ' .tvnr-item>a{flex:1 1 auto;display:flex;align-items:center;justify-content:' + justify +
          ';text-align:' + align + ';white-space:nowrap;cursor:pointer;outline:none;min-width:24px;min-height:24px;' +
          '-webkit-tap-highlight-color:transparent;}',
      s + ' .tvnr-main{padding:7px 16px;' + fontCss(f.mainNormal) + buttonLook(t, d.colors.mainNormal, false) + '}',
      on('tvnr-main') + '{' + fontCss(f.mainActive) + buttonLook(t, d.colors.mainActive, true) + '}',
      s + ' .tvnr-submenu{position:absolute;z-index:30;display:none;flex-direction:column;min-width:100%;' +
          'margin:0;padding:0;list-style:none;overscroll-behavior:contain;' +
          (d.vertical ? 'inset-inline-start:100%;top:0;' : 'inset-inline-start:0;top:100%;') +
          'box-shadow:0 4px 12px rgba(0,0,0,.25);}',
      // Lists open at the end of their entry's line: at its left in a right-to-left page.
      s + ' .tvnr-submenu .tvnr-submenu{inset-inline-start:100%;top:0;min-width:0;}',
      // A sub-menu that would leave the window (a narrow menu frame) opens towards the other side.
      s + ' .tvnr-submenu.tvnr-flip{inset-inline-start:auto;inset-inline-end:' + (d.vertical ? '100%' : '0') + ';}',
      s + ' .tvnr-submenu .tvnr-submenu.tvnr-flip{inset-inline-start:auto;inset-inline-end:100%;}',
      // One that would leave it at the bottom opens upwards.
      s + ' .tvnr-submenu.tvnr-up{top:auto;bottom:' + (d.vertical ? '0' : '100%') + ';}',
      s + ' .tvnr-submenu .tvnr-submenu.tvnr-up{top:auto;bottom:0;}',
      s + ' .tvnr-open>.tvnr-submenu{display:flex;}',
      // A list made narrower than its captions (narrow()) wraps them.
      s + ' .tvnr-narrow>.tvnr-item>a{white-space:normal;overflow-wrap:anywhere;}',
      s + ' .tvnr-sub{padding:6px 14px;' + fontCss(f.subNormal) + buttonLook(t, d.colors.subNormal, false) + '}',
      on('tvnr-sub') + '{' + fontCss(f.subActive) + buttonLook(t, d.colors.subActive, true) + '}',
      s + ' .tvnr-more::after{content:"\\25B8";margin-inline-start:8px;font-size:.8em;}',
      s + '.tvnr-rtl .tvnr-more::after{content:"\\25C2";}',
      s + ' .tvnr-title{' + fontCss(f.title) + 'z-index:10;}',
      s + ' .tvnr-desc{' + fontCss(f.desc) + 'z-index:10;}',
      s + ' .tvnr-logo{z-index:5;max-width:none;border:0;}',
      s + ' .tvnr-icons{display:flex;gap:4px;z-index:15;}',
      s + ' .tvnr-icons a{display:block;padding:4px;border-radius:4px;outline:none;background-color:' +
          d.colors.iconNormal + ';}',
      s + ' .tvnr-icons a:hover,' + s + ' .tvnr-icons a:focus{background-color:' + d.colors.iconActive + ';}',
      s + ' .tvnr-icons img{display:block;max-width:48px;max-height:48px;border:0;}',
      s + ' .tvnr-music{z-index:15;width:26px;height:26px;padding:0;border-radius:13px;cursor:pointer;' +
          'border:1px solid rgba(255,255,255,.7);background:rgba(0,0,0,.45);color:#fff;font:14px/24px sans-serif;}',
      s + ' .tvnr-music[aria-pressed="false"]{opacity:.6;text-decoration:line-through;}',
      // The ring of a focused link, light at the link's edge and dark within, so one of them stands
      // out on any colour (placeRing).
      s + ' .tvnr-ring{position:absolute;z-index:40;display:none;pointer-events:none;' +
          'border:2px solid #fff;box-shadow:inset 0 0 0 2px #000;}',
      '@media (max-width: 640px), (pointer: coarse){' + atLeast12(s + ' .tvnr-main', f.mainNormal) +
          atLeast12(on('tvnr-main'), f.mainActive) + atLeast12(s + ' .tvnr-sub', f.subNormal) +
          atLeast12(on('tvnr-sub'), f.subActive) + '}',
      // Forced colours drop backgrounds and shadows: edges and the system's highlight keep the
      // entries apart and the open one marked.
      '@media (forced-colors: active){' + s + ' .tvnr-item>a{border:1px solid CanvasText;}' +
          s + ' .tvnr-submenu{border:1px solid CanvasText;}' +
          on('tvnr-main') + ',' + on('tvnr-sub') + '{forced-color-adjust:none;background:Highlight;color:HighlightText;}' +
          on('tvnr-main').replace(/,|$/g, ' *$&') + ',' + on('tvnr-sub').replace(/,|$/g, ' *$&') + '{color:HighlightText;}}'
    ].join('\n');
  }

  function place(el, x, y) {
    el.style.left = x + 'px';
    el.style.top = y + 'px';
  }

  function makeLink(cls, entry) {
    var a = document.createElement('a');
    a.className = cls;
    a.setAttribute('tabindex', '0');
    var href = safeHref(entry.href);
    if (href) {
      a.setAttribute('href', href);
      var target = windowName(entry.target);
      if (target) a.setAttribute('target', target);
      if (/^_blank$/i.test(target)) a.setAttribute('rel', 'noopener');
    } else {
      // Without an address to follow (none, or one refused) the entry is a button its caption names.
      a.setAttribute('role', 'button');
    }
    // One box for the caption, in the direction of its own text: the link is a flex box, which
    // would drop the blanks beside tags.
    var caption = document.createElement('span');
    caption.className = 'tvnr-caption';
    caption.dir = 'auto';
    setCaption(caption, entry.caption);
    a.appendChild(caption);
    return a;
  }

  // Site navigation as lists of links; a link with a sub-menu discloses it (aria-expanded), so
  // nothing promises the roles and keys of an application menu.
  function buildItems(list, entries, cls) {
    entries.forEach(function (entry) {
      var item = document.createElement('li');
      item.className = 'tvnr-item';
      var a = makeLink(cls, entry);
      item.appendChild(a);
      if (entry.children.length) {
        var sub = document.createElement('ul');
        sub.className = 'tvnr-submenu';
        sub.id = 'tvnr-submenu-' + (++subMenuCount);
        a.setAttribute('aria-controls', sub.id);
        a.setAttribute('aria-expanded', 'false');
        if (cls === 'tvnr-sub') a.classList.add('tvnr-more');
        buildItems(sub, entry.children, 'tvnr-sub');
        item.appendChild(sub);
      }
      list.appendChild(item);
    });
  }

  function unplace(sub) {
    sub.classList.remove('tvnr-flip', 'tvnr-up', 'tvnr-narrow');
    ['margin', 'position', 'left', 'right', 'top', 'bottom', 'maxHeight', 'overflowY', 'width'].forEach(function (p) { sub.style[p] = ''; });
  }

  // Opening, closing and keyboard moves of the menu bar. A mouse opens a sub-menu by hovering; a
  // finger or a pen has no hover: the first tap on an entry with a sub-menu opens it, a tap on an
  // open entry follows its address (or closes it when it has none), a tap elsewhere closes it.
  // arrange() is called whenever what is open changes.
  function wireMenu(bar, vertical, arrange) {
    var timers = new Map();
    var quietFocus = false;   // focus moved back to a button that has just closed its sub-menu
    var touch = false;        // the last pointer was not a mouse
    var crossing = null;      // a main button the mouse may only be crossing, and when it opens

    function submenuOf(item) { return item && item.querySelector(':scope > .tvnr-submenu'); }
    function linkOf(item) { return item && item.querySelector(':scope > a'); }
    function itemOf(el) { return el && el.closest ? el.closest('.tvnr-item') : null; }
    function isMain(item) { return item && item.parentNode === bar; }

    function setOpen(item, open) {
      var sub = submenuOf(item);
      if (!sub) return;
      item.classList.toggle('tvnr-open', open);
      linkOf(item).setAttribute('aria-expanded', open ? 'true' : 'false');
      if (!open) {
        unplace(sub);
        item.querySelectorAll('.tvnr-open').forEach(function (o) { setOpen(o, false); });
      }
    }

    function shut(item) {
      setOpen(item, false);
      arrange();
    }

    // Opens item and closes every other open item that is not one of its ancestors.
    function openOnly(item) {
      closeOthers(item);
      for (var p = item; p && p !== bar; p = p.parentNode) {
        if (p.classList.contains('tvnr-item')) setOpen(p, true);
      }
      arrange();
    }

    function closeOthers(item) {
      bar.querySelectorAll('.tvnr-open').forEach(function (o) { if (!o.contains(item)) setOpen(o, false); });
    }

    function closeAll() {
      closeOthers(null);
      arrange();
    }

    function siblings(item) {
      return Array.prototype.filter.call(item.parentNode.children, function (c) {
        return c.classList.contains('tvnr-item');
      });
    }

    function move(item, step) {
      var list = siblings(item);
      var next = list[(list.indexOf(item) + step + list.length) % list.length];
      if (next) linkOf(next).focus();
    }

    function enterSub(item) {
      var sub = submenuOf(item);
      if (!sub) return false;
      openOnly(item);
      var first = sub.querySelector(':scope > .tvnr-item > a');
      if (first) first.focus();
      return true;
    }

    function leaveSub(item) {
      var parentItem = itemOf(item.parentNode);
      if (!parentItem) return false;
      shut(parentItem);
      quietFocus = true;
      try { linkOf(parentItem).focus(); } finally { quietFocus = false; }
      return true;
    }

    document.addEventListener('pointerdown', function (ev) {
      touch = ev.pointerType !== 'mouse';
      if (!bar.contains(ev.target)) closeAll();
    }, true);
    document.addEventListener('pointermove', function (ev) { if (ev.pointerType === 'mouse') touch = false; }, true);
    document.addEventListener('keydown', function () { touch = false; }, true);
    // A tap in another frame takes the focus from this one.
    window.addEventListener('blur', function () { if (touch) closeAll(); });

    bar.addEventListener('click', function (ev) {
      var item = itemOf(ev.target);
      if (!touch || !item) return;
      if (submenuOf(item) && !item.classList.contains('tvnr-open')) {
        ev.preventDefault();
        openOnly(item);
      } else if (!linkOf(item).hasAttribute('href')) {
        shut(item);
      } else {
        closeAll();
      }
    });

    // The sub-menu of a wrapped bar opens under the whole bar (or above it): a main button in
    // another row may lie between the open button and its sub-menu. The mouse crosses it on its
    // way there, and opens it only when it stays there.
    function onTheWay(item) {
      var open = bar.querySelector(':scope > .tvnr-open');
      if (vertical || !isMain(item) || !open || open === item) return false;
      var r = item.getBoundingClientRect(), o = open.getBoundingClientRect();
      var l = submenuOf(open).getBoundingClientRect();
      return (r.top >= o.bottom - 0.5 && r.bottom <= l.top + 0.5) || (r.bottom <= o.top + 0.5 && r.top >= l.bottom - 0.5);
    }

    // The mouse events that a browser makes up after a tap are no hover.
    bar.addEventListener('mouseover', function (ev) {
      var item = itemOf(ev.target);
      if (!item || touch) return;
      if (crossing && crossing.item !== item) { clearTimeout(crossing.timer); crossing = null; }
      for (var p = item; p && p !== bar; p = p.parentNode) {
        if (timers.has(p)) { clearTimeout(timers.get(p)); timers.delete(p); }
      }
      if (!onTheWay(item)) openOnly(item);
      else if (!crossing) {
        crossing = { item: item, timer: setTimeout(function () { crossing = null; openOnly(item); }, SUBMENU_CLOSE_DELAY) };
      }
    });

    bar.addEventListener('mouseout', function (ev) {
      var item = itemOf(ev.target);
      if (!item || touch || (ev.relatedTarget && item.contains(ev.relatedTarget))) return;
      if (crossing && crossing.item === item) { clearTimeout(crossing.timer); crossing = null; }
      for (var p = item; p && p !== bar; p = p.parentNode) {
        if (p.classList.contains('tvnr-item') && !(ev.relatedTarget && p.contains(ev.relatedTarget))) {
          (function (it) {
            if (timers.has(it)) clearTimeout(timers.get(it));
            timers.set(it, setTimeout(function () {
              timers.delete(it);
              if (!it.contains(document.activeElement)) shut(it);
            }, SUBMENU_CLOSE_DELAY));
          })(p);
        }
      }
    });

    // A tap focuses too: then the tap alone decides.
    bar.addEventListener('focusin', function (ev) {
      var item = itemOf(ev.target);
      if (!item) return;
      if (quietFocus || touch) {
        closeOthers(item);
        arrange();
      } else {
        openOnly(item);
      }
    });

    bar.addEventListener('focusout', function (ev) {
      // A link hidden with the sub-menu the pointer has just closed loses the focus to nothing:
      // that is no reason to close the one the pointer opened.
      if (!ev.target.getClientRects().length) return;
      if (!ev.relatedTarget || !bar.contains(ev.relatedTarget)) closeAll();
    });

    bar.addEventListener('keydown', function (ev) {
      var item = itemOf(ev.target);
      if (!item) return;
      var main = isMain(item);
      var across = main && !vertical;       // the bar runs along the line
      var handled = true;
      // In a right-to-left page (fit() marks it) the arrows point the other way along the line.
      var key = !bar.closest('.tvnr-rtl') ? ev.key :
          ev.key === 'ArrowRight' ? 'ArrowLeft' : ev.key === 'ArrowLeft' ? 'ArrowRight' : ev.key;
      switch (key) {
        case 'ArrowRight':
          if (across) move(item, 1);
          else if (!enterSub(item) && !main) {
            // From a sub-menu of a horizontal bar, go on to the next main button.
            var top = item; while (top.parentNode !== bar) top = itemOf(top.parentNode);
            if (!vertical) { closeAll(); move(top, 1); } else handled = false;
          }
          break;
        case 'ArrowLeft':
          if (across) move(item, -1);
          else if (!main) {
            var parentItem = itemOf(item.parentNode);
            if (!vertical && isMain(parentItem)) { closeAll(); move(parentItem, -1); } else leaveSub(item);
          } else handled = false;
          break;
        case 'ArrowDown':
          if (across) enterSub(item); else move(item, 1);
          break;
        case 'ArrowUp':
          if (across) handled = false; else move(item, -1);
          break;
        case 'Escape':
        case 'Esc':
          if (item.classList.contains('tvnr-open')) shut(item);
          else if (!leaveSub(item)) closeAll();
          break;
        case 'Enter':
        case ' ':
          // A button shows or hides its sub-menu and keeps the focus; a link is the browser's.
          if (ev.target.getAttribute('role') !== 'button') handled = false;
          else if (item.classList.contains('tvnr-open')) shut(item);
          else openOnly(item);
          break;
        default:
          handled = false;
      }
      if (handled) { ev.preventDefault(); ev.stopPropagation(); }
    });

    document.addEventListener('click', function (ev) {
      if (!bar.contains(ev.target)) closeAll();
    });
  }

  // An open sub-menu where it opens by itself; one of a horizontal bar opens under the whole bar,
  // which may have wrapped into rows.
  function placeNaturally(shown, sub, first) {
    unplace(sub);
    if (!first) return;
    var below = shown.bar.getBoundingClientRect().bottom - sub.parentNode.getBoundingClientRect().bottom;
    if (below > 0.5) sub.style.top = 'calc(100% + ' + below / shown.barScale + 'px)';
  }

  // A list wider than most is made that wide and its captions wrap; true when it was.
  function narrow(sub, most, k) {
    if (sub.getBoundingClientRect().width <= most + 0.5) return false;
    sub.classList.add('tvnr-narrow');
    sub.style.width = most / k + 'px';
    return true;
  }

  // Open sub-menus, outer ones first, kept inside the window at their own size, or, when wider than
  // the room beside their entry (or the window), as wide as that with their captions wrapped. One of a
  // horizontal bar stays under the bar, or above it where there is more room, and scrolls when it
  // is longer than that room: it never covers a main button. One beside its entry turns to the
  // other side, or upwards, where it would leave the window, and is moved in when it fits neither
  // way; one taller than the window scrolls.
  function keepInside(shown) {
    var bar = shown.bar, vertical = shown.vertical, k = shown.barScale;
    var roomW = document.documentElement.clientWidth, roomH = document.documentElement.clientHeight;
    var rtl = shown.host.classList.contains('tvnr-rtl');
    var outside = function (b) { return rtl ? b.left < -0.5 : b.right > roomW + 0.5; };
    bar.querySelectorAll('.tvnr-open > .tvnr-submenu').forEach(function (sub) {
      var first = !vertical && sub.parentNode.parentNode === bar;
      placeNaturally(shown, sub, first);
      if (onWindow(shown, sub)) return besideOnWindow(sub, rtl);
      var r = sub.getBoundingClientRect(), e = sub.parentNode.getBoundingClientRect();
      // One beside its entry keeps to the wider side of it while that leaves a readable list.
      var beside = first ? 0 : Math.max(roomW - e.right, e.left);
      if (narrow(sub, beside >= Math.min(roomW, 120) ? beside : roomW, k)) r = sub.getBoundingClientRect();
      if (outside(r)) {
        sub.classList.add('tvnr-flip');
        var f = sub.getBoundingClientRect();
        if (rtl ? f.right > roomW + 0.5 : f.left < -0.5) sub.classList.remove('tvnr-flip');
      }
      var scroll = function (h) { sub.style.maxHeight = Math.max(h, 0) / k + 'px'; sub.style.overflowY = 'auto'; };
      if (first) {
        var b = bar.getBoundingClientRect(), above = b.top, below = roomH - r.top;
        // A bar as tall as the window (a zoomed page) may leave a list no room on either side. In a
        // page that scrolls (a menu frame does not) it opens above only where one entry fits, and
        // below it is never squeezed under half the window: it goes on past the window's edge,
        // where the page scrolls to it.
        var scrolls = window.parent === window && sub.firstElementChild;
        var entry = scrolls ? sub.firstElementChild.getBoundingClientRect().height : 0;
        var least = scrolls ? Math.min(r.height, roomH / 2) : 0;
        if (r.height > below + 0.5 && (r.height <= above || above > below) && above >= entry) {
          sub.style.top = '';
          sub.classList.add('tvnr-up');
          var over = sub.parentNode.getBoundingClientRect().top - b.top;
          if (over > 0.5) sub.style.bottom = 'calc(100% + ' + over / k + 'px)';
          if (r.height > above) scroll(above);
        } else if (r.height > below + 0.5) {
          scroll(Math.max(below, least));
        }
      } else {
        if (r.bottom > roomH + 0.5) {
          sub.classList.add('tvnr-up');
          if (sub.getBoundingClientRect().top < -0.5) sub.classList.remove('tvnr-up');
        }
        if (r.height > roomH) scroll(roomH);
      }
      r = sub.getBoundingClientRect();
      var left = clamp(r.left, 0, Math.max(0, roomW - r.width));
      var top = first ? r.top : clamp(r.top, 0, Math.max(0, roomH - r.height));
      // Moved by its margins at the side it is placed from: a transform would cut off the lists
      // placed on the window from it (besideOnWindow).
      var dx = (left - r.left) / k, dy = (top - r.top) / k;
      if (Math.abs(dx) > 0.5 || Math.abs(dy) > 0.5) {
        var fromRight = sub.classList.contains('tvnr-flip') !== rtl, up = sub.classList.contains('tvnr-up');
        sub.style.margin = (up ? 0 : dy) + 'px ' + (fromRight ? -dx : 0) + 'px ' + (up ? -dy : 0) + 'px ' + (fromRight ? 0 : dx) + 'px';
      }
    });
  }

  // A list that scrolls cuts off what lies outside it: a list opened from one of its entries is
  // placed on the window, beside that entry, where it fits.
  function besideOnWindow(sub, rtl) {
    var roomW = document.documentElement.clientWidth, roomH = document.documentElement.clientHeight;
    var e = sub.parentNode.getBoundingClientRect();
    sub.style.position = 'fixed';
    narrow(sub, roomW, 1);
    if (sub.offsetHeight > roomH) {
      sub.style.maxHeight = roomH + 'px';
      sub.style.overflowY = 'auto';
    }
    var w = sub.offsetWidth, h = sub.offsetHeight;
    var atRight = e.right + w <= roomW + 0.5, atLeft = e.left - w >= -0.5;
    var x = atRight && !(rtl && atLeft) ? e.right : atLeft ? e.left - w : clamp(e.right, 0, Math.max(0, roomW - w));
    sub.style.left = x + 'px';
    sub.style.right = 'auto';
    sub.style.top = clamp(e.top, 0, Math.max(0, roomH - h)) + 'px';
  }

  function onWindow(shown, sub) {
    var from = sub.parentNode.parentNode;
    return from !== shown.bar && from.style.overflowY === 'auto' && shown.barScale === 1;
  }

  // The room the menu takes with what is open of it, sub-menus in their own places, and at rest.
  function roomNeeded(shown) {
    var r = shown.host.getBoundingClientRect(), right = r.right, bottom = r.bottom;
    var rest = { width: Math.ceil(right + window.scrollX), height: Math.ceil(bottom + window.scrollY) };
    shown.bar.querySelectorAll('.tvnr-open > .tvnr-submenu').forEach(function (sub) {
      placeNaturally(shown, sub, !shown.vertical && sub.parentNode.parentNode === shown.bar);
      // A horizontal menu's frame is as wide as the window: a wider list there wraps and grows down.
      if (!shown.vertical) narrow(sub, document.documentElement.clientWidth, shown.barScale);
      var b = sub.getBoundingClientRect();
      right = Math.max(right, b.right);
      bottom = Math.max(bottom, b.bottom);
    });
    return { width: Math.ceil(right + window.scrollX), height: Math.ceil(bottom + window.scrollY), rest: rest };
  }

  // A page in a frame tells the frameset the room it needs now: the menu at rest, or with the
  // sub-menu that is open.
  function arrange(shown) {
    if (window.parent !== window) {
      var room = roomNeeded(shown);
      if (!shown.room || shown.room.width !== room.width || shown.room.height !== room.height) {
        shown.room = room;
        window.parent.postMessage({ tvnrMenuSize: room }, '*');
      }
    }
    keepInside(shown);
  }

  // Where the main buttons are cut: at the stage's edge while the bar is drawn with the design, as
  // a movie shows only its stage; nowhere when the bar keeps its own size (fit()).
  function cutBox(shown) {
    return shown.own ? null : shown.stage.getBoundingClientRect();
  }

  // Whether the visitor's own larger text (a minimum font size, a zoom of the text alone) draws the
  // captions well above the design's size, which the bar's size then follows.
  function largerText(shown) {
    var caption = shown.bar.querySelector('.tvnr-main > .tvnr-caption');
    return !!caption && caption.getBoundingClientRect().height > 1.6 * shown.captionSize;
  }

  // Measured to the fraction of a pixel: buttons of one width share the bar's width, which seldom
  // comes out whole. Their sub-menus, drawn outside them, still have the whole window.
  // All are measured before any is cut, so the page is laid out once.
  function clipToStage(shown) {
    var stage = cutBox(shown);
    var mains = Array.prototype.slice.call(shown.bar.querySelectorAll('.tvnr-main'));
    mains.map(function (a) {
      if (!stage) return '';
      var r = a.getBoundingClientRect();
      var top = Math.max(0, stage.top - r.top), left = Math.max(0, stage.left - r.left);
      var right = Math.max(0, r.right - stage.right), bottom = Math.max(0, r.bottom - stage.bottom);
      var k = shown.barScale;
      return top || right || bottom || left ? 'inset(' + top / k + 'px ' + right / k + 'px ' + bottom / k + 'px ' + left / k + 'px)' : '';
    }).forEach(function (cut, i) { mains[i].style.clipPath = cut; });
  }

  function focusVisible(el) {
    try { return el.matches(':focus-visible'); } catch (e) { return true; }
  }

  // The ring of the link focused from the keyboard is drawn outside the stage, in the page's own
  // pixels: scaled with the design it would grow thinner than the 2 px it needs to stand out. It
  // lies on the link's edge and within, over what is shown of the link.
  function placeRing(shown) {
    var a = document.activeElement, ring = shown.ring;
    if (!a || !shown.host.contains(a) || !a.matches('.tvnr-main, .tvnr-sub, .tvnr-icons a') || !focusVisible(a)) {
      ring.style.display = 'none';
      return;
    }
    var r = a.getBoundingClientRect();
    var left = Math.round(r.left), top = Math.round(r.top), right = Math.round(r.right), bottom = Math.round(r.bottom);
    var stage = a.closest('.tvnr-submenu') ? null : a.closest('.tvnr-bar') ? cutBox(shown) : shown.stage.getBoundingClientRect();
    if (stage) {
      // Main buttons and icon links are cut at the stage's edge.
      left = Math.max(left, Math.ceil(stage.left - 0.01));
      top = Math.max(top, Math.ceil(stage.top - 0.01));
      right = Math.min(right, Math.floor(stage.right + 0.01));
      bottom = Math.min(bottom, Math.floor(stage.bottom + 0.01));
    }
    var host = shown.host.getBoundingClientRect();
    ring.style.left = (left - host.left - shown.host.clientLeft) + 'px';
    ring.style.top = (top - host.top - shown.host.clientTop) + 'px';
    ring.style.width = (right - left) + 'px';
    ring.style.height = (bottom - top) + 'px';
    // A link in a closed sub-menu, or cut away whole, has nothing to show.
    ring.style.display = right - left >= 1 && bottom - top >= 1 ? 'block' : 'none';
  }

  // Like a movie, the design is drawn whole in the area the page gives it, smaller when the area
  // is. On the designer's preview page (scroll="no") the bar goes with it. Elsewhere the bar keeps
  // its own size, so that it stays readable and zoom makes it larger: in a window too small for the
  // design, or with the visitor's larger text, it stands where the (smaller) design puts it, moved in
  // from the right edge, and wraps when it is wider than the area; the area then ends where the
  // design or the bar does.
  function fit(host, shown) {
    host.style.height = shown.givenHeight;
    var w = host.clientWidth, h = host.clientHeight;
    // In a right-to-left page the lists open towards the left. Asked here, where the page is laid
    // out already: asked before the menu is drawn, the page's style is worked out twice.
    host.classList.toggle('tvnr-rtl', getComputedStyle(host).direction === 'rtl');
    var s = Math.min(1, w > 0 ? w / shown.width : 1, h > 0 ? h / shown.height : 1);
    var own = !shown.preview && (s < 1 || largerText(shown));
    shown.own = own;
    shown.scale = s;
    shown.barScale = own ? 1 : s;
    shown.stage.style.transform = s < 1 ? 'scale(' + s + ')' : '';
    var bar = shown.bar, x = shown.x * s;
    bar.style.transform = shown.barScale < 1 ? 'scale(' + s + ')' : '';
    bar.classList.remove('tvnr-wrap');
    bar.style.width = '';
    if (own) {
      place(bar, 0, 0);
      var bw = bar.offsetWidth;
      if (x + bw > w) x = Math.max(0, w - bw);
      if (bw > w && !shown.vertical) {
        bar.classList.add('tvnr-wrap');
        bar.style.width = w + 'px';
      }
    }
    place(bar, x, shown.y * s);
    if (own) host.style.height = Math.max(shown.height * s, bar.offsetTop + bar.offsetHeight) + 'px';
    clipToStage(shown);
    arrange(shown);
  }

  // Runs fn once the frame being drawn is on the screen; at once in a page not shown, which draws
  // no frames.
  function afterFirstFrame(fn) {
    if (document.hidden) return fn();
    requestAnimationFrame(function () { setTimeout(fn, 0); });
  }

  function drawSound(host, d, later) {
    if (!d.sound || !d.sound.url || !/\.mp3$/i.test(d.sound.url)) return;
    var audio = document.createElement('audio');
    audio.loop = true;
    audio.preload = 'auto';
    audio.volume = d.sound.volume / 100;
    var btn = document.createElement('button');
    btn.type = 'button';
    btn.className = 'tvnr-abs tvnr-music';
    btn.title = 'Background sound on/off';
    btn.setAttribute('aria-label', 'Background sound');
    btn.setAttribute('aria-pressed', 'false');
    btn.textContent = '\u266B';
    place(btn, d.music.x, d.music.y);
    function show(on) { btn.setAttribute('aria-pressed', on ? 'true' : 'false'); }
    btn.addEventListener('click', function () {
      if (audio.paused) {
        var p = audio.play();
        if (p && p.then) p.then(function () { show(true); }, function () { show(false); }); else show(true);
      } else {
        audio.pause();
        show(false);
      }
    });
    // Browsers may refuse to start sound before the visitor acts; the button then shows "off".
    later.push(function () {
      audio.src = d.sound.url;
      var started = audio.play();
      if (started && started.then) started.then(function () { show(true); }, function () { show(false); });
    });
    host.appendChild(audio);
    host.appendChild(btn);
  }

  // A picture takes its place in parent when it loads, after the menu's first frame; until then a
  // comment holds its place, as an img without an address is no valid markup.
  function pictureLater(parent, img, url, later) {
    var spot = parent.appendChild(document.createComment(''));
    later.push(function () {
      img.src = url;
      parent.replaceChild(img, spot);
    });
  }

  function drawIcons(host, d, later) {
    if (!d.icons.items.length) return;
    var bar = document.createElement('div');
    bar.className = 'tvnr-abs tvnr-icons';
    place(bar, d.icons.x, d.icons.y);
    d.icons.items.forEach(function (it) {
      var a = document.createElement('a');
      var href = safeHref(it.href);
      if (href) {
        a.setAttribute('href', href);
        var target = windowName(it.target);
        if (target) a.setAttribute('target', target);
      }
      var label = plainText(it.label);
      if (label) a.title = label;
      // A picture without a label names no link: it is then named by its address as written.
      var name = label || (href ? pageText(String(it.href)).trim() : '');
      if (name) a.setAttribute('aria-label', name);
      var img = document.createElement('img');
      img.alt = label;
      img.style.opacity = String(it.alpha / 100);
      pictureLater(a, img, it.url, later);
      bar.appendChild(a);
    });
    host.appendChild(bar);
  }

  // Draws the design on a stage of its own size inside host; returns what fit() needs, or null for
  // an area of size 0, which shows nothing and offers nothing to the pointer or the keyboard.
  function draw(host, d) {
    var shown = {
      host: host,
      givenHeight: host.style.height,
      preview: !!document.body && document.body.getAttribute('scroll') === 'no',
      captionSize: d.fonts.mainNormal.size,
      vertical: d.vertical,
      x: d.bar.x,
      y: d.bar.y,
      width: d.background.width !== null ? d.background.width : Math.max(host.clientWidth, 1),
      height: d.background.height !== null ? d.background.height : Math.max(host.clientHeight, 1),
      stage: document.createElement('div'),
      ring: document.createElement('div')
    };
    if (!shown.width || !shown.height || /^0(px)?$/.test(host.style.width) || /^0(px)?$/.test(host.style.height)) {
      return null;
    }
    // Pictures and sound show nothing a visitor needs to find the links: they load once the menu
    // is drawn, and their requests and decoding do not hold up its first frame.
    var later = [];
    var bg = document.createElement('div');
    bg.className = 'tvnr-bg';
    host.appendChild(bg);
    shown.stage.className = 'tvnr-stage';
    shown.stage.style.width = shown.width + 'px';
    shown.stage.style.height = shown.height + 'px';
    host.appendChild(shown.stage);
    shown.ring.className = 'tvnr-ring';
    var layer = document.createElement('div');
    layer.className = 'tvnr-layer';
    if (d.background.url && isPicture(d.background.url)) {
      var pic = document.createElement('div');
      pic.className = 'tvnr-bgpic';
      later.push(function () { pic.style.backgroundImage = 'url("' + d.background.url.replace(/"/g, '%22') + '")'; });
      pic.style.opacity = String(d.background.alpha / 100);
      layer.appendChild(pic);
    }
    shown.stage.appendChild(layer);
    // Like a movie, the stage shows only what lies on it: the pictures and texts go on the layer,
    // which cuts them at the stage's edge; the menu bar lies over the stage, not in it, so that its
    // sub-menus may leave it and it keeps its size when the stage is drawn smaller.
    if (d.logo && d.logo.url && isPicture(d.logo.url)) {
      var logo = document.createElement('img');
      logo.className = 'tvnr-abs tvnr-logo';
      logo.alt = '';
      place(logo, d.logo.x, d.logo.y);
      pictureLater(layer, logo, d.logo.url, later);
    }
    [['title', d.title], ['desc', d.desc]].forEach(function (pair) {
      if (!pair[1] || !pair[1].text) return;
      var t = document.createElement('div');
      t.className = 'tvnr-abs tvnr-' + pair[0];
      t.dir = 'auto';
      t.textContent = pageText(pair[1].text);
      place(t, pair[1].x, pair[1].y);
      layer.appendChild(t);
    });
    drawIcons(layer, d, later);
    drawSound(layer, d, later);

    var nav = document.createElement('nav');
    nav.setAttribute('aria-label', 'Menu');
    shown.bar = document.createElement('ul');
    shown.bar.className = 'tvnr-bar';
    buildItems(shown.bar, d.entries, 'tvnr-main');
    nav.appendChild(shown.bar);
    host.appendChild(nav);
    host.appendChild(shown.ring);
    wireMenu(shown.bar, d.vertical, function () { arrange(shown); });
    afterFirstFrame(function () { later.forEach(function (load) { load(); }); });
    return shown;
  }

  function showNotice(host, text) {
    host.textContent = '';
    var n = document.createElement('div');
    n.className = 'tvnr-notice';
    n.setAttribute('role', 'alert');
    // Styled here: the menu's own style sheet does not exist when the file could not be read.
    n.style.cssText = 'position:absolute;left:8px;top:8px;right:8px;padding:6px 10px;z-index:50;' +
        'font:13px/1.4 Verdana,Arial,sans-serif;color:#5a3b00;background:#fff6d6;' +
        'border:1px solid #e0c46c;border-radius:4px;white-space:normal;text-align:left;';
    host.style.position = 'relative';
    host.style.minHeight = '40px';
    n.textContent = text;
    host.appendChild(n);
    host.setAttribute('data-state', 'error');
  }

  // The description's text, downloaded once: from the script "flashmenu.xml.js" that the page
  // loads before this one, which a page opened from disk may read too (browsers refuse it the
  // files beside it, and say so on the console); the file itself only where that script is
  // missing. Drawn at once, the menu is there when the page is first shown.
  function loadText(url, done) {
    if (typeof window.TvnrMenuXml === 'string') return done(window.TvnrMenuXml, false);
    var local = /^file:/i.test(location.protocol);
    try {
      var xhr = new XMLHttpRequest();
      xhr.open('GET', url, true);
      xhr.overrideMimeType('text/plain; charset=utf-8');
      xhr.onload = function () {
        var ok = (xhr.status >= 200 && xhr.status < 300) || (xhr.status === 0 && xhr.responseText);
        done(ok ? xhr.responseText : null, false);
      };
      xhr.onerror = function () { done(null, local); };
      xhr.send();
    } catch (e) {
      done(null, true);
    }
  }

  function sizeOf(value) {
    var v = String(value || '').trim();
    if (/^\d+$/.test(v)) return v + 'px';
    if (/^\d+(\.\d+)?%$/.test(v)) return v;
    return '';
  }

  function start(host, width, height) {
    if (!host || host.getAttribute('data-state')) return;
    host.setAttribute('data-state', 'loading');
    host.id = host.id || 'tvnr-menu-' + (++menuCount);
    var w = sizeOf(width), h = sizeOf(height);
    if (w) host.style.width = w;
    if (h) host.style.height = h;
    host.textContent = '';
    loadText(XML_NAME, function (text, refused) {
      try {
        var root = parseDescription(text);
        if (!root) {
          showNotice(host, refused ? NOTICE_REFUSED : NOTICE_BROKEN);
          return;
        }
        var d = readDesign(root);
        var style = document.createElement('style');
        style.textContent = buildStyle(host.id, d);
        (document.head || host).appendChild(style);
        host.textContent = '';
        var shown = draw(host, d);
        if (shown) {
          var refit = function () { fit(host, shown); };
          refit();
          window.addEventListener('resize', refit);
          // A list placed on the window beside an entry of a list that scrolls follows the entry.
          shown.bar.addEventListener('scroll', function (ev) {
            ev.target.querySelectorAll(':scope > .tvnr-open > .tvnr-submenu').forEach(function (sub) {
              if (onWindow(shown, sub)) { unplace(sub); besideOnWindow(sub, host.classList.contains('tvnr-rtl')); }
            });
          }, true);
          // The ring follows the focus, and the focused link wherever the menu moves it.
          var replaceRing = function () { placeRing(shown); };
          host.addEventListener('focusin', replaceRing);
          host.addEventListener('focusout', replaceRing);
          var moved = new MutationObserver(replaceRing);
          [shown.stage, shown.bar].forEach(function (el) {
            moved.observe(el, {subtree: true, attributeFilter: ['class', 'style']});
          });
          // Watched from the first frame drawn on, which the menu needs no second look for.
          if (window.ResizeObserver) afterFirstFrame(function () {
            new ResizeObserver(refit).observe(host);
            // A link's focused, hovered or open look may be larger and move the others: the cut and
            // the ring are worked out again before that is drawn.
            var reclip = new ResizeObserver(function () { clipToStage(shown); placeRing(shown); });
            host.querySelectorAll('.tvnr-main, .tvnr-sub, .tvnr-icons a').forEach(function (a) { reclip.observe(a); });
          });
        }
        host.setAttribute('data-state', 'ready');
      } catch (e) {
        showNotice(host, NOTICE_BROKEN);
      }
    });
  }

  // Called by the page where the menu belongs: name/value pairs as the page template writes them.
  function TvnrRunMenu() {
    var args = {};
    for (var i = 0; i + 1 < arguments.length; i += 2) args[String(arguments[i]).toLowerCase()] = arguments[i + 1];
    var host = document.createElement('div');
    host.className = 'tvnr-menu';
    host.setAttribute('data-movie', String(args.movie || ''));
    var here = document.currentScript;
    if (here && here.parentNode) here.parentNode.insertBefore(host, here.nextSibling);
    else document.body.appendChild(host);
    start(host, args.width, args.height);
  }

  function startAll() {
    var hosts = document.querySelectorAll('div.tvnr-menu');
    for (var i = 0; i < hosts.length; i++) {
      start(hosts[i], hosts[i].getAttribute('data-width'), hosts[i].getAttribute('data-height'));
    }
  }

  // The frameset around a menu page gives the menu frame the room the player there asks for: the
  // banner at rest, with its open sub-menu while one is open. The content frame keeps some room
  // too, so the last request is given again when the window changes size.
  var menuFrameRoom = null;

  function menuFrame() {
    var frame = document.getElementsByName('main')[0];
    return frame && frame.nodeName === 'FRAME' && frame.parentNode.nodeName === 'FRAMESET' ? frame : null;
  }

  function giveMenuFrameRoom() {
    var frame = menuFrame();
    if (!frame || !menuFrameRoom) return;
    var set = frame.parentNode, across = set.hasAttribute('cols');
    // A menu frame after the content frame would grow towards it and move the menu under the
    // pointer: it keeps the room of the menu at rest, and the lists open within it.
    var room = set.querySelector(':scope > frame') !== frame && menuFrameRoom.rest || menuFrameRoom;
    var total = across ? window.innerWidth : window.innerHeight;
    var need = Math.min(Math.ceil(Number(across ? room.width : room.height)) || 0,
                        Math.floor(total * 0.85));
    if (need <= 0) return;
    var parts = [];
    for (var f = set.firstElementChild; f; f = f.nextElementSibling) {
      if (f.nodeName === 'FRAME') parts.push(f === frame ? need : '*');
    }
    set.setAttribute(across ? 'cols' : 'rows', parts.join(','));
  }

  window.addEventListener('message', function (ev) {
    var frame = menuFrame();
    if (!frame || !ev.data || !ev.data.tvnrMenuSize || ev.source !== frame.contentWindow) return;
    menuFrameRoom = ev.data.tvnrMenuSize;
    giveMenuFrameRoom();
  });
  window.addEventListener('resize', giveMenuFrameRoom);
  window.TvnrRunMenu = TvnrRunMenu;
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', startAll);
  else startAll();
})();
