// The page browser's document model, part 5: the window, the virtual clock and its timers, the
// requests of XMLHttpRequest and fetch (answered by the host), and the object through which the
// host runs a page (returned at the end).

// ---- timers: a heap ordered by due time, then by order of arming
function earlier(a, b) { return a.at < b.at || (a.at === b.at && a.seq < b.seq); }
function heapPush(h, t) {
    h.push(t);
    for (var i = h.length - 1; i > 0;) {
        var p = (i - 1) >> 1;
        if (!earlier(h[i], h[p])) break;
        var x = h[i]; h[i] = h[p]; h[p] = x; i = p;
    }
}
function heapPop(h) {
    var top = h[0], last = h.pop();
    if (h.length) {
        h[0] = last;
        for (var i = 0;;) {
            var l = 2 * i + 1, r = l + 1, m = i;
            if (l < h.length && earlier(h[l], h[m])) m = l;
            if (r < h.length && earlier(h[r], h[m])) m = r;
            if (m === i) break;
            var x = h[i]; h[i] = h[m]; h[m] = x; i = m;
        }
    }
    return top;
}
function schedule(fn, delay, args, interval) {
    if (typeof fn !== 'function') {
        var code = String(fn);
        fn = function () { (0, eval)(code); };
    }
    delay = Math.max(0, Number(delay) || 0);
    var id = ++state.timerId;
    if (state.timers.length >= limits.timers) { state.full = true; return id; }
    var t = { id: id, at: state.now + delay, seq: id, fn: fn, args: args || [], every: interval ? Math.max(delay, 4) : 0 };
    state.live[id] = t;
    heapPush(state.timers, t);
    state.activity++;
    return id;
}
function cancel(id) { delete state.live[id]; }
// Runs the next due timer: 1 when one ran, 0 when none is left, 2 when the next one is due
// after the current window of time (see the host's settle), 3 when the page's timer budget is
// spent.
function runTimer() {
    while (state.timers.length && !state.live[state.timers[0].id]) heapPop(state.timers);
    if (!state.timers.length) return 0;
    if (state.timers[0].at > state.until) return 2;
    if (state.ran >= limits.callbacks) { state.full = true; return 3; }
    var t = heapPop(state.timers);
    state.now = Math.max(state.now, t.at);
    state.ran++;
    if (t.every) { t.at = state.now + t.every; t.seq = ++state.timerId; heapPush(state.timers, t); }
    else delete state.live[t.id];
    try { t.fn.apply(G, t.args); } catch (e) { state.errors++; }
    return 1;
}

