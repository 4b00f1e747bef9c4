#include "seeds/textseeds.h"

#include <string_view>
#include <utility>

namespace snap::seeds {
namespace {

template <size_t N>
Seeds TextSeeds(const std::pair<const char*, std::string_view> (&texts)[N]) {
    Seeds seeds;
    for (const auto& [name, text] : texts) seeds.push_back(TextSeed(name, text));
    return seeds;
}

}  // namespace

Seeds UrlSeeds() {
    static const std::pair<const char*, std::string_view> kTexts[] = {
        {"plain", "http://example.test/gallery/cats/index.htm"},
        {"account-port-query",
         "https://anna:secret@pictures.example.test:8443/a/b/../c/./pic.jpg?size=large#top"},
        {"ftp", "ftp://files.example.test/pub/pictures/"},
        {"file", "file:///home/anna/pictures/cat.gif"},
        {"escapes", "http://example.test/%7Eanna/my%20cats/pic%2Fone.jpg"},
        {"bare-host", "example.test"},
        {"ipv4-no-path", "http://192.0.2.7:81"},
        {"unknown-scheme", "gopher://example.test/1/cats"},
        {"backslashes", "http:\\\\example.test\\dir\\pic.png"},
    };
    return TextSeeds(kTexts);
}

Seeds LinkPairSeeds() {
    static const std::pair<const char*, std::string_view> kTexts[] = {
        {"relative", "http://example.test/a/b/page.htm\n../pics/cat.jpg"},
        {"absolute-path", "http://example.test/a/b/page.htm\n/root/pic.gif?x=1"},
        {"scheme-relative", "https://example.test/a/\n//other.test/p/q.png"},
        {"dot-segments", "http://example.test/a/b/c/\n./../../x/./y/../z.htm"},
        {"query-only", "http://example.test/a/page.htm?old=1\n?page=2"},
        {"fragment", "http://example.test/a/page.htm\n#section"},
        {"absolute", "http://example.test/a/\nhttps://example.test:444/b/c.jpg"},
        {"no-page", "pictures/cat.jpg"},
        {"script-link", "http://example.test/a/\njavascript:show('x.jpg')"},
    };
    return TextSeeds(kTexts);
}

Seeds ResponseSeeds() {
    static const std::pair<const char*, std::string_view> kTexts[] = {
        {"picture-response",
         "HTTP/1.1 200 OK\r\n"
         "Date: Fri, 01 Jan 2010 10:00:00 GMT\r\n"
         "Last-Modified: Sun, 06 Nov 1994 08:49:37 GMT\r\n"
         "Content-Length: 34816\r\n"
         "Accept-Ranges: bytes\r\n"
         "Content-Type: image/jpeg\r\n"
         "\r\n"},
        {"redirect",
         "HTTP/1.0 302 Found\r\n"
         "Location: http://example.test/new/place/cat.jpg\r\n"
         "Content-Length: 0\r\n"
         "\r\n"},
        {"old-date-forms",
         "Last-Modified: Sunday, 06-Nov-94 08:49:37 GMT\n"
         "Last-Modified: Sun Nov  6 08:49:37 1994\n"},
        {"date", "Sun, 06 Nov 1994 08:49:37 GMT"},
        {"length", "  123456789  "},
        {"proxy", "http://proxy.example.test:3128"},
        {"names", "/pics/holiday.photo.jpg?x=1Q\\0123456789abcdefghijk.jpg"},
    };
    return TextSeeds(kTexts);
}

Seeds PageSeeds() {
    static const std::pair<const char*, std::string_view> kTexts[] = {
        {"gallery.htm", R"seed(<html><head><title> Cat Gallery </title>
<script language="JavaScript" src="js/gallery.js"></script>
<script>
function show(p) { window.open("big/" + p, "w", "width=600"); }
document.write('<a href="written.htm">written</a>');
</script></head>
<body background="img/bg.gif" onload="alert('hi')">
<!-- <a href="commented.htm">old</a> -->
<a href="page2.htm">Next page</a>
<a href='tabby.htm' onclick="return show('tabby.jpg')"><img src="thumbs/tabby.gif" alt="Tabby"></a>
<img lowsrc="thumbs/low.gif" src="thumbs/high.jpg" alt="low.gif">
<a href="javascript:show('siamese.jpg')">Siamese</a>
<map><area href="map.htm" alt="Map"></map>
<form method="GET" action="search.cgi"><input type="text" name="q" value="cats"></form>
<select name="jump" onchange="location.href=this.value"><option value="sel1.htm">One</option></select>
</body></html>
)seed"},
        {"frames.htm", R"seed(<html><frameset cols="20%,80%">
<frame src="menu.htm" name="menu"><frame src="main.htm" name="main">
</frameset><noframes><a href=plain.htm title=x>plain</a></noframes></html>
)seed"},
        {"forms.htm", R"seed(<form name="f" method="post" action="/cgi-bin/list.cgi">
<input type="hidden" name="page" value="2"><input type="submit" value="More">
<button src="b.htm">B</button><embed src="movie.mpg"><meta value="/m.jpg">
</form><a href="VBScript:Window.Navigate 'v.htm'">v</a>
<input type=button onclick="document.f.submit()" value="Go">
)seed"},
        {"broken.htm", R"seed(<a href="x.htm>y.htm"><img src='unterminated.gif
<script>document.write("<a href='in-script.htm'>")</script
<a nowrap href="n.htm"><a href=)seed"},
    };
    return TextSeeds(kTexts);
}

Seeds TodaysPageSeeds() {
    static const std::pair<const char*, std::string_view> kTexts[] = {
        {"lazy-gallery.htm", R"seed(<!DOCTYPE html><html><head><base href="/photos/">
<meta property="og:image" content="cover.jpg"><link rel="image_src" href="//cdn.example.test/c.jpg">
<style>.hero { background: url("hero.jpg") } @font-face { src: url(f.woff) }</style>
<script src="js/jquery.js"></script><script type="text/template" src="t.js"></script></head>
<body><figure><a href="big/1.jpg" data-fancybox="g"><picture>
<source type="image/webp" srcset="t/1.webp 1x, t/1@2x.webp 2x">
<img class="lazy" data-src="t/1.jpg" srcset="t/1-480.jpg 480w, t/1-960.jpg 960w" alt="One &amp; two">
</picture></a><figcaption>The <b>first</b> one</figcaption></figure>
<div style="background-image:url('bg.png')" data-responsive="r1.jpg 480, r2.jpg 1024"></div>
<a data-options='{"src":"j\/a.jpg"}' data-x="{&quot;big&quot;:&quot;k.jpg&quot;}">x</a>
<noscript><a href="ns.jpg"><img src="ns-t.jpg"></a></noscript><iframe src="frame.htm"></iframe>
</body></html>
)seed"},
        {"json-list.js", R"seed(var photos = [{"src":"https:\/\/cdn.example.test\/a.jpg"},
{"src":"b\u002Fc.png?v=2"}, {"src":"\ud83d\udcf7.jpg"}];
html += "<img src=\"i.jpg\">"; var t = `img/${n}.jpg`, u = "p/" + n + "_big.jpg";
fetch('list.json').then(r => r.json()); var s = 'data:image/png;base64,AAAA.png';
)seed"},
    };
    return TextSeeds(kTexts);
}

