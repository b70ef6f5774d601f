// The board viewer page in a real browser (Debian's chromium, headless, kept
// off the network), on the rich example and on a board whose texts try to
// break out of the page. Judged by the screen's pixels where it matters.
//
//   node viewer_test.js BIN_DIR SOURCE_DIR WORK_DIR NODE_MODULES_DIR
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const {execFileSync} = require('node:child_process');

const [binDir, sourceDir, workDir, modulesDir] = process.argv.slice(2);
const {launchBrowser} = require('./browser.js');

const HOSTILE_NET = '</script><script>alert(1)</script>';
const QUOTED_COMMENT = 'Q"uo\'te\u0001\u0007<b>&amp;';

// ---- Boards and pages ----

function host(...args) {
  execFileSync(path.join(binDir, 'pcb9-host'), args, {stdio: ['ignore', 'ignore', 'inherit']});
}

// The rich example with one net named as a script end and a comment of
// quotes, control characters and markup.
function hostileBoard() {
  let text = fs.readFileSync(path.join(sourceDir, 'examples/board.pcbt'), 'latin1');
  text = text.replace('"TRIG"', '"' + HOSTILE_NET + '"');
  text = text.replace('"NE555"', '"Q\\"uo\'te\\x01\\x07<b>&amp;"');
  const source = path.join(workDir, 'hostile.pcbt'), board = path.join(workDir, 'hostile.PCB');
  fs.writeFileSync(source, text, 'latin1');
  execFileSync(path.join(binDir, 'pcb9-asm'), ['asm', source, '-o', board]);
  return board;
}

function page(board, name) {
  const out = path.join(workDir, name + '.html');
  host('import', board, '--html', out);
  return out;
}

// ---- Pixels ----

// The RGBA pixels of a PNG screenshot (8-bit RGBA or RGB, not interlaced).
function decodePng(buffer) {
  let at = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at), type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.equal(body[8], 8, '8-bit PNG');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat)), stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? line[x - channels] : 0, b = previous[x], c = x >= channels ? previous[x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      line[x] = (line[x] + predictor) & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 4; ++k) pixels[(y * width + x) * 4 + k] = k < channels ? line[x * channels + k] : 255;
    }
    previous = line;
  }
  return {width, height, at: (x, y) => [...pixels.subarray((y * width + x) * 4, (y * width + x) * 4 + 3)]};
}

async function shot(p) {
  return decodePng(await p.screenshot());
}

function hexColour(hex) {
  const n = parseInt(hex.replace('#', ''), 16);
  return [n >> 16 & 255, n >> 8 & 255, n & 255];
}

function near(a, b, tolerance = 12) {
  return a.every((v, k) => Math.abs(v - b[k]) <= tolerance);
}

function count(picture, test) {
  let n = 0;
  for (let y = 0; y < picture.height; ++y) for (let x = 0; x < picture.width; ++x) if (test(picture.at(x, y))) ++n;
  return n;
}

// ---- The browser ----

async function open(context, file) {
  const p = await context.newPage();
  const problems = [], requests = [];
  p.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') problems.push(m.type() + ': ' + m.text()); });
  p.on('pageerror', (e) => problems.push('page error: ' + e.message));
  p.on('dialog', (d) => { problems.push('dialog: ' + d.message()); d.dismiss(); });
  p.on('request', (r) => requests.push(r.url()));
  const url = 'file://' + file;
  await p.goto(url);
  await settle(p);
  return {p, problems, requests, url};
}

