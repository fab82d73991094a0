// The browser build played in headless chromium with touch, against a plain static server on
// 127.0.0.1: the way through the game by touch, a whole built-in-player visit to a saved
// photo kept over a reload and a closed tab, offline play from the service worker, the
// pictures shown when a download breaks off or the browser cannot play, a full storage, and
// the page's privacy (no request to another host, no cookies, no console errors).
//   node --test web/tests/  (scripts/web-test builds the site first; QUORVEL_SITE names it)
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";

import { launch } from "./browser.mjs";
import { serve } from "./server.mjs";

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = process.env.QUORVEL_SITE || path.join(repo, "build-web/site");
const desktop = process.env.QUORVEL_DESKTOP_BUILD || path.join(repo, "build");
// The pictures stay beside the site, to be looked at.
const shots = path.join(path.dirname(site), "shots");
fs.mkdirSync(shots, { recursive: true });

let server;
before(async () => {
  assert.ok(fs.existsSync(path.join(site, "index.html")), `no site in ${site}`);
  server = await serve(site);
});
after(async () => {
  await server.close();
});

// A page that records its log lines, the browser's own complaints and every request.
async function open(browser, query = "verbose") {
  const page = browser.context.pages()[0] || (await browser.context.newPage());
  const seen = { lines: [], complaints: [], requests: [] };
  page.on("console", (m) => {
    if (m.type() === "log" || m.type() === "info") seen.lines.push(m.text());
    // The browser's own notes on the audio node it offers are no fault of the page.
    else if (m.type() === "error" || !/ScriptProcessorNode/.test(m.text())) {
      seen.complaints.push(`${m.type()}: ${m.text()}`);
    }
  });
  page.on("pageerror", (e) => seen.complaints.push(`page error: ${e.message}`));
  browser.context.on("request", (r) => seen.requests.push(r.url()));
  await page.goto(`${server.origin}/?${query}`);
  return { page, seen };
}

// Waits for a log line of the game's matching `pattern`; returns it.
async function line(visit, pattern, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const hit = visit.seen.lines.find((l) => pattern.test(l));
    if (hit) return hit;
    if (Date.now() > end) {
      assert.fail(`no log line ${pattern} in ${seconds} s; last lines:\n` +
        visit.seen.lines.slice(-15).join("\n") + "\ncomplaints:\n" + visit.seen.complaints.join("\n"));
    }
    await visit.page.waitForTimeout(100);
  }
}

function onlyOwnOrigin(visit) {
  const foreign = visit.seen.requests.filter((u) => new URL(u).origin !== server.origin &&
    !u.startsWith("data:") && !u.startsWith("blob:"));
  assert.deepEqual(foreign, [], "requests to other hosts");
}

// The desktop build's picture of a scene at the same size, against the page's canvas.
function compareWithDesktop(name, scene, webPng) {
  const desktopPng = path.join(shots, `${name}-desktop.png`);
  execFileSync(path.join(desktop, "quorvel"), ["--headless", "--size", "480x720", "--scene", scene,
    "--frames", "120", "--screenshot", desktopPng],
  { env: { ...process.env, SDL_VIDEODRIVER: "dummy", SDL_AUDIODRIVER: "dummy" }, stdio: "ignore" });
  const tool = path.join(desktop, "quorvel_screendiff");
  // Animated pieces (sparkles, the sun, breathing) stand elsewhere in the two pictures: a few
  // percent of the pixels may differ; a wrong scene, size, letterbox or colour differs by far more.
  try {
    const said = execFileSync(tool, [desktopPng, webPng, "48", "6"], { encoding: "utf8" });
    console.log(`${name}: ${said.trim()}`);
  } catch (e) {
    assert.fail(`${name}: the web picture differs from the desktop's (${shots}): ${e.stdout}`);
  }
}

async function shoot(page, name) {
  const file = path.join(shots, `${name}-web.png`);
  await page.locator("#canvas").screenshot({ path: file });
  return file;
}

