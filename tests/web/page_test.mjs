// The web build in headless Chromium (ANGLE over SwiftShader gives WebGL 2 without a GPU):
//   node page_test.mjs SITE_DIR CASE
// CASE show:        the page loads without a console error, asks its question, No gives the
//                   canvas with the scene, the song plays, Esc ends the show with the end
//                   overlay and "Play again" runs it anew.
// CASE no_music:    the MP3s missing: one console line each, the show runs without them.
// CASE no_webgl2:   a browser without WebGL 2 gets the failure overlay.
// CASE full_screen: Yes puts the canvas in full screen; leaving it ends the show.
// CASE drain:       143 s into the show the drain sound starts once, in place of the song.
// KABRINO_WEB_KEEP=DIR keeps screenshots there. Prints the figures it measures.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [siteDir, testCase] = process.argv.slice(2);
const keep = process.env.KABRINO_WEB_KEEP || '';
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.mp3': 'audio/mpeg' };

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
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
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

async function run() {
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
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', args: flags, headless: true,
    protocolTimeout: testCase === 'drain' ? 600000 : 120000 });
  const errors = [];
  const lines = [];
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1200, height: 900 });
    page.on('console', (message) => {
      lines.push(message.text());
      if (message.type() === 'error') errors.push(message.text());
    });
    page.on('pageerror', (error) => errors.push(String(error)));
    await page.goto(address, { waitUntil: 'load', timeout: 120000 });
    await page.evaluate(`window.kabrinoPictureStats = ${pictureStats.toString()}`);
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
      if (errors.length > 0) fail(`console errors: ${errors.join(' | ')}`);
      console.log(`PASS (${testCase}): ${heard.started.join(', ')}; drain ${drainBefore.toFixed(2)} s -> ${heard.time.toFixed(2)} s`);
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
    console.log(`PASS (${testCase}): question after ${Math.round(questionAt)} ms, first frame ${firstFrame} ms after the answer, ${fps.toFixed(1)} frames a second; song ${before.toFixed(2)} s -> ${after.toFixed(2)} s, again from ${again.toFixed(2)} s`);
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
