// The page browser's document model, part 1: nodes, elements, the document and events. The
// three parts (pagedom.js, pageselect.js, pagewindow.js) share one function scope of
// (G, host): G is the engine's global object, host the C++ side (parse, overflow). Everything a
// script assigns that names an address is recorded; nothing is shown, fetched or navigated here.
var limits = { nodes: 20000, links: 5000, written: 1048576, timers: 10000, callbacks: 10000 };
var doc = null;
var state = null;

function overflow() {
    // The page went over a limit: the host interrupts the running script.
    host.overflow();
    throw new Error('page limit reached');
}

// ---- addresses
function splitUrl(u) {
    var m = /^(?:([a-zA-Z][a-zA-Z0-9+.-]*):)?(?:\/\/([^\/?#]*))?([^?#]*)(?:\?([^#]*))?(?:#(.*))?$/.exec(u);
    return { scheme: m[1], authority: m[2], path: m[3], query: m[4], fragment: m[5] };
}
function removeDots(path) {
    var out = [], parts = path.split('/');
    for (var i = 0; i < parts.length; i++) {
        var s = parts[i];
        if (s === '..') { if (out.length > 1) out.pop(); if (i === parts.length - 1) out.push(''); }
        else if (s === '.') { if (i === parts.length - 1) out.push(''); }
        else out.push(s);
    }
    return out.join('/');
}
// Resolves a reference against an absolute base (RFC 3986 section 5.2).
function resolveUrl(ref, base) {
    ref = String(ref).trim().replace(/\\/g, '/');
    var r = splitUrl(ref), b = splitUrl(base), t = {};
    if (r.scheme !== undefined) {
        t = r; t.path = removeDots(r.path);
    } else {
        t.scheme = b.scheme;
        if (r.authority !== undefined) {
            t.authority = r.authority; t.path = removeDots(r.path); t.query = r.query;
        } else {
            t.authority = b.authority;
            if (r.path === '') {
                t.path = b.path; t.query = r.query !== undefined ? r.query : b.query;
            } else {
                if (r.path[0] === '/') t.path = removeDots(r.path);
                else {
                    var dir = b.authority !== undefined && b.path === '' ? '/' : b.path.slice(0, b.path.lastIndexOf('/') + 1);
                    t.path = removeDots(dir + r.path);
                }
                t.query = r.query;
            }
        }
        t.fragment = r.fragment;
    }
    var out = t.scheme ? t.scheme.toLowerCase() + ':' : '';
    if (t.authority !== undefined) out += '//' + t.authority;
    if (t.authority !== undefined && t.path === '') t.path = '/';
    out += t.path;
    if (t.query !== undefined) out += '?' + t.query;
    if (t.fragment !== undefined) out += '#' + t.fragment;
    return out;
}
// The absolute address a script's value names, or '' when it names no page or picture.
function absolute(value) {
    value = String(value === null || value === undefined ? '' : value).trim();
    if (!value || value[0] === '#' || /^(javascript|data|about|mailto|blob|tel):/i.test(value)) return '';
    return resolveUrl(value, state.base);
}
// Links are kept as the page wrote them: the host resolves them against the document's base
// the way the markup pass resolves its own, so that one picture gets one address.
function record(value, text) {
    if (!absolute(value)) return;
    if (state.links.length >= limits.links) { state.linksFull = true; return; }
    state.links.push([String(value).trim(), text ? String(text).slice(0, 64) : '']);
}
// The largest candidate of a srcset by its width or density; every candidate when none has one.
function srcsetCandidates(value) {
    var list = String(value).split(/,\s+|,(?=[^,]*$)/), best = null, bestSize = -1, all = [];
    list.forEach(function (c) {
        var parts = c.trim().split(/\s+/);
        if (!parts[0]) return;
        all.push(parts[0]);
        var d = /^([\d.]+)[wx]$/i.exec(parts[1] || '');
        if (d && Number(d[1]) > bestSize) { bestSize = Number(d[1]); best = parts[0]; }
    });
    return best ? [best] : all;
}
var picturePattern = /\.(jpe?g|png|gif|webp|avif|bmp|tiff?)(\?[^\s"'<>]*)?$/i;
function recordCssUrls(value) {
    var re = /url\(\s*(['"]?)([^'")]+)\1\s*\)/g, m;
    while ((m = re.exec(String(value)))) record(m[2], '');
}

// ---- events
function Event(type, init) {
    init = init || {};
    this.type = String(type); this.bubbles = !!init.bubbles; this.cancelable = !!init.cancelable;
    this.composed = !!init.composed; this.defaultPrevented = false; this.returnValue = true;
    this.target = this.currentTarget = this.srcElement = null; this.eventPhase = 0;
    this.timeStamp = state ? state.now : 0; this.isTrusted = false;
}
Event.NONE = 0; Event.CAPTURING_PHASE = 1; Event.AT_TARGET = 2; Event.BUBBLING_PHASE = 3;
Event.prototype = {
    constructor: Event,
    preventDefault: function () { if (this.cancelable) { this.defaultPrevented = true; this.returnValue = false; } },
    stopPropagation: function () { this._stop = true; this.cancelBubble = true; },
    stopImmediatePropagation: function () { this._stop = this._stopNow = true; },
    initEvent: function (type, bubbles, cancelable) { this.type = String(type); this.bubbles = !!bubbles; this.cancelable = !!cancelable; },
    composedPath: function () { return this._path || []; }
};
function eventKind(name, extra) {
    var K = function (type, init) {
        Event.call(this, type, init);
        init = init || {};
        for (var k in extra) this[k] = init[k] !== undefined ? init[k] : extra[k];
    };
    K.prototype = Object.create(Event.prototype);
    K.prototype.constructor = K;
    return K;
}
var mouseFields = { detail: 0, view: null, screenX: 0, screenY: 0, clientX: 0, clientY: 0, pageX: 0, pageY: 0,
                    ctrlKey: false, shiftKey: false, altKey: false, metaKey: false, button: 0, buttons: 0, relatedTarget: null };
var CustomEvent = eventKind('CustomEvent', { detail: null });
CustomEvent.prototype.initCustomEvent = function (type, b, c, detail) { this.initEvent(type, b, c); this.detail = detail; };
var UIEvent = eventKind('UIEvent', { detail: 0, view: null });
var MouseEvent = eventKind('MouseEvent', mouseFields);
MouseEvent.prototype.initMouseEvent = function (type, b, c) { this.initEvent(type, b, c); };
var KeyboardEvent = eventKind('KeyboardEvent', { key: '', code: '', keyCode: 0, which: 0, ctrlKey: false, shiftKey: false, altKey: false, metaKey: false });
var FocusEvent = eventKind('FocusEvent', { relatedTarget: null });

function listen(target, type, fn, options) {
    if (!fn) return;
    var capture = typeof options === 'boolean' ? options : !!(options && options.capture);
    var map = target._ev || (target._ev = Object.create(null));
    var list = map[type] || (map[type] = []);
    for (var i = 0; i < list.length; i++) if (list[i].fn === fn && list[i].capture === capture) return;
    list.push({ fn: fn, capture: capture, once: !!(options && options.once) });
    state.activity++;
}
function unlisten(target, type, fn, options) {
    var capture = typeof options === 'boolean' ? options : !!(options && options.capture);
    var list = target._ev && target._ev[type];
    if (!list) return;
    for (var i = 0; i < list.length; i++) if (list[i].fn === fn && list[i].capture === capture) { list.splice(i, 1); return; }
}
function invoke(node, ev, phase) {
    if (ev._stop) return;
    ev.currentTarget = node; ev.eventPhase = phase;
    var list = node._ev && node._ev[ev.type];
    if (list) {
        list = list.slice();
        for (var i = 0; i < list.length && !ev._stopNow; i++) {
            var l = list[i];
            if ((phase === 1 && !l.capture) || (phase === 3 && l.capture)) continue;
            if (l.once) unlisten(node, ev.type, l.fn, l.capture);
            try {
                if (typeof l.fn === 'function') l.fn.call(node, ev);
                else if (l.fn && typeof l.fn.handleEvent === 'function') l.fn.handleEvent(ev);
            } catch (e) { state.errors++; }
        }
    }
    var on = phase !== 1 && node['on' + ev.type];
    if (typeof on === 'function') {
        try { if (on.call(node, ev) === false) ev.preventDefault(); } catch (e) { state.errors++; }
    }
}
// Capture from the window down, the target, then bubbling back up. True unless cancelled.
function dispatch(target, ev) {
    if (!(ev instanceof Event)) throw new TypeError('not an event');
    ev.target = ev.srcElement = target; ev._stop = ev._stopNow = false;
    var path = [];
    for (var n = target.parentNode; n; n = n.parentNode) path.push(n);
    if (path.length && path[path.length - 1] === doc && ev.type !== 'load') path.push(G);
    ev._path = [target].concat(path);
    for (var i = path.length - 1; i >= 0; i--) invoke(path[i], ev, 1);
    invoke(target, ev, 2);
    if (ev.bubbles) for (i = 0; i < path.length; i++) invoke(path[i], ev, 3);
    ev.currentTarget = null; ev.eventPhase = 0;
    return !ev.defaultPrevented;
}
function fire(target, type, bubbles) {
    return dispatch(target, new Event(type, { bubbles: !!bubbles, cancelable: true }));
}
var eventTarget = {
    addEventListener: function (t, fn, o) { listen(this, String(t), fn, o); },
    removeEventListener: function (t, fn, o) { unlisten(this, String(t), fn, o); },
    dispatchEvent: function (ev) { return dispatch(this, ev); },
    attachEvent: function (t, fn) { listen(this, String(t).replace(/^on/, ''), fn, false); return true; },
    detachEvent: function (t, fn) { unlisten(this, String(t).replace(/^on/, ''), fn, false); }
};

// ---- nodes
function Node() {}
['ELEMENT_NODE', 1, 'TEXT_NODE', 3, 'COMMENT_NODE', 8, 'DOCUMENT_NODE', 9, 'DOCUMENT_FRAGMENT_NODE', 11,
 'DOCUMENT_POSITION_DISCONNECTED', 1, 'DOCUMENT_POSITION_PRECEDING', 2, 'DOCUMENT_POSITION_FOLLOWING', 4,
 'DOCUMENT_POSITION_CONTAINS', 8, 'DOCUMENT_POSITION_CONTAINED_BY', 16].forEach(function (v, i, a) {
    if (i % 2 === 0) Node[v] = a[i + 1];
});
function counted() {
    if (++state.nodes > limits.nodes) overflow();
}
function detach(node) {
    var p = node.parentNode;
    if (!p) return;
    var at = p.childNodes.indexOf(node);
    if (at >= 0) p.childNodes.splice(at, 1);
    node.parentNode = null;
    state.activity++;
}
function connected(node) {
    while (node.parentNode) node = node.parentNode;
    return node === doc;
}
function insert(parent, node, before) {
    if (!(node instanceof Node)) throw new TypeError('not a node');
    if (before && before.parentNode !== parent) before = null;
    if (node.nodeType === 11) {
        var kids = node.childNodes.slice();
        for (var k = 0; k < kids.length; k++) insert(parent, kids[k], before);
        return node;
    }
    for (var up = parent; up; up = up.parentNode) if (up === node) throw new Error('HierarchyRequestError');
    if (node === before) before = node.nextSibling;
    detach(node);
    var at = before ? parent.childNodes.indexOf(before) : -1;
    if (at < 0) parent.childNodes.push(node); else parent.childNodes.splice(at, 0, node);
    node.parentNode = parent;
    state.activity++;
    if (state.scriptsToStart && connected(parent)) startScripts(node);
    return node;
}
// Script elements made by a script start when they join the document (those of innerHTML never do).
function startScripts(node) {
    if (node.nodeType !== 1) return;
    if (node._start) {
        node._start = false;
        state.scriptsToStart--;
        if (node._a.src !== undefined) state.dynamic.push(node);
        else runInline(node);
    }
    for (var i = 0; i < node.childNodes.length && state.scriptsToStart; i++) startScripts(node.childNodes[i]);
}
function runInline(script) {
    var code = textOf(script);
    if (!code || !isScriptType(script)) return;
    var was = doc.currentScript;
    doc.currentScript = script;
    try { (0, eval)(code); } catch (e) { state.errors++; }
    doc.currentScript = was;
}
function isScriptType(s) {
    var t = (s._a.type || '').trim().toLowerCase();
    return !t || /^(text|application)\/(x-)?(javascript|ecmascript)|^module$|^text\/jscript$/.test(t);
}
function sibling(node, step) {
    var p = node.parentNode;
    return p ? p.childNodes[p.childNodes.indexOf(node) + step] || null : null;
}
function textOf(node) {
    if (node.nodeType === 3 || node.nodeType === 8) return node.data;
    var out = '', stack = [node];
    while (stack.length) {
        var n = stack.pop();
        if (n.nodeType === 3) out += n.data;
        else if (n.nodeType !== 8) for (var i = n.childNodes.length - 1; i >= 0; i--) stack.push(n.childNodes[i]);
    }
    return out;
}
function setText(node, text) {
    if (node.nodeType === 3 || node.nodeType === 8) { node.data = String(text); return; }
    while (node.childNodes.length) detach(node.childNodes[0]);
    text = text === null || text === undefined ? '' : String(text);
    if (text) insert(node, new Text(text), null);
}
// Walks the elements under root in document order; stops when visit returns true.
function walk(root, visit) {
    var stack = [];
    for (var i = root.childNodes.length - 1; i >= 0; i--) stack.push(root.childNodes[i]);
    while (stack.length) {
        var n = stack.pop();
        if (n.nodeType !== 1) continue;
        if (visit(n)) return n;
        for (i = n.childNodes.length - 1; i >= 0; i--) stack.push(n.childNodes[i]);
    }
    return null;
}
function elementsUnder(root, test) {
    var out = [];
    walk(root, function (n) { if (test(n)) out.push(n); return false; });
    return collection(out);
}
// Element lists answer item() and namedItem() as the browser's collections do.
function collection(list) {
    list.item = function (i) { return this[i] || null; };
    list.namedItem = function (k) { for (var i = 0; i < this.length; i++) if (this[i]._a.id === k || this[i]._a.name === k) return this[i]; return null; };
    return list;
}
function position(a, b) {
    if (a === b) return 0;
    var pa = [], pb = [], n;
    for (n = a; n; n = n.parentNode) pa.unshift(n);
    for (n = b; n; n = n.parentNode) pb.unshift(n);
    if (pa[0] !== pb[0]) return 1 | 32 | 2;
    var i = 0;
    while (i < pa.length && i < pb.length && pa[i] === pb[i]) i++;
    if (i === pa.length) return 16 | 4;   // b inside this
    if (i === pb.length) return 8 | 2;    // this inside b
    var kids = pa[i - 1].childNodes;
    return kids.indexOf(pb[i]) > kids.indexOf(pa[i]) ? 4 : 2;
}
Node.prototype = {
    constructor: Node,
    get firstChild() { return this.childNodes[0] || null; },
    get lastChild() { return this.childNodes[this.childNodes.length - 1] || null; },
    get nextSibling() { return sibling(this, 1); },
    get previousSibling() { return sibling(this, -1); },
    get ownerDocument() { return this.nodeType === 9 ? null : this._doc || doc; },
    get parentElement() { return this.parentNode && this.parentNode.nodeType === 1 ? this.parentNode : null; },
    get isConnected() { return connected(this); },
    get baseURI() { return state.base; },
    get textContent() { return this.nodeType === 9 ? null : textOf(this); },
    set textContent(v) { if (this.nodeType !== 9) setText(this, v); },
    get nodeValue() { return this.nodeType === 3 || this.nodeType === 8 ? this.data : null; },
    set nodeValue(v) { if (this.nodeType === 3 || this.nodeType === 8) this.data = String(v); },
    appendChild: function (n) { insert(this, n, null); return n; },
    insertBefore: function (n, ref) { insert(this, n, ref || null); return n; },
    removeChild: function (n) { if (n.parentNode !== this) throw new Error('NotFoundError'); detach(n); return n; },
    replaceChild: function (n, old) { insert(this, n, old); detach(old); return old; },
    hasChildNodes: function () { return this.childNodes.length > 0; },
    contains: function (n) { for (; n; n = n.parentNode) if (n === this) return true; return false; },
    compareDocumentPosition: function (n) { return position(this, n); },
    getRootNode: function () { var n = this; while (n.parentNode) n = n.parentNode; return n; },
    isSameNode: function (n) { return n === this; },
    normalize: function () {},
    cloneNode: function (deep) { return clone(this, !!deep); },
    remove: function () { detach(this); },
    before: function () { var p = this.parentNode; if (p) insert(p, nodesOf(arguments), this); },
    after: function () { var p = this.parentNode; if (p) insert(p, nodesOf(arguments), this.nextSibling); },
    replaceWith: function () { var p = this.parentNode; if (p) { insert(p, nodesOf(arguments), this); detach(this); } },
    append: function () { insert(this, nodesOf(arguments), null); },
    prepend: function () { insert(this, nodesOf(arguments), this.firstChild); },
    replaceChildren: function () { while (this.childNodes.length) detach(this.childNodes[0]); insert(this, nodesOf(arguments), null); },
    addEventListener: eventTarget.addEventListener, removeEventListener: eventTarget.removeEventListener,
    dispatchEvent: eventTarget.dispatchEvent, attachEvent: eventTarget.attachEvent, detachEvent: eventTarget.detachEvent
};
function nodesOf(args) {
    var f = new DocumentFragment();
    for (var i = 0; i < args.length; i++) insert(f, args[i] instanceof Node ? args[i] : new Text(args[i]), null);
    return f;
}
function clone(node, deep) {
    var copy;
    if (node.nodeType === 3) return new Text(node.data);
    if (node.nodeType === 8) return new Comment(node.data);
    if (node.nodeType === 11) copy = new DocumentFragment();
    else if (node.nodeType === 9) copy = new Document();
    else {
        copy = new Element(node.localName);
        for (var a in node._a) copy._a[a] = node._a[a];
        if (node._style) copy.style.cssText = node._style.cssText;
        if (node._value !== undefined) copy._value = node._value;
        if (node._checked !== undefined) copy._checked = node._checked;
    }
    if (deep) for (var i = 0; i < node.childNodes.length; i++) insert(copy, clone(node.childNodes[i], true), null);
    return copy;
}

function CharacterData() {}
CharacterData.prototype = Object.create(Node.prototype);
Object.defineProperty(CharacterData.prototype, 'length', { get: function () { return this.data.length; } });
CharacterData.prototype.appendData = function (s) { this.data += String(s); };
function Text(data) {
    counted();
    this.nodeType = 3; this.nodeName = '#text'; this.data = String(data); this.childNodes = []; this.parentNode = null;
}
Text.prototype = Object.create(CharacterData.prototype);
Object.defineProperty(Text.prototype, 'wholeText', { get: function () { return this.data; } });
function Comment(data) {
    counted();
    this.nodeType = 8; this.nodeName = '#comment'; this.data = String(data === undefined ? '' : data); this.childNodes = []; this.parentNode = null;
}
Comment.prototype = Object.create(CharacterData.prototype);
function DocumentFragment() {
    counted();
    this.nodeType = 11; this.nodeName = '#document-fragment'; this.childNodes = []; this.parentNode = null;
}
DocumentFragment.prototype = Object.create(Node.prototype);
