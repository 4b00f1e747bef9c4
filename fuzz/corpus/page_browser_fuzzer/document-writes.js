var pics = ["a.jpg", "b.jpg", "c.gif"];
for (var i = 0; i < pics.length; i++)
  document.write('<img src="thumbs/' + pics[i] + '">');
document.writeln("<a href='more.htm'>more</a>");
