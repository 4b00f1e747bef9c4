setTimeout("location='later.htm'", 100);
var n = 0; while (n < 1000) { n++; }
function g(k) { return k > 0 ? g(k - 1) : 0; } g(50);
