// The page browser's document model, part 3: the selector engine of querySelector(All),
// matches and closest. It knows type, universal, id, class and attribute selectors (with the
// = ~= |= ^= $= *= operators), the descendant, child and sibling combinators, comma lists and
// the structural pseudo-classes; anything else throws a SyntaxError, on which libraries use
// their own engines.
var selectorCache = new Map();

function SelectorParser(text) { this.s = text; this.i = 0; }
SelectorParser.prototype = {
    fail: function () { throw new SyntaxError("'" + this.s + "' is not a valid selector"); },
    space: function () { var m = /^\s*/.exec(this.s.slice(this.i)); this.i += m[0].length; return m[0].length > 0; },
    name: function () {
        var m = /^(?:\\[0-9a-fA-F]{1,6}\s?|\\.|[\w\u00a0-\uffff-])+/.exec(this.s.slice(this.i));
        if (!m) this.fail();
        this.i += m[0].length;
        return m[0].replace(/\\([0-9a-fA-F]{1,6})\s?|\\(.)/g, function (x, hex, c) { return hex ? String.fromCodePoint(parseInt(hex, 16)) : c; });
    },
    value: function () {
        var q = this.s[this.i];
        if (q !== '"' && q !== "'") return this.name();
        var out = '';
        for (this.i++; this.i < this.s.length && this.s[this.i] !== q; this.i++) {
            if (this.s[this.i] === '\\') this.i++;
            out += this.s[this.i];
        }
        if (this.s[this.i] !== q) this.fail();
        this.i++;
        return out;
    },
    list: function (close) {
        var out = [];
        do { this.space(); out.push(this.complex()); this.space(); } while (this.s[this.i] === ',' && ++this.i);
        if (close ? this.s[this.i] !== ')' : this.i < this.s.length) this.fail();
        return out;
    },
    // A complex selector as its compounds from left to right, each with the combinator that
    // joins it to the one on its left.
    complex: function () {
        var parts = [], combinator = '';
        for (;;) {
            var c = this.compound();
            c.combinator = combinator;
            parts.push(c);
            var spaced = this.space(), ch = this.s[this.i];
            if (ch === '>' || ch === '+' || ch === '~') { combinator = ch; this.i++; this.space(); }
            else if (spaced && ch !== undefined && ch !== ',' && ch !== ')') combinator = ' ';
            else break;
        }
        return parts;
    },
    compound: function () {
        var tests = [], start = this.i;
        if (this.s[this.i] === '*') this.i++;
        else if (/[\w\\\u00a0-\uffff-]/.test(this.s[this.i] || '')) { var tag = this.name().toLowerCase(); tests.push(function (n) { return n.localName === tag; }); }
        for (;;) {
            var ch = this.s[this.i];
            if (ch === '#') { this.i++; tests.push(idTest(this.name())); }
            else if (ch === '.') { this.i++; tests.push(classTest(this.name())); }
            else if (ch === '[') tests.push(this.attribute());
            else if (ch === ':') tests.push(this.pseudo());
            else break;
        }
        if (this.i === start) this.fail();
        return { tests: tests };
    },
    attribute: function () {
        this.i++; this.space();
        var name = this.name().toLowerCase();
        this.space();
        var op = /^[~|^$*]?=/.exec(this.s.slice(this.i));
        if (!op) { if (this.s[this.i++] !== ']') this.fail(); return function (n) { return n._a[name] !== undefined; }; }
        this.i += op[0].length; this.space();
        var want = this.value(), fold = false;
        this.space();
        if (/^[iI]/.test(this.s[this.i])) { fold = true; this.i++; this.space(); }
        if (this.s[this.i++] !== ']') this.fail();
        if (fold) want = want.toLowerCase();
        var kind = op[0];
        return function (n) {
            var v = n._a[name];
            if (v === undefined) return false;
            if (fold) v = v.toLowerCase();
            switch (kind) {
            case '=': return v === want;
            case '~=': return want !== '' && v.split(/\s+/).indexOf(want) >= 0;
            case '|=': return v === want || v.slice(0, want.length + 1) === want + '-';
            case '^=': return want !== '' && v.slice(0, want.length) === want;
            case '$=': return want !== '' && v.slice(-want.length) === want;
            default: return want !== '' && v.indexOf(want) >= 0;
            }
        };
    },
    pseudo: function () {
        this.i++;
        if (this.s[this.i] === ':') this.fail();
        var name = this.name().toLowerCase(), arg = null;
        if (this.s[this.i] === '(') {
            this.i++;
            if (name === 'not' || name === 'is' || name === 'where') {
                var inner = this.list(true);
                this.i++;
                return name === 'not' ? function (n) { return !inner.some(function (c) { return matchComplex(n, c, c.length - 1); }); }
                    : function (n) { return inner.some(function (c) { return matchComplex(n, c, c.length - 1); }); };
            }
            var end = this.s.indexOf(')', this.i);
            if (end < 0) this.fail();
            arg = this.s.slice(this.i, end).trim().toLowerCase();
            this.i = end + 1;
        }
        var simple = pseudoClasses[name];
        if (simple && arg === null) return simple;
        var nth = nthPseudo[name];
        if (nth && arg !== null) return nth(parseNth(arg, this));
        this.fail();
    }
};
function idTest(id) { return function (n) { return n._a.id === id; }; }
function classTest(c) { return function (n) { var v = n._a['class']; return v !== undefined && (' ' + v.replace(/\s+/g, ' ') + ' ').indexOf(' ' + c + ' ') >= 0; }; }
function siblingsOf(n, sameType) {
    var p = n.parentNode;
    if (!p) return [n];
    return p.childNodes.filter(function (c) { return c.nodeType === 1 && (!sameType || c.localName === n.localName); });
}
var pseudoClasses = {
    'first-child': function (n) { return elementSibling(n, -1) === null; },
    'last-child': function (n) { return elementSibling(n, 1) === null; },
    'only-child': function (n) { return elementSibling(n, -1) === null && elementSibling(n, 1) === null; },
    'first-of-type': function (n) { return siblingsOf(n, true)[0] === n; },
    'last-of-type': function (n) { var s = siblingsOf(n, true); return s[s.length - 1] === n; },
    'empty': function (n) { return n.childNodes.every(function (c) { return c.nodeType === 8; }); },
    'root': function (n) { return n === doc.documentElement; },
    'checked': function (n) { return n.checked || n.selected; },
    'disabled': function (n) { return n._a.disabled !== undefined; },
    'enabled': function (n) { return /^(input|button|select|textarea|option)$/.test(n.localName) && n._a.disabled === undefined; },
    'link': function (n) { return (n.localName === 'a' || n.localName === 'area') && n._a.href !== undefined; }
};
function parseNth(arg, parser) {
    if (arg === 'odd') return [2, 1];
    if (arg === 'even') return [2, 0];
    var m = /^([+-]?\d*)?n\s*(?:([+-])\s*(\d+))?$/.exec(arg);
    if (m) return [m[1] === '' || m[1] === '+' || m[1] === undefined ? 1 : m[1] === '-' ? -1 : Number(m[1]), m[2] ? Number(m[2] + m[3]) : 0];
    if (/^[+-]?\d+$/.test(arg)) return [0, Number(arg)];
    parser.fail();
}
function nthTest(fromEnd, sameType) {
    return function (ab) {
        return function (n) {
            var s = siblingsOf(n, sameType), i = s.indexOf(n);
            var at = fromEnd ? s.length - i : i + 1, a = ab[0], b = ab[1];
            return a === 0 ? at === b : (at - b) / a >= 0 && (at - b) % a === 0;
        };
    };
}
var nthPseudo = { 'nth-child': nthTest(false, false), 'nth-last-child': nthTest(true, false),
                  'nth-of-type': nthTest(false, true), 'nth-last-of-type': nthTest(true, true) };

