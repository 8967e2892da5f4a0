// The web build in headless Chromium (ANGLE over SwiftShader gives WebGL 2 without a GPU):
//   node page_test.mjs SITE_DIR CASE
// CASE show:        the page loads without a console error, asks its question, No gives the
//                   canvas with the scene, the song plays and keeps to the page's clock,
//                   Esc ends the show with the end overlay and "Play again" runs it anew.
// CASE no_music:    the MP3s missing: one console line each, the show runs without them.
// CASE no_webgl2:   a browser without WebGL 2 gets the failure overlay.
// CASE full_screen: Yes puts the canvas in full screen; leaving it ends the show.
// CASE wide_screen: on a 16:9 screen (1600 x 900) the full-screen picture fills it, drawn at
//                   its size and shape to all four edges; played again, it is 1024 x 768 in
//                   the page.
// CASE drain:       143 s into the show the drain sound starts once, in place of the song, and
//                   is heard from its start (checked by KABRINO_AUDIO_CHECK against the MP3).
// CASE heard:       what the page plays, taken from its audio elements through Web Audio,
//                   is the song from its start (checked by KABRINO_AUDIO_CHECK against the
//                   MP3).
// CASE touch:       a phone's screen (390 x 844, touch): a tap on the picture does not end the
//                   show, the close control does; portrait asks to turn the phone.
// CASE context_lost: the WebGL context taken away mid-show (WEBGL_lose_context, as a phone does
//                   to a background tab): no frame runs, the show time and the song stand
//                   still; given back, the drawing is made again and the scene goes on from
//                   the same show time and song position, with no GL error.
// CASE context_not_restored: the context taken away for good: after its wait the page says so
//                   and offers to play again, which loads the page anew and runs the show.
// CASE slow_link:   over a 1.6 Mbit/s link the page says what it is and counts the program's
//                   bytes while they arrive, then asks its question.
// The server hands out a file's .br or .gz copy where the browser accepts it, as a server set
// up for the site's compressed copies does.
// KABRINO_WEB_KEEP=DIR keeps screenshots there. Prints the figures it measures.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const [siteDir, testCase] = process.argv.slice(2);
// KABRINO_WEB_BROWSER=firefox drives Firefox ESR over WebDriver BiDi instead (it needs an X
// display for WebGL and a sound server for its audio: firefox_page.sh gives both).
const firefox = process.env.KABRINO_WEB_BROWSER === 'firefox';
// A plain build has neither the web build nor the browser driver: skipped, saying which.
function skip(why) {
  console.log(`SKIP (${testCase}): ${why}`);
  process.exit(77);
}
if (!fs.existsSync(path.join(siteDir, 'index.html'))) skip(`no ${siteDir}/index.html: build it with bash scripts/build-web.sh`);
let puppeteer;
try {
  puppeteer = (await import('puppeteer-core')).default;
} catch {
  skip('no puppeteer-core in tests/web: npm ci --prefix tests/web');
}
const keep = process.env.KABRINO_WEB_KEEP || '';
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.mp3': 'audio/mpeg',
  '.svg': 'image/svg+xml', '.jpg': 'image/jpeg' };
// Every response's file and the bytes sent for it, in order.
const served = [];

function fail(message) {
  console.error(`FAIL (${testCase}): ${message}`);
  process.exitCode = 1;
  throw new Error(message);
}

// A static server on a free loopback port, over the site (or over a copy without the music).
function serve(dir) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      if (process.env.KABRINO_WEB_DEBUG) console.log('404', request.url);
      response.writeHead(404);
      response.end();
      return;
    }
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' };
    const accepted = request.headers['accept-encoding'] || '';
    let sent = file;
    for (const [suffix, encoding] of [['.br', 'br'], ['.gz', 'gzip']]) {
      if (accepted.includes(encoding) && fs.existsSync(file + suffix)) {
        sent = file + suffix;
        headers['Content-Encoding'] = encoding;
        break;
      }
    }
    headers['Content-Length'] = fs.statSync(sent).size;
    served.push({ name, bytes: headers['Content-Length'], encoding: headers['Content-Encoding'] || 'none' });
    response.writeHead(200, headers);
    fs.createReadStream(sent).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Waits up to `seconds` for `check` (run in the page) to give a true value.
async function waitInPage(page, seconds, what, check, ...args) {
  try {
    return await page.waitForFunction(check, { timeout: seconds * 1000, polling: 100 }, ...args);
  } catch (error) {
    fail(`${what} within ${seconds} s${error.name === 'TimeoutError' ? '' : ` (${error.message})`}`);
  }
}