// ---- requests: queued for the host, answered through the timer queue
function request(url, method, body, done) {
    var id = ++state.requestId;
    state.requests.push([id, url, String(method || 'GET').toUpperCase(), body === undefined || body === null ? '' : String(body)]);
    state.waiting[id] = done;
    state.activity++;
}
function contentType(url) {
    var path = splitUrl(url).path.toLowerCase();
    return /\.json$/.test(path) ? 'application/json' : /\.js$/.test(path) ? 'application/javascript'
        : /\.xml$/.test(path) ? 'text/xml' : /\.txt$/.test(path) ? 'text/plain' : 'text/html';
}
function XMLHttpRequest() {
    this.readyState = 0; this.status = 0; this.statusText = ''; this.responseText = ''; this.response = '';
    this.responseType = ''; this.responseURL = ''; this.responseXML = null; this.timeout = 0; this.withCredentials = false;
    this.upload = { addEventListener: function () {}, removeEventListener: function () {} };
}
['UNSENT', 'OPENED', 'HEADERS_RECEIVED', 'LOADING', 'DONE'].forEach(function (k, i) { XMLHttpRequest[k] = i; });
XMLHttpRequest.prototype = {
    constructor: XMLHttpRequest,
    addEventListener: eventTarget.addEventListener, removeEventListener: eventTarget.removeEventListener,
    dispatchEvent: eventTarget.dispatchEvent,
    open: function (method, url) {
        this._method = method; this._url = resolveUrl(String(url), state.base); this._sent = false;
        this.readyState = 1; fire(this, 'readystatechange', false);
    },
    setRequestHeader: function () {},
    overrideMimeType: function () {},
    getResponseHeader: function (n) { return this.readyState >= 2 && /^content-type$/i.test(n) ? contentType(this._url) : null; },
    getAllResponseHeaders: function () { return this.readyState >= 2 ? 'content-type: ' + contentType(this._url) + '\r\n' : ''; },
    abort: function () { this._aborted = true; this.readyState = 0; },
    send: function (body) {
        if (this.readyState !== 1 || this._sent) throw new Error('InvalidStateError');
        var x = this;
        x._sent = true;
        request(this._url, this._method, body, function (text) {
            if (x._aborted) return;
            if (text === null) {
                x.readyState = 4; fire(x, 'readystatechange', false); fire(x, 'error', false); fire(x, 'loadend', false);
                return;
            }
            x.status = 200; x.statusText = 'OK'; x.responseURL = x._url;
            x.readyState = 2; fire(x, 'readystatechange', false);
            x.responseText = text;
            if (x.responseType === 'json') { try { x.response = JSON.parse(text); } catch (e) { x.response = null; } }
            else x.response = text;
            x.readyState = 3; fire(x, 'readystatechange', false);
            x.readyState = 4; fire(x, 'readystatechange', false);
            fire(x, 'load', false); fire(x, 'loadend', false);
        });
    }
};
function Headers(init) { this._h = {}; for (var k in init || {}) this._h[k.toLowerCase()] = String(init[k]); }
Headers.prototype = {
    get: function (k) { var v = this._h[String(k).toLowerCase()]; return v === undefined ? null : v; },
    has: function (k) { return String(k).toLowerCase() in this._h; },
    set: function (k, v) { this._h[String(k).toLowerCase()] = String(v); },
    append: function (k, v) { this.set(k, v); },
    forEach: function (fn) { for (var k in this._h) fn(this._h[k], k, this); }
};
function Response(text, url) {
    this._text = text === undefined || text === null ? '' : String(text);
    this.url = url || ''; this.status = 200; this.statusText = 'OK'; this.ok = true; this.redirected = false;
    this.type = 'basic'; this.bodyUsed = false; this.headers = new Headers({ 'content-type': contentType(this.url) });
}
Response.prototype = {
    text: function () { this.bodyUsed = true; return Promise.resolve(this._text); },
    json: function () { var t = this._text; this.bodyUsed = true; return new Promise(function (ok) { ok(JSON.parse(t)); }); },
    clone: function () { return new Response(this._text, this.url); }
};
function fetchPage(input, init) {
    var url = resolveUrl(typeof input === 'object' && input && input.url ? input.url : String(input), state.base);
    init = init || {};
    return new Promise(function (ok, fail) {
        request(url, init.method, init.body, function (text) {
            if (text === null) fail(new TypeError('Failed to fetch'));
            else ok(new Response(text, url));
        });
    });
}

