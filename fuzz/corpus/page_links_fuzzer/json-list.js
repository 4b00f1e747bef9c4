var photos = [{"src":"https:\/\/cdn.example.test\/a.jpg"},
{"src":"b\u002Fc.png?v=2"}, {"src":"\ud83d\udcf7.jpg"}];
html += "<img src=\"i.jpg\">"; var t = `img/${n}.jpg`, u = "p/" + n + "_big.jpg";
fetch('list.json').then(r => r.json()); var s = 'data:image/png;base64,AAAA.png';