// The canvas' picture: pixels that are not black, and distinct colours (4 bits a channel).
function pictureStats() {
  const canvas = document.getElementById('canvas');
  const copy = document.createElement('canvas');
  copy.width = canvas.width;
  copy.height = canvas.height;
  const context = copy.getContext('2d');
  context.drawImage(canvas, 0, 0);
  const data = context.getImageData(0, 0, copy.width, copy.height).data;
  let nonBlack = 0;
  const colours = new Set();
  for (let i = 0; i < data.length; i += 4 * 7) {
    if (data[i] + data[i + 1] + data[i + 2] > 30) nonBlack++;
    colours.add(((data[i] >> 4) << 8) | ((data[i + 1] >> 4) << 4) | (data[i + 2] >> 4));
  }
  return { nonBlack, colours: colours.size };
}

function drawnScene() {
  const canvas = document.getElementById('canvas');
  if (!canvas.classList.contains('shown')) return false;
  const stats = window.kabrinoPictureStats();
  return stats.nonBlack >= 50 && stats.colours >= 40;
}

async function screenshot(page, name) {
  if (!keep) return;
  fs.mkdirSync(keep, { recursive: true });
  await page.screenshot({ path: path.join(keep, `${testCase}-${name}.png`) });
}

// How far the song has played, or -1 while the page plays something else or nothing.
const songTime = () => {
  const sound = kabrinoPage.sound;
  return sound && sound.dataset.file === 'rubberduckie.mp3' ? sound.currentTime : -1;
};
// The song's clock once it passes `least` seconds, as the value of the wait's handle.
const songPast = (f, least) => { const time = (eval(f))(); return time > least ? time : false; };

// Routes the audio elements the page makes (every one, or only the one of file `only`)
// through one Web Audio tap that keeps the first `seconds` of what is heard (both channels,
// at the MP3s' 44100 Hz, so nothing is resampled) and still passes it on to the speakers.
const heardSeconds = 8;
// The drain sound from its cue: the tap is on its element alone, so the 143 s before it cost
// nothing.
const drainHeardSeconds = 6;
function tapSounds(seconds, only) {
  const heard = { left: new Float32Array(seconds * 44100), right: new Float32Array(seconds * 44100), kept: 0 };
  window.kabrinoHeard = heard;
  const make = kabrinoPage.makeSound;
  kabrinoPage.makeSound = function (file) {
    const audio = make.call(this, file);
    if (only && file !== only) return audio;
    if (!heard.context) {
      heard.context = new AudioContext({ sampleRate: 44100 });
      heard.tap = heard.context.createScriptProcessor(4096, 2, 2);
      heard.tap.onaudioprocess = (event) => {
        for (let channel = 0; channel < 2; channel++) {
          const input = event.inputBuffer.getChannelData(channel);
          event.outputBuffer.getChannelData(channel).set(input);
          const keep = Math.min(input.length, heard.left.length - heard.kept);
          if (keep > 0) (channel === 0 ? heard.left : heard.right).set(input.subarray(0, keep), heard.kept);
        }
        // Kept from the moment the first sound plays.
        if (heard.playing) heard.kept = Math.min(heard.left.length, heard.kept + event.inputBuffer.length);
      };
      heard.tap.connect(heard.context.destination);
    }
    heard.context.createMediaElementSource(audio).connect(heard.tap);
    audio.addEventListener('playing', () => { heard.playing = true; heard.context.resume(); });
    return audio;
  };
}

// The tapped sound, compared by the desktop tests' audio_check with the MP3 `file` from its
// start: found within a second, then followed for all but the last two seconds kept.
async function checkHeard(page, work, file, seconds) {
  const recording = path.join(work, 'heard.raw');
  fs.writeFileSync(recording, Buffer.from(await page.evaluate(heardRaw), 'base64'));
  const check = spawn(process.env.KABRINO_AUDIO_CHECK, ['song', path.join(siteDir, file), recording,
    '--within', '1', '--seconds', String(seconds - 2), '--real-time'], { stdio: 'inherit' });
  const code = await new Promise((resolve) => check.on('close', resolve));
  if (code !== 0) fail(`what the page played is not ${file} from its start (audio_check exit ${code})`);
}

// The kept samples as signed 16-bit little-endian stereo, as the desktop's recordings are.
function heardRaw() {
  const heard = window.kabrinoHeard;
  const bytes = new Uint8Array(heard.kept * 4);
  const view = new DataView(bytes.buffer);
  const sample = (x) => Math.max(-32768, Math.min(32767, Math.round(x * 32768)));
  for (let i = 0; i < heard.kept; i++) {
    view.setInt16(i * 4, sample(heard.left[i]), true);
    view.setInt16(i * 4 + 2, sample(heard.right[i]), true);
  }
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(text);
}