// ---- small window objects
function Storage() { this._m = new Map(); }
Storage.prototype = {
    get length() { return this._m.size; },
    key: function (i) { return Array.from(this._m.keys())[i] || null; },
    getItem: function (k) { var v = this._m.get(String(k)); return v === undefined ? null : v; },
    setItem: function (k, v) { this._m.set(String(k), String(v)); },
    removeItem: function (k) { this._m.delete(String(k)); },
    clear: function () { this._m.clear(); }
};
var base64 = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
function btoa(s) {
    s = String(s);
    var out = '';
    for (var i = 0; i < s.length; i += 3) {
        var a = s.charCodeAt(i), b = s.charCodeAt(i + 1), c = s.charCodeAt(i + 2);
        if (a > 255 || b > 255 || c > 255) throw new Error('InvalidCharacterError');
        var n = (a << 16) | ((b || 0) << 8) | (c || 0);
        out += base64[n >> 18] + base64[(n >> 12) & 63] + (i + 1 < s.length ? base64[(n >> 6) & 63] : '=') + (i + 2 < s.length ? base64[n & 63] : '=');
    }
    return out;
}
function atob(s) {
    s = String(s).replace(/[\s=]/g, '');
    var out = '', bits = 0, n = 0;
    for (var i = 0; i < s.length; i++) {
        var v = base64.indexOf(s[i]);
        if (v < 0) throw new Error('InvalidCharacterError');
        n = (n << 6) | v; bits += 6;
        if (bits >= 8) { bits -= 8; out += String.fromCharCode((n >> bits) & 255); }
    }
    return out;
}
function IntersectionObserver(callback) { this._cb = callback; this._on = true; this.root = null; this.rootMargin = '0px'; this.thresholds = [0]; }
IntersectionObserver.prototype = {
    // Everything is in view: each observed element is reported as intersecting.
    observe: function (el) {
        var o = this;
        schedule(function () {
            if (!o._on) return;
            var r = el.getBoundingClientRect();
            o._cb([{ target: el, isIntersecting: true, intersectionRatio: 1, boundingClientRect: r, intersectionRect: r, rootBounds: r, time: state.now }], o);
        }, 0, [], false);
    },
    unobserve: function () {}, disconnect: function () { this._on = false; }, takeRecords: function () { return []; }
};
function Quiet() {}
Quiet.prototype = { observe: function () {}, unobserve: function () {}, disconnect: function () {}, takeRecords: function () { return []; } };
function urlPart(name) {
    return function () {
        var p = splitUrl(state.url), auth = (p.authority || '').replace(/^.*@/, '');
        var port = /:(\d*)$/.exec(auth);
        switch (name) {
        case 'protocol': return (p.scheme || '').toLowerCase() + ':';
        case 'host': return auth;
        case 'hostname': return auth.replace(/:\d*$/, '');
        case 'port': return port ? port[1] : '';
        case 'pathname': return p.path || '/';
        case 'search': return p.query ? '?' + p.query : '';
        case 'hash': return p.fragment ? '#' + p.fragment : '';
        default: return (p.scheme || '').toLowerCase() + '://' + auth;
        }
    };
}
var location = {
    get href() { return state.url; }, set href(v) { record(v, ''); },
    assign: function (v) { record(v, ''); }, replace: function (v) { record(v, ''); },
    reload: function () {}, toString: function () { return state.url; }
};
['protocol', 'host', 'hostname', 'port', 'pathname', 'search', 'hash', 'origin'].forEach(function (k) {
    Object.defineProperty(location, k, { get: urlPart(k), set: function (v) { if (k !== 'hash') record(v, ''); }, enumerable: true });
});
Object.defineProperty(G, 'location', { get: function () { return location; }, set: function (v) { record(v, ''); }, enumerable: true });

