// The script of the report page. It stands in for the tabular data control the page's fixed
// texts were written for: `taskitems` (the data source the sort script drives) and
// `tbltaskitems` (the table the paging buttons call) are defined here as script objects, which
// take precedence over the page elements of those ids. The rows come from snapLogRows, defined
// just before this script. Values only ever reach the page as text nodes; links are made only
// of http and https addresses.

#include "report/reportpage.h"

namespace snap {

const char* ErrorTableScript() {
    return R"js((function () {
  var columns = ['URL', 'Type', 'Time', 'Error', 'Level', 'Referrer'];
  var rows = snapLogRows;
  var shown = rows.slice();
  var page = 0;

  function pageSize() {
    var table = document.getElementById('tbltaskitems');
    var size = table ? parseInt(table.getAttribute('datapagesize'), 10) : NaN;
    return size > 0 ? size : 25;
  }
  function lastPage() {
    return Math.max(0, Math.ceil(shown.length / pageSize()) - 1);
  }
  function compare(a, b, numeric) {
    if (numeric) return Number(a) - Number(b);
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  function sortRows() {
    var index = columns.indexOf(taskitems.SortColumn);
    shown = rows.slice();
    if (index < 0) return;
    var numeric = shown.every(function (r) { return r[index] !== '' && isFinite(r[index]); });
    var sign = taskitems.SortAscending ? 1 : -1;
    shown.sort(function (a, b) { return sign * compare(a[index], b[index], numeric); });
  }
  function cell(value, asLink) {
    var td = document.createElement('td');
    var target = td;
    if (asLink && /^https?:\/\//i.test(value)) {
      var a = document.createElement('a');
      a.href = value;
      a.target = '_blank';
      a.rel = 'noopener noreferrer';
      td.appendChild(a);
      target = a;
    }
    target.appendChild(document.createTextNode(value));
    return td;
  }
  function render() {
    var table = document.getElementById('tbltaskitems');
    var count = document.getElementById('numofitems');
    if (count) count.textContent = String(rows.length);
    if (!table || !table.tBodies.length) return;
    var body = table.tBodies[0];
    while (body.firstChild) body.removeChild(body.firstChild);
    page = Math.min(Math.max(page, 0), lastPage());
    var size = pageSize();
    var end = Math.min(shown.length, (page + 1) * size);
    for (var i = page * size; i < end; ++i) {
      var r = shown[i];
      var tr = document.createElement('tr');
      tr.appendChild(cell(r[0], true));
      tr.appendChild(cell(r[1], false));
      tr.appendChild(cell(r[2], false));
      tr.appendChild(cell(r[3], false));
      tr.appendChild(cell(r[4], false));
      tr.appendChild(cell(r[5], true));
      body.appendChild(tr);
    }
  }

  window.taskitems = {
    SortColumn: '',
    SortAscending: true,
    object: { filter: '' },
    recordset: { recordCount: rows.length },
    Reset: function () { sortRows(); page = 0; render(); },
    reset: function () { this.Reset(); }
  };
  window.tbltaskitems = {
    firstPage: function () { page = 0; render(); },
    previousPage: function () { page -= 1; render(); },
    nextPage: function () { page += 1; render(); },
    lastPage: function () { page = lastPage(); render(); }
  };
  document.addEventListener('DOMContentLoaded', function () { render(); });
})();
)js";
}

}  // namespace snap
