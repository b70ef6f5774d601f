// Takes the README's picture of the viewer: a click on one pad of a board
// selects its component's BOM row and highlights its net.
//
//   node screenshot.js PAGE.html OUT.png NODE_MODULES_DIR DESIGNATOR PAD
'use strict';

const path = require('node:path');
const fs = require('node:fs');
const os = require('node:os');

const [file, out, modulesDir, designator, padName] = process.argv.slice(2);
const {launchBrowser} = require('./browser.js');

(async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pcb9-viewer-'));
  const browser = await launchBrowser(modulesDir, profile);
  try {
    const p = await browser.newPage();
    await p.goto('file://' + path.resolve(file));
    await p.waitForFunction(() => window.pcb9Viewer && window.pcb9Viewer.draws > 0);
    const [x, y] = await p.evaluate(([ref, name]) => {
      const data = JSON.parse(document.getElementById('board-data').textContent);
      for (const layer of data.layers) {
        for (const it of layer.items) {
          if (it[0] === 4 && it[10] === name && data.components[it[9]] && data.components[it[9]][0] === ref)
            return window.pcb9Viewer.pageOf(it[1], it[2]);
        }
      }
      throw new Error('no pad ' + name + ' of ' + ref);
    }, [designator, padName]);
    await p.mouse.click(x, y);
    await p.mouse.move(x, y + 1);
    await p.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    await p.screenshot({path: out});
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