// Waits until the page has drawn what the last action asked for.
async function settle(p) {
  await p.waitForFunction(() => window.pcb9Viewer && window.pcb9Viewer.draws > 0, null, {timeout: 15000});
  await p.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

async function boardData(p) {
  return p.evaluate(() => JSON.parse(document.getElementById('board-data').textContent));
}

async function pageOf(p, x, y, side) {
  return p.evaluate(([a, b, s]) => window.pcb9Viewer.pageOf(a, b, s), [x, y, side]);
}

// The pixel at a board point and its eight neighbours, the point's first.
async function pixelsAt(p, x, y, side) {
  const [px, py] = (await pageOf(p, x, y, side)).map(Math.round);
  const picture = await shot(p), around = [];
  for (const [dx, dy] of [[0, 0], [-1, -1], [0, -1], [1, -1], [-1, 0], [1, 0], [-1, 1], [0, 1], [1, 1]])
    around.push(picture.at(px + dx, py + dy));
  return around;
}

// Some pixel at the point (within a pixel, for thin or slanted lines) has
// the colour.
async function litAt(p, colour, x, y, side) {
  return (await pixelsAt(p, x, y, side)).some((c) => near(c, colour));
}

function cssColour(p, name) {
  return p.evaluate((n) => getComputedStyle(document.body).getPropertyValue(n).trim(), name);
}

function clean(opened) {
  assert.deepEqual(opened.problems, [], 'no console error, warning or dialog');
  assert.deepEqual(opened.requests.filter((u) => u !== opened.url), [], 'no request but the page itself');
}

// Items of a layer by form, from the page's own data.
function items(data, layerName, form) {
  const layer = data.layers.find((l) => l.name === layerName);
  return layer ? layer.items.filter((it) => it[0] === form) : [];
}

// ---- The checks ----

const checks = [];
function check(name, run) { checks.push({name, run}); }

check('a BOM row lights its pads and lets go when deselected', async ({p}) => {
  const data = await boardData(p);
  const pads = items(data, 'TopLayer', 4).concat(items(data, 'MultiLayer', 4));
  const rowIndex = data.bom.findIndex((g) => pads.some((it) => it[9] === g[2][0]));
  assert.ok(rowIndex >= 0, 'a row with pads on the top side');
  const pad = pads.find((it) => it[9] === data.bom[rowIndex][2][0]);
  const highlight = hexColour(await cssColour(p, '--highlight'));
  const row = p.locator(`#bom tbody tr[data-row="${rowIndex}"]`);
  // Selected once and let go, the view has moved to the component and
  // stays there.
  await row.locator('td.qty').click();
  await row.locator('td.qty').click();
  await settle(p);
  const before = await pixelsAt(p, pad[1], pad[2]);
  assert.ok(!(await litAt(p, highlight, pad[1], pad[2])), 'not lit before');
  await row.locator('td.qty').click();
  await settle(p);
  assert.ok(await litAt(p, highlight, pad[1], pad[2]), 'lit when its row is selected');
  await row.locator('td.qty').click();
  await settle(p);
  assert.deepEqual(await pixelsAt(p, pad[1], pad[2]), before, 'as before once deselected');
});

check('a layer switched off leaves no pixel of its colour', async ({p}) => {
  // TopLayer's #ff0000, which no other layer comes near; its legend
  // swatch does not count.
  const legend = await p.locator('#legend').boundingBox();
  const red = async () => {
    const picture = await shot(p);
    let n = 0;
    for (let y = 0; y < picture.height; ++y) {
      for (let x = 0; x < picture.width; ++x) {
        if (x >= legend.x && x < legend.x + legend.width && y >= legend.y && y < legend.y + legend.height) continue;
        const [r, g, b] = picture.at(x, y);
        if (r > 150 && g < 60 && b < 60) ++n;
      }
    }
    return n;
  };
  const box = p.locator('#legend input[data-layer="TopLayer"]');
  assert.ok(await red() > 100, 'the top copper shows');
  await box.uncheck();
  await settle(p);
  assert.equal(await red(), 0, 'none of it once switched off');
  await box.check();
  await settle(p);
  assert.ok(await red() > 100, 'back when switched on');
});

check('the filter narrows the rows to designators, comments, patterns and nets', async ({p}) => {
  const data = await boardData(p);
  const rows = () => p.locator('#bom tbody tr').count();
  const all = await rows();
  assert.equal(all, data.bom.length);
  const someComponent = Object.values(data.components)[0];
  const netOnSomePads = Object.values(data.nets).find((n) => n === 'LED_A');
  for (const query of [someComponent[0], someComponent[2], netOnSomePads]) {
    await p.fill('#filter', query);
    const n = await rows();
    assert.ok(n >= 1 && n < all, `"${query}" keeps ${n} of ${all} rows`);
  }
  await p.fill('#filter', 'no such text anywhere');
  assert.equal(await rows(), 0);
  await p.fill('#filter', '');
  assert.equal(await rows(), all);
});

check('hovering a pad shows its component, name, net and layer', async ({p}) => {
  const data = await boardData(p);
  const pad = items(data, 'TopLayer', 4).concat(items(data, 'MultiLayer', 4)).find((it) => data.nets[it[8]]);
  const [x, y] = await pageOf(p, pad[1], pad[2]);
  await p.mouse.move(x, y);
  const tip = p.locator('#tip');
  await tip.waitFor({state: 'visible', timeout: 5000});
  const text = await tip.textContent();
  assert.ok(text.includes('net ' + data.nets[pad[8]]), text);
  assert.ok(text.includes(data.components[pad[9]][0] + '  pad ' + pad[10]), text);
  await p.mouse.move(1, 1);
});

check('a net selected in the list lights its tracks; a pad clicked selects its net', async ({p}) => {
  const data = await boardData(p);
  const track = items(data, 'TopLayer', 0).filter((it) => data.nets[it[6]] && Math.hypot(it[3] - it[1], it[4] - it[2]) > 100)
    .sort((a, b) => b[5] - a[5])[0];
  const net = data.nets[track[6]];
  const mid = [(track[1] + track[3]) / 2, (track[2] + track[4]) / 2];
  const highlight = hexColour(await cssColour(p, '--net-highlight'));
  const before = await pixelsAt(p, ...mid);
  await p.click('#mode-nets');
  await p.locator('#nets tbody tr', {hasText: net}).first().click();
  await settle(p);
  assert.ok(await litAt(p, highlight, ...mid), `${net}'s track lit`);
  await p.keyboard.press('Escape');
  await settle(p);
  assert.deepEqual(await pixelsAt(p, ...mid), before);
  const pad = items(data, 'MultiLayer', 4).find((it) => it[8] === track[6]) || items(data, 'TopLayer', 4).find((it) => it[8] === track[6]);
  await p.mouse.click(...(await pageOf(p, pad[1], pad[2])));
  await settle(p);
  assert.equal(await p.locator('#nets tbody tr.selected td').first().textContent(), net);
  assert.ok(await litAt(p, highlight, ...mid), 'the pad\'s net lit');
  await p.keyboard.press('Escape');
  await p.click('#mode-bom');
});

check('placed marks survive a reload and show on the board', async ({p}) => {
  const placed = (q) => p.locator('#bom tbody tr').nth(0).locator('td').first().locator('input');
  const green = hexColour(await cssColour(p, '--placed'));
  const marks = async () => count(await shot(p), (c) => near(c, green, 30));
  const none = await marks();
  await placed().check();
  await settle(p);
  assert.ok(await marks() > none, 'a mark on the board');
  await p.reload();
  await settle(p);
  assert.ok(await placed().isChecked(), 'still placed after a reload');
  assert.ok(await marks() > none, 'still marked after a reload');
  await placed().uncheck();
});

check('the light theme changes the board\'s background', async ({p}) => {
  const corner = async () => (await shot(p)).at(1395, 795);
  const dark = await corner();
  await p.click('#theme');
  await settle(p);
  assert.notDeepEqual(await corner(), dark);
  await p.click('#theme');
  await settle(p);
});

async function hostileChecks(browser, file) {
  const opened = await open(browser, file);
  const {p} = opened;
  await p.click('#mode-nets');
  const names = await p.locator('#nets tbody tr td:first-child').allTextContents();
  assert.ok(names.includes(HOSTILE_NET), 'the net name shown as text');
  await p.click('#mode-bom');
  const comments = await p.locator('#bom tbody tr td:nth-child(4)').allTextContents();
  assert.ok(comments.includes(QUOTED_COMMENT), 'quotes, control characters and markup shown as text');
  assert.equal(await p.locator('script').count(), 2, 'no script element added');
  assert.equal(await p.locator('b').count(), 0, 'no element made from a text');
  clean(opened);
  await opened.p.close();
}

async function main() {
  fs.mkdirSync(workDir, {recursive: true});
  const rich = page(path.join(binDir, '../examples/board.PCB'), 'board');
  const hostile = page(hostileBoard(), 'hostile');
  const profile = fs.mkdtempSync(path.join(workDir, 'profile-'));
  // The profile folder starts empty; the browser gets it as --user-data-dir.
  const browser = await launchBrowser(modulesDir, profile);
  let failed = 0;
  try {
    const opened = await open(browser, rich);
    for (const c of checks) {
      try {
        await c.run(opened);
        console.log('ok   ' + c.name);
      } catch (e) {
        ++failed;
        console.log('FAIL ' + c.name + '\n     ' + String(e.stack || e).split('\n').slice(0, 3).join('\n     '));
      }
    }
    try {
      clean(opened);
      console.log('ok   the rich example: no console error, no request');
    } catch (e) {
      ++failed;
      console.log('FAIL the rich example: ' + e.message);
    }
    await opened.p.close();
    try {
      await hostileChecks(browser, hostile);
      console.log('ok   hostile texts stay text, no script runs, no request');
    } catch (e) {
      ++failed;
      console.log('FAIL hostile board: ' + (e.stack || e));
    }
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  console.log(failed ? `${failed} check(s) failed` : 'all checks passed');
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