Seeds ModernScriptSeeds() {
    static const std::pair<const char*, std::string_view> kTexts[] = {
        {"fetch-list.js",
         R"seed(fetch('list.json').then(function (r) { return r.json(); }).then(function (l) {
  l.forEach(function (u) { var i = new Image(); i.src = u; document.body.appendChild(i); });
}).catch(function () { location.href = 'failed.html'; });
)seed"},
        {"xhr.js", R"seed(var x = new XMLHttpRequest();
x.onload = function () { document.getElementById('g').innerHTML = x.responseText; };
x.open('GET', 'part.html'); x.send();
)seed"},
        {"selectors-events.js", R"seed(document.addEventListener('DOMContentLoaded', function () {
  document.querySelectorAll('#g > a[href$=".jpg"]:not(.x), div.a ~ p:nth-child(2n+1)').forEach(function (a) {
    a.addEventListener('click', function (e) { e.preventDefault(); a.closest('div').dataset.full = a.href; });
  });
});
)seed"},
        {"timers-promises.js",
         R"seed(var n = 0, t = setInterval(function () { if (++n > 3) clearInterval(t); }, 10);
requestAnimationFrame(function (ts) { document.body.style.backgroundImage = 'url(bg' + ts + '.jpg)'; });
Promise.all([1, 2].map(function (k) { return new Promise(function (ok) { setTimeout(ok, k); }); })).then(function () {
  new IntersectionObserver(function (es) { es.forEach(function (e) { e.target.src = e.target.getAttribute('data-src'); }); })
    .observe(document.querySelector('[data-src]'));
});
)seed"},
    };
    return TextSeeds(kTexts);
}

Seeds ScriptSeeds() {
    static const std::pair<const char*, std::string_view> kTexts[] = {
        {"navigations.js", R"seed(function go(n) {
  if (n > 3) { window.location.href = "page" + n + ".htm"; }
  else location.replace('start.htm');
}
window.open("big/cat.jpg", "w", "width=600,height=400");
self.navigate("next.htm"); alert("done"); window.close();
)seed"},
        {"document-writes.js", R"seed(var pics = ["a.jpg", "b.jpg", "c.gif"];
for (var i = 0; i < pics.length; i++)
  document.write('<img src="thumbs/' + pics[i] + '">');
document.writeln("<a href='more.htm'>more</a>");
)seed"},
        {"dom.js", R"seed(var d = document.createElement("div");
d.innerHTML = '<a href="inner.htm">inner</a><img src="inner.png">';
document.body.appendChild(d);
var links = document.getElementsByTagName("a");
if (links.length) links[0].href = "changed.htm";
document.images[0] && (document.images[0].src = "swapped.jpg");
)seed"},
        {"form.js", R"seed(var f = document.forms["f"];
f.s.options[f.s.options.length] = new Option("two", "two.htm");
f.s.selectedIndex = 1; f.s.onchange();
f.action = "other.cgi"; f.submit();
)seed"},
        {"timers-and-loops.js", R"seed(setTimeout("location='later.htm'", 100);
var n = 0; while (n < 1000) { n++; }
function g(k) { return k > 0 ? g(k - 1) : 0; } g(50);
)seed"},
        {"vbscript.vbs", R"seed(Sub Show(p)
  Window.Navigate "big/" & p
End Sub
MsgBox "hello" : Show "x.jpg"
)seed"},
    };
    return TextSeeds(kTexts);
}

}  // namespace snap::seeds
