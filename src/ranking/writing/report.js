(function () {
  "use strict";
  var table = document.querySelector("table.ranking");
  if (!table) return;
  var body = table.tBodies[0];
  var heads = Array.prototype.slice.call(table.tHead.rows[0].cells);
  var rows = Array.prototype.slice.call(body.rows);
  var positions = rows.map(function (row, i) { return i; });
  var collator = new Intl.Collator(document.documentElement.lang, {numeric: true});
  var keys = [];
  var sorted = heads.findIndex(function (head) { return head.hasAttribute("aria-sort"); });
  var direction = 1;

  function value(type, cell) {
    var text = cell.textContent.trim();
    if (text === "" || text === "\u2013") return null;
    if (type === "text") return text;
    if (type === "score") {
      var goals = text.split(":");
      return Number(goals[0]) + Number(goals[1]);
    }
    var number = parseFloat(text);
    return isNaN(number) ? null : number;
  }

  // Texts become their places in the collator's order, so that every sort
  // compares numbers.
  function columnKeys(column) {
    if (keys[column]) return keys[column];
    var type = heads[column].getAttribute("data-type");
    var values = rows.map(function (row) { return value(type, row.cells[column]); });
    if (type === "text") {
      var known = positions.filter(function (i) { return values[i] !== null; });
      known.sort(function (a, b) { return collator.compare(values[a], values[b]); });
      var places = values.map(function () { return null; });
      known.forEach(function (i, n) {
        var before = known[n - 1];
        places[i] = n === 0 ? 0 :
            places[before] + (collator.compare(values[before], values[i]) === 0 ? 0 : 1);
      });
      values = places;
    }
    keys[column] = values;
    return values;
  }

  function sortBy(column, order) {
    var values = columnKeys(column);
    var sequence = positions.slice().sort(function (a, b) {
      var x = values[a], y = values[b];
      if (x === null || y === null) return (x === null) - (y === null) || a - b;
      return (x - y) * order || a - b;
    });
    var fragment = document.createDocumentFragment();
    sequence.forEach(function (i) { fragment.appendChild(rows[i]); });
    body.appendChild(fragment);
    heads.forEach(function (head) { head.removeAttribute("aria-sort"); });
    heads[column].setAttribute("aria-sort", order === 1 ? "ascending" : "descending");
    sorted = column;
    direction = order;
  }

  heads.forEach(function (head, column) {
    var type = head.getAttribute("data-type");
    if (!type) return;
    var button = document.createElement("button");
    button.type = "button";
    while (head.firstChild) button.appendChild(head.firstChild);
    head.appendChild(button);
    // Numbers from the highest first, as the ranking goes; texts and ranks from the first.
    var first = type === "number" || type === "score" ? -1 : 1;
    head.addEventListener("click", function () {
      sortBy(column, column === sorted ? -direction : first);
    });
  });
})();
