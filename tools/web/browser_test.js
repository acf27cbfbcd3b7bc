// The page in Debian's chromium as a phone, driven by real touch events (puppeteer-core, no
// browser download). From a local server it: waits for the first frame; keeps the console
// free of errors; checks that sound starts only after the first touch; plays map 1's road
// by touches at the points the native headless driver gives for the same screen, through to
// map 2; reloads and continues from the saved game on map 2; takes the back gesture as the
// back control; opens a second tab, which plays without saving; checks that the game's loop
// turns once per display frame; and measures what build-web/bench.json records. Screenshots
// go to build-web/screenshots/.
// usage: node tools/web/browser_test.js ROOT OUT        (exit 1 at any failure)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync, fork } = require('child_process');
const puppeteer = require('puppeteer-core');

const [root, out] = process.argv.slice(2);
const shots = path.join(out, 'screenshots');
fs.rmSync(shots, { recursive: true, force: true });
fs.mkdirSync(shots, { recursive: true });
// The phone: 390 × 844 points at a pixel ratio of 3, touch.
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const pixels = { width: phone.width * phone.deviceScaleFactor, height: phone.height * phone.deviceScaleFactor };
const failures = [];
const check = (ok, what) => {
  console.error(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// What the native headless driver does on this screen: the presses of a play script, with
// their frames and screen points (pixels, origin lower left), from its recording.
function nativePresses(script, store) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'merivane-web-'));
  const storeCopy = path.join(dir, 'store.json');
  const args = ['--headless', '--size', `${pixels.width}x${pixels.height}`, '--lang', 'en',
                '--resources', path.join(root, 'resources'), '--script', script,
                '--record', path.join(dir, 'play.play')];
  if (store) {
    fs.copyFileSync(store, storeCopy);
    args.push('--store', storeCopy);
  }
  const snapshot = execFileSync(path.join(root, 'build', 'merivane'), args, { encoding: 'utf8' });
  const presses = [];
  for (const line of fs.readFileSync(path.join(dir, 'play.play'), 'utf8').split('\n')) {
    const m = line.match(/^at (\d+) (press|release) (\S+) (\S+)$/);
    if (m) presses.push({ frame: Number(m[1]), kind: m[2], x: Number(m[3]), y: Number(m[4]) });
  }
  fs.rmSync(dir, { recursive: true, force: true });
  const lines = snapshot.trim().split('\n');
  return { presses, last: lines.length && lines[lines.length - 1] ? JSON.parse(lines[lines.length - 1]) : null };
}

// A screen point of the game as a point of the page.
const pagePoint = (p) => ({ x: p.x / phone.deviceScaleFactor, y: (pixels.height - p.y) / phone.deviceScaleFactor });

// Reads the page without standing for a user's gesture (puppeteer's own evaluate does, and a
// gesture would let sound start before any touch).
const sessions = new WeakMap();
async function quiet(page, expression) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  const { result, exceptionDetails } = await sessions.get(page).send('Runtime.evaluate', {
    expression, returnByValue: true, userGesture: false, awaitPromise: false });
  if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
  return result.value;
}
async function gameSeconds(page) {
  return quiet(page, 'Module._merivane_game_seconds()');
}
async function scenes(page) {
  return (await quiet(page, 'Module.UTF8ToString(Module._merivane_scenes())')).split(',');
}
async function audioState(page) {
  return quiet(page, "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");
}
async function waitGameSeconds(page, target, limitMs = 60000) {
  const start = Date.now();
  while ((await gameSeconds(page)) < target) {
    if (Date.now() - start > limitMs) throw new Error(`the game's clock did not reach ${target} s`);
    await sleep(20);
  }
}
async function firstFrame(page) {
  const start = Date.now();
  for (;;) {
    const ms = await quiet(page, 'window.merivaneState ? window.merivaneState.firstFrameMs : null').catch(() => null);
    if (ms !== null && ms !== undefined) return ms;
    if (Date.now() - start > 60000) throw new Error('no first frame in 60 s');
    await sleep(20);
  }
}
// Plays `presses` by touch: each as long after the one before, in game time, as in the
// native run (its frames at 1/60 s), never sooner, plus `slack` seconds: a browser's frames
// are uneven, and the game waits for the player, never the other way round.
async function replay(page, presses, { slack = 0.1, onPress } = {}) {
  let lastFrame = 0;
  let lastTime = await gameSeconds(page);
  let index = 0;
  for (const p of presses) {
    const gap = (p.frame - lastFrame) / 60;
    await waitGameSeconds(page, lastTime + gap + (p.kind === 'press' ? slack : 0));
    lastFrame = p.frame;
    const at = pagePoint(p);
    if (p.kind === 'press') {
      await page.touchscreen.touchStart(at.x, at.y);
      // The release comes in a later frame, as a finger's does.
      const pressedAt = await gameSeconds(page);
      while ((await gameSeconds(page)) <= pressedAt) await sleep(5);
      lastTime = await gameSeconds(page);
    } else {
      await page.touchscreen.touchEnd();
      lastTime = await gameSeconds(page);
      ++index;
      if (process.env.MERIVANE_WEB_DEBUG) {
        console.error(`touch ${index} at frame ${p.frame} (${at.x.toFixed(1)}, ${at.y.toFixed(1)}), game ${(await gameSeconds(page)).toFixed(2)} s: ${(await scenes(page)).join(',')}`);
        await page.screenshot({ path: path.join(shots, `debug_${index}.png`) });
      }
      if (onPress) await onPress(index);
    }
  }
}
// requestAnimationFrame intervals over the next `ms` milliseconds, from the times every
// frame of the page is stamped with (installed before the page's own scripts run).
const stampFrames = `(() => {
  window.__frameTimes = [];
  const tick = (t) => {
    window.__frameTimes.push(t);
    if (window.__frameTimes.length > 20000) window.__frameTimes.splice(0, 10000);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
})()`;
async function frameTimes(page, ms) {
  const from = await quiet(page, 'performance.now()');
  await sleep(ms);
  const to = await quiet(page, 'performance.now()');
  const times = await quiet(page, `window.__frameTimes.filter((t) => t >= ${from} && t <= ${to})`);
  if (process.env.MERIVANE_WEB_DEBUG) {
    console.error(`frames ${from}..${to}: ${times.length} of ${await quiet(page, 'window.__frameTimes.length')}, last ${await quiet(page, 'window.__frameTimes[window.__frameTimes.length - 1]')}`);
  }
  return times.slice(1).map((t, i) => t - times[i]);
}
const p99 = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.floor(s.length * 0.99))] : null;
};

