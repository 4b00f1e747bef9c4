// The page browser's document model, part 2: elements, their attributes, style, class list,
// data set, markup and layout (every element is laid out as a visible 100 x 100 box at the
// top of the page, so that lazy loaders see it in view).
function Element(name) {
    counted();
    name = String(name).toLowerCase();
    this.localName = name; this.tagName = this.nodeName = name.toUpperCase();
    this.nodeType = 1; this._a = Object.create(null); this.childNodes = []; this.parentNode = null;
}
Element.prototype = Object.create(Node.prototype);
Element.prototype.constructor = Element;
var E = Element.prototype;
E.namespaceURI = 'http://www.w3.org/1999/xhtml';

// Attributes whose value a script sets are recorded when they name an address.
var addressAttributes = { src: 1, href: 1, background: 1, poster: 1, lowsrc: 1 };
function attributeSet(el, name, value) {
    el._a[name] = value;
    state.activity++;
    if (addressAttributes[name]) record(value, el._a.alt || el._a.title || '');
    else if (name === 'srcset') srcsetCandidates(value).forEach(function (u) { record(u, el._a.alt || ''); });
    else if (name === 'style') { if (el._style) el._style.cssText = value; recordCssUrls(value); }
    else if (name.slice(0, 2) === 'on') el[name] = handlerOf(value);
    if (el.localName === 'img' && name === 'src') imageLoads(el);
}
function handlerOf(code) {
    try { return new Function('event', code); } catch (e) { return null; }
}
E.getAttribute = function (n) {
    n = String(n).toLowerCase();
    if (n === 'style' && this._style) return this._style.cssText;
    var v = this._a[n];
    return v === undefined ? null : v;
};
E.setAttribute = function (n, v) { attributeSet(this, String(n).toLowerCase(), String(v)); };
E.hasAttribute = function (n) { return this._a[String(n).toLowerCase()] !== undefined; };
E.removeAttribute = function (n) { n = String(n).toLowerCase(); delete this._a[n]; if (n === 'style') delete this._style; };
E.toggleAttribute = function (n, force) {
    var has = this.hasAttribute(n);
    if (force === true || (force === undefined && !has)) { if (!has) this.setAttribute(n, ''); return true; }
    this.removeAttribute(n);
    return false;
};
E.getAttributeNames = function () { return Object.keys(this._a); };
E.hasAttributes = function () { return Object.keys(this._a).length > 0; };
E.getAttributeNS = function (ns, n) { return this.getAttribute(n); };
E.setAttributeNS = function (ns, n, v) { this.setAttribute(n, v); };
E.getAttributeNode = function (n) {
    var v = this.getAttribute(n);
    return v === null ? null : { name: String(n).toLowerCase(), value: v, nodeValue: v, specified: true };
};
Object.defineProperty(E, 'attributes', { get: function () {
    var el = this, list = Object.keys(this._a).map(function (k) {
        return { name: k, localName: k, nodeName: k, value: el.getAttribute(k), nodeValue: el.getAttribute(k), specified: true };
    });
    list.getNamedItem = function (k) { k = String(k).toLowerCase(); for (var i = 0; i < list.length; i++) if (list[i].name === k) return list[i]; return null; };
    list.item = function (i) { return list[i] || null; };
    return list;
} });

function reflect(prop, attr, fallback) {
    Object.defineProperty(E, prop, {
        get: function () { var v = this._a[attr]; return v === undefined ? fallback : v; },
        set: function (v) { this.setAttribute(attr, v); }, configurable: true
    });
}
['id', 'title', 'lang', 'dir', 'name', 'rel', 'target', 'alt', 'srcset', 'sizes', 'media', 'accept', 'align',
 'border', 'coords', 'shape', 'content', 'charset', 'crossOrigin', 'referrerPolicy', 'loading', 'decoding',
 'placeholder', 'pattern', 'autocomplete', 'enctype', 'hreflang', 'download', 'role', 'background', 'lowsrc', 'usemap']
    .forEach(function (p) { reflect(p, p.toLowerCase(), ''); });
