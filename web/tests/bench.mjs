// Figures of the browser build in headless chromium (software WebGL), printed, never judged:
// the whole game's size and the bytes a first and a repeat visit download until the title
// (as a compressing static host would send them, and raw), start to title on both visits, and
// the salon's frame rate at 720x1080 with the built-in player.
//   node web/tests/bench.mjs SITE
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";

import { launch } from "./browser.mjs";
import { serve } from "./server.mjs";

const site = path.resolve(process.argv[2] || "build-web/site");
const server = await serve(site);
const gzipped = new Map();
function compressed(rel) {
  if (!gzipped.has(rel)) {
    const file = path.join(site, rel === "" || rel.endsWith("/") ? rel + "index.html" : rel);
    gzipped.set(rel, fs.existsSync(file) ? zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length : 0);
  }
  return gzipped.get(rel);
}
const mb = (n) => (n / 1e6).toFixed(2) + " MB";

// CPU time (ms) of every process below this one: the browser, its GPU process and the
// software rasteriser's threads, which the frame rate depends on as much as on the page.
function browserCpuMs() {
  const children = new Map();
  for (const d of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, "utf8");
      const f = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const ppid = Number(f[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push([Number(d), (Number(f[11]) + Number(f[12])) * 10]);
    } catch { /* gone */ }
  }
  let total = 0;
  const todo = [process.pid];
  while (todo.length) {
    for (const [pid, ms] of children.get(todo.pop()) || []) {
      total += ms;
      todo.push(pid);
    }
  }
  return total;
}

async function until(page, lines, pattern, seconds = 120) {
  const end = Date.now() + seconds * 1000;
  while (!lines.some((l) => pattern.test(l.text))) {
    if (Date.now() > end) throw new Error(`no ${pattern} in ${seconds} s`);
    await page.waitForTimeout(5);
  }
  return lines.find((l) => pattern.test(l.text)).at;
}

function watch(page) {
  const lines = [];
  page.on("console", (m) => lines.push({ text: m.text(), at: performance.now() }));
  return lines;
}

// Bytes of the files the server sent whole: raw, and as a compressing host would send them.
function sentBytes(sent) {
  const raw = sent.reduce((n, rel) => {
    const file = path.join(site, rel === "" ? "index.html" : rel);
    return n + (fs.existsSync(file) ? fs.statSync(file).size : 0);
  }, 0);
  return [raw, sent.reduce((n, rel) => n + compressed(rel), 0)];
}

const out = [];
const total = fs.readdirSync(site, { recursive: true })
  .filter((f) => fs.statSync(path.join(site, f)).isFile());
const whole = total.reduce((n, f) => n + fs.statSync(path.join(site, f)).size, 0);
const wholeZ = total.reduce((n, f) => n + compressed(f), 0);
// Goals: the title within 8 MB and the whole game within 15 MB, both as transferred compressed.
out.push(["whole game, every file of the site", `${mb(wholeZ)} compressed (goal 15 MB), ${mb(whole)} raw`]);

{
  const browser = await launch();
  const page = browser.context.pages()[0] || (await browser.context.newPage());
  let lines = watch(page);
  const firstSent = server.state.sent.length;
  const opened = performance.now();
  await page.goto(`${server.origin}/?verbose`);
  const splash = await until(page, lines, /scene: SplashScene first shown/);
  const splashEnd = await until(page, lines, /splash: over/);
  const title = await until(page, lines, /scene: TitleScene first shown/);
  const sent = server.state.sent.slice(firstSent);
  const [bytes, bytesZ] = sentBytes(sent);
  out.push(["first visit, downloaded until the title", `${mb(bytesZ)} compressed (goal 8 MB), ${mb(bytes)} raw, ${sent.length} files`]);
  out.push(["first visit, page opened to splash", `${((splash - opened) / 1000).toFixed(2)} s`]);
  out.push(["first visit, splash start to title", `${((title - splash) / 1000).toFixed(2)} s`]);
  out.push(["first visit, splash end to title", `${((title - splashEnd) / 1000).toFixed(2)} s (goal 1 s)`]);

  // Repeat visit: the service worker serves everything.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForTimeout(2000);
  lines.length = 0;
  const repeatSent = server.state.requests.length;
  const repeatFiles = server.state.sent.length;
  const again = performance.now();
  await page.reload();
  const splash2 = await until(page, lines, /scene: SplashScene first shown/);
  const splashEnd2 = await until(page, lines, /splash: over/);
  const title2 = await until(page, lines, /scene: TitleScene first shown/);
  out.push(["repeat visit, page opened to splash", `${((splash2 - again) / 1000).toFixed(2)} s, ` +
    `${server.state.requests.length - repeatSent} requests to the server`]);
  out.push(["repeat visit, splash start to title", `${((title2 - splash2) / 1000).toFixed(2)} s`]);
  out.push(["repeat visit, splash end to title", `${((title2 - splashEnd2) / 1000).toFixed(2)} s (goal 0.3 s)`]);
  const [again2, again2Z] = sentBytes(server.state.sent.slice(repeatFiles));
  out.push(["repeat visit, downloaded until the title", `${mb(again2Z)} compressed, ${mb(again2)} raw`]);
  await browser.close();
}

{
  const browser = await launch();
  const page = browser.context.pages()[0] || (await browser.context.newPage());
  await page.setViewportSize({ width: 720, height: 1080 });
  const lines = watch(page);
  await page.goto(`${server.origin}/?verbose&autoplay&visits=1000`);
  await until(page, lines, /scene: MainGameScene loaded/);
  await page.waitForTimeout(1000);
  const cpuBefore = browserCpuMs();
  const fps = await page.evaluate(() => new Promise((resolve) => {
    let n = 0;
    const start = performance.now();
    const step = (t) => {
      n++;
      if (t - start < 10000) requestAnimationFrame(step);
      else resolve((n * 1000) / (t - start));
    };
    requestAnimationFrame(step);
  }));
  const heap = await page.evaluate(() => (window.Module && Module.HEAP8 ? Module.HEAP8.length : 0));
  const cpuPerFrame = (browserCpuMs() - cpuBefore) / (fps * 10);
  out.push(["salon at 720x1080, built-in player", `${fps.toFixed(1)} fps over 10 s (goal 60), heap ${mb(heap)}`]);
  out.push(["salon, the browser's CPU per frame", `${cpuPerFrame.toFixed(1)} ms (machine load ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores)`]);
  await browser.close();
}

await server.close();
const width = Math.max(...out.map(([k]) => k.length));
for (const [k, v] of out) console.log(`${k.padEnd(width)}  ${v}`);