// Where the show stands: its clock, the frames drawn, the song's position and whether it plays.
function showState() {
  const sound = kabrinoPage.sound;
  return {
    showTime: Module._kabrinoShowTime() >>> 0,
    frames: Module.HEAPF64[Module._kabrinoFrameCosts() / 8],
    song: sound ? sound.currentTime : -1,
    songPaused: sound ? sound.paused : true,
    ended: document.getElementById('end').classList.contains('shown'),
  };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The page's context lost through WEBGL_lose_context, as the browser loses it; the extension
// is kept in the page to give the context back later (a lost context hands out none).
async function loseContext(page) {
  await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    window.kabrinoContextEvents = [];
    for (const type of ['webglcontextlost', 'webglcontextrestored']) {
      canvas.addEventListener(type, () => window.kabrinoContextEvents.push({ type, at: performance.now() }));
    }
    window.kabrinoLoseContext = canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
    window.kabrinoLoseContext.loseContext();
  });
  await waitInPage(page, 20, 'no webglcontextlost event',
    () => window.kabrinoContextEvents.some((event) => event.type === 'webglcontextlost'));
}

async function contextLossCase(page, errors, lines) {
  await page.click('#no');
  await waitInPage(page, 60, 'no scene on the canvas', drawnScene);
  await waitInPage(page, 60, 'the show time never passed 1 s', () => Module._kabrinoShowTime() > 1000);
  await waitInPage(page, 30, 'the song never started', (f) => (eval(f))() > 0.2, `(${songTime.toString()})`);
  await screenshot(page, 'before-loss');
  await loseContext(page);
  // Nothing can be drawn: no frame, the show's clock and the song held where they were.
  const held = await page.evaluate(showState);
  await sleep(2000);
  const stillHeld = await page.evaluate(showState);
  if (stillHeld.frames !== held.frames) fail(`${stillHeld.frames - held.frames} frames ran while the context was lost`);
  if (stillHeld.showTime !== held.showTime) fail(`the show time moved from ${held.showTime} to ${stillHeld.showTime} ms while nothing could be drawn`);
  if (!stillHeld.songPaused || stillHeld.song !== held.song) fail(`the song went on while the show stood still: ${held.song} s, then ${stillHeld.song} s (paused: ${stillHeld.songPaused})`);
  if (stillHeld.ended) fail('the show ended within 2 s of the loss');

  if (testCase === 'context_not_restored') {
    // The page waits for the context while it is seen, then says so and offers to play again.
    // Timed in the page from the loss event; a late poll can only make the wait look longer.
    const shownAt = await (await waitInPage(page, 90, 'no end overlay when the context never came back',
      () => document.getElementById('end').classList.contains('shown') && performance.now())).jsonValue();
    const waited = (shownAt - await page.evaluate(() => window.kabrinoContextEvents[0].at)) / 1000;
    const said = await page.$eval('#end-text', (e) => e.textContent);
    if (!said.includes('took its graphics away') || !said.includes('Play again')) fail(`the end overlay says "${said}"`);
    if (waited < 4.5) fail(`the page gave up ${waited.toFixed(1)} s after the loss, before its 5 s wait`);
    const playing = await page.evaluate(() => Object.values(kabrinoPage.sounds).some((sound) => !sound.paused));
    if (playing) fail('the music plays on after the show stopped');
    const told = lines.filter((line) => line.includes('WebGL context was lost and not restored'));
    if (told.length !== 1) fail(`the console told the loss ${told.length} times`);
    await screenshot(page, 'not-restored');
    // Play again: the page anew, with a context of its own, and the show on it.
    await Promise.all([page.waitForNavigation({ waitUntil: 'load', timeout: 120000 }), page.click('#again')]);
    await page.evaluate(`window.kabrinoPictureStats = ${pictureStats.toString()}`);
    await waitInPage(page, 60, 'no question after "Play again"', () => document.getElementById('question').classList.contains('shown'));
    await page.click('#no');
    await waitInPage(page, 60, 'no scene after "Play again"', drawnScene);
    if (errors.length > 0) fail(`console errors: ${errors.join(' | ')}`);
    console.log(`PASS (${testCase}): held at show time ${held.showTime} ms, frame ${held.frames}, song ${held.song.toFixed(2)} s; "${said}" after ${waited.toFixed(1)} s; "Play again" loaded the page and drew the scene`);
    return;
  }

  // Given back: the drawing made again, frames run on from the same show time.
  await page.evaluate(() => window.kabrinoLoseContext.restoreContext());
  const restoredAt = Date.now();
  await waitInPage(page, 60, 'no frame after the context came back', (frames) => Module.HEAPF64[Module._kabrinoFrameCosts() / 8] > frames, held.frames);
  const firstFrame = Date.now() - restoredAt;
  const resumed = await page.evaluate(showState);
  const frames = resumed.frames - held.frames;
  // Each frame is given at most 100 ms; a show that ran on unseen, or started over, is outside.
  if (!(resumed.showTime > held.showTime && resumed.showTime - held.showTime <= frames * 100)) {
    fail(`the show time went from ${held.showTime} ms to ${resumed.showTime} ms in ${frames} frames after the context came back`);
  }
  // A song started over would stand behind where it was held.
  if (!(resumed.song >= held.song)) fail(`the song stood at ${resumed.song} s once the context came back, held at ${held.song} s`);
  await waitInPage(page, 60, 'no scene after the context came back', drawnScene);
  await screenshot(page, 'restored');
  // The song on from where it was held, not from its start.
  const song = await (await waitInPage(page, 30, 'the song did not go on after the context came back', songPast, `(${songTime.toString()})`, held.song + 0.2)).jsonValue();
  const glError = await page.evaluate(() => document.getElementById('canvas').getContext('webgl2').getError());
  if (glError !== 0) fail(`GL error 0x${glError.toString(16)} after the context came back (an object of the lost context used?)`);
  const misuse = lines.filter((line) => /WebGL: INVALID/.test(line));
  if (misuse.length > 0) fail(`the browser reported: ${misuse.slice(0, 3).join(' | ')}`);
  const after = await page.evaluate(showState);
  if (after.ended || !(after.showTime > resumed.showTime)) fail(`the show did not run on: ${JSON.stringify(after)}`);
  if (errors.length > 0) fail(`console errors: ${errors.join(' | ')}`);
  console.log(`PASS (${testCase}): held 2 s at show time ${held.showTime} ms (frame ${held.frames}, song ${held.song.toFixed(2)} s); ` +
    `first frame ${firstFrame} ms after the restore at show time ${resumed.showTime} ms (${frames} frames); ` +
    `song ${resumed.song.toFixed(2)} s then, ${song.toFixed(2)} s later; show time ${after.showTime} ms at frame ${after.frames}`);
}