reflect('className', 'class', '');
reflect('htmlFor', 'for', '');
reflect('defaultValue', 'value', '');
Object.defineProperty(E, 'type', {
    get: function () {
        var v = this._a.type;
        if (v !== undefined) return this.localName === 'input' || this.localName === 'button' ? v.toLowerCase() : v;
        return this.localName === 'input' ? 'text' : this.localName === 'button' ? 'submit' : '';
    },
    set: function (v) { this.setAttribute('type', v); }
});
// Address properties read back absolute, as the browser's do.
['href', 'src', 'action', 'poster', 'cite'].forEach(function (p) {
    Object.defineProperty(E, p, {
        get: function () { var v = this._a[p]; return v === undefined ? '' : absolute(v) || v; },
        set: function (v) { this.setAttribute(p, v); }
    });
});
['disabled', 'hidden', 'async', 'defer', 'multiple', 'readOnly', 'required', 'autofocus', 'noValidate', 'open']
    .forEach(function (p) {
        Object.defineProperty(E, p, {
            get: function () { return this._a[p.toLowerCase()] !== undefined; },
            set: function (v) { if (v) this.setAttribute(p, ''); else this.removeAttribute(p); }
        });
    });
Object.defineProperty(E, 'method', { get: function () { return (this._a.method || 'get').toLowerCase(); }, set: function (v) { this.setAttribute('method', v); } });
Object.defineProperty(E, 'tabIndex', { get: function () { return Number(this._a.tabindex || (/^(a|input|button|select|textarea)$/.test(this.localName) ? 0 : -1)); }, set: function (v) { this.setAttribute('tabindex', v); } });
Object.defineProperty(E, 'value', {
    get: function () {
        if (this._value !== undefined) return this._value;
        if (this.localName === 'textarea') return textOf(this);
        if (this.localName === 'select') { var o = optionsOf(this).filter(function (o) { return o.selected; })[0] || optionsOf(this)[0]; return o ? o.value : ''; }
        if (this.localName === 'option' && this._a.value === undefined) return textOf(this).trim();
        if (this._a.value !== undefined) return this._a.value;
        return /^(checkbox|radio)$/i.test(this._a.type || '') ? 'on' : '';
    },
    set: function (v) { this._value = String(v); state.activity++; }
});
Object.defineProperty(E, 'checked', { get: function () { return this._checked !== undefined ? this._checked : this._a.checked !== undefined; }, set: function (v) { this._checked = !!v; } });
Object.defineProperty(E, 'defaultChecked', { get: function () { return this._a.checked !== undefined; }, set: function (v) { this.toggleAttribute('checked', !!v); } });
Object.defineProperty(E, 'selected', { get: function () { return this._selected !== undefined ? this._selected : this._a.selected !== undefined; }, set: function (v) { this._selected = !!v; } });
function optionsOf(select) { return elementsUnder(select, function (n) { return n.localName === 'option'; }); }
Object.defineProperty(E, 'options', { get: function () { return optionsOf(this); } });
Object.defineProperty(E, 'selectedIndex', {
    get: function () { var o = optionsOf(this); for (var i = 0; i < o.length; i++) if (o[i].selected) return i; return o.length ? 0 : -1; },
    set: function (v) { optionsOf(this).forEach(function (o, i) { o._selected = i === Number(v); }); }
});
Object.defineProperty(E, 'elements', { get: function () { return elementsUnder(this, function (n) { return /^(input|select|textarea|button)$/.test(n.localName); }); } });
Object.defineProperty(E, 'form', { get: function () { for (var p = this.parentNode; p; p = p.parentNode) if (p.localName === 'form') return p; return null; } });
Object.defineProperty(E, 'text', { get: function () { return textOf(this); }, set: function (v) { setText(this, v); } });
Object.defineProperty(E, 'innerText', { get: function () { return textOf(this); }, set: function (v) { setText(this, v); } });
Object.defineProperty(E, 'children', { get: function () { return collection(this.childNodes.filter(function (n) { return n.nodeType === 1; })); } });
Object.defineProperty(E, 'childElementCount', { get: function () { return this.children.length; } });
Object.defineProperty(E, 'firstElementChild', { get: function () { return this.children[0] || null; } });
Object.defineProperty(E, 'lastElementChild', { get: function () { var c = this.children; return c[c.length - 1] || null; } });
function elementSibling(node, step) {
    for (var n = sibling(node, step); n; n = sibling(n, step)) if (n.nodeType === 1) return n;
    return null;
}
Object.defineProperty(E, 'nextElementSibling', { get: function () { return elementSibling(this, 1); } });
Object.defineProperty(E, 'previousElementSibling', { get: function () { return elementSibling(this, -1); } });

