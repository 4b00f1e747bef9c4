var d = document.createElement("div");
d.innerHTML = '<a href="inner.htm">inner</a><img src="inner.png">';
document.body.appendChild(d);
var links = document.getElementsByTagName("a");
if (links.length) links[0].href = "changed.htm";
document.images[0] && (document.images[0].src = "swapped.jpg");
