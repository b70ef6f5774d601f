// The board viewer: the board drawn on a canvas beside its bill of
// materials or its nets. Everything it shows comes from the page's data
// block; every text of the board goes into the page as text, never markup.
(function () {
  'use strict';

  const data = JSON.parse(document.getElementById('board-data').textContent);
  const TRACK = 0, ARC = 1, VIA = 2, FILL = 3, PAD = 4, HOLE = 5, TEXT = 6, AREA = 7;
  const CIRCLE = 1, OCTAGON = 3;
  const DEG = Math.PI / 180;

  // ---- The board's data, indexed ----

  const nets = new Map(Object.entries(data.nets).map(([h, name]) => [Number(h), name]));
  const components = new Map();
  for (const [h, c] of Object.entries(data.components)) {
    components.set(Number(h), {
      handle: Number(h), ref: c[0], comment: c[1], pattern: c[2], side: c[3], x: c[4], y: c[5],
      pads: [], box: null, nets: new Set(),
    });
  }
  const pads = [];  // every pad item with its layer, for pointing and highlighting
  const netPadCount = new Map();

  function grow(box, x, y, r) {
    if (!box) return [x - r, y - r, x + r, y + r];
    return [Math.min(box[0], x - r), Math.min(box[1], y - r), Math.max(box[2], x + r), Math.max(box[3], y + r)];
  }

  for (const layer of data.layers) {
    layer.visible = true;
    for (const item of layer.items) {
      if (item[0] !== PAD) continue;
      const pad = {x: item[1], y: item[2], w: item[3], h: item[4], rot: item[7], net: item[8],
                   comp: item[9], name: item[10], layer: layer, item: item};
      pads.push(pad);
      netPadCount.set(pad.net, (netPadCount.get(pad.net) || 0) + 1);
      const c = components.get(pad.comp);
      if (c) {
        c.pads.push(pad);
        c.box = grow(c.box, pad.x, pad.y, Math.hypot(pad.w, pad.h) / 2);
        if (nets.has(pad.net)) c.nets.add(nets.get(pad.net));
      }
    }
  }
  for (const c of components.values()) if (!c.box) c.box = grow(null, c.x, c.y, 20);

  const bomRows = data.bom.map((g) => ({comment: g[0], pattern: g[1], comps: g[2].filter((h) => components.has(h))}));
  const netRows = [...nets.entries()].map(([h, name]) => ({net: h, name: name}))
    .sort((a, b) => a.name < b.name ? -1 : a.name > b.name ? 1 : a.net - b.net);

  // The board's frame: its outline from its settings, else what is drawn.
  const frame = data.outline || data.extent || [0, 0, 1000, 1000];
  const centre = [(frame[0] + frame[2]) / 2, (frame[1] + frame[3]) / 2];
  const size = [Math.max(frame[2] - frame[0], 1), Math.max(frame[3] - frame[1], 1)];

  // ---- What the user chose ----

  const storageKey = 'pcb9-viewer:' + data.file + ':' + data.digest;
  const state = {
    side: 'top', mode: 'bom', dim: 0.25, zoom: 1, panX: 0, panY: 0,
    row: -1, net: null, filter: '', placed: loadPlaced(),
  };

  function loadPlaced() {
    try {
      const saved = JSON.parse(localStorage.getItem(storageKey) || '[]');
      return new Set(Array.isArray(saved) ? saved.filter((h) => components.has(h)) : []);
    } catch (e) {
      return new Set();
    }
  }

  function savePlaced() {
    try {
      localStorage.setItem(storageKey, JSON.stringify([...state.placed]));
    } catch (e) { /* storage off or full: the marks last as long as the page */ }
  }

  // ---- The page ----

  function element(tag, attributes, text) {
    const e = document.createElement(tag);
    for (const [k, v] of Object.entries(attributes || {})) e.setAttribute(k, v);
    if (text !== undefined) e.textContent = text;
    return e;
  }

  const header = element('header');
  const title = element('h1', {title: data.title}, data.file);
  const sideButtons = element('div', {class: 'group'});
  const modeButtons = element('div', {class: 'group'});
  const filter = element('input', {type: 'search', id: 'filter', placeholder: 'Filter: designator, comment, pattern, net'});
  const dimLabel = element('label', {class: 'group'}, 'Dim ');
  const dim = element('input', {type: 'range', id: 'dim', min: '0', max: '100', value: String(state.dim * 100)});
  dimLabel.appendChild(dim);
  const themeButton = element('button', {id: 'theme'}, 'Light');
  header.append(title, sideButtons, modeButtons, filter, dimLabel, themeButton);

  const main = element('main');
  const list = element('div', {id: 'list'});
  const view = element('div', {id: 'view'});
  const canvas = element('canvas', {id: 'board'});
  const legend = element('div', {id: 'legend'});
  const tip = element('div', {id: 'tip'});
  view.append(canvas, legend);
  main.append(list, view);
  document.body.append(header, main, tip);

  function buttonRow(parent, choices, key, after) {
    for (const [value, caption] of choices) {
      const b = element('button', {'data-value': value, id: key + '-' + value}, caption);
      b.addEventListener('click', () => {
        state[key] = value;
        after();
      });
      parent.appendChild(b);
    }
  }
  function markButtons(parent, value) {
    for (const b of parent.children) b.classList.toggle('on', b.getAttribute('data-value') === value);
  }
  buttonRow(sideButtons, [['top', 'Top'], ['bottom', 'Bottom'], ['both', 'Both']], 'side', () => {
    markButtons(sideButtons, state.side);
    redraw();
  });
  buttonRow(modeButtons, [['bom', 'BOM'], ['nets', 'Nets']], 'mode', () => {
    markButtons(modeButtons, state.mode);
    buildList();
  });
  markButtons(sideButtons, state.side);
  markButtons(modeButtons, state.mode);

  // The legend: the top layer first, as the picture's.
  for (const layer of [...data.layers].reverse()) {
    const label = element('label');
    const box = element('input', {type: 'checkbox', 'data-layer': layer.name});
    box.checked = true;
    box.addEventListener('change', () => {
      layer.visible = box.checked;
      redraw();
    });
    const swatch = element('span', {class: 'swatch'});
    swatch.style.background = layer.colour;
    label.append(box, swatch, document.createTextNode(layer.name));
    legend.appendChild(label);
  }

  function setTheme(light) {
    document.body.classList.toggle('light', light);
    themeButton.textContent = light ? 'Dark' : 'Light';
    try { localStorage.setItem('pcb9-viewer:theme', light ? 'light' : 'dark'); } catch (e) { /* kept for the page */ }
    redraw();
  }
  themeButton.addEventListener('click', () => setTheme(!document.body.classList.contains('light')));
  let savedTheme = null;
  try { savedTheme = localStorage.getItem('pcb9-viewer:theme'); } catch (e) { /* none */ }
  document.body.classList.toggle('light', savedTheme === 'light');
  themeButton.textContent = savedTheme === 'light' ? 'Dark' : 'Light';

  dim.addEventListener('input', () => {
    state.dim = Number(dim.value) / 100;
    redraw();
  });
  filter.addEventListener('input', () => {
    state.filter = filter.value.trim().toLowerCase();
    buildList();
  });

  // ---- The list: BOM rows or nets ----

  let shownRows = [];  // indexes into bomRows or netRows, as listed

  function matches(texts) {
    if (!state.filter) return true;
    return texts.some((t) => t.toLowerCase().includes(state.filter));
  }

  function bomRowMatches(row) {
    const texts = [row.comment, row.pattern];
    for (const h of row.comps) {
      const c = components.get(h);
      texts.push(c.ref, ...c.nets);
    }
    return matches(texts);
  }

  function placedBox(handles) {
    const box = element('input', {type: 'checkbox', class: 'placed'});
    box.checked = handles.length > 0 && handles.every((h) => state.placed.has(h));
    box.addEventListener('click', (event) => event.stopPropagation());
    box.addEventListener('change', () => {
      for (const h of handles) box.checked ? state.placed.add(h) : state.placed.delete(h);
      savePlaced();
      buildList();
      redraw();
    });
    return box;
  }

  function bomRowElement(row, index) {
    const tr = element('tr', {'data-row': String(index)});
    const placed = element('td');
    placed.appendChild(placedBox(row.comps));
    const refs = element('td', {class: 'refs'});
    for (const h of row.comps) {
      const label = element('label', {class: 'ref' + (state.placed.has(h) ? ' placed' : '')});
      label.append(placedBox([h]), document.createTextNode(components.get(h).ref));
      label.addEventListener('click', (event) => event.stopPropagation());
      refs.appendChild(label);
    }
    tr.append(placed, element('td', {class: 'qty'}, String(row.comps.length)), refs,
              element('td', {}, row.comment), element('td', {}, row.pattern));
    return tr;
  }

  function netRowElement(row, index) {
    const tr = element('tr', {'data-row': String(index)});
    tr.append(element('td', {}, row.name), element('td', {class: 'qty'}, String(netPadCount.get(row.net) || 0)));
    return tr;
  }

  function buildList() {
    const bom = state.mode === 'bom';
    const table = element('table', {id: bom ? 'bom' : 'nets'});
    const head = element('tr');
    for (const h of bom ? ['Placed', 'Qty', 'Designators', 'Comment', 'Pattern'] : ['Net', 'Pads']) {
      head.appendChild(element('th', {}, h));
    }
    const thead = element('thead');
    thead.appendChild(head);
    const tbody = element('tbody');
    shownRows = [];
    const rows = bom ? bomRows : netRows;
    rows.forEach((row, index) => {
      if (bom ? !bomRowMatches(row) : !matches([row.name])) return;
      shownRows.push(index);
      const tr = bom ? bomRowElement(row, index) : netRowElement(row, index);
      if (bom ? index === state.row : row.net === state.net) tr.classList.add('selected');
      tr.addEventListener('click', () => (bom ? selectRow(index === state.row ? -1 : index)
                                              : selectNet(row.net === state.net ? null : row.net)));
      tbody.appendChild(tr);
    });
    table.append(thead, tbody);
    list.replaceChildren(table);
  }

  function markSelectedRow() {
    const key = state.mode === 'bom' ? state.row : netRows.findIndex((r) => r.net === state.net);
    for (const tr of list.querySelectorAll('tbody tr')) {
      const on = Number(tr.getAttribute('data-row')) === key;
      tr.classList.toggle('selected', on);
      if (on) tr.scrollIntoView({block: 'nearest'});
    }
  }

  function selectRow(index, pan = true) {
    state.row = index;
    markSelectedRow();
    highlightChanged();
    if (pan && index >= 0) panTo(bomRows[index].comps);
  }

  function selectNet(net) {
    state.net = net;
    markSelectedRow();
    highlightChanged();
  }

  document.addEventListener('keydown', (event) => {
    if (event.target === filter && event.key !== 'ArrowDown' && event.key !== 'ArrowUp') return;
    if (event.key === 'Escape') {
      state.row = -1;
      selectNet(null);
      return;
    }
    if (event.key !== 'ArrowDown' && event.key !== 'ArrowUp' || shownRows.length === 0) return;
    event.preventDefault();
    const current = state.mode === 'bom' ? state.row : netRows.findIndex((r) => r.net === state.net);
    let at = shownRows.indexOf(current);
    at = at < 0 ? 0 : Math.max(0, Math.min(shownRows.length - 1, at + (event.key === 'ArrowDown' ? 1 : -1)));
    if (state.mode === 'bom') selectRow(shownRows[at]);
    else selectNet(netRows[shownRows[at]].net);
  });

  // ---- Drawing ----

  // Path2D of a pad's or fill's outline, turned; every outline winds the
  // same way, so that shapes in one path never cut holes in each other.
  function addRect(path, x, y, w, h, r, rot) {
    r = Math.max(0, Math.min(r, w / 2, h / 2));
    const t = rot * DEG, cos = Math.cos(t), sin = Math.sin(t);
    const corners = [[w / 2 - r, h / 2 - r], [-w / 2 + r, h / 2 - r], [-w / 2 + r, -h / 2 + r], [w / 2 - r, -h / 2 + r]];
    path.moveTo(x + (w / 2) * cos - (h / 2 - r) * sin, y + (w / 2) * sin + (h / 2 - r) * cos);
    corners.forEach(([cx, cy], k) => {
      const a = t + k * Math.PI / 2;
      path.arc(x + cx * cos - cy * sin, y + cx * sin + cy * cos, r, a, a + Math.PI / 2, false);
    });
    path.closePath();
  }

  function addOctagon(path, x, y, w, h, rot) {
    const c = Math.min(w, h) * (1 - 1 / Math.SQRT2), l = -w / 2, r = w / 2, b = -h / 2, t = h / 2;
    const points = [[r, b + c], [r, t - c], [r - c, t], [l + c, t], [l, t - c], [l, b + c], [l + c, b], [r - c, b]];
    const a = rot * DEG, cos = Math.cos(a), sin = Math.sin(a);
    points.forEach(([px, py], k) => {
      const sx = x + px * cos - py * sin, sy = y + px * sin + py * cos;
      if (k === 0) path.moveTo(sx, sy); else path.lineTo(sx, sy);
    });
    path.closePath();
  }

  function addCircle(path, x, y, d) {
    path.moveTo(x + d / 2, y);
    path.arc(x, y, d / 2, 0, 2 * Math.PI, false);
    path.closePath();
  }

  function isWholeCircle(start, end) {
    return (end - start) % 360 === 0;
  }

  function addArc(path, x, y, r, start, end) {
    if (isWholeCircle(start, end)) {
      path.moveTo(x + r, y);
      path.arc(x, y, r, 0, 2 * Math.PI, false);
      return;
    }
    path.moveTo(x + r * Math.cos(start * DEG), y + r * Math.sin(start * DEG));
    path.arc(x, y, r, start * DEG, end * DEG, false);
  }

  // An area's outline: its vertices in order, an entry with arc data joined
  // to the next vertex along its arc, from whichever end lies nearer.
  function areaPath(points) {
    const path = new Path2D();
    points.forEach((p, k) => {
      if (k === 0) path.moveTo(p[0], p[1]); else path.lineTo(p[0], p[1]);
      if (p.length < 7 || p[4] <= 0 || isWholeCircle(p[5], p[6])) return;
      const [, , cx, cy, r, a0, a1] = p;
      const sx = cx + r * Math.cos(a0 * DEG), sy = cy + r * Math.sin(a0 * DEG);
      const ex = cx + r * Math.cos(a1 * DEG), ey = cy + r * Math.sin(a1 * DEG);
      const fromStart = Math.hypot(sx - p[0], sy - p[1]) <= Math.hypot(ex - p[0], ey - p[1]);
      path.lineTo(fromStart ? sx : ex, fromStart ? sy : ey);
      path.arc(cx, cy, r, fromStart ? a0 * DEG : a1 * DEG, fromStart ? a1 * DEG : a0 * DEG, !fromStart);
    });
    path.closePath();
    return path;
  }

  // Paths of at most kChunk items each: the browser's cost of adding to a
  // path grows with the path, so one path of a whole layer would make a
  // large board take quadratic time.
  const kChunk = 512;
  function chunks() {
    return {paths: [new Path2D()], count: 0};
  }
  function nextPath(c) {
    if (c.count++ === kChunk) {
      c.paths.push(new Path2D());
      c.count = 1;
    }
    return c.paths[c.paths.length - 1];
  }

  // The paths of a set of items: filled shapes, strokes by width, areas,
  // texts. Made once for each layer, and for the highlighted items at each
  // change of the highlight.
  function makeShapes(items) {
    const shapes = {fill: chunks(), strokes: new Map(), areas: [], texts: []};
    const stroke = (w) => {
      if (!shapes.strokes.has(w)) shapes.strokes.set(w, chunks());
      return nextPath(shapes.strokes.get(w));
    };
    for (const it of items) {
      switch (it[0]) {
        case TRACK: { const p = stroke(it[5]); p.moveTo(it[1], it[2]); p.lineTo(it[3], it[4]); break; }
        case ARC: addArc(stroke(it[6]), it[1], it[2], it[3], it[4], it[5]); break;
        case VIA: addCircle(nextPath(shapes.fill), it[1], it[2], it[3]); break;
        case FILL: addRect(nextPath(shapes.fill), it[1], it[2], it[3], it[4], 0, it[5]); break;
        case PAD:
          if (it[5] === CIRCLE) addCircle(nextPath(shapes.fill), it[1], it[2], it[3]);
          else if (it[5] === OCTAGON) addOctagon(nextPath(shapes.fill), it[1], it[2], it[3], it[4], it[7]);
          else addRect(nextPath(shapes.fill), it[1], it[2], it[3], it[4], it[6], it[7]);
          break;
        case HOLE: addCircle(nextPath(shapes.fill), it[1], it[2], it[3]); break;
        case TEXT: shapes.texts.push(it); break;
        case AREA: shapes.areas.push(areaPath(it[2])); break;
        default: break;
      }
    }
    return shapes;
  }

  for (const layer of data.layers) layer.shapes = makeShapes(layer.items);
  // Shapes of the highlighted items of each layer: the selected net's, and
  // the pads of the selected row's components, drawn above it.
  let netShapes = new Map(), compShapes = new Map();
  let highlightComps = new Set();

  function netOf(item) {
    switch (item[0]) {
      case TRACK: return item[6];
      case ARC: return item[7];
      case VIA: return item[4];
      case FILL: return item[6];
      case PAD: return item[8];
      case AREA: return item[1];
      default: return null;
    }
  }

  function shapesOf(keep) {
    const shapes = new Map();
    for (const layer of data.layers) {
      const items = layer.items.filter(keep);
      if (items.length) shapes.set(layer, makeShapes(items));
    }
    return shapes;
  }

  function highlightChanged() {
    highlightComps = new Set(state.row >= 0 ? bomRows[state.row].comps : []);
    netShapes = state.net === null ? new Map() : shapesOf((it) => netOf(it) === state.net);
    compShapes = highlightComps.size === 0 ? new Map() : shapesOf((it) => it[0] === PAD && highlightComps.has(it[9]));
    redraw();
  }

  function css(name) {
    return getComputedStyle(document.body).getPropertyValue(name).trim();
  }

  // The panels shown: each with its rectangle on the canvas (CSS pixels)
  // and whether it shows the board from below (mirrored).
  function panels() {
    const w = canvas.clientWidth, h = canvas.clientHeight;
    if (state.side === 'both') {
      return [{side: 'top', x: 0, y: 0, w: w / 2, h: h, mirror: 1},
              {side: 'bottom', x: w / 2, y: 0, w: w / 2, h: h, mirror: -1}];
    }
    return [{side: state.side, x: 0, y: 0, w: w, h: h, mirror: state.side === 'bottom' ? -1 : 1}];
  }

  function scaleOf(panel) {
    return Math.min(panel.w / size[0], panel.h / size[1]) * 0.92 * state.zoom;
  }

  // Board (mils, y up) to canvas CSS pixels in a panel, and back.
  function toScreen(panel, x, y) {
    const s = scaleOf(panel);
    return [panel.x + panel.w / 2 + state.panX + panel.mirror * (x - centre[0]) * s,
            panel.y + panel.h / 2 + state.panY - (y - centre[1]) * s];
  }
  function toBoard(panel, sx, sy) {
    const s = scaleOf(panel);
    return [centre[0] + (sx - panel.x - panel.w / 2 - state.panX) / (panel.mirror * s),
            centre[1] - (sy - panel.y - panel.h / 2 - state.panY) / s];
  }

  function layerShown(layer, panel) {
    if (!layer.visible) return false;
    return panel.side === 'top' ? layer.side !== 'bottom' : layer.side !== 'top';
  }

  function drawText(ctx, it, s) {
    const [, x, y, height, rot, mirrored, text] = it;
    if (height * s < 1.5) return;  // too small to read
    ctx.save();
    ctx.translate(x, y);
    ctx.rotate(rot * DEG);
    ctx.scale(mirrored ? -1 : 1, -1);
    ctx.font = (height / 0.73) + 'px "DejaVu Sans Mono", monospace';
    ctx.fillText(text, 0, 0);
    ctx.restore();
  }

  function drawShapes(ctx, shapes, colour, s) {
    ctx.fillStyle = colour;
    ctx.strokeStyle = colour;
    for (const path of shapes.fill.paths) ctx.fill(path);
    for (const [w, chunked] of shapes.strokes) {
      ctx.lineWidth = Math.max(w, 1 / s);
      for (const path of chunked.paths) ctx.stroke(path);
    }
    ctx.lineWidth = Math.max(5, 1 / s);
    for (const area of shapes.areas) {
      const alpha = ctx.globalAlpha;
      ctx.globalAlpha = alpha * 0.3;
      ctx.fill(area);
      ctx.globalAlpha = alpha;
      ctx.stroke(area);
    }
    for (const it of shapes.texts) drawText(ctx, it, s);
  }

  function drawPanel(ctx, panel, dpr) {
    const s = scaleOf(panel);
    ctx.save();
    ctx.beginPath();
    ctx.rect(panel.x * dpr, panel.y * dpr, panel.w * dpr, panel.h * dpr);
    ctx.clip();
    const [ox, oy] = toScreen(panel, 0, 0);
    ctx.setTransform(dpr * panel.mirror * s, 0, 0, -dpr * s, dpr * ox, dpr * oy);
    ctx.lineCap = 'round';
    ctx.lineJoin = 'round';
    if (data.outline) {
      ctx.fillStyle = css('--board-fill');
      ctx.fillRect(frame[0], frame[1], size[0], size[1]);
    }
    const order = panel.side === 'bottom' ? [...data.layers].reverse() : data.layers;
    const lit = netShapes.size > 0 || compShapes.size > 0;
    for (const layer of order) {
      if (!layerShown(layer, panel)) continue;
      const copper = layer.id >= 1 && layer.id <= 32;
      ctx.globalAlpha = (copper ? 0.85 : 1) * (lit ? state.dim : 1);
      drawShapes(ctx, layer.shapes, layer.colour, s);
    }
    ctx.globalAlpha = 1;
    const highlight = css('--highlight');
    for (const [shapes, colour] of [[netShapes, css('--net-highlight')], [compShapes, highlight]]) {
      for (const layer of order) {
        if (layerShown(layer, panel) && shapes.has(layer)) drawShapes(ctx, shapes.get(layer), colour, s);
      }
    }
    drawMarks(ctx, panel, s, highlight);
    if (data.outline) {
      ctx.strokeStyle = css('--board-edge');
      ctx.lineWidth = Math.max(5, 1 / s);
      ctx.strokeRect(frame[0], frame[1], size[0], size[1]);
    }
    ctx.restore();
  }

  function onPanel(c, panel) {
    return panel.side === 'top' ? c.side !== 'B' : c.side === 'B';
  }

  // Selected components framed; placed ones ticked.
  function drawMarks(ctx, panel, s, highlight) {
    ctx.lineWidth = 2 / s;
    ctx.strokeStyle = highlight;
    for (const h of highlightComps) {
      const c = components.get(h);
      if (!onPanel(c, panel)) continue;
      const m = 6 / s;
      ctx.strokeRect(c.box[0] - m, c.box[1] - m, c.box[2] - c.box[0] + 2 * m, c.box[3] - c.box[1] + 2 * m);
    }
    ctx.strokeStyle = css('--placed');
    ctx.lineWidth = 3 / s;
    for (const h of state.placed) {
      const c = components.get(h);
      if (!onPanel(c, panel)) continue;
      const x = (c.box[0] + c.box[2]) / 2, y = (c.box[1] + c.box[3]) / 2, r = 7 / s;
      ctx.beginPath();
      ctx.moveTo(x - r, y);
      ctx.lineTo(x - r / 3, y - r * 0.7);
      ctx.lineTo(x + r, y + r * 0.8);
      ctx.stroke();
    }
  }

  let pending = false;
  let firstDrawn = false;
  function redraw() {
    if (pending) return;
    pending = true;
    requestAnimationFrame(draw);
  }

  function draw() {
    pending = false;
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * dpr)), h = Math.max(1, Math.round(canvas.clientHeight * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    const ctx = canvas.getContext('2d');
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = css('--canvas-bg');
    ctx.fillRect(0, 0, w, h);
    for (const panel of panels()) drawPanel(ctx, panel, dpr);
    if (!firstDrawn) {
      firstDrawn = true;
      api.firstDrawMs = performance.now();
    }
    api.draws++;
  }

  // ---- Pointing: zoom, pan, hover, click ----

  function panelAt(sx) {
    return panels().find((p) => sx >= p.x && sx < p.x + p.w) || panels()[0];
  }

  function padAt(panel, sx, sy) {
    const [x, y] = toBoard(panel, sx, sy);
    const slack = 2 / scaleOf(panel);
    for (let k = pads.length - 1; k >= 0; --k) {
      const p = pads[k];
      if (!layerShown(p.layer, panel)) continue;
      const t = -p.rot * DEG, dx = x - p.x, dy = y - p.y;
      const u = dx * Math.cos(t) - dy * Math.sin(t), v = dx * Math.sin(t) + dy * Math.cos(t);
      if (Math.abs(u) <= p.w / 2 + slack && Math.abs(v) <= p.h / 2 + slack) return p;
    }
    return null;
  }

  function componentAt(panel, sx, sy) {
    const [x, y] = toBoard(panel, sx, sy);
    let best = null;
    for (const c of components.values()) {
      if (!onPanel(c, panel) || x < c.box[0] || x > c.box[2] || y < c.box[1] || y > c.box[3]) continue;
      const area = (c.box[2] - c.box[0]) * (c.box[3] - c.box[1]);
      if (!best || area < best.area) best = {c: c, area: area};
    }
    return best && best.c;
  }

  function local(event) {
    const r = canvas.getBoundingClientRect();
    return [event.clientX - r.left, event.clientY - r.top];
  }

  canvas.addEventListener('wheel', (event) => {
    event.preventDefault();
    const [sx, sy] = local(event);
    const panel = panelAt(sx);
    const factor = Math.exp(-event.deltaY * 0.0015);
    const zoom = Math.max(0.05, Math.min(5000, state.zoom * factor));
    const dx = sx - panel.x - panel.w / 2 - state.panX, dy = sy - panel.y - panel.h / 2 - state.panY;
    state.panX += dx * (1 - zoom / state.zoom);
    state.panY += dy * (1 - zoom / state.zoom);
    state.zoom = zoom;
    redraw();
  }, {passive: false});

  let drag = null;
  canvas.addEventListener('mousedown', (event) => {
    drag = {x: event.clientX, y: event.clientY, panX: state.panX, panY: state.panY, moved: false};
  });
  window.addEventListener('mousemove', (event) => {
    if (drag) {
      const dx = event.clientX - drag.x, dy = event.clientY - drag.y;
      if (Math.abs(dx) + Math.abs(dy) > 3) drag.moved = true;
      if (drag.moved) {
        canvas.classList.add('dragging');
        state.panX = drag.panX + dx;
        state.panY = drag.panY + dy;
        tip.style.display = 'none';
        redraw();
        return;
      }
    }
    if (event.target !== canvas) {
      tip.style.display = 'none';
      return;
    }
    showTip(event);
  });
  window.addEventListener('mouseup', (event) => {
    if (!drag) return;
    const moved = drag.moved;
    drag = null;
    canvas.classList.remove('dragging');
    if (!moved && event.target === canvas) clickBoard(event);
  });
  canvas.addEventListener('dblclick', () => {
    state.zoom = 1;
    state.panX = state.panY = 0;
    redraw();
  });
  canvas.addEventListener('mouseleave', () => { tip.style.display = 'none'; });

  function showTip(event) {
    const [sx, sy] = local(event);
    const pad = padAt(panelAt(sx), sx, sy);
    if (!pad) {
      tip.style.display = 'none';
      return;
    }
    const c = components.get(pad.comp);
    tip.textContent = (c ? c.ref : 'free pad') + '  pad ' + pad.name + '\nnet ' +
                      (nets.has(pad.net) ? nets.get(pad.net) : '(none)') + '\n' + pad.layer.name;
    tip.style.left = (event.clientX + 14) + 'px';
    tip.style.top = (event.clientY + 14) + 'px';
    tip.style.display = 'block';
  }

  // A click on a pad selects its net and its component's row; on a
  // component's body its row; elsewhere it clears both.
  function clickBoard(event) {
    const [sx, sy] = local(event);
    const panel = panelAt(sx);
    const pad = padAt(panel, sx, sy);
    const c = pad ? components.get(pad.comp) : componentAt(panel, sx, sy);
    state.net = pad && nets.has(pad.net) ? pad.net : null;
    const row = c ? bomRows.findIndex((r) => r.comps.includes(c.handle)) : -1;
    selectRow(row, false);
  }

  // Centres the view on the components (in the panel of their side).
  function panTo(handles) {
    let box = null;
    for (const h of handles) {
      const c = components.get(h);
      box = grow(grow(box, c.box[0], c.box[1], 0), c.box[2], c.box[3], 0);
    }
    if (!box) return;
    const all = panels();
    const bottom = components.get(handles[0]).side === 'B';
    const panel = all.find((p) => p.side === (bottom ? 'bottom' : 'top')) || all[0];
    const [sx, sy] = toScreen(panel, (box[0] + box[2]) / 2, (box[1] + box[3]) / 2);
    state.panX += panel.x + panel.w / 2 - sx;
    state.panY += panel.y + panel.h / 2 - sy;
    redraw();
  }

  new ResizeObserver(redraw).observe(view);

  // What the tests and the bench read: where a board point lies on the
  // page, and when the board was first drawn.
  const api = {
    draws: 0,
    firstDrawMs: null,
    pageOf(x, y, side) {
      const panel = panels().find((p) => p.side === (side || 'top')) || panels()[0];
      const [sx, sy] = toScreen(panel, x, y);
      const r = canvas.getBoundingClientRect();
      return [r.left + sx, r.top + sy];
    },
  };
  window.pcb9Viewer = api;

  buildList();
  redraw();
})();