// ---- images: a picture given an address "loads" at once with a plausible size.
Object.defineProperty(E, 'complete', { get: function () { return true; } });
Object.defineProperty(E, 'naturalWidth', { get: function () { return this._a.src ? 800 : 0; } });
Object.defineProperty(E, 'naturalHeight', { get: function () { return this._a.src ? 600 : 0; } });
Object.defineProperty(E, 'currentSrc', { get: function () { return this.src; } });
['width', 'height'].forEach(function (p, i) {
    Object.defineProperty(E, p, {
        get: function () {
            var v = parseInt(this._a[p], 10);
            if (!isNaN(v)) return v;
            return this.localName === 'img' ? (this._a.src ? [800, 600][i] : 0) : 100;
        },
        set: function (v) { this.setAttribute(p, v); }
    });
});
function imageLoads(img) {
    var src = img._a.src;
    schedule(function () {
        if (img._a.src === src) fire(img, absolute(src) ? 'load' : 'error', false);
    }, 0, [], false);
}

// ---- class list and data set
function classes(el) { return (el._a['class'] || '').split(/\s+/).filter(Boolean); }
function TokenList(el) { this._el = el; }
TokenList.prototype = {
    get length() { return classes(this._el).length; },
    get value() { return this._el._a['class'] || ''; },
    item: function (i) { return classes(this._el)[i] || null; },
    contains: function (c) { return classes(this._el).indexOf(String(c)) >= 0; },
    add: function () { var l = classes(this._el); for (var i = 0; i < arguments.length; i++) if (l.indexOf(String(arguments[i])) < 0) l.push(String(arguments[i])); this._el.setAttribute('class', l.join(' ')); },
    remove: function () { var drop = Array.prototype.map.call(arguments, String); this._el.setAttribute('class', classes(this._el).filter(function (c) { return drop.indexOf(c) < 0; }).join(' ')); },
    toggle: function (c, force) { var on = force === undefined ? !this.contains(c) : !!force; if (on) this.add(c); else this.remove(c); return on; },
    replace: function (a, b) { if (!this.contains(a)) return false; this.remove(a); this.add(b); return true; },
    forEach: function (fn, self) { classes(this._el).forEach(fn, self); },
    toString: function () { return this.value; }
};
Object.defineProperty(E, 'classList', { get: function () { return new TokenList(this); } });
function dataName(key) { return 'data-' + String(key).replace(/[A-Z]/g, function (c) { return '-' + c.toLowerCase(); }); }
Object.defineProperty(E, 'dataset', { get: function () {
    var el = this;
    return new Proxy({}, {
        get: function (t, k) { if (typeof k !== 'string') return undefined; var v = el._a[dataName(k)]; return v; },
        set: function (t, k, v) { el.setAttribute(dataName(k), v); return true; },
        has: function (t, k) { return el._a[dataName(k)] !== undefined; },
        deleteProperty: function (t, k) { el.removeAttribute(dataName(k)); return true; },
        ownKeys: function () {
            return Object.keys(el._a).filter(function (a) { return a.slice(0, 5) === 'data-'; })
                .map(function (a) { return a.slice(5).replace(/-([a-z])/g, function (m, c) { return c.toUpperCase(); }); });
        },
        getOwnPropertyDescriptor: function (t, k) {
            var v = el._a[dataName(k)];
            return v === undefined ? undefined : { value: v, writable: true, enumerable: true, configurable: true };
        }
    });
} });

