// The page's frame rate in headless Chromium (WebGL 2 on SwiftShader), and where a frame's time
// goes: the simulation's step and the drawing's calls on the page's thread (the page's own
// kabrinoFrameCosts), the rest waiting on the browser's drawing. Several builds of the site,
// side by side in turns, so that a change of load hits each alike.
//   node bench/page_frame_rate.mjs [--seconds N] [--rounds R] SITE_DIR [SITE_DIR...]
// Needs puppeteer-core from tests/web (npm ci --prefix tests/web) and Debian's chromium.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(new URL('../tests/web/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');

const args = process.argv.slice(2);
let seconds = 10;
let rounds = 2;
const sites = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--seconds') seconds = Number(args[++i]);
  else if (args[i] === '--rounds') rounds = Number(args[++i]);
  else sites.push(path.resolve(args[i]));
}
if (sites.length === 0) {
  console.error('usage: node bench/page_frame_rate.mjs [--seconds N] [--rounds R] SITE_DIR [SITE_DIR...]');
  process.exit(2);
}

// The desktop window in full screen, and a phone held upright.
const sizes = [
  { name: '1280x720', viewport: { width: 1280, height: 720 }, answer: '#yes' },
  { name: 'phone 390x844', viewport: { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 }, answer: '#no' },
];

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.mp3': 'audio/mpeg', '.svg': 'image/svg+xml' };
function serve(dir) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir) || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function costs() {
  const at = Module._kabrinoFrameCosts() / 8;
  return { frames: Module.HEAPF64[at], simulation: Module.HEAPF64[at + 1], drawing: Module.HEAPF64[at + 2], now: performance.now() };
}

// The gaps between animation frames over `seconds`, in ms.
function gaps(seconds) {
  return new Promise((resolve) => {
    const times = [];
    const tick = (now) => {
      times.push(now);
      if (now - times[0] < seconds * 1000) requestAnimationFrame(tick);
      else resolve(times.slice(1).map((t, i) => t - times[i]));
    };
    requestAnimationFrame(tick);
  });
}

function quantile(sorted, q) {
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

async function measure(site, size) {
  const server = await serve(site);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kabrino_bench.'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium', headless: true, protocolTimeout: 300000,
    args: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
      `--user-data-dir=${path.join(work, 'profile')}`, `--window-size=${size.viewport.width},${size.viewport.height}`],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport(size.viewport);
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html`, { waitUntil: 'load', timeout: 120000 });
    await page.waitForFunction(() => document.getElementById('question').classList.contains('shown'), { timeout: 120000 });
    await page.click(size.answer);
    // The first seconds compile shaders and fill caches.
    await page.waitForFunction(() => Module.HEAPF64[Module._kabrinoFrameCosts() / 8] >= 20, { timeout: 120000, polling: 200 });
    const before = await page.evaluate(costs);
    const intervals = (await page.evaluate(gaps, seconds)).sort((a, b) => a - b);
    const after = await page.evaluate(costs);
    const frames = after.frames - before.frames;
    return {
      fps: frames / ((after.now - before.now) / 1000),
      simulation: (after.simulation - before.simulation) / frames,
      drawing: (after.drawing - before.drawing) / frames,
      median: quantile(intervals, 0.5),
      p95: quantile(intervals, 0.95),
    };
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

const results = new Map();
for (let round = 0; round < rounds; ++round) {
  for (const size of sizes) {
    for (const site of sites) {
      const r = await measure(site, size);
      const key = `${size.name}\t${site}`;
      if (!results.has(key)) results.set(key, []);
      results.get(key).push(r);
      console.log(`round ${round + 1}, ${size.name}, ${site}: ${r.fps.toFixed(2)} frames/s, simulation ${r.simulation.toFixed(2)} ms, ` +
        `drawing calls ${r.drawing.toFixed(2)} ms a frame; gaps median ${r.median.toFixed(0)} ms, 95th percentile ${r.p95.toFixed(0)} ms`);
    }
  }
}
console.log(`\nload average at the end: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
console.log('size\tsite\tframes/s (each round)\tsimulation ms\tdrawing calls ms\tgap median ms\tgap p95 ms');
for (const [key, list] of results) {
  const mean = (f) => (list.reduce((sum, r) => sum + f(r), 0) / list.length).toFixed(2);
  console.log(`${key}\t${list.map((r) => r.fps.toFixed(2)).join(' / ')}\t${mean((r) => r.simulation)}\t${mean((r) => r.drawing)}\t` +
    `${mean((r) => r.median)}\t${mean((r) => r.p95)}`);
}
