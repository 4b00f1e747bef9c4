var n = 0, t = setInterval(function () { if (++n > 3) clearInterval(t); }, 10);
requestAnimationFrame(function (ts) { document.body.style.backgroundImage = 'url(bg' + ts + '.jpg)'; });
Promise.all([1, 2].map(function (k) { return new Promise(function (ok) { setTimeout(ok, k); }); })).then(function () {
  new IntersectionObserver(function (es) { es.forEach(function (e) { e.target.src = e.target.getAttribute('data-src'); }); })
    .observe(document.querySelector('[data-src]'));
});