test("by touch from the title through the menu to the salon, pictures as on the desktop, nothing sent elsewhere", { timeout: 180000 }, async () => {
  const browser = await launch();
  try {
    const visit = await open(browser);
    await line(visit, /scene: TitleScene loaded/);
    await visit.page.waitForTimeout(2000);
    compareWithDesktop("title", "TitleScene", await shoot(visit.page, "title"));
    // English needs no CJK font: the first download leaves it out.
    assert.ok(!visit.seen.requests.some((u) => /wqy/.test(u)), "the CJK font came with the title");
    // The title comes with the first data package only: the others wait for their scenes (or
    // for the offline copy the service worker makes).
    const worker = visit.seen.requests.findIndex((u) => /\/sw\.js$/.test(u));
    const untilWorker = worker < 0 ? visit.seen.requests : visit.seen.requests.slice(0, worker);
    assert.deepEqual(untilWorker.filter((u) => /\/data\//.test(u)), [], "later packages came with the title");
    await visit.page.touchscreen.tap(240, 390);
    await line(visit, /scene: MenuScene loaded/);
    await visit.page.waitForTimeout(2000);
    compareWithDesktop("menu", "MenuScene", await shoot(visit.page, "menu"));
    await visit.page.touchscreen.tap(240, 640);
    await line(visit, /scene: MainGameScene loaded/);
    await visit.page.waitForTimeout(2500);
    compareWithDesktop("salon", "MainGameScene", await shoot(visit.page, "salon"));
    // Sound started with the first touch.
    const audio = await visit.page.evaluate(() => {
      const ctx = window.Module && Module.SDL2 && Module.SDL2.audioContext;
      return ctx ? ctx.state : "none";
    });
    assert.equal(audio, "running", "the sound did not start at the first touch");
    assert.deepEqual(visit.seen.complaints, [], "the browser complained");
    onlyOwnOrigin(visit);
    assert.deepEqual(await browser.context.cookies(), [], "cookies were set");
  } finally {
    await browser.close();
  }
});

test("a built-in-player visit saves a photo; a reload and a closed tab find the settings and the photo kept; offline it starts again", { timeout: 300000 }, async () => {
  const browser = await launch();
  try {
    const visit = await open(browser, "verbose&autoplay&visits=1");
    const saved = await line(visit, /saved to the gallery: /, 150);
    const photo = saved.replace(/.*saved to the gallery: /, "").trim();
    await line(visit, /autoplay: visit 1 over/, 60);
    const read = (page) => page.evaluate((p) => {
      const FS = window.Module.FS;
      const settings = new TextDecoder().decode(FS.readFile("/persist/quorvel/settings.json"));
      let size = -1;
      try { size = FS.stat(p).size; } catch { /* missing */ }
      return { settings, size };
    }, photo);
    // The run's end writes the window's place too; its store into the browser's storage is
    // still under way, and a reload that comes first would rightly lose it.
    await visit.page.evaluate(() => new Promise((done) => window.Module.quorvelPersist(done)));
    const before = await read(visit.page);
    assert.ok(before.size > 1000, `the photo ${photo} is not in the file system`);
    assert.ok(await visit.page.evaluate(() => navigator.serviceWorker.ready.then(() => true)));

    // A reload: the data comes back from the browser's storage.
    await visit.page.reload();
    const again = { page: visit.page, seen: visit.seen };
    visit.seen.lines.length = 0;
    await line(again, /scene: TitleScene loaded/);
    assert.deepEqual(await read(visit.page), before, "after a reload");

    // The tab closed and a new one opened.
    await visit.page.close();
    const fresh = await open(browser);
    await line(fresh, /scene: TitleScene loaded/);
    assert.deepEqual(await read(fresh.page), before, "after the tab was closed");

    // Offline: the service worker has the whole game.
    const served = server.state.requests.length;
    await browser.context.setOffline(true);
    fresh.seen.lines.length = 0;
    await fresh.page.reload();
    await line(fresh, /scene: TitleScene loaded/);
    await fresh.page.touchscreen.tap(240, 390);
    await line(fresh, /scene: MenuScene loaded/);
    // The browser's own check for a newer service worker is not the page's (offline it fails
    // and the old one serves on); every other file must come from the offline copy.
    const asked = server.state.requests.slice(served).filter((p) => p !== "/sw.js");
    assert.deepEqual(asked, [], "offline, the page still asked the server");
    assert.deepEqual([...visit.seen.complaints, ...fresh.seen.complaints], [], "the browser complained");
    onlyOwnOrigin(visit);
    onlyOwnOrigin(fresh);
  } finally {
    await browser.close();
  }
});

test("a Korean browser fetches the CJK font when its first Korean text needs it", { timeout: 120000 }, async () => {
  const browser = await launch({ locale: "ko-KR" });
  try {
    const visit = await open(browser);
    await line(visit, /scene: TitleScene loaded/);
    await visit.page.waitForTimeout(800);
    assert.ok(!visit.seen.requests.some((u) => /wqy/.test(u)), "fetched before a text needed it");
    // The settings popup names the language in Korean.
    await visit.page.touchscreen.tap(240, 390);
    await line(visit, /scene: MenuScene loaded/);
    await visit.page.waitForTimeout(1500);
    await visit.page.touchscreen.tap(430, 45);
    await line(visit, /fonts: .*wqy-microhei.ttc has arrived/, 60);
    assert.deepEqual(visit.seen.complaints, [], "the browser complained");
    onlyOwnOrigin(visit);
  } finally {
    await browser.close();
  }
});

test("a storage that refuses the photo shows the failure and the game plays on", { timeout: 240000 }, async () => {
  const browser = await launch();
  try {
    // The browser's storage is full for pictures.
    await browser.context.addInitScript(() => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (value, key) {
        if (String(key).includes("/Gallery/")) throw new DOMException("full", "QuotaExceededError");
        return put.call(this, value, key);
      };
    });
    const visit = await open(browser, "verbose&autoplay&visits=2");
    await line(visit, /cannot save the photo/, 150);
    assert.equal(visit.seen.lines.filter((l) => /saved to the gallery/.test(l)).length, 0);
    // The next visit begins: the game went on.
    await line(visit, /autoplay: visit 1 over/, 60);
  } finally {
    await browser.close();
  }
});

test("a download broken off or damaged shows the retry picture, and a tap on it plays", { timeout: 180000 }, async () => {
  for (const [fault, file] of [["breakOff", "game.data"], ["breakOff", "quorvel.wasm"],
    ["damage", "game.data"]]) {
    const browser = await launch();
    server.state[fault].add(file);
    try {
      const visit = await open(browser);
      await visit.page.locator("#retry").waitFor({ state: "visible", timeout: 30000 });
      assert.ok(await visit.page.locator("#loading").isHidden(), `${fault} ${file}`);
      assert.ok(!visit.seen.lines.some((l) => /scene: /.test(l)), `${fault} ${file}: the game started`);
      server.state[fault].clear();
      await visit.page.touchscreen.tap(240, 360);
      visit.seen.lines.length = 0;
      await line(visit, /scene: TitleScene loaded/);
    } finally {
      server.state[fault].clear();
      await browser.close();
    }
  }
});

test("a browser without WebGL or WebAssembly gets a picture and a notice", { timeout: 60000 }, async () => {
  for (const take of ["WebGL", "WebAssembly"]) {
    const browser = await launch();
    try {
      await browser.context.addInitScript((what) => {
        if (what === "WebAssembly") delete window.WebAssembly;
        else HTMLCanvasElement.prototype.getContext = () => null;
      }, take);
      const visit = await open(browser);
      const notice = visit.page.locator("#unsupported");
      await notice.waitFor({ state: "visible", timeout: 10000 });
      assert.match(await notice.innerText(), /needs WebAssembly and WebGL/, take);
      assert.ok(await visit.page.locator("#unsupported svg").isVisible(), take);
    } finally {
      await browser.close();
    }
  }
});

test("drawing into the frame picture never waits on the GPU, and a framebuffer's check still follows what it is made of", { timeout: 120000 }, async () => {
  const browser = await launch();
  try {
    // What reaches the browser's own check (each one waits for the GPU to finish).
    await browser.context.addInitScript(() => {
      window.asked = 0;
      const check = WebGLRenderingContext.prototype.checkFramebufferStatus;
      WebGLRenderingContext.prototype.checkFramebufferStatus = function (t) {
        window.asked++;
        return check.call(this, t);
      };
    });
    const visit = await open(browser, "verbose&autoplay&visits=1000");
    // Taller than the game's 2:3 area: the game draws into its frame picture, then the canvas.
    await visit.page.setViewportSize({ width: 480, height: 800 });
    await line(visit, /scene: MainGameScene loaded/, 90);
    const counted = await visit.page.evaluate(() => new Promise((resolve) => {
      const from = window.asked;
      let frames = 0;
      const step = () => (++frames < 120 ? requestAnimationFrame(step) : resolve(window.asked - from));
      requestAnimationFrame(step);
    }));
    // Every frame checked the frame picture's framebuffer; now only pictures baked into new
    // textures (the tinted looks) are checked, once each.
    assert.ok(counted < 40, `${counted} framebuffer checks reached the GPU in 120 frames`);

    const cases = await visit.page.evaluate(() => {
      const gl = document.createElement("canvas").getContext("webgl");
      const texture = (w, h) => {
        const t = gl.createTexture();
        gl.bindTexture(gl.TEXTURE_2D, t);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
        return t;
      };
      const fb = gl.createFramebuffer();
      gl.bindFramebuffer(gl.FRAMEBUFFER, fb);
      const attach = (t) => gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, t, 0);
      const status = () => gl.checkFramebufferStatus(gl.FRAMEBUFFER) === gl.FRAMEBUFFER_COMPLETE;
      const out = {};
      const a = texture(64, 64);
      attach(a);
      out.complete = status();
      attach(a);
      out.attachedAgain = status();
      gl.bindTexture(gl.TEXTURE_2D, a);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 0, 0, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
      out.redefinedEmpty = status();
      attach(texture(32, 32));
      out.anotherTexture = status();
      attach(null);
      out.nothingAttached = status();
      const b = texture(16, 16);
      attach(b);
      status();
      gl.deleteTexture(b);
      out.deleted = status();
      return out;
    });
    assert.deepEqual(cases, { complete: true, attachedAgain: true, redefinedEmpty: false,
      anotherTexture: true, nothingAttached: false, deleted: false });
  } finally {
    await browser.close();
  }
});