// ---- style: a declaration object; address values in backgrounds are recorded.
function cssName(k) { return String(k).replace(/[A-Z]/g, function (c) { return '-' + c.toLowerCase(); }).replace(/^(webkit|moz|ms)-/, '-$1-'); }
function camelName(k) { return String(k).replace(/^-(webkit|moz|ms)-/, '$1-').replace(/-([a-z])/g, function (m, c) { return c.toUpperCase(); }); }
function makeStyle() {
    var values = new Map();
    var api = {
        get cssText() { var out = []; values.forEach(function (v, k) { if (v !== '') out.push(cssName(k) + ': ' + v + ';'); }); return out.join(' '); },
        set cssText(text) {
            values.clear();
            String(text).split(';').forEach(function (d) {
                var at = d.indexOf(':');
                if (at > 0) api.setProperty(d.slice(0, at).trim(), d.slice(at + 1).trim());
            });
        },
        get length() { return values.size; },
        item: function (i) { return Array.from(values.keys()).map(cssName)[i] || ''; },
        getPropertyValue: function (n) { return values.get(camelName(n)) || ''; },
        getPropertyPriority: function () { return ''; },
        setProperty: function (n, v) { store(camelName(n), v); },
        removeProperty: function (n) { var k = camelName(n), v = values.get(k) || ''; values.delete(k); return v; }
    };
    function store(k, v) {
        v = v === null || v === undefined ? '' : String(v);
        if (v === '') values.delete(k); else values.set(k, v);
        state.activity++;
        if (/^background/.test(k)) recordCssUrls(v);
    }
    return new Proxy(api, {
        get: function (t, k) { if (typeof k !== 'string' || k in api) return api[k]; return values.get(k) || ''; },
        set: function (t, k, v) { if (k === 'cssText') api.cssText = v; else if (typeof k === 'string') store(k, v); return true; },
        has: function (t, k) { return typeof k === 'string' && !/^(webkit|Webkit|Moz|moz|ms|O)[A-Z]/.test(k); }
    });
}
Object.defineProperty(E, 'style', {
    get: function () {
        if (!this._style) { var s = makeStyle(); if (this._a.style) s.cssText = this._a.style; this._style = s; }
        return this._style;
    },
    set: function (v) { this.style.cssText = v; }
});
var inlineTags = /^(a|span|img|b|i|em|strong|small|label|input|select|button|abbr|code|sub|sup|br)$/;
function computedStyle(el) {
    var own = el && el.nodeType === 1 ? el.style : null;
    var defaults = { display: el && el.nodeType === 1 && inlineTags.test(el.localName) ? 'inline' : 'block', visibility: 'visible',
                     opacity: '1', position: 'static', width: '100px', height: '100px', top: 'auto', left: 'auto', right: 'auto',
                     bottom: 'auto', cssFloat: 'none', float: 'none', boxSizing: 'content-box', overflow: 'visible', zIndex: 'auto',
                     fontSize: '16px', lineHeight: 'normal', color: 'rgb(0, 0, 0)', backgroundColor: 'rgba(0, 0, 0, 0)', transform: 'none' };
    function value(k) {
        k = camelName(k);
        var v = own && own.getPropertyValue(cssName(k));
        if (v) return v;
        if (k in defaults) return defaults[k];
        return /^(margin|padding|border).*(Width|Top|Bottom|Left|Right)$|^(margin|padding)$/.test(k) ? '0px' : '';
    }
    return new Proxy({}, {
        get: function (t, k) {
            if (k === 'getPropertyValue') return value;
            if (k === 'length') return 0;
            if (k === 'cssText') return own ? own.cssText : '';
            return typeof k === 'string' ? value(k) : undefined;
        },
        has: function () { return true; }
    });
}
// Every element is laid out as a 100 x 100 box, so that lazy loaders see it, unless it or one of
// its ancestors is hidden by its own style: viewers keep their hidden parts that way and wait
// for them to show.
var box = { top: 0, left: 0, right: 100, bottom: 100, width: 100, height: 100, x: 0, y: 0 };
var noBox = { top: 0, left: 0, right: 0, bottom: 0, width: 0, height: 0, x: 0, y: 0 };
function hiddenByStyle(el) {
    for (var n = el; n && n.nodeType === 1; n = n.parentNode) {
        var display = n._style ? String(n._style.display || '') : '';
        if (!n._style && n._a.style) display = (/display\s*:\s*([a-z-]+)/i.exec(n._a.style) || [])[1] || '';
        if (display.toLowerCase() === 'none') return true;
    }
    return false;
}
E.getBoundingClientRect = function () {
    var from = hiddenByStyle(this) ? noBox : box, r = {};
    for (var k in from) r[k] = from[k];
    r.toJSON = function () { return r; };
    return r;
};
E.getClientRects = function () { return hiddenByStyle(this) ? [] : [this.getBoundingClientRect()]; };
['offsetWidth', 'offsetHeight', 'clientWidth', 'clientHeight', 'scrollWidth', 'scrollHeight'].forEach(function (p) {
    Object.defineProperty(E, p, { get: function () { return hiddenByStyle(this) ? 0 : 100; } });
});
['offsetTop', 'offsetLeft', 'clientTop', 'clientLeft'].forEach(function (p) { Object.defineProperty(E, p, { get: function () { return 0; } }); });
Object.defineProperty(E, 'offsetParent', { get: function () { return this.parentNode ? doc.body : null; } });
E.scrollTop = 0; E.scrollLeft = 0;
E.focus = E.blur = E.scrollIntoView = E.scrollTo = E.scrollBy = E.select = E.setSelectionRange = function () {};
E.animate = function () { return { cancel: function () {}, finish: function () {}, play: function () {}, pause: function () {}, onfinish: null }; };
E.submit = function () { record(this._a.action || state.url, ''); };
E.reset = function () {};
E.click = function () {
    var ev = new MouseEvent('click', { bubbles: true, cancelable: true, view: G });
    if (dispatch(this, ev) && (this.localName === 'a' || this.localName === 'area') && this._a.href !== undefined) record(this._a.href, textOf(this));
};