function Image(w, h) {
    var e = doc.createElement('img');
    if (w !== undefined) e._a.width = String(w);
    if (h !== undefined) e._a.height = String(h);
    return e;
}
function Option(text, value, defaultSelected, selected) {
    var e = doc.createElement('option');
    if (text !== undefined) setText(e, text);
    if (value !== undefined) e._a.value = String(value);
    if (defaultSelected || selected) e._selected = true;
    return e;
}
function DOMParser() {}
DOMParser.prototype.parseFromString = function (text) {
    var d = D.implementation.createHTMLDocument('');
    d.body.innerHTML = String(text);
    return d;
};
var nothing = function () {};
var realDateNow = Date.now, epoch = realDateNow();
Date.now = function () { return epoch + Math.floor(state ? state.now : 0); };
var globals = {
    window: G, self: G, top: G, parent: G, frames: G, opener: null, closed: false, frameElement: null,
    name: '', status: '', length: 0, origin: '', isSecureContext: true,
    innerWidth: 1280, innerHeight: 800, outerWidth: 1280, outerHeight: 800, devicePixelRatio: 1,
    screenX: 0, screenY: 0, screenLeft: 0, screenTop: 0, scrollX: 0, scrollY: 0, pageXOffset: 0, pageYOffset: 0,
    setTimeout: function (fn, d) { return schedule(fn, d, Array.prototype.slice.call(arguments, 2), false); },
    setInterval: function (fn, d) { return schedule(fn, d, Array.prototype.slice.call(arguments, 2), true); },
    clearTimeout: cancel, clearInterval: cancel,
    requestAnimationFrame: function (fn) { return schedule(function () { fn(state.now); }, 16, [], false); },
    cancelAnimationFrame: cancel,
    requestIdleCallback: function (fn) { return schedule(function () { fn({ didTimeout: false, timeRemaining: function () { return 50; } }); }, 1, [], false); },
    cancelIdleCallback: cancel,
    queueMicrotask: function (fn) { Promise.resolve().then(fn); },
    open: function (url) { if (url !== undefined) record(url, ''); return null; },
    alert: nothing, print: nothing, stop: nothing, focus: nothing, blur: nothing, close: nothing,
    confirm: function () { return false; }, prompt: function () { return null; },
    scroll: nothing, scrollTo: nothing, scrollBy: nothing, moveTo: nothing, resizeTo: nothing, postMessage: nothing,
    getComputedStyle: computedStyle,
    getSelection: function () { return { removeAllRanges: nothing, addRange: nothing, toString: function () { return ''; }, rangeCount: 0 }; },
    matchMedia: function (q) { return { matches: false, media: String(q), onchange: null, addListener: nothing, removeListener: nothing, addEventListener: nothing, removeEventListener: nothing }; },
    addEventListener: function (t, fn, o) { listen(G, String(t), fn, o); },
    removeEventListener: function (t, fn, o) { unlisten(G, String(t), fn, o); },
    dispatchEvent: function (ev) { return dispatch(G, ev); },
    attachEvent: function (t, fn) { listen(G, String(t).replace(/^on/, ''), fn, false); return true; },
    detachEvent: function (t, fn) { unlisten(G, String(t).replace(/^on/, ''), fn, false); },
    navigator: { userAgent: 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36',
                 appName: 'Netscape', appCodeName: 'Mozilla', appVersion: '5.0 (X11)', platform: 'Linux x86_64', vendor: 'Google Inc.',
                 language: 'en-US', languages: ['en-US', 'en'], cookieEnabled: true, onLine: true, maxTouchPoints: 0,
                 hardwareConcurrency: 2, plugins: [], mimeTypes: [], javaEnabled: function () { return false; },
                 sendBeacon: function () { return true; } },
    screen: { width: 1280, height: 800, availWidth: 1280, availHeight: 800, colorDepth: 24, pixelDepth: 24 },
    history: { length: 1, state: null, scrollRestoration: 'auto', back: nothing, forward: nothing, go: nothing, pushState: nothing, replaceState: nothing },
    console: { log: nothing, info: nothing, warn: nothing, error: nothing, debug: nothing, trace: nothing, dir: nothing, group: nothing, groupEnd: nothing, time: nothing, timeEnd: nothing, assert: nothing, table: nothing },
    performance: { now: function () { return state.now; }, timing: { navigationStart: epoch }, mark: nothing, measure: nothing,
                   getEntriesByName: function () { return []; }, getEntriesByType: function () { return []; } },
    atob: atob, btoa: btoa, fetch: fetchPage,
    Node: Node, Element: Element, HTMLElement: HTMLElement, Text: Text, Comment: Comment, CharacterData: CharacterData,
    DocumentFragment: DocumentFragment, Document: Document, HTMLDocument: Document,
    Event: Event, CustomEvent: CustomEvent, UIEvent: UIEvent, MouseEvent: MouseEvent, KeyboardEvent: KeyboardEvent, FocusEvent: FocusEvent,
    XMLHttpRequest: XMLHttpRequest, Headers: Headers, Response: Response, Storage: Storage, DOMParser: DOMParser,
    Image: Image, Option: Option, IntersectionObserver: IntersectionObserver,
    MutationObserver: Quiet, ResizeObserver: Quiet, WebKitMutationObserver: Quiet,
    CSS: { supports: function () { return false; }, escape: function (s) { return String(s).replace(/[^\w-]/g, '\\$&'); } }
};
['HTMLImageElement', 'HTMLAnchorElement', 'HTMLDivElement', 'HTMLScriptElement', 'HTMLInputElement', 'HTMLFormElement',
 'HTMLSelectElement', 'HTMLOptionElement', 'HTMLIFrameElement', 'HTMLCanvasElement', 'HTMLVideoElement', 'HTMLBodyElement',
 'HTMLHtmlElement', 'HTMLTemplateElement', 'HTMLLinkElement', 'HTMLStyleElement', 'HTMLSpanElement', 'HTMLUnknownElement',
 'SVGElement'].forEach(function (k) { globals[k] = Element; });
for (var key in globals) G[key] = globals[key];

