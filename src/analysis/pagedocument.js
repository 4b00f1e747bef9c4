// The page browser's document model, part 4: the document.
function Document() {
    this.nodeType = 9; this.nodeName = '#document'; this.childNodes = []; this.parentNode = null;
}
Document.prototype = Object.create(Node.prototype);
Document.prototype.constructor = Document;
var D = Document.prototype;
function part(d, tag) { return walk(d, function (n) { return n.localName === tag; }); }
function allOf(d, test) { return elementsUnder(d, test); }
Object.defineProperties(D, {
    documentElement: { get: function () { return this.childNodes.filter(function (n) { return n.nodeType === 1; })[0] || null; } },
    head: { get: function () { return part(this, 'head'); } },
    body: { get: function () { return part(this, 'body') || part(this, 'frameset'); } },
    forms: { get: function () { return allOf(this, function (n) { return n.localName === 'form'; }); } },
    images: { get: function () { return allOf(this, function (n) { return n.localName === 'img'; }); } },
    links: { get: function () { return allOf(this, function (n) { return (n.localName === 'a' || n.localName === 'area') && n._a.href !== undefined; }); } },
    scripts: { get: function () { return allOf(this, function (n) { return n.localName === 'script'; }); } },
    all: { get: function () { return allOf(this, function () { return true; }); } },
    title: { get: function () { var t = part(this, 'title'); return t ? textOf(t).trim() : ''; },
             set: function (v) { var t = part(this, 'title'); if (t) setText(t, v); } },
    cookie: { get: function () { return state.cookie; }, set: function (v) { var c = String(v).split(';')[0]; state.cookie = state.cookie ? state.cookie + '; ' + c : c; } },
    readyState: { get: function () { return this === doc ? state.ready : 'complete'; } },
    URL: { get: function () { return state.url; } },
    documentURI: { get: function () { return state.url; } },
    domain: { get: function () { return hostName(state.url); } },
    location: { get: function () { return this === doc ? G.location : null; }, set: function (v) { record(v, ''); } },
    defaultView: { get: function () { return this === doc ? G : null; } },
    activeElement: { get: function () { return this.body; } },
    scrollingElement: { get: function () { return this.documentElement; } }
});
D.referrer = ''; D.characterSet = D.charset = D.inputEncoding = 'UTF-8'; D.compatMode = 'CSS1Compat';
D.contentType = 'text/html'; D.hidden = false; D.visibilityState = 'visible'; D.currentScript = null;
D.lastModified = '01/01/2020 00:00:00';
D.hasFocus = function () { return true; };
D.getElementById = function (id) { id = String(id); return walk(this, function (n) { return n._a.id === id; }); };
D.getElementsByName = function (name) { name = String(name); return allOf(this, function (n) { return n._a.name === name; }); };
D.getElementsByTagName = function (tag) { return byTag(this, tag); };
D.getElementsByClassName = function (c) { return byClass(this, c); };
D.querySelectorAll = function (s) { return selectAll(this, s); };
D.querySelector = function (s) { return selectFirst(this, s); };
D.createElement = function (tag) {
    var e = new Element(tag);
    if (e.localName === 'script') { e._start = true; state.scriptsToStart++; }
    return e;
};
D.createElementNS = function (ns, tag) { return this.createElement(String(tag).replace(/^\w+:/, '')); };
D.createTextNode = function (text) { return new Text(text); };
D.createComment = function (text) { return new Comment(text); };
D.createDocumentFragment = function () { return new DocumentFragment(); };
D.createEvent = function (kind) { return /mouse/i.test(kind) ? new MouseEvent('') : /custom/i.test(kind) ? new CustomEvent('') : new Event(''); };
D.importNode = D.adoptNode = function (n, deep) { return deep === false ? clone(n, false) : n; };
D.elementFromPoint = function () { return this.body; };
D.execCommand = function () { return false; };
D.open = function () { return this; };
D.close = function () {};
// What a script writes while the page loads goes in after that script (and its scripts run
// next); once the page has loaded it is dropped, as rewriting the page would drop everything.
D.write = function () {
    if (this !== doc || state.ready !== 'loading') return;
    var text = Array.prototype.join.call(arguments, '');
    state.written += text.length;
    if (state.written > limits.written) overflow();
    state.pending += text;
};
D.writeln = function () { this.write(Array.prototype.join.call(arguments, '') + '\n'); };
D.implementation = {
    createHTMLDocument: function (title) {
        var d = new Document(), html = new Element('html'), head = new Element('head'), body = new Element('body');
        d.appendChild(html); html.appendChild(head); html.appendChild(body);
        [d, html, head, body].forEach(function (n) { n._doc = d; });
        if (title !== undefined) { var t = new Element('title'); t.textContent = title; head.appendChild(t); }
        return d;
    },
    hasFeature: function () { return true; }
};
function flushWritten() {
    var text = state.pending;
    state.pending = '';
    var at = state.current;
    if (!text || !at || !at.parentNode) return;
    var f = new DocumentFragment();
    var json = host.parse(text, true, Math.max(0, limits.nodes - state.nodes));
    var scripts = buildNodes(JSON.parse(json), f);
    insert(at.parentNode, f, at.nextSibling);
    state.queue = scripts.concat(state.queue);
}
function hostName(url) {
    var a = splitUrl(url).authority || '';
    return a.replace(/^.*@/, '').replace(/:\d*$/, '');
}
