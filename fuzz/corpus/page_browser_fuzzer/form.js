var f = document.forms["f"];
f.s.options[f.s.options.length] = new Option("two", "two.htm");
f.s.selectedIndex = 1; f.s.onchange();
f.action = "other.cgi"; f.submit();