test("Escape in the menu asks to leave as on the desktop; the back gesture says no, and yes ends the game with a picture to play again", { timeout: 180000 }, async () => {
  const browser = await launch();
  try {
    const visit = await open(browser);
    await line(visit, /scene: TitleScene first shown/);
    await visit.page.waitForTimeout(1000);
    await visit.page.touchscreen.tap(240, 390);
    await line(visit, /scene: MenuScene first shown/);
    await visit.page.waitForTimeout(1500);
    const menu = await visit.page.locator("#canvas").screenshot();
    const asked = async () => {
      visit.seen.lines.length = 0;
      await visit.page.keyboard.press("Escape");
      await line(visit, /sound: Effect plays snd03/, 10);
      await visit.page.waitForTimeout(800);
      assert.notDeepEqual(await visit.page.locator("#canvas").screenshot(), menu, "no popup showed");
    };
    await asked();
    // The browser's back gesture is the game's back: it closes the popup and stays in the page.
    await visit.page.goBack();
    await line(visit, /sound: Effect plays button/, 10);
    assert.equal(new URL(visit.page.url()).origin, server.origin);
    await asked();
    await visit.page.touchscreen.tap(170, 410);  // the popup's yes
    const again = visit.page.locator("#ended");
    await again.waitFor({ state: "visible", timeout: 10000 });
    assert.ok(await visit.page.locator("#canvas").isHidden(), "the frozen game stayed on show");
    visit.seen.lines.length = 0;
    await visit.page.locator("#again-button").click();
    await line(visit, /scene: TitleScene first shown/);
    assert.deepEqual(visit.seen.complaints, [], "the browser complained");
  } finally {
    await browser.close();
  }
});