// ---- the host's side
function startPage(json, url) {
    state = { nodes: 0, links: [], linksFull: false, full: false, activity: 0, errors: 0, url: url, base: url,
              ready: 'loading', queue: [], dynamic: [], current: null, pending: '', written: 0, cookie: '',
              scriptsToStart: 0, timers: [], live: Object.create(null), timerId: 0, now: 0, ran: 0,
              until: 0, requests: [], requestId: 0, waiting: Object.create(null), clicks: [] };
    G.localStorage = new Storage();
    G.sessionStorage = new Storage();
    doc = new Document();
    G.document = doc;
    var scripts = buildNodes(JSON.parse(json), doc);
    var baseElement = walk(doc, function (n) { return n.localName === 'base' && n._a.href !== undefined; });
    if (baseElement) state.base = resolveUrl(baseElement._a.href, url);
    // Deferred scripts run after the others, before the document is declared ready.
    state.queue = scripts.filter(function (s) { return s._a.defer === undefined; })
        .concat(scripts.filter(function (s) { return s._a.defer !== undefined; }));
}
function nextScript() {
    for (;;) {
        var s = state.queue.shift() || state.dynamic.shift();
        if (!s) return null;
        if (!isScriptType(s)) continue;
        state.current = s;
        doc.currentScript = s;
        return [s._a.src !== undefined ? absolute(s._a.src) : '', s._a.src !== undefined ? '' : textOf(s)];
    }
}
function scriptDone(ok) {
    var s = state.current;
    state.current = null;
    doc.currentScript = null;
    if (!s) return;
    if (state.pending && state.ready === 'loading') { state.current = s; flushWritten(); state.current = null; }
    state.pending = '';
    if (s._a.src !== undefined) fire(s, ok ? 'load' : 'error', false);
}
function pageLoaded() {
    state.ready = 'interactive';
    fire(doc, 'readystatechange', false);
    fire(doc, 'DOMContentLoaded', true);
    state.ready = 'complete';
    fire(doc, 'readystatechange', false);
    var body = doc.body;
    if (body && typeof body.onload === 'function' && typeof G.onload !== 'function') G.onload = body.onload;
    dispatch(G, new Event('load'));
    fire(doc, 'scroll', true);
    dispatch(G, new Event('resize'));
}
// Whether a click on n reaches a handler: its own, an ancestor's, the document's or the window's.
function hearsClicks(n) {
    for (; n; n = n.parentNode) if ((n._ev && n._ev.click && n._ev.click.length) || typeof n.onclick === 'function') return true;
    return !!((G._ev && G._ev.click && G._ev.click.length) || typeof G.onclick === 'function');
}
function clickTargets() {
    state.clicks = [];
    walk(doc, function (n) {
        if ((n.localName === 'a' || n.localName === 'img' || Object.keys(n._a).some(function (a) { return a.slice(0, 5) === 'data-'; })) &&
            hearsClicks(n))
            state.clicks.push(n);
        return false;
    });
    return state.clicks.length;
}
function clickOn(i) {
    var n = state.clicks[i];
    if (n && connected(n)) dispatch(n, new MouseEvent('click', { bubbles: true, cancelable: true, view: G, detail: 1, which: 1 }));
}
// Links of the document as it stands, after what scripts recorded: [address, text].
function collectLinks() {
    var out = state.links;
    function add(u, text) {
        if (!absolute(u)) return;
        if (out.length >= limits.links) { state.linksFull = true; return; }
        out.push([String(u).trim(), text ? String(text).trim().slice(0, 64) : '']);
    }
    walk(doc, function (n) {
        var t = n.localName, a = n._a;
        if ((t === 'a' || t === 'area') && a.href !== undefined) add(a.href, a.title || textOf(n));
        else if (t === 'img' || t === 'source') {
            if (a.src) add(a.src, a.alt || a.title);
            if (a.srcset) srcsetCandidates(a.srcset).forEach(function (u) { add(u, a.alt); });
        } else if ((t === 'iframe' || t === 'frame') && a.src) add(a.src, '');
        else if (t === 'link' && /(^|\s)image_src(\s|$)/i.test(a.rel || '')) add(a.href, '');
        for (var k in a) if (k.slice(0, 5) === 'data-' && picturePattern.test(a[k].trim())) add(a[k], a.alt || a.title);
        if (n._style && /url\(/.test(n._style.backgroundImage + n._style.background)) {
            var re = /url\(\s*(['"]?)([^'")]+)\1\s*\)/g, m, css = n._style.cssText;
            while ((m = re.exec(css))) add(m[2], '');
        }
        return false;
    });
    return out;
}
function answer(id, text) {
    var done = state.waiting[id];
    delete state.waiting[id];
    if (done) schedule(function () { done(text); }, 0, [], false);
}

// ---- between pages: promise reactions of an ended page never run its code in the next one,
// and the globals and built-ins go back to what they were before the first page.
var generation = 0;
var nativeThen = Promise.prototype.then;
function guarded(fn, g) {
    return typeof fn !== 'function' ? fn : function (v) { return g === generation ? fn(v) : undefined; };
}
Object.defineProperty(Promise.prototype, 'then', {
    value: function then(ok, fail) { return nativeThen.call(this, guarded(ok, generation), guarded(fail, generation)); },
    writable: true, configurable: true
});
var baseline = Object.create(null);
Object.getOwnPropertyNames(G).forEach(function (k) { if (k !== 'location') baseline[k] = G[k]; });
function resetGlobals() {
    Object.getOwnPropertyNames(G).forEach(function (k) {
        if (k === 'location') return;
        if (!(k in baseline)) {
            if (!delete G[k]) { try { G[k] = undefined; } catch (e) {} }
        } else if (G[k] !== baseline[k]) {
            try { G[k] = baseline[k]; } catch (e) {}
        }
    });
}
// Every object reachable from the globals (the engine's and the model's), recorded with its
// properties and prototype; only functions taken here are used to put them back, and no getter
// or setter of a page is called.
var ownKeys = Reflect.ownKeys, describe = Reflect.getOwnPropertyDescriptor, define = Reflect.defineProperty;
var removeKey = Reflect.deleteProperty, protoOf = Reflect.getPrototypeOf, setProto = Reflect.setPrototypeOf;
var isExtensible = Reflect.isExtensible;
var builtIns = [];
(function recordBuiltIns() {
    var seen = new Set([G]), pending = Object.keys(baseline).map(function (k) { return baseline[k]; }).concat([protoOf(G), location,
        protoOf([][Symbol.iterator]()), protoOf(''[Symbol.iterator]()), protoOf(new Map()[Symbol.iterator]()),
        protoOf(new Set()[Symbol.iterator]()), protoOf(function* () {})]);
    builtIns.push({ object: G, proto: protoOf(G), extensible: true, keys: null });
    while (pending.length) {
        var o = pending.pop();
        if (o === null || (typeof o !== 'object' && typeof o !== 'function') || seen.has(o)) continue;
        seen.add(o);
        var keys = ownKeys(o), descriptors = [], known = Object.create(null);
        keys.forEach(function (k) {
            var d = describe(o, k);
            setProto(d, null);
            define(known, k, { value: true });
            descriptors.push(d.configurable || d.writable ? d : null);
            if (typeof d.value === 'object' || typeof d.value === 'function') pending.push(d.value);
        });
        pending.push(protoOf(o));
        builtIns.push({ object: o, proto: protoOf(o), extensible: isExtensible(o), keys: keys, descriptors: descriptors, known: known });
    }
})();
// False when something could not be put back (a property made unchangeable, an object closed).
function restoreBuiltIns() {
    var whole = true;
    for (var i = 0; i < builtIns.length; i++) {
        var b = builtIns[i], o = b.object, j;
        if (protoOf(o) !== b.proto && !setProto(o, b.proto)) whole = false;
        if (b.extensible && !isExtensible(o)) whole = false;
        if (!b.keys) continue;
        for (j = 0; j < b.keys.length; j++) if (b.descriptors[j] !== null && !define(o, b.keys[j], b.descriptors[j])) whole = false;
        var keys = ownKeys(o);
        if (keys.length === b.keys.length) continue;
        for (j = 0; j < keys.length; j++) if (!(keys[j] in b.known) && !removeKey(o, keys[j])) whole = false;
    }
    return whole;
}
function endPage() {
    generation++;
    var whole = restoreBuiltIns();
    resetGlobals();
    selectorCache.clear();
    return whole;
}

return {
    begin: startPage,
    // Ends a page: true when the engine is as before the page and may run the next one.
    end: endPage,
    nextScript: nextScript,
    scriptDone: scriptDone,
    loaded: pageLoaded,
    // One timer: [what ran (see runTimer), activity count, requests waiting, scripts waiting].
    // Timers due within the next ms milliseconds of the page's clock may run.
    allowTime: function (ms) { state.until = state.now + ms; },
    step: function () { var r = runTimer(); return [r, state.activity, state.requests.length, state.dynamic.length]; },
    activity: function () { return state.activity; },
    requests: function () { var r = state.requests; state.requests = []; return r; },
    answer: answer,
    clickTargets: clickTargets,
    click: clickOn,
    collect: collectLinks,
    base: function () { return state.base; },
    cutShort: function () { return state.full || state.linksFull; }
};