// ---- markup
var voids = { area: 1, base: 1, br: 1, col: 1, embed: 1, hr: 1, img: 1, input: 1, link: 1, meta: 1, param: 1, source: 1, track: 1, wbr: 1 };
var rawText = { script: 1, style: 1 };
function escapeText(s, quote) {
    s = s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/\u00a0/g, '&nbsp;');
    return quote ? s.replace(/"/g, '&quot;') : s;
}
function serialize(node) {
    if (node.nodeType === 3) return node.parentNode && rawText[node.parentNode.localName] ? node.data : escapeText(node.data, false);
    if (node.nodeType === 8) return '<!--' + node.data + '-->';
    if (node.nodeType !== 1) return node.childNodes.map(serialize).join('');
    var out = '<' + node.localName;
    for (var a in node._a) out += ' ' + a + '="' + escapeText(node.getAttribute(a), true) + '"';
    out += '>';
    if (voids[node.localName]) return out;
    for (var i = 0; i < node.childNodes.length; i++) out += serialize(node.childNodes[i]);
    return out + '</' + node.localName + '>';
}
// Markup as nodes under parent (before the given child), no more than the page may still make.
function buildMarkup(html, parent, before) {
    html = String(html);
    if (html.length > limits.written) overflow();
    var json = host.parse(html, true, Math.max(0, limits.nodes - state.nodes));
    var f = new DocumentFragment();
    buildNodes(JSON.parse(json), f);
    insert(parent, f, before);
}
// Builds a parsed node list under parent; returns the script elements in document order.
function buildNodes(list, parent) {
    var made = [], scripts = [];
    for (var i = 0; i < list.length; i++) {
        var item = list[i], node;
        if (item[1] === '#text') node = new Text(item[2]);
        else {
            node = new Element(item[1]);
            var attrs = item[2];
            for (var j = 0; j + 1 < attrs.length; j += 2) {
                node._a[attrs[j]] = attrs[j + 1];
                if (attrs[j].slice(0, 2) === 'on') node[attrs[j]] = handlerOf(attrs[j + 1]);
            }
            if (node.localName === 'script') scripts.push(node);
        }
        made.push(node);
        var p = item[0] < 0 ? parent : made[item[0]];
        p.childNodes.push(node);
        node.parentNode = p;
    }
    state.activity++;
    return scripts;
}
Object.defineProperty(E, 'innerHTML', {
    get: function () { return this.childNodes.map(serialize).join(''); },
    set: function (html) {
        while (this.childNodes.length) detach(this.childNodes[0]);
        if (rawText[this.localName]) setText(this, html);
        else buildMarkup(html === null ? '' : html, this, null);
    }
});
Object.defineProperty(E, 'outerHTML', {
    get: function () { return serialize(this); },
    set: function (html) { var p = this.parentNode; if (p) { buildMarkup(html, p, this); detach(this); } }
});
function adjacent(el, where, node) {
    where = String(where).toLowerCase();
    if (where === 'beforebegin') { if (el.parentNode) insert(el.parentNode, node, el); }
    else if (where === 'afterend') { if (el.parentNode) insert(el.parentNode, node, el.nextSibling); }
    else if (where === 'afterbegin') insert(el, node, el.firstChild);
    else if (where === 'beforeend') insert(el, node, null);
    else throw new SyntaxError('bad position');
    return node;
}
E.insertAdjacentHTML = function (where, html) {
    var f = new DocumentFragment();
    buildMarkup(html, f, null);
    adjacent(this, where, f);
};
E.insertAdjacentElement = function (where, el) { return adjacent(this, where, el); };
E.insertAdjacentText = function (where, text) { adjacent(this, where, new Text(text)); };
E.getElementsByTagName = function (tag) { return byTag(this, tag); };
E.getElementsByClassName = function (names) { return byClass(this, names); };
function byTag(root, tag) {
    tag = String(tag).toLowerCase();
    return elementsUnder(root, function (n) { return tag === '*' || n.localName === tag; });
}
function byClass(root, names) {
    var want = String(names).split(/\s+/).filter(Boolean);
    return elementsUnder(root, function (n) {
        if (!n._a['class']) return false;
        var have = classes(n);
        return want.length > 0 && want.every(function (c) { return have.indexOf(c) >= 0; });
    });
}

// Tag-specific constructors share the one element class, so that instanceof checks pass.
var HTMLElement = Element;
