fetch('list.json').then(function (r) { return r.json(); }).then(function (l) {
  l.forEach(function (u) { var i = new Image(); i.src = u; document.body.appendChild(i); });
}).catch(function () { location.href = 'failed.html'; });
