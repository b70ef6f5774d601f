// Debian's chromium, headless and kept off the network, with a profile
// folder of its own that starts empty: the one browser the viewer's tests,
// its screenshot and its bench open.
'use strict';

const path = require('node:path');

async function launchBrowser(modulesDir, profile) {
  const {chromium} = require(path.resolve(modulesDir, 'playwright-core'));
  return chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    viewport: {width: 1400, height: 800},
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

module.exports = {launchBrowser};
