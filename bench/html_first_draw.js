// How long a viewer page takes to draw the board first in headless
// chromium: the page's own clock (milliseconds from the start of the
// navigation) at the end of its first drawing.
//
//   node html_first_draw.js PAGE.html NODE_MODULES_DIR RUNS
// Prints the best of the runs, each in a fresh browser.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const [file, modulesDir, runs = '3'] = process.argv.slice(2);
const {launchBrowser} = require('../tests/html/browser.js');

async function once() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pcb9-bench-'));
  const browser = await launchBrowser(modulesDir, profile);
  try {
    const p = await browser.newPage();
    await p.goto('file://' + path.resolve(file), {timeout: 600000});
    await p.waitForFunction(() => window.pcb9Viewer && window.pcb9Viewer.firstDrawMs !== null, null,
                            {timeout: 600000});
    return await p.evaluate(() => window.pcb9Viewer.firstDrawMs);
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

(async () => {
  let best = Infinity;
  for (let r = 0; r < Number(runs); ++r) best = Math.min(best, await once());
  console.log(best.toFixed(0));
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