test("the page's monkey and built-in player play as on the desktop: a short monkey run holds every check, a seeded visit ends", { timeout: 300000 }, async () => {
  for (const [query, done] of [
    ["monkey=7&frames=900", /^monkey: seed 7, 900 frames, .*, all held$/],
    ["verbose&autoplay=11&visits=1", /autoplay: visit 1 over/],
  ]) {
    const browser = await launch();
    try {
      const visit = await open(browser, query);
      const said = await line(visit, /^monkey: seed|autoplay: visit 1 over/, 240);
      assert.match(said, done, query);
      if (query.includes("autoplay")) assert.ok(visit.seen.lines.includes("seed: 11"), "the seed was not taken");
      // Its run over, the game leaves the page as a quit does.
      if (query.includes("monkey")) await visit.page.locator("#ended").waitFor({ state: "visible", timeout: 10000 });
      assert.deepEqual(visit.seen.complaints, [], `${query}: the browser complained`);
    } finally {
      await browser.close();
    }
  }
});

test("turned and resized, the canvas fills the page at the device's pixel ratio with the game letterboxed, and touches land", { timeout: 180000 }, async () => {
  const { PNG } = await import("playwright-core/lib/utilsBundle");
  const browser = await launch({ scale: 2 });
  try {
    const visit = await open(browser);
    // Each shape in CSS pixels, and whether the bars are above and below or at the sides.
    for (const [width, height, bars] of [[480, 720, "none"], [400, 700, "rows"], [700, 400, "columns"]]) {
      await visit.page.setViewportSize({ width, height });
      await line(visit, /scene: TitleScene first shown/);
      await visit.page.waitForTimeout(1200);
      const size = await visit.page.evaluate(() => {
        const c = document.getElementById("canvas");
        return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
      });
      assert.deepEqual(size, { w: width * 2, h: height * 2, cssW: width, cssH: height }, `${width}x${height}`);
      const shot = PNG.sync.read(await visit.page.screenshot());
      const dark = (x, y) => {
        const i = (y * shot.width + x) * 4;
        return shot.data[i] + shot.data[i + 1] + shot.data[i + 2] < 30;
      };
      const w = shot.width, h = shot.height;
      assert.ok(!dark(w >> 1, h >> 1), `${width}x${height}: no game in the middle`);
      const edge = bars === "rows" ? [[w >> 1, 20], [w >> 1, h - 20]] : [[20, h >> 1], [w - 20, h >> 1]];
      for (const [x, y] of edge) {
        assert.equal(dark(x, y), bars !== "none", `${width}x${height}: the letterbox at ${x},${y}`);
      }
    }
    // Turned to landscape, the title's play button is where the letterboxed picture shows it.
    await visit.page.touchscreen.tap(350, Math.round(400 * 390 / 720));
    await line(visit, /scene: MenuScene first shown/);
    // Upright again, where the canvas is the game's own screen, the mouse lands as well.
    await visit.page.setViewportSize({ width: 480, height: 720 });
    await visit.page.waitForTimeout(2000);
    await visit.page.mouse.click(240, 640);
    await line(visit, /scene: MainGameScene first shown/);
    assert.deepEqual(visit.seen.complaints, [], "the browser complained");
  } finally {
    await browser.close();
  }
});

