document.addEventListener('DOMContentLoaded', function () {
  document.querySelectorAll('#g > a[href$=".jpg"]:not(.x), div.a ~ p:nth-child(2n+1)').forEach(function (a) {
    a.addEventListener('click', function (e) { e.preventDefault(); a.closest('div').dataset.full = a.href; });
  });
});
