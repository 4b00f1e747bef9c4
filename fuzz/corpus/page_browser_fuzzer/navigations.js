function go(n) {
  if (n > 3) { window.location.href = "page" + n + ".htm"; }
  else location.replace('start.htm');
}
window.open("big/cat.jpg", "w", "width=600,height=400");
self.navigate("next.htm"); alert("done"); window.close();
