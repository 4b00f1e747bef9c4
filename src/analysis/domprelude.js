// The document model that page scripts see: window, document, elements, forms, select lists,
// location and the harmless stubs scripts of the era expect. Evaluated once per engine; it
// returns the object through which the host loads documents, runs their scripts in order and
// reads back what they did. Navigations are recorded, never made; nothing opens or shows.
(function (G, host) {
    // The engine's own globals, before the model adds its own.
    var engineGlobals = Object.getOwnPropertyNames(G).map(function (k) { return G[k]; });
    var limits = { nodes: 20000, written: 262144, records: 5000 };
    var doc = null;
    var state = null;
    // The globals as the model left them, restored after each page.
    var baseline = {};

    function fresh() {
        return { nodes: 0, written: 0, records: [], pending: '', queue: [], found: null, loading: true,
                 cookie: '', timer: 0, title: '', current: null };
    }

    function overflow() {
        // The document went over a limit: the host interrupts the running script.
        host.overflow();
        throw new Error('document limit reached');
    }

    function navigate(url, body) {
        url = String(url);
        if (url.slice(0, 11) === 'about:blank') url = url.slice(11);
        if (!url) return;
        if (state.records.length >= limits.records) overflow();
        state.records.push(['A', url, '', body || '']);
    }

    // ---- nodes
    function Node() {}
    function sibling(node, step) {
        var p = node.parentNode;
        if (!p) return null;
        return p.childNodes[p.childNodes.indexOf(node) + step] || null;
    }
    function detach(node) {
        var p = node.parentNode;
        if (!p) return;
        var at = p.childNodes.indexOf(node);
        if (at >= 0) p.childNodes.splice(at, 1);
        node.parentNode = null;
    }
    function insert(parent, node, before) {
        if (!(node instanceof Node)) throw new TypeError('not a node');
        for (var up = parent; up; up = up.parentNode) if (up === node) throw new Error('cycle');
        detach(node);
        var at = before ? parent.childNodes.indexOf(before) : -1;
        if (at < 0) parent.childNodes.push(node); else parent.childNodes.splice(at, 0, node);
        node.parentNode = parent;
        if (inDocument(parent)) adopt(node);
        return node;
    }
    function inDocument(node) {
        while (node.parentNode) node = node.parentNode;
        return node === doc;
    }
    Node.prototype = {
        get firstChild() { return this.childNodes[0] || null; },
        get lastChild() { return this.childNodes[this.childNodes.length - 1] || null; },
        get nextSibling() { return sibling(this, 1); },
        get previousSibling() { return sibling(this, -1); },
        get ownerDocument() { return doc; },
        get parentElement() { return this.parentNode instanceof Element ? this.parentNode : null; },
        appendChild: function (n) { return insert(this, n, null); },
        insertBefore: function (n, ref) { return insert(this, n, ref); },
        removeChild: function (n) { detach(n); return n; },
        replaceChild: function (n, old) { insert(this, n, old); detach(old); return old; },
        hasChildNodes: function () { return this.childNodes.length > 0; },
        remove: function () { detach(this); },
        addEventListener: function () {}, removeEventListener: function () {},
        attachEvent: function () { return true; }, detachEvent: function () {}
    };

    function Text(data) {
        if (++state.nodes > limits.nodes) overflow();
        this.nodeType = 3; this.nodeName = '#text'; this.data = String(data);
        this.childNodes = []; this.parentNode = null;
    }
    Text.prototype = Object.create(Node.prototype);
    Object.defineProperty(Text.prototype, 'nodeValue', { get: function () { return this.data; }, set: function (v) { this.data = String(v); } });
    Object.defineProperty(Text.prototype, 'textContent', { get: function () { return this.data; }, set: function (v) { this.data = String(v); } });

    // Event handler attributes run with the element, its form and the document in scope.
    function handler(code) {
        try {
            return new Function('event', 'with (document) { with (this.form || {}) { with (this) {\n' + code + '\n} } }');
        } catch (e) {
            return null;
        }
    }

    function Element(tag) {
        if (++state.nodes > limits.nodes) overflow();
        this.tagName = this.nodeName = String(tag).toUpperCase();
        this.nodeType = 1; this.attrs = Object.create(null); this.childNodes = []; this.parentNode = null;
    }
    Element.prototype = Object.create(Node.prototype);
    var E = Element.prototype;
    E.getAttribute = function (n) { var v = this.attrs[String(n).toLowerCase()]; return v === undefined ? null : v; };
    E.hasAttribute = function (n) { return this.attrs[String(n).toLowerCase()] !== undefined; };
    E.removeAttribute = function (n) { delete this.attrs[String(n).toLowerCase()]; };
    E.setAttribute = function (n, v) {
        n = String(n).toLowerCase(); v = String(v);
        this.attrs[n] = v;
        if (n.slice(0, 2) === 'on') this[n] = handler(v);
        if ((n === 'name' || n === 'id') && inDocument(this)) register(this);
    };
    function reflect(prop, attr, fallback) {
        Object.defineProperty(E, prop, {
            get: function () { var v = this.attrs[attr]; return v === undefined ? fallback : v; },
            set: function (v) { this.setAttribute(attr, v); }
        });
    }
    ['id', 'name', 'href', 'src', 'action', 'target', 'alt', 'title', 'type', 'lang', 'align', 'border',
     'width', 'height', 'rel', 'language', 'lowsrc', 'background', 'coords', 'shape', 'size', 'rows', 'cols']
        .forEach(function (p) { reflect(p, p, ''); });
    reflect('className', 'class', '');
    reflect('htmlFor', 'for', '');
    reflect('defaultValue', 'value', '');
    Object.defineProperty(E, 'method', { get: function () { return (this.attrs.method || 'get').toLowerCase(); }, set: function (v) { this.setAttribute('method', v); } });
    // Made on first use: most elements never have their style touched.
    Object.defineProperty(E, 'style', {
        get: function () { var st = {}; Object.defineProperty(this, 'style', { value: st, writable: true }); return st; },
        set: function (v) { Object.defineProperty(this, 'style', { value: v, writable: true }); }
    });
    Object.defineProperty(E, 'children', { get: function () { return this.childNodes.filter(function (n) { return n instanceof Element; }); } });
    Object.defineProperty(E, 'form', { get: function () {
        for (var p = this.parentNode; p; p = p.parentNode) if (p.tagName === 'FORM') return p;
        return null;
    } });
    function textOf(node) {
        var out = '', stack = [node];
        while (stack.length) {
            var n = stack.pop();
            if (n.nodeType === 3) out += n.data;
            else for (var i = n.childNodes.length - 1; i >= 0; i--) stack.push(n.childNodes[i]);
        }
        return out;
    }
    function setText(node, text) {
        while (node.childNodes.length) detach(node.childNodes[0]);
        if (String(text)) insert(node, new Text(text), null);
    }
    ['innerText', 'textContent', 'text'].forEach(function (p) {
        Object.defineProperty(E, p, { get: function () { return textOf(this); }, set: function (v) { setText(this, v); } });
    });
    var voids = { AREA: 1, BASE: 1, BR: 1, COL: 1, EMBED: 1, HR: 1, IMG: 1, INPUT: 1, LINK: 1, META: 1, PARAM: 1, SOURCE: 1, WBR: 1 };
    function escapeText(s, quote) {
        s = s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
        return quote ? s.replace(/"/g, '&quot;') : s;
    }
    function serialize(node) {
        if (node.nodeType === 3) return escapeText(node.data, false);
        var tag = node.tagName.toLowerCase(), out = '<' + tag;
        for (var a in node.attrs) out += ' ' + a + '="' + escapeText(node.attrs[a], true) + '"';
        out += '>';
        if (voids[node.tagName]) return out;
        for (var i = 0; i < node.childNodes.length; i++) out += serialize(node.childNodes[i]);
        return out + '</' + tag + '>';
    }
    Object.defineProperty(E, 'innerHTML', {
        get: function () { return this.childNodes.map(serialize).join(''); },
        set: function (html) {
            while (this.childNodes.length) detach(this.childNodes[0]);
            build(parse(String(html)), this, null);
        }
    });
    Object.defineProperty(E, 'outerHTML', { get: function () { return serialize(this); } });
    E.insertAdjacentHTML = function (where, html) {
        where = String(where).toLowerCase();
        var parent = where === 'beforebegin' || where === 'afterend' ? this.parentNode : this;
        if (!parent) return;
        var before = where === 'beforebegin' ? this : where === 'afterend' ? this.nextSibling
            : where === 'afterbegin' ? this.firstChild : null;
        build(parse(String(html)), parent, before);
    };
    function descendants(root, test) {
        var out = [], stack = root.childNodes.slice().reverse();
        while (stack.length) {
            var n = stack.pop();
            if (!(n instanceof Element)) continue;
            if (test(n)) out.push(n);
            for (var i = n.childNodes.length - 1; i >= 0; i--) stack.push(n.childNodes[i]);
        }
        return out;
    }
    function byTag(root, tag) {
        tag = String(tag).toUpperCase();
        return named(descendants(root, function (n) { return tag === '*' || n.tagName === tag; }));
    }
    // A simple selector: tag, #id, .class, [name=value] and their joins, in comma lists.
    function matches(n, selector) {
        var parts = selector.match(/^([a-zA-Z0-9*]*)(#[\w-]+)?(\.[\w-]+)?(\[(\w+)(=["']?([^"'\]]*)["']?)?\])?$/);
        if (!parts) return false;
        if (parts[1] && parts[1] !== '*' && n.tagName !== parts[1].toUpperCase()) return false;
        if (parts[2] && n.attrs.id !== parts[2].slice(1)) return false;
        if (parts[3] && (' ' + (n.attrs['class'] || '') + ' ').indexOf(' ' + parts[3].slice(1) + ' ') < 0) return false;
        if (parts[4] && (n.attrs[parts[5].toLowerCase()] === undefined || (parts[6] && n.attrs[parts[5].toLowerCase()] !== parts[7]))) return false;
        return true;
    }
    function select(root, selectors) {
        var list = String(selectors).split(',').map(function (s) { return s.trim(); });
        return descendants(root, function (n) { return list.some(function (s) { return matches(n, s); }); });
    }
    E.getElementsByTagName = function (tag) { return byTag(this, tag); };
    E.getElementsByClassName = function (c) { return select(this, '.' + c); };
    E.querySelectorAll = function (s) { return select(this, s); };
    E.querySelector = function (s) { return select(this, s)[0] || null; };
    E.cloneNode = function (deep) {
        var copy = make(this.tagName, this.attrs);
        if (deep) this.childNodes.forEach(function (c) { insert(copy, c.nodeType === 3 ? new Text(c.data) : c.cloneNode(true), null); });
        return copy;
    };
    E.click = function () {
        if (typeof this.onclick === 'function' && this.onclick() === false) return;
        if ((this.tagName === 'A' || this.tagName === 'AREA') && this.attrs.href !== undefined) navigate(this.attrs.href);
        else if (this.tagName === 'INPUT' && /^(submit|image)$/i.test(this.attrs.type || '') && this.form) this.form.submit();
    };
    E.focus = E.blur = E.scrollIntoView = function () {};

    // ---- form fields
    function fieldValue(n) {
        if (n.tagName === 'SELECT') {
            var o = n.options[n.selectedIndex];
            return o ? o.value : '';
        }
        if (n._value !== undefined) return n._value;
        if (n.tagName === 'TEXTAREA') return textOf(n);
        if (n.tagName === 'OPTION') return n.attrs.value !== undefined ? n.attrs.value : textOf(n).trim();
        if (n.attrs.value !== undefined) return n.attrs.value;
        return /^(checkbox|radio)$/i.test(n.attrs.type || '') ? 'on' : '';
    }
    Object.defineProperty(E, 'value', {
        get: function () { return fieldValue(this); },
        set: function (v) {
            if (this.tagName === 'SELECT') {
                var opts = this.options;
                for (var i = 0; i < opts.length; i++) if (opts[i].value === String(v)) { this.selectedIndex = i; return; }
                this.selectedIndex = -1;
            } else if (this.tagName === 'OPTION') {
                this.attrs.value = String(v);
            } else {
                this._value = String(v);
            }
        }
    });
    Object.defineProperty(E, 'checked', {
        get: function () { return this._checked !== undefined ? this._checked : this.attrs.checked !== undefined; },
        set: function (v) { this._checked = !!v; }
    });
    Object.defineProperty(E, 'selected', {
        get: function () { return this._selected !== undefined ? this._selected : this.attrs.selected !== undefined; },
        set: function (v) {
            var s = this.parentNode && (this.parentNode.tagName === 'SELECT' ? this.parentNode : this.parentNode.parentNode);
            if (v && s && s.tagName === 'SELECT') s.options.forEach(function (o) { o._selected = false; });
            this._selected = !!v;
        }
    });
    Object.defineProperty(E, 'index', { get: function () {
        var s = this.parentNode && (this.parentNode.tagName === 'SELECT' ? this.parentNode : this.parentNode.parentNode);
        return s && s.tagName === 'SELECT' ? s.options.indexOf(this) : 0;
    } });
    function optionsOf(select) { return descendants(select, function (n) { return n.tagName === 'OPTION'; }); }
    // The options of a select list: assigning an option to an index adds or replaces it,
    // assigning a length cuts the list, as the scripts of the era do.
    Object.defineProperty(E, 'options', { get: function () {
        var select = this;
        var list = optionsOf(select);
        list.add = function (o, before) { select.add(o, before); };
        list.remove = function (i) { select.remove(i); };
        list.item = function (i) { return optionsOf(select)[i] || null; };
        Object.defineProperty(list, 'selectedIndex', { get: function () { return select.selectedIndex; }, set: function (v) { select.selectedIndex = v; } });
        return new Proxy(list, {
            set: function (target, key, value) {
                var now = optionsOf(select);
                if (key === 'length') {
                    for (var i = now.length - 1; i >= Number(value); i--) detach(now[i]);
                    return true;
                }
                if (/^\d+$/.test(String(key))) {
                    var at = Number(key);
                    if (value === null || value === undefined) { if (now[at]) detach(now[at]); return true; }
                    if (now[at]) { select.replaceChild(value, now[at]); } else { select.appendChild(value); }
                    return true;
                }
                target[key] = value;
                return true;
            }
        });
    } });
    E.add = function (o, before) { insert(this, o, typeof before === 'number' ? optionsOf(this)[before] || null : before || null); };
    E.remove = function (i) {
        if (i === undefined) { detach(this); return; }
        var o = optionsOf(this)[i];
        if (o) detach(o);
    };
    Object.defineProperty(E, 'length', { get: function () {
        return this.tagName === 'SELECT' ? optionsOf(this).length : this.tagName === 'FORM' ? this.elements.length : undefined;
    } });
    Object.defineProperty(E, 'selectedIndex', {
        get: function () {
            var opts = optionsOf(this);
            for (var i = 0; i < opts.length; i++) if (opts[i].selected) return i;
            return opts.length && !this.attrs.multiple ? 0 : -1;
        },
        set: function (v) {
            var opts = optionsOf(this);
            v = Number(v);
            for (var i = 0; i < opts.length; i++) opts[i]._selected = i === v;
        }
    });
    Object.defineProperty(E, 'elements', { get: function () {
        return named(descendants(this, function (n) { return /^(INPUT|SELECT|TEXTAREA|BUTTON)$/.test(n.tagName); }));
    } });
    function encode(s) {
        return encodeURIComponent(s).replace(/%20/g, '+').replace(/[!'()~]/g, function (c) {
            return '%' + c.charCodeAt(0).toString(16).toUpperCase();
        });
    }
    // The fields a submission sends, as application/x-www-form-urlencoded.
    function formBody(form) {
        var pairs = [];
        form.elements.forEach(function (n) {
            var name = n.attrs.name, type = (n.attrs.type || '').toLowerCase();
            if (!name || n.attrs.disabled !== undefined) return;
            if (n.tagName === 'BUTTON' || /^(submit|button|image|reset|file)$/.test(type)) return;
            if (/^(checkbox|radio)$/.test(type) && !n.checked) return;
            if (n.tagName === 'SELECT') {
                optionsOf(n).forEach(function (o, i) {
                    if (i === n.selectedIndex || (n.attrs.multiple !== undefined && o.selected)) pairs.push(encode(name) + '=' + encode(o.value));
                });
                return;
            }
            pairs.push(encode(name) + '=' + encode(fieldValue(n)));
        });
        return pairs.join('&');
    }
    E.submit = function () {
        var body = formBody(this), action = this.attrs.action || '';
        if (this.method === 'post') navigate(action, body);
        else navigate(body ? action + (action.indexOf('?') < 0 ? '?' : '&') + body : action);
    };
    E.reset = function () {};

    // Elements made by the parser or by createElement; handler attributes become functions.
    function make(tag, attrs) {
        var e = new Element(tag);
        for (var a in attrs) {
            e.attrs[a] = attrs[a];
            if (a.slice(0, 2) === 'on') e[a] = handler(attrs[a]);
        }
        return e;
    }
    // Markup as a node list, no longer than the nodes the document may still make.
    function parse(html) { return host.parse(html, true, Math.max(0, limits.nodes - state.nodes)); }
    // Builds the nodes of a parsed node list and puts them under parent (before the given
    // child); returns the top-level nodes made. A document over its node limit keeps what fits.
    // Top-level nodes go in a batch at a time, so that a build cut short keeps what it made.
    function build(json, parent, before) {
        var list = JSON.parse(json), made = [], top = [], batch = [], full = false;
        var kids = parent ? parent.childNodes : null, at = -1, adopting = parent && inDocument(parent);
        if (parent) {
            at = before ? kids.indexOf(before) : -1;
            if (at < 0) at = kids.length;
        }
        function place() {
            if (!parent || !batch.length) return;
            batch.forEach(function (n) { n.parentNode = parent; });
            kids.splice(at, 0, ...batch);
            at += batch.length;
            if (adopting) batch.forEach(adopt);
            batch = [];
        }
        for (var i = 0; i < list.length; i++) {
            if (state.nodes >= limits.nodes) { full = true; break; }
            var item = list[i], node;
            if (item[1] === '#text') {
                node = new Text(item[2]);
            } else {
                var attrs = Object.create(null), pairs = item[2];
                for (var k = 0; k + 1 < pairs.length; k += 2) if (!(pairs[k] in attrs)) attrs[pairs[k]] = pairs[k + 1];
                node = make(item[1], attrs);
            }
            made.push(node);
            if (item[0] < 0) {
                // A finished top-level node goes in before the next one starts.
                if (batch.length >= 64) place();
                top.push(node);
                batch.push(node);
            } else {
                made[item[0]].childNodes.push(node);
                node.parentNode = made[item[0]];
            }
        }
        place();
        if (full || state.nodes >= limits.nodes) overflow();
        return top;
    }

    // ---- names: elements with a name or id are reachable from window, forms, images and
    // embedded objects also from document, fields also from their form.
    var documentNamed = { FORM: 1, IMG: 1, EMBED: 1, OBJECT: 1, APPLET: 1, IFRAME: 1 };
    // A name is free when nothing has it; on window also when an earlier page's global, which
    // cannot be deleted, was left undefined.
    function claim(owner, key, value) {
        var free = !(key in owner) || (owner === G && !(key in baseline) && owner[key] === undefined);
        if (key && free) {
            try { owner[key] = value; } catch (e) {}
        }
    }
    function register(n) {
        [n.attrs.name, n.attrs.id].forEach(function (key) {
            if (!key || key.slice(0, 2) === '__') return;
            claim(G, key, n);
            if (documentNamed[n.tagName]) claim(doc, key, n);
            var f = /^(INPUT|SELECT|TEXTAREA|BUTTON|IMG)$/.test(n.tagName) && n.form;
            if (f) claim(f, key, n);
        });
    }
    // A subtree joined the document: its names are registered and, when it comes from the
    // document's own text or from document.write while the document loads, its scripts are
    // found to run next (scripts put in by innerHTML or appendChild do not run).
    function adopt(node) {
        var stack = [node];
        while (stack.length) {
            var n = stack.pop();
            if (!(n instanceof Element)) continue;
            if (n.attrs.name || n.attrs.id) register(n);
            if (state.found && n.tagName === 'SCRIPT') state.found.push(n);
            for (var i = n.childNodes.length - 1; i >= 0; i--) stack.push(n.childNodes[i]);
        }
    }
    // A collection with its named members reachable by name and id.
    function named(list) {
        list.item = function (i) { return typeof i === 'number' ? list[i] || null : list.namedItem(i); };
        list.namedItem = function (key) {
            for (var i = 0; i < list.length; i++) if (list[i].attrs.name === key || list[i].attrs.id === key) return list[i];
            return null;
        };
        list.tags = function (t) { return list.filter(function (n) { return n.tagName === String(t).toUpperCase(); }); };
        for (var i = 0; i < list.length; i++) {
            var n = list[i];
            [n.attrs.name, n.attrs.id].forEach(function (key) { if (key && !(key in list)) list[key] = n; });
        }
        return list;
    }

    // ---- document
    function Document() { this.nodeType = 9; this.nodeName = '#document'; this.childNodes = []; this.parentNode = null; }
    Document.prototype = Object.create(Node.prototype);
    var D = Document.prototype;
    function all() { return doc.documentElement ? [doc.documentElement].concat(descendants(doc.documentElement, function () { return true; })) : []; }
    function allWhere(test) { return named(all().filter(test)); }
    function part(tag) { return all().filter(function (n) { return n.tagName === tag; })[0] || null; }
    Object.defineProperties(D, {
        documentElement: { get: function () { return this.childNodes[0] || null; } },
        head: { get: function () { return part('HEAD'); } },
        body: { get: function () { return part('BODY') || part('FRAMESET'); } },
        forms: { get: function () { return allWhere(function (n) { return n.tagName === 'FORM'; }); } },
        images: { get: function () { return allWhere(function (n) { return n.tagName === 'IMG'; }); } },
        links: { get: function () { return allWhere(function (n) { return (n.tagName === 'A' || n.tagName === 'AREA') && n.attrs.href !== undefined; }); } },
        anchors: { get: function () { return allWhere(function (n) { return n.tagName === 'A' && n.attrs.name !== undefined; }); } },
        scripts: { get: function () { return allWhere(function (n) { return n.tagName === 'SCRIPT'; }); } },
        embeds: { get: function () { return allWhere(function (n) { return n.tagName === 'EMBED'; }); } },
        all: { get: function () { return named(all()); } },
        title: { get: function () { var t = part('TITLE'); return t ? textOf(t) : state.title; }, set: function (v) { state.title = String(v); } },
        cookie: { get: function () { return state.cookie; }, set: function (v) { state.cookie = String(v).split(';')[0]; } },
        readyState: { get: function () { return state.loading ? 'loading' : 'complete'; } }
    });
    D.URL = D.documentURI = 'about:blank';
    D.referrer = D.domain = D.lastModified = '';
    D.characterSet = D.charset = 'UTF-8';
    D.write = function () {
        var text = Array.from(arguments).join('');
        state.written += text.length;
        if (state.written > limits.written) overflow();
        state.pending += text;
    };
    D.writeln = function () { this.write(Array.from(arguments).join('') + '\n'); };
    D.open = function () { return this; };
    D.close = function () {};
    D.getElementById = function (id) { id = String(id); return all().filter(function (n) { return n.attrs.id === id; })[0] || null; };
    D.getElementsByName = function (name) { name = String(name); return all().filter(function (n) { return n.attrs.name === name; }); };
    D.getElementsByTagName = function (tag) {
        tag = String(tag).toUpperCase();
        return named(all().filter(function (n) { return tag === '*' || n.tagName === tag; }));
    };
    D.getElementsByClassName = function (c) { return this.documentElement ? select(this, '.' + c) : []; };
    D.querySelectorAll = function (s) { return select(this, s); };
    D.querySelector = function (s) { return select(this, s)[0] || null; };
    D.createElement = function (tag) { return make(tag, {}); };
    D.createTextNode = function (text) { return new Text(text); };
    D.createComment = function () { return new Text(''); };

    // ---- window
    var location = {
        get href() { return 'about:blank'; }, set href(u) { navigate(u); },
        assign: function (u) { navigate(u); }, replace: function (u) { navigate(u); },
        reload: function () {}, toString: function () { return 'about:blank'; },
        protocol: 'about:', host: '', hostname: '', port: '', pathname: 'blank', search: '', hash: '', origin: 'null'
    };
    var locationProperty = { get: function () { return location; }, set: function (u) { navigate(u); }, enumerable: true };
    Object.defineProperty(G, 'location', locationProperty);
    Object.defineProperty(D, 'location', locationProperty);
    var nothing = function () {};
    var stubs = {
        window: G, self: G, top: G, parent: G, frames: G, globalThis: G, opener: null, closed: false,
        name: '', status: '', defaultStatus: '', length: 0, event: null,
        innerWidth: 1024, innerHeight: 768, outerWidth: 1024, outerHeight: 768, screenX: 0, screenY: 0,
        pageXOffset: 0, pageYOffset: 0,
        open: function () { return null; },
        navigate: function (u) { navigate(u); },
        alert: nothing,
        confirm: function () { return false; },
        prompt: function () { return null; },
        setTimeout: function () { return ++state.timer; },
        setInterval: function () { return ++state.timer; },
        clearTimeout: nothing, clearInterval: nothing,
        focus: nothing, blur: nothing, close: nothing, print: nothing, stop: nothing,
        moveTo: nothing, moveBy: nothing, resizeTo: nothing, resizeBy: nothing,
        scroll: nothing, scrollTo: nothing, scrollBy: nothing,
        addEventListener: nothing, removeEventListener: nothing, attachEvent: function () { return true; }, detachEvent: nothing,
        showModalDialog: nothing, showModelessDialog: nothing,
        navigator: { appName: 'Netscape', appCodeName: 'Mozilla', appVersion: '5.0', userAgent: 'Mozilla/5.0 (compatible)',
                     platform: 'Win32', language: 'en', userLanguage: 'en', cookieEnabled: true, onLine: false,
                     plugins: [], mimeTypes: [], javaEnabled: function () { return false; } },
        screen: { width: 1024, height: 768, availWidth: 1024, availHeight: 740, colorDepth: 24, pixelDepth: 24 },
        history: { length: 1, back: nothing, forward: nothing, go: nothing },
        console: { log: nothing, info: nothing, warn: nothing, error: nothing, debug: nothing },
        Image: function (w, h) { var e = make('img', {}); if (w !== undefined) e.attrs.width = String(w); if (h !== undefined) e.attrs.height = String(h); return e; },
        Option: function (text, value, defaultSelected, selected) {
            var e = make('option', {});
            if (text !== undefined) setText(e, text);
            if (value !== undefined) e.attrs.value = String(value);
            if (defaultSelected || selected) e._selected = true;
            return e;
        },
        Node: Node, Element: Element, HTMLElement: Element, Document: Document
    };
    for (var key in stubs) G[key] = stubs[key];
    function newDocument() {
        doc = new Document();
        G.document = baseline.document = doc;
    }
    newDocument();
    state = fresh();

    // The page's own globals are undone after each page, so that pages do not see each other.
    Object.getOwnPropertyNames(G).forEach(function (k) { baseline[k] = G[k]; });
    delete baseline.location;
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

    // ---- built-ins: the engine's own objects (Object, Array, String, Function, JSON, Math, the
    // constructors, their prototypes, the iterator and generator prototypes) and the model's
    // (Node, Element, Document, location, navigator ...) as they were before any page ran. A
    // page may replace Array.prototype.push, add to Object.prototype or re-parent a prototype;
    // after the page every recorded property is defined again from its record, added ones are
    // deleted and prototypes are put back, so that the next page runs as on a new engine. Only
    // functions taken here are used for it, and no getter or setter of the page is called.
    // The methods' own properties (Array.prototype.push.call) are not recorded: checking the
    // hundreds of method objects would cost as much as running a page, and the model never
    // uses them.
    var ownKeys = Reflect.ownKeys, describe = Reflect.getOwnPropertyDescriptor;
    var define = Reflect.defineProperty, remove = Reflect.deleteProperty;
    var protoOf = Reflect.getPrototypeOf, setProto = Reflect.setPrototypeOf;
    var isExtensible = Reflect.isExtensible;
    var builtIns = [];
    function recordBuiltIns(roots) {
        // The global object's own properties are reset by resetGlobals, and the document is
        // new for each page: of the global object only its prototype is recorded.
        var seen = new Set([G, doc]), pending = roots.concat([protoOf(G)]);
        builtIns.push({ object: G, proto: protoOf(G), extensible: true, keys: null });
        while (pending.length) {
            var o = pending.pop();
            if (o === null || (typeof o !== 'object' && typeof o !== 'function') || seen.has(o)) continue;
            seen.add(o);
            var keys = ownKeys(o), descriptors = [], known = Object.create(null);
            keys.forEach(function (k) {
                var d = describe(o, k);
                // Read without a prototype chain, which the page may extend.
                setProto(d, null);
                define(known, k, { value: true });
                // What is neither configurable nor writable cannot change.
                descriptors.push(d.configurable || d.writable ? d : null);
                if (typeof d.value === 'object') pending.push(d.value);
            });
            pending.push(protoOf(o));
            builtIns.push({ object: o, proto: protoOf(o), extensible: isExtensible(o), keys: keys,
                            descriptors: descriptors, known: known });
        }
    }
    // Puts every recorded object back as it was; false when something could not be (a
    // property made unchangeable, an object closed to new properties).
    function restoreBuiltIns() {
        var whole = true;
        for (var i = 0; i < builtIns.length; i++) {
            var b = builtIns[i], o = b.object, j;
            if (protoOf(o) !== b.proto && !setProto(o, b.proto)) whole = false;
            if (b.extensible && !isExtensible(o)) whole = false;
            if (!b.keys) continue;
            for (j = 0; j < b.keys.length; j++) {
                if (b.descriptors[j] !== null && !define(o, b.keys[j], b.descriptors[j])) whole = false;
            }
            var keys = ownKeys(o);
            if (keys.length === b.keys.length) continue;
            for (j = 0; j < keys.length; j++) {
                if (!(keys[j] in b.known) && !remove(o, keys[j])) whole = false;
            }
        }
        return whole;
    }
    // The engine's globals, the model's classes and objects, and the prototypes that no global
    // names. The model's stub functions (alert, open ...) are put back by resetGlobals; their
    // own properties matter to no page.
    recordBuiltIns(engineGlobals.concat([Node, Element, Document, Text.prototype, location, stubs.navigator,
                                         stubs.screen, stubs.history, stubs.console,
                                         protoOf([][Symbol.iterator]()), protoOf(''[Symbol.iterator]()),
                                         protoOf(new Map()[Symbol.iterator]()), protoOf(new Set()[Symbol.iterator]()),
                                         protoOf(function* () {})]));

    return {
        // Starts a document: the page's previous globals are gone, the node list is built.
        begin: function (json) {
            newDocument();
            resetGlobals();
            state = fresh();
            state.found = [];
            build(json, doc, null);
            state.queue = state.found;
            state.found = null;
        },
        // The next script element in document order: [language, code], or null.
        nextScript: function () {
            var s = state.queue.shift();
            if (!s) return null;
            state.current = s;
            return [(s.attrs.language || '') + ' ' + (s.attrs.type || ''), textOf(s)];
        },
        // Parses what the last script wrote and puts it after that script (at the end of the
        // body once loading is over); scripts written this way run next.
        flush: function () {
            var text = state.pending;
            state.pending = '';
            if (!text) return;
            var at = state.current;
            var parent = state.loading && at && at.parentNode ? at.parentNode : doc.body || doc.documentElement;
            if (!parent) return;
            state.found = state.loading ? [] : null;
            build(parse(text), parent, state.loading && at ? at.nextSibling : null);
            if (state.found && state.found.length) state.queue = state.found.concat(state.queue);
            state.found = null;
        },
        finishLoading: function () { state.loading = false; state.queue = []; },
        records: function (from) { return state.records.slice(from); },
        // Link-bearing elements: [tag name, address, first 64 characters of the text].
        collect: function () {
            var out = [];
            all().forEach(function (n) {
                var t = n.tagName, u;
                if (t === 'A' || t === 'AREA' || t === 'LINK') u = n.attrs.href;
                else if (t === 'IMG' || t === 'FRAME' || t === 'IFRAME') u = n.attrs.src;
                if (u === undefined) return;
                u = u.trim();
                if (u.slice(0, 11) === 'about:blank') u = u.slice(11);
                if (u) out.push([t, u, textOf(n).slice(0, 64)]);
            });
            return out;
        },
        // Select lists: [form name, select name, option count].
        selects: function () {
            return all().filter(function (n) { return n.tagName === 'SELECT'; }).map(function (n) {
                var f = n.form;
                return [f && f.attrs.name ? f.attrs.name : '', n.attrs.name || '', optionsOf(n).length];
            });
        },
        // Ends a document: true when the engine is as it was before the page, false when the
        // page changed built-ins that cannot be put back and the engine must not be reused.
        end: function () {
            var whole = restoreBuiltIns();
            newDocument();
            resetGlobals();
            state = fresh();
            return whole;
        }
    };
})