(async () => {
  const server = fork(path.join(root, 'tools', 'web', 'serve.js'), [path.join(out, 'site'), '0'],
                      { stdio: ['ignore', 'ignore', 'inherit', 'ipc'] });
  const address = await new Promise((resolve) => server.on('message', resolve));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'merivane-chromium-'));
  const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--lang=en-US',
                // As a phone's browser: no sound until the page has been touched.
                '--autoplay-policy=document-user-activation-required'];
  // Chromium's sandbox does not run as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
                                           userDataDir: profile, args });
  const bench = {};
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: phone,
                         userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36' });
    await page.evaluateOnNewDocument(stampFrames);
    const errors = [];
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    page.on('pageerror', (e) => errors.push(String(e)));
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Performance.enable');
    let transfer = 0;
    cdp.on('Network.loadingFinished', (e) => { transfer += e.encodedDataLength; });

    // First visit.
    await page.goto(address, { waitUntil: 'domcontentloaded' });
    bench.firstFrameMs = Math.round(await firstFrame(page));
    check(true, `first frame ${bench.firstFrameMs} ms after navigation`);
    await page.waitForNetworkIdle({ idleTime: 500, timeout: 30000 }).catch(() => {});
    bench.transferBytes = transfer;
    const canvas = await quiet(page, '[Module.canvas.width, Module.canvas.height]');
    check(canvas[0] === pixels.width && canvas[1] === pixels.height,
          `the canvas fills the page at the pixel ratio (${canvas.join('x')})`);
    await page.screenshot({ path: path.join(shots, 'home.png') });

    // The saved game that continues on map 1 (plays/rooms/map1.store), put where the page
    // keeps it, then the page again.
    const store = fs.readFileSync(path.join(root, 'plays', 'rooms', 'map1.store'), 'utf8');
    await page.evaluate((text) => new Promise((resolve, reject) => {
      FS.writeFile('/store/store.json', text);
      FS.syncfs(false, (e) => (e ? reject(e) : resolve()));
    }), store);
    await page.reload({ waitUntil: 'domcontentloaded' });
    await firstFrame(page);
    await sleep(300);
    // The game's loop turns once per display frame, never more often (a turn between frames
    // draws a picture no one sees and holds up the next).
    const turnsFrom = await quiet(page, 'Module._merivane_game_frames()');
    const ticksFrom = await quiet(page, 'window.__frameTimes.length');
    bench.stillFrameP99Ms = p99(await frameTimes(page, 3000));
    const turns = (await quiet(page, 'Module._merivane_game_frames()')) - turnsFrom;
    const ticks = (await quiet(page, 'window.__frameTimes.length')) - ticksFrom;
    check(turns > 0 && turns <= ticks + 2,
          `the game's loop keeps to the display's frames (${turns} turns in ${ticks} frames)`);
    const audioBefore = await audioState(page);
    check(audioBefore !== 'running', `no sound before the first touch (${audioBefore})`);

    // Map 1's road, touch by touch.
    const walk = nativePresses(path.join(root, 'plays', 'rooms', 'map1_walk.play'),
                               path.join(root, 'plays', 'rooms', 'map1.store'));
    check(walk.presses.length > 20, `the native driver gives ${walk.presses.length / 2} touches for map 1's road`);
    const syncedBefore = await quiet(page, 'Module._merivane_synced_writes()');
    let moveFrames = [];
    await replay(page, walk.presses, {
      onPress: async (n) => {
        if (n === 1) {
          await sleep(200);
          const audio = await audioState(page);
          check(audio === 'running', `sound runs after the first touch (${audio})`);
        }
        if (n === 2) {
          // The walk to the window: the camera moves.
          moveFrames = await frameTimes(page, 2500);
          await page.screenshot({ path: path.join(shots, 'map1_message.png') });
        }
      },
    });
    // A figure, not a check: a busy machine may give few frames here.
    bench.moveFrames = moveFrames.length;
    bench.moveFrameP99Ms = p99(moveFrames);
    bench.frameP99Ms = Math.max(bench.stillFrameP99Ms, bench.moveFrameP99Ms ?? Infinity);
    await sleep(2000);
    const afterWalk = await scenes(page);
    check(afterWalk.includes('Map2Scene'), `map 1's road leads to map 2 (${afterWalk.join(', ')})`);
    await page.screenshot({ path: path.join(shots, 'map2.png') });
    await page.waitForFunction((n) => Module._merivane_synced_writes() > n, { timeout: 20000 }, syncedBefore)
      .catch(() => {});
    const synced = await page.evaluate(() => Module._merivane_synced_writes());
    check(synced > syncedBefore, `the saves reached IndexedDB (${synced - syncedBefore} synced)`);
    const metrics = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    bench.memoryBytes = Math.round(metrics.JSHeapTotalSize + (await page.evaluate(() => Module.HEAPU8.byteLength)));

    // A second visit: from the service worker's copy; the saved game continues on map 2.
    transfer = 0;
    await page.reload({ waitUntil: 'domcontentloaded' });
    bench.secondVisitFirstFrameMs = Math.round(await firstFrame(page));
    bench.secondVisitTransferBytes = transfer;
    const saved = await page.evaluate(() => JSON.parse(JSON.parse(FS.readFile('/store/store.json', { encoding: 'utf8' })).gameSaveData).startMapNo);
    check(saved === 2, `the saved game survives the reload on map ${saved}`);
    await replay(page, walk.presses.slice(0, 2));
    await waitGameSeconds(page, (await gameSeconds(page)) + 3);
    const continued = await scenes(page);
    check(continued.includes('Map2Scene'), `continue goes on on map 2 (${continued.join(', ')})`);
    await page.screenshot({ path: path.join(shots, 'map2_continued.png') });

    // The back gesture: from the game back to the home screen, as the back control does
    // (the game screen's back button leaves a map for the home screen's question or the map
    // before it; what counts here is that the gesture reaches the game like the back key).
    const backBefore = await scenes(page);
    const pictureBefore = await page.screenshot({ encoding: 'base64' });
    await page.goBack({ timeout: 2000 }).catch(() => {});
    await waitGameSeconds(page, (await gameSeconds(page)) + 1.5);
    const pictureAfter = await page.screenshot({ encoding: 'base64' });
    fs.writeFileSync(path.join(shots, 'back.png'), Buffer.from(pictureAfter, 'base64'));
    const backAfter = await scenes(page);
    check(page.url().startsWith(address), 'the back gesture stays on the game page');
    check(pictureAfter !== pictureBefore || backAfter.join() !== backBefore.join(),
          `the back gesture reaches the game (${backBefore.join(', ')} -> ${backAfter.join(', ')})`);

    // A second tab of the game: it plays, and says it does not save.
    const second = await browser.newPage();
    await second.emulate({ viewport: phone });
    await second.goto(address, { waitUntil: 'domcontentloaded' });
    await firstFrame(second);
    const readOnly = await second.evaluate(() => window.merivaneState.readOnly);
    check(readOnly === true, 'a second tab plays without saving and says so');
    await second.screenshot({ path: path.join(shots, 'second_tab.png') });
    await second.close();

    // Offline: the installed copy starts without the server.
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'domcontentloaded' });
    const offline = await firstFrame(page).then(() => true, () => false);
    check(offline, 'the game starts offline from its installed copy');
    await page.setOfflineMode(false);

    check(errors.length === 0, `the console is free of errors${errors.length ? ': ' + errors.slice(0, 5).join(' | ') : ''}`);
  } catch (e) {
    check(false, `the browser test ran to its end (${e && e.stack ? e.stack : e})`);
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  fs.writeFileSync(path.join(out, 'bench.json'), JSON.stringify(bench, null, 2) + '\n');
  console.error(JSON.stringify(bench));
  console.error(`${failures.length ? 'browser test failed' : 'browser test passed'}`);
  process.exit(failures.length ? 1 : 0);
})();
