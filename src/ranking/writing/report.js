(function () {
  "use strict";
  var table = document.querySelector("table.ranking");
  var source = document.getElementById("ranking-data");
  if (!table || !source || !window.jQuery || !jQuery.fn.dataTable) return;
  var data = JSON.parse(source.textContent);
  var columns = data.columns;
  var rows = data.rows;
  var words = data.language;
  var collator = new Intl.Collator(document.documentElement.lang, {numeric: true});
  var ext = jQuery.fn.dataTable.ext;

  // Text for the page's markup, with what could be markup escaped.
  var entities = {"\u003c": "&lt;", "\u003e": "&gt;", "\u0026": "&amp;", "\"": "&quot;", "'": "&#39;"};
  function escaped(text) {
    return String(text).replace(/[\u003c\u003e\u0026"']/g, function (c) { return entities[c]; });
  }

  // A number as the console writes it: six significant digits, as C's "%g".
  function numberText(value) {
    var size = Math.abs(value);
    if (Number.isInteger(value) || (size >= 1e-4 && size < 1e6)) return String(Number(value.toPrecision(6)));
    var parts = Number(value.toPrecision(6)).toExponential().split("e");
    var power = Math.abs(Number(parts[1]));
    return parts[0] + "e" + (parts[1].charAt(0) === "-" ? "-" : "+") + (power < 10 ? "0" : "") + power;
  }

  var dash = "\u2013";

  // A column's value in a row, through its list of values where it has one.
  function valueOf(column, cell) {
    if (!column.values || cell === null) return cell;
    return Array.isArray(cell) ? cell.map(function (i) { return column.values[i]; })
                               : column.values[cell];
  }

  // Each way of showing a value: its text to search, its key to sort and its cell.
  var shown = {
    plain: {
      text: function (v) { return v === null ? "" : typeof v === "number" ? numberText(v) : v; },
      key: function (v) { return v === null || v === "" ? null : v; },
      cell: function (v) {
        return v === null || v === "" ? dash : escaped(typeof v === "number" ? numberText(v) : v);
      }
    },
    // A text as written, sorted by the number it starts with.
    numeral: {
      text: function (v) { return v === null ? "" : v; },
      key: function (v) { var n = v === null ? NaN : parseFloat(v); return isFinite(n) ? n : null; },
      cell: function (v) { return v === null || v === "" ? dash : escaped(v); }
    },
    // [name, link, uncertain, shoot-out]: the name leads to the match's
    // picture; who won a shoot-out stands small under it.
    match: {
      text: function (v) { return v[0]; },
      key: function (v) { return v[0]; },
      cell: function (v) {
        var name = escaped(v[0]);
        if (v[1]) name = "<a href=\"" + escaped(v[1]) + "\">" + name + "</a>";
        if (v[2]) name += " <i>?</i>";
        return v[3] ? name + " <small>" + escaped(v[3]) + "</small>" : name;
      }
    },
    // [competition, round]: the round small under its competition.
    competition: {
      text: function (v) { return v[1] ? v[0] + " " + v[1] : v[0]; },
      key: function (v) { return v[0] || v[1] ? (v[1] ? v[0] + " " + v[1] : v[0]) : null; },
      cell: function (v) {
        if (!v[0] && !v[1]) return dash;
        return escaped(v[0]) + (v[1] ? " <small>" + escaped(v[1]) + "</small>" : "");
      }
    },
    // [goals, goals]: sorted by the goals in all.
    score: {
      text: function (v) { return v[0] + ":" + v[1]; },
      key: function (v) { return v[0] + v[1]; },
      cell: function (v) { return v[0] + ":" + v[1]; }
    },
    // [side, hull, path]: the hull and the score's path in a square over the final score.
    picture: {
      text: function () { return ""; },
      key: function () { return null; },
      cell: function (v) {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 -" + v[0] + " " + v[0] +
            " " + v[0] + "\"><path d=\"M" + v[1] + "z\"/><path d=\"M" + v[2] + "\"/></svg>";
      }
    },
    hidden: {
      text: function (v) { return Array.isArray(v) ? v.join(" ") : v === null ? "" : String(v); },
      key: function () { return null; },
      cell: function () { return ""; }
    }
  };

  // A text column sorts by each text's place in the language's order, found
  // once for the whole column when it is first sorted.
  function textPlaces(index, column) {
    var view = shown[column.shown];
    var keys = rows.map(function (row) { return view.key(valueOf(column, row[index])); });
    var known = [];
    keys.forEach(function (key, i) { if (key !== null) known.push(i); });
    known.sort(function (a, b) { return collator.compare(keys[a], keys[b]) || a - b; });
    var places = keys.map(function () { return null; });
    known.forEach(function (i, n) {
      var before = known[n - 1];
      places[i] = n === 0 ? 0 : places[before] + (collator.compare(keys[before], keys[i]) === 0 ? 0 : 1);
    });
    return places;
  }

  // Empty values last, whichever way a column is sorted.
  function compare(x, y) {
    if (x === null || y === null) return (x === null) - (y === null);
    return x < y ? -1 : x > y ? 1 : 0;
  }
  ext.type.order["napinavost-asc"] = compare;
  ext.type.order["napinavost-desc"] = function (x, y) {
    if (x === null || y === null) return (x === null) - (y === null);
    return compare(y, x);
  };

  var settings = columns.map(function (column, index) {
    var view = shown[column.shown];
    var places = null;
    return {
      title: escaped(column.label),
      visible: column.shown !== "hidden",
      searchable: column.searched,
      orderable: column.sort !== "",
      orderSequence: column.first === "desc" ? ["desc", "asc"] : ["asc", "desc"],
      type: "napinavost",
      data: function (row, type) {
        var value = valueOf(column, row[index]);
        if (type === "display") return view.cell(value);
        if (type === "filter") return escaped(view.text(value));
        if (type === "sort") {
          if (column.sort !== "text") return view.key(value);
          places = places || textPlaces(index, column);
          return places[row[row.length - 1]];
        }
        return value;
      }
    };
  });
  // The page's own order: the rows' places as written, which also decide
  // between equal values.
  rows.forEach(function (row, i) { row.push(i); });
  var position = settings.length;
  settings.push({
    visible: false, searchable: false, type: "napinavost",
    data: function (row) { return row[row.length - 1]; }
  });

  // The hidden columns' headers, which the table library takes away again.
  var head = table.tHead.rows[0];
  columns.forEach(function (column) {
    if (column.shown === "hidden") head.appendChild(document.createElement("th"));
  });
  head.appendChild(document.createElement("th"));

  var rank = columns.findIndex(function (column) { return column.name === "rank"; });
  jQuery(table).DataTable({
    data: rows,
    columns: settings,
    deferRender: true,
    autoWidth: false,
    orderClasses: false,
    order: [[rank, "asc"]],
    orderFixed: {post: [[position, "asc"]]},
    pageLength: 25,
    lengthMenu: [[25, 100, -1], [25, 100, words.all]],
    language: {
      search: words.search,
      lengthMenu: words.lengthMenu,
      info: words.info,
      infoEmpty: words.infoEmpty,
      infoFiltered: words.infoFiltered,
      thousands: words.thousands,
      zeroRecords: words.zeroRecords,
      emptyTable: words.emptyTable,
      paginate: {first: words.first, previous: words.previous, next: words.next, last: words.last},
      aria: {sortAscending: words.sortAscending, sortDescending: words.sortDescending}
    }
  });
})();