// The gate's number pad at 480x720, and its way through: two sums answered right.
const pad = { 0: [238, 597], 1: [141, 383], 2: [238, 383], 3: [336, 383], 4: [141, 455],
  5: [238, 455], 6: [336, 455], 7: [141, 525], 8: [238, 525], 9: [336, 525], ok: [336, 597] };
async function passGate(visit) {
  for (let asked = 1; asked <= 2; asked++) {
    const end = Date.now() + 20000;
    let sums;
    while ((sums = visit.seen.lines.filter((l) => /parental gate: asks/.test(l))).length < asked) {
      if (Date.now() > end) assert.fail(`the gate asked ${sums.length} sums, not ${asked}`);
      await visit.page.waitForTimeout(100);
    }
    const [a, b] = sums[asked - 1].match(/asks (\d+) \+ (\d+)/).slice(1).map(Number);
    for (const key of [...String(a + b), "ok"]) {
      await visit.page.touchscreen.tap(...pad[key]);
      await visit.page.waitForTimeout(250);
    }
  }
}

test("a link out opens in a new tab only behind the grown-ups' gate", { timeout: 120000 }, async () => {
  const browser = await launch();
  try {
    // The page asks nothing of another host: the link's tab is answered here.
    await browser.context.route("https://quorvel.test/**", (r) =>
      r.fulfill({ status: 200, contentType: "text/html", body: "<p>more</p>" }));
    const tabs = [];
    browser.context.on("page", (p) => tabs.push(p));
    const visit = await open(browser);
    // The shipped game promotes nothing yet: one tile gets a link while the splash plays.
    await line(visit, /scene: SplashScene first shown/);
    await visit.page.evaluate(() => {
      const links = Array(10).fill(null);
      links[0] = "https://quorvel.test/more";
      Module.FS.writeFile("/usr/share/quorvel/resources/promotions.json", JSON.stringify({ links }));
    });
    await line(visit, /scene: TitleScene first shown/);
    await visit.page.waitForTimeout(1500);
    await visit.page.touchscreen.tap(430, 670);  // the promotion scroll
    await visit.page.waitForTimeout(1200);
    await visit.page.touchscreen.tap(82, 515);  // its first tile
    await line(visit, /parental gate: asks/, 10);
    await visit.page.waitForTimeout(600);
    assert.equal(tabs.length, 0, "a tab opened before the gate was passed");
    await passGate(visit);
    const end = Date.now() + 10000;
    while (!tabs.length && Date.now() < end) await visit.page.waitForTimeout(100);
    assert.equal(tabs.length, 1, "no tab opened");
    await tabs[0].waitForLoadState();
    assert.equal(tabs[0].url(), "https://quorvel.test/more");
    assert.equal(new URL(visit.page.url()).origin, server.origin, "the game left its page");
    assert.deepEqual(visit.seen.complaints, [], "the browser complained");
  } finally {
    await browser.close();
  }
});