async function run() {
  // What Firefox over WebDriver BiDi cannot be asked for: a touch screen, a throttled link.
  if (firefox && (testCase === 'touch' || testCase === 'slow_link')) {
    console.log(`SKIP (${testCase}): Firefox over WebDriver BiDi emulates neither a touch screen nor a slow link`);
    process.exitCode = 77;
    return;
  }
  let dir = path.resolve(siteDir);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kabrino_web.'));
  if (testCase === 'no_music') {
    for (const file of fs.readdirSync(dir)) {
      if (!file.endsWith('.mp3')) fs.copyFileSync(path.join(dir, file), path.join(work, file));
    }
    dir = work;
  }
  const server = await serve(dir);
  const address = `http://127.0.0.1:${server.address().port}/index.html`;
  const flags = ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${path.join(work, 'profile')}`, '--window-size=1200,900'];
  if (testCase === 'no_webgl2') flags.push('--disable-webgl2');
  // A wait in the page is one protocol call: the drain's long wait needs a longer bound.
  const protocolTimeout = testCase === 'drain' ? 600000 : 120000;
  const browser = firefox
    ? await puppeteer.launch({ browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true,
      protocolTimeout, extraPrefsFirefox: { 'media.autoplay.default': 0, 'webgl.force-enabled': testCase !== 'no_webgl2',
        'webgl.disabled': testCase === 'no_webgl2', 'webgl.enable-webgl2': testCase !== 'no_webgl2' } })
    : await puppeteer.launch({ executablePath: '/usr/bin/chromium', args: flags, headless: true, protocolTimeout });
  const errors = [];
  const lines = [];
  try {
    const page = await browser.newPage();
    if (testCase === 'touch') await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
    else if (testCase === 'wide_screen') await page.setViewport({ width: 1600, height: 900 });
    else await page.setViewport({ width: 1200, height: 900 });
    if (testCase === 'slow_link') {
      const session = await page.target().createCDPSession();
      await session.send('Network.enable');
      await session.send('Network.emulateNetworkConditions',
        { offline: false, latency: 40, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8 });
    }
    page.on('console', (message) => {
      lines.push(message.text());
      if (message.type() === 'error') errors.push(message.text());
    });
    page.on('pageerror', (error) => errors.push(String(error)));
    const started = Date.now();
    if (testCase === 'slow_link') {
      // Every text the loading line shows, kept as it changes: a poll could miss a fast download.
      await page.evaluateOnNewDocument(() => {
        window.kabrinoLoadingTexts = [];
        document.addEventListener('DOMContentLoaded', () => {
          const line = document.getElementById('loading-text');
          new MutationObserver(() => window.kabrinoLoadingTexts.push(line.textContent))
            .observe(line, { childList: true, characterData: true, subtree: true });
        });
      });
      await page.goto(address, { waitUntil: 'domcontentloaded', timeout: 120000 });
      // The first thing shown says what the page is; then the count of bytes moves on.
      const first = await page.$eval('#loading', (e) => e.innerText.replace(/\s+/g, ' ').trim());
      if (!first.startsWith('kabrino! A bath tub demo')) fail(`the page first shows "${first}"`);
      await screenshot(page, 'loading');
      await waitInPage(page, 120, 'no question over the slow link', () => document.getElementById('question').classList.contains('shown'));
      const seconds = (Date.now() - started) / 1000;
      const texts = await page.evaluate(() => window.kabrinoLoadingTexts);
      const counts = texts.map((text) => /^Loading the show: (\d+) of (\d+) KB$/.exec(text)).filter(Boolean);
      const counted = counts.find((match) => Number(match[1]) > 0 && Number(match[1]) < Number(match[2]));
      if (!counted) fail(`the loading line never counted part of the download: ${JSON.stringify(texts.slice(0, 5))}`);
      const last = counts[counts.length - 1];
      if (!last || last[1] !== last[2]) fail(`the count ended at "${texts[texts.length - 1]}"`);
      const bytes = served.reduce((sum, entry) => sum + entry.bytes, 0);
      const encodings = [...new Set(served.map((entry) => `${entry.name}:${entry.encoding}`))].join(' ');
      if (await page.$eval('#loading', (e) => getComputedStyle(e).display !== 'none')) fail('the loading notice stays beside the question');
      if (errors.length > 0) fail(`console errors: ${errors.join(' | ')}`);
      console.log(`PASS (${testCase}): "${first}", then "${counted[0]}" (${counts.length} counts); question after ${seconds.toFixed(1)} s, ${bytes} bytes served (${encodings})`);
      return;
    }
    await page.goto(address, { waitUntil: 'load', timeout: 120000 });
    await page.evaluate(`window.kabrinoPictureStats = ${pictureStats.toString()}`);
    if (testCase === 'heard') await page.evaluate(tapSounds, heardSeconds, null);
    if (testCase === 'drain') await page.evaluate(tapSounds, drainHeardSeconds, 'tubdrain.mp3');
    // Every sound the program starts, in order, as the page's channel is asked for it.
    await page.evaluate(() => {
      const play = kabrinoPage.playSound;
      window.kabrinoStarted = [];
      kabrinoPage.playSound = function (file) { window.kabrinoStarted.push(file); play.call(this, file); };
    });

    if (testCase === 'no_webgl2') {
      await waitInPage(page, 60, 'no failure overlay', () => document.getElementById('message').classList.contains('shown'));
      const caption = await page.$eval('#message-caption', (e) => e.textContent);
      const text = await page.$eval('#message-text', (e) => e.textContent);
      if (caption !== 'kabrino' || !text.includes('no OpenGL context')) fail(`failure overlay says "${caption}: ${text}"`);
      if (await page.$eval('#question', (e) => e.classList.contains('shown'))) fail('the question was asked anyway');
      await screenshot(page, 'failure');
      console.log(`PASS (${testCase}): "${caption}: ${text}"`);
      return;
    }

    await waitInPage(page, 60, 'no question overlay', () => document.getElementById('question').classList.contains('shown'));
    const asked = await page.$eval('#question-caption', (e) => e.textContent) + '|' + await page.$eval('#question-text', (e) => e.textContent);
    if (asked !== 'Full Screen?|Press Yes for Full Screen, No for Windowed') fail(`the question reads "${asked}"`);
    const questionAt = await page.evaluate(() => kabrinoPage.questionShownAt);
    await screenshot(page, 'question');

    if (testCase === 'full_screen') {
      await page.click('#yes');
      await waitInPage(page, 30, 'the canvas never went full screen',
        () => document.fullscreenElement === document.getElementById('canvas'));
      await waitInPage(page, 60, 'no scene on the full-screen canvas', drawnScene);
      await screenshot(page, 'full-screen');
      // As the browser's own key does: full screen left from outside the page.
      await page.evaluate(() => document.exitFullscreen());
      await waitInPage(page, 20, 'no end overlay after full screen was left',
        () => document.getElementById('end').classList.contains('shown'));
      if (errors.length > 0) fail(`console errors: ${errors.join(' | ')}`);
      console.log(`PASS (${testCase}): full screen, then the end once it was left`);
      return;
    }

    if (testCase === 'wide_screen') {
      await page.click('#yes');
      await waitInPage(page, 30, 'the canvas never went full screen',
        () => document.fullscreenElement === document.getElementById('canvas'));
      // The canvas as large as the screen, its pixels the screen's.
      const filled = await waitInPage(page, 30, 'the canvas never took the screen\'s size', () => {
        const canvas = document.getElementById('canvas');
        const box = canvas.getBoundingClientRect();
        const ratio = window.devicePixelRatio || 1;
        const fits = Math.abs(box.width - innerWidth) < 1 && Math.abs(box.height - innerHeight) < 1 &&
          Math.abs(canvas.width - innerWidth * ratio) < 2 && Math.abs(canvas.height - innerHeight * ratio) < 2;
        return fits && `${canvas.width}x${canvas.height} on ${innerWidth}x${innerHeight}`;
      });
      const sizes = await filled.jsonValue();
      // The scene reaches each edge: no bar and no unpainted border (one colour on almost all of
      // an edge line); the frame drawn after the resize is waited for.
      const edges = await waitInPage(page, 60, 'the picture does not reach the four edges', () => {
        const canvas = document.getElementById('canvas');
        const copy = document.createElement('canvas');
        copy.width = canvas.width;
        copy.height = canvas.height;
        const context = copy.getContext('2d');
        context.drawImage(canvas, 0, 0);
        const lines = {
          top: context.getImageData(0, 0, copy.width, 1).data,
          bottom: context.getImageData(0, copy.height - 1, copy.width, 1).data,
          left: context.getImageData(0, 0, 1, copy.height).data,
          right: context.getImageData(copy.width - 1, 0, 1, copy.height).data,
        };
        const said = [];
        for (const [edge, data] of Object.entries(lines)) {
          const counts = new Map();
          for (let i = 0; i < data.length; i += 4) {
            const colour = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
            counts.set(colour, (counts.get(colour) || 0) + 1);
          }
          const commonest = Math.max(...counts.values()) / (data.length / 4);
          if (commonest > 0.95) return false;
          said.push(`${edge} ${Math.round(commonest * 100)}%`);
        }
        return said.join(', ');
      });
      const edgeFigures = await edges.jsonValue();
      await screenshot(page, 'full-screen');
      await page.evaluate(() => document.exitFullscreen());
      await waitInPage(page, 20, 'no end overlay after full screen was left',
        () => document.getElementById('end').classList.contains('shown'));
      await page.click('#again');
      await waitInPage(page, 60, 'no scene when played again', drawnScene);
      const again = await page.$eval('#canvas', (c) => `${c.width}x${c.height}`);
      if (again !== '1024x768') fail(`played again in the page, the picture is ${again}`);
      if (errors.length > 0) fail(`console errors: ${errors.join(' | ')}`);
      console.log(`PASS (${testCase}): full screen ${sizes}, the commonest colour of each edge line: ${edgeFigures}; again ${again} in the page`);
      return;
    }

    if (testCase === 'touch') {
      await page.tap('#no');
      await waitInPage(page, 60, 'no scene on the phone', drawnScene);
      const shown = await page.evaluate(() => ({
        close: getComputedStyle(document.getElementById('close')).display !== 'none',
        turn: getComputedStyle(document.getElementById('turn')).display !== 'none',
        width: document.getElementById('canvas').getBoundingClientRect().width,
      }));
      if (!shown.close) fail('no close control on the touch screen');
      if (!shown.turn) fail('portrait does not ask to turn the phone');
      if (shown.width < 380) fail(`the picture is ${shown.width} px wide on a 390 px screen`);
      await screenshot(page, 'phone');
      const box = await page.$eval('#canvas', (e) => { const r = e.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; });
      await page.touchscreen.tap(box.x, box.y);
      await new Promise((resolve) => setTimeout(resolve, 2000));
      if (await page.$eval('#end', (e) => e.classList.contains('shown'))) fail('a tap on the picture ended the show');
      if (!(await page.evaluate(drawnScene))) fail('the scene is gone after a tap on the picture');
      await page.tap('#close');
      await waitInPage(page, 20, 'no end overlay after the close control', () => document.getElementById('end').classList.contains('shown'));
      if (errors.length > 0) fail(`console errors: ${errors.join(' | ')}`);
      console.log(`PASS (${testCase}): a tap on the picture left the show running, the close control ended it; picture ${shown.width} px wide`);
      return;
    }

    if (testCase === 'context_lost' || testCase === 'context_not_restored') {
      await contextLossCase(page, errors, lines);
      return;
    }

    // What the page says it is, before anything is drawn: its title, description, icon and
    // the preview image for shared links, each served.
    const about = await page.evaluate(async () => {
      const content = (selector) => (document.querySelector(selector) || {}).content || '';
      const status = async (url) => (await fetch(url)).status;
      return {
        title: document.title,
        description: content('meta[name=description]'),
        // Absolute when the build was given the site's address, else left out.
        previewAddress: content('meta[property="og:image"]'),
        preview: await status('preview.jpg'),
        icon: await status(document.querySelector('link[rel=icon]').href),
        loading: getComputedStyle(document.getElementById('loading')).display,
      };
    });
    if (!about.title.startsWith('kabrino!') || about.description.length < 40) fail(`title "${about.title}", description "${about.description}"`);
    if (about.preview !== 200 || about.icon !== 200) fail(`preview image ${about.preview}, icon ${about.icon}`);
    if (about.previewAddress && !/^https?:\/\/[^/]+\/.*preview\.jpg$/.test(about.previewAddress)) fail(`og:image is "${about.previewAddress}", not an absolute URL`);
    if (about.loading !== 'none') fail('the loading notice stays beside the question');

    // Esc in the question is No.
    await page.keyboard.press('Escape');
    const answered = Date.now();
    await waitInPage(page, 60, 'no scene on the canvas', drawnScene);
    const firstFrame = Date.now() - answered;
    await screenshot(page, 'scene');

    // Frames a second of the page, over five seconds.
    const fps = await page.evaluate(() => new Promise((resolve) => {
      let frames = 0;
      const start = performance.now();
      const count = () => {
        frames++;
        if (performance.now() - start < 5000) requestAnimationFrame(count);
        else resolve(frames / ((performance.now() - start) / 1000));
      };
      requestAnimationFrame(count);
    }));

    if (testCase === 'drain') {
      // Show time keeps up with the clock from 10 frames a second; below that (a busy machine)
      // it falls behind, hence the wide bound.
      try {
        await page.waitForFunction(
          () => kabrinoPage.sound && kabrinoPage.sound.dataset.file === 'tubdrain.mp3' && kabrinoPage.sound.currentTime > 0.2,
          { timeout: 540000, polling: 500 });
      } catch (error) {
        const state = await page.evaluate(() => `started ${window.kabrinoStarted.join(', ')}; now ` +
          (kabrinoPage.sound ? `${kabrinoPage.sound.dataset.file} at ${kabrinoPage.sound.currentTime} s` : 'nothing'));
        fail(`the drain sound never played within 540 s (${fps.toFixed(1)} frames a second at the start; ${state}): ${error.message}`);
      }
      const drainBefore = await page.evaluate(() => kabrinoPage.sound.currentTime);
      await new Promise((resolve) => setTimeout(resolve, 1500));
      const heard = await page.evaluate(() => ({
        started: window.kabrinoStarted,
        file: kabrinoPage.sound && kabrinoPage.sound.dataset.file,
        time: kabrinoPage.sound ? kabrinoPage.sound.currentTime : -1,
        songPaused: kabrinoPage.sounds['rubberduckie.mp3'].paused,
      }));
      await screenshot(page, 'drain');
      if (heard.started.join(' ') !== 'rubberduckie.mp3 tubdrain.mp3') fail(`the sounds started were: ${heard.started.join(', ')}`);
      if (heard.file !== 'tubdrain.mp3' || !(heard.time > drainBefore)) fail(`the drain sound stands at ${drainBefore} s, then ${heard.time} s (${heard.file})`);
      if (!heard.songPaused) fail('the song plays on under the drain sound');
      // What was heard from the drain's element: the drain sound from its own start, once.
      await waitInPage(page, 90, `not ${drainHeardSeconds} s of the drain sound heard`,
        (want) => window.kabrinoHeard.kept >= want * 44100, drainHeardSeconds);
      await checkHeard(page, work, 'tubdrain.mp3', drainHeardSeconds);
      if (errors.length > 0) fail(`console errors: ${errors.join(' | ')}`);
      console.log(`PASS (${testCase}): ${heard.started.join(', ')}; drain ${drainBefore.toFixed(2)} s -> ${heard.time.toFixed(2)} s, heard from its start`);
      return;
    }

    if (testCase === 'heard') {
      await waitInPage(page, 90, `not ${heardSeconds} s of sound heard`,
        (want) => window.kabrinoHeard.kept >= want * 44100, heardSeconds);
      await checkHeard(page, work, 'rubberduckie.mp3', heardSeconds);
      if (errors.length > 0) fail(`console errors: ${errors.join(' | ')}`);
      console.log(`PASS (${testCase}): the song heard from its start`);
      return;
    }

    if (testCase === 'no_music') {
      await waitInPage(page, 30, 'no word of the missing song',
        () => window.kabrinoPage.told['rubberduckie.mp3'] === true);
      // Said once the server has answered whether the file is there; bounded by what a hang costs.
      const saidBy = Date.now() + 30000;
      while (!lines.some((line) => line.startsWith('kabrino: rubberduckie.mp3: ')) && Date.now() < saidBy) {
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      const told = lines.filter((line) => line.startsWith('kabrino: rubberduckie.mp3: '));
      if (told.length !== 1) fail(`the missing song was told ${told.length} times`);
      if (told[0] !== 'kabrino: rubberduckie.mp3: not found, the show runs without it') {
        fail(`not the shared words: "${told[0]}"`);
      }
      const still = await page.evaluate(drawnScene);
      if (!still) fail('the show stopped without its music');
      console.log(`PASS (${testCase}): "${told[0]}"; the show runs on`);
      return;
    }

    // The song: its element exists and its clock moves on.
    await waitInPage(page, 30, 'the song never started', (f) => (eval(f))() > 0.2, `(${songTime.toString()})`);
    const before = await page.evaluate(songTime);
    await new Promise((resolve) => setTimeout(resolve, 1500));
    const after = await page.evaluate(songTime);
    if (!(after > before)) fail(`the song stands at ${before} s, then ${after} s`);

    // The song's clock against the page's (the picture's) over 20 s, sampled every half second.
    // A song that stalls, restarts or plays at another rate drifts by seconds: the trend (the
    // last seconds' mean against the first seconds') may not pass one second. Below that it is
    // reported against the 125 ms a viewer notices. A machine so loaded that the browser cannot
    // feed the sound server in time (Firefox beside other tests at load 8) lags the song by
    // seconds too; the server's log (KABRINO_PULSE_LOG, at debug level) then shows the song's
    // stream running dry, and the drift is reported as that machine's, not failed. A page that
    // pauses, restarts or mis-rates its song starves no stream.
    const pulseLog = process.env.KABRINO_PULSE_LOG;
    const underruns = () => {
      if (!pulseLog) return 0;
      try {
        return (fs.readFileSync(pulseLog, 'utf8').match(/underrun of '/g) || []).length;
      } catch {
        return 0;
      }
    };
    const underrunsBefore = underruns();
    const clocks = await page.evaluate(() => new Promise((resolve) => {
      const samples = [];
      const take = () => {
        const sound = kabrinoPage.sound;
        samples.push({ page: performance.now() / 1000, song: sound ? sound.currentTime : -1 });
        if (samples.length < 41) setTimeout(take, 500);
        else resolve(samples);
      };
      take();
    }));
    const starved = underruns() - underrunsBefore;
    const drifts = clocks.map((c) => (c.song - clocks[0].song) - (c.page - clocks[0].page));
    const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;
    const trend = mean(drifts.slice(-5)) - mean(drifts.slice(0, 5));
    const worst = drifts.reduce((a, b) => (Math.abs(b) > Math.abs(a) ? b : a), 0);
    const went = drifts.map((d) => Math.round(d * 1000)).join(' ');
    if (clocks.some((c, i) => i > 0 && c.song < clocks[i - 1].song - 0.1)) fail(`the song went back while it played (readings: ${went})`);
    if (Math.abs(trend) > 1 && starved === 0) fail(`the song drifted ${Math.round(trend * 1000)} ms from the page's clock in 20 s (readings: ${went})`);
    const starvedNote = starved > 0 ? `; the sound server ran dry ${starved} times meanwhile` : '';

    // Esc ends the show: the end overlay, the music stopped.
    await page.keyboard.press('Escape');
    await waitInPage(page, 20, 'no end overlay after Esc', () => document.getElementById('end').classList.contains('shown'));
    const playing = await page.evaluate(() => kabrinoPage.sound !== null ||
      Object.values(kabrinoPage.sounds).some((sound) => !sound.paused));
    if (playing) fail('the music plays on after the end');
    await screenshot(page, 'end');

    // Play again: a new show on the canvas, with its music.
    await page.click('#again');
    // The song from its beginning again, not from where the last show left it (read first: it
    // plays on while the scene is awaited).
    const again = await (await waitInPage(page, 30, 'no song after "Play again"', songPast, `(${songTime.toString()})`, 0.1)).jsonValue();
    if (!(again < after)) fail(`the song went on at ${again} s after "Play again", where the last show left it at ${after} s`);
    await waitInPage(page, 60, 'no scene after "Play again"', drawnScene);
    await page.keyboard.press('F2');
    await waitInPage(page, 20, 'no end overlay after F2', () => document.getElementById('end').classList.contains('shown'));

    if (errors.length > 0) fail(`console errors: ${errors.join(' | ')}`);
    console.log(`PASS (${testCase}): question after ${Math.round(questionAt)} ms, first frame ${firstFrame} ms after the answer, ${fps.toFixed(1)} frames a second; song ${before.toFixed(2)} s -> ${after.toFixed(2)} s, drift over 20 s ${Math.round(trend * 1000)} ms (${Math.abs(trend) <= 0.125 ? 'within' : 'beyond'} the 125 ms a viewer notices; worst reading ${Math.round(worst * 1000)} ms)${starvedNote}, again from ${again.toFixed(2)} s`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

run().catch((error) => {
  if (!process.exitCode) console.error(`FAIL (${testCase}): ${error.stack || error}`);
  process.exitCode = 1;
});