function compiled(selector) {
    selector = String(selector);
    var list = selectorCache.get(selector);
    if (!list) {
        list = new SelectorParser(selector.trim()).list(false);
        if (selectorCache.size > 500) selectorCache.clear();
        selectorCache.set(selector, list);
    }
    return list;
}
function matchCompound(n, compound) {
    for (var i = 0; i < compound.tests.length; i++) if (!compound.tests[i](n)) return false;
    return true;
}
// Whether n matches parts[0..at], parts[at] being the rightmost compound still to match.
function matchComplex(n, parts, at) {
    if (!matchCompound(n, parts[at])) return false;
    if (at === 0) return true;
    var c = parts[at].combinator, p;
    if (c === '>') { p = n.parentNode; return !!p && p.nodeType === 1 && matchComplex(p, parts, at - 1); }
    if (c === ' ') { for (p = n.parentNode; p && p.nodeType === 1; p = p.parentNode) if (matchComplex(p, parts, at - 1)) return true; return false; }
    if (c === '+') { p = elementSibling(n, -1); return !!p && matchComplex(p, parts, at - 1); }
    for (p = elementSibling(n, -1); p; p = elementSibling(p, -1)) if (matchComplex(p, parts, at - 1)) return true;
    return false;
}
function matchesSelector(n, selector) {
    return compiled(selector).some(function (parts) { return matchComplex(n, parts, parts.length - 1); });
}
function selectAll(root, selector) {
    var list = compiled(selector);
    return elementsUnder(root, function (n) { return list.some(function (parts) { return matchComplex(n, parts, parts.length - 1); }); });
}
function selectFirst(root, selector) {
    var list = compiled(selector);
    return walk(root, function (n) { return list.some(function (parts) { return matchComplex(n, parts, parts.length - 1); }); });
}
E.querySelectorAll = function (s) { return selectAll(this, s); };
E.querySelector = function (s) { return selectFirst(this, s); };
E.matches = E.webkitMatchesSelector = E.mozMatchesSelector = E.msMatchesSelector = function (s) { return matchesSelector(this, s); };
E.closest = function (s) {
    for (var n = this; n && n.nodeType === 1; n = n.parentNode) if (matchesSelector(n, s)) return n;
    return null;
};
DocumentFragment.prototype.querySelectorAll = E.querySelectorAll;
DocumentFragment.prototype.querySelector = E.querySelector;
DocumentFragment.prototype.getElementById = function (id) { id = String(id); return walk(this, function (n) { return n._a.id === id; }); };
