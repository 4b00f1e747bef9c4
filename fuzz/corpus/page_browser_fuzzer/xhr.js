var x = new XMLHttpRequest();
x.onload = function () { document.getElementById('g').innerHTML = x.responseText; };
x.open('GET', 'part.html'); x.send();
