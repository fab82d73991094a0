// Starts the game in the page: checks the browser can play it, downloads the code and data
// with a ring that fills, shows a retry picture when a download breaks off, sizes the canvas
// to the page at the device's pixel ratio, and keeps the browser's back gesture in the game
// (it becomes the game's back, as Escape is).
"use strict";

// The renderer checks its frame picture's framebuffer each time it draws into it. A check is a
// round trip to the browser's GPU process that waits for every drawing still queued, so the
// page and the GPU took turns instead of working at once. A framebuffer found complete stays
// complete until what it is made of changes: the answer is kept until then.
function rememberFramebufferChecks() {
  const COMPLETE = 0x8cd5, READ_FRAMEBUFFER = 0x8ca8, RENDERBUFFER = 0x8d41;
  const CUBE_MAP = 0x8513, CUBE_FACES = [0x8515, 0x851a];
  const ids = new WeakMap();  // object → a number, for the keys
  const versions = new WeakMap();  // texture or renderbuffer → how often its picture was redefined
  let nextId = 1;
  const id = (o) => {
    if (!o) return 0;
    if (!ids.has(o)) ids.set(o, nextId++);
    return ids.get(o);
  };
  const redefine = (o) => { if (o) versions.set(o, (versions.get(o) || 0) + 1); };
  const states = new WeakMap();
  const stateOf = (gl) => {
    let s = states.get(gl);
    if (!s) {
      s = { draw: null, read: null, unit: 0, units: [], renderbuffer: null,
        attachments: new WeakMap(), complete: new WeakMap() };
      states.set(gl, s);
    }
    return s;
  };
  const bound = (s, target) => (target === READ_FRAMEBUFFER ? s.read : s.draw);
  const boundTexture = (s, target) => {
    const unit = s.units[s.unit] || {};
    const t = target >= CUBE_FACES[0] && target <= CUBE_FACES[1] ? CUBE_MAP : target;
    return unit[t] || null;
  };
  const attach = (s, target, attachment, what) => {
    const fb = bound(s, target);
    if (!fb) return;
    if (!s.attachments.has(fb)) s.attachments.set(fb, new Map());
    s.attachments.get(fb).set(attachment, what);
  };
  const keyOf = (s, fb) => {
    const parts = [];
    for (const [attachment, w] of s.attachments.get(fb) || []) {
      parts.push(`${attachment}:${id(w.object)}:${versions.get(w.object) || 0}:${w.extra}`);
    }
    return parts.sort().join(",");
  };
  for (const C of [self.WebGLRenderingContext, self.WebGL2RenderingContext]) {
    if (!C) continue;
    const P = C.prototype;
    const before = (name, fn) => {
      const original = P[name];
      if (typeof original !== "function") return;
      P[name] = function (...a) {
        fn(stateOf(this), a);
        return original.apply(this, a);
      };
    };
    before("bindFramebuffer", (s, [target, fb]) => {
      if (target !== READ_FRAMEBUFFER) s.draw = fb;
      if (target !== 0x8ca9) s.read = fb;  // DRAW_FRAMEBUFFER leaves the read one
    });
    before("activeTexture", (s, [unit]) => { s.unit = unit - 0x84c0; });
    before("bindTexture", (s, [target, t]) => {
      (s.units[s.unit] = s.units[s.unit] || {})[target] = t;
    });
    before("bindRenderbuffer", (s, [, rb]) => { s.renderbuffer = rb; });
    for (const name of ["texImage2D", "texStorage2D", "copyTexImage2D", "compressedTexImage2D",
      "texImage3D", "texStorage3D"]) {
      before(name, (s, [target]) => redefine(boundTexture(s, target)));
    }
    for (const name of ["renderbufferStorage", "renderbufferStorageMultisample"]) {
      before(name, (s) => redefine(s.renderbuffer));
    }
    before("deleteTexture", (s, [t]) => redefine(t));
    before("deleteRenderbuffer", (s, [rb]) => redefine(rb));
    before("framebufferTexture2D", (s, [target, attachment, textarget, t, level]) =>
      attach(s, target, attachment, { object: t, extra: `${textarget}:${level}` }));
    before("framebufferRenderbuffer", (s, [target, attachment, , rb]) =>
      attach(s, target, attachment, { object: rb, extra: RENDERBUFFER }));
    before("framebufferTextureLayer", (s, [target, attachment, t, level, layer]) =>
      attach(s, target, attachment, { object: t, extra: `layer:${level}:${layer}` }));
    const check = P.checkFramebufferStatus;
    P.checkFramebufferStatus = function (target) {
      const s = stateOf(this);
      const fb = bound(s, target);
      if (!fb) return check.call(this, target);
      const key = keyOf(s, fb);
      if (s.complete.get(fb) === key) return COMPLETE;
      const status = check.call(this, target);
      if (status === COMPLETE) s.complete.set(fb, key);
      else s.complete.delete(fb);
      return status;
    };
  }
}

(function () {
  // What the downloads must be, and the game's data packages with the scenes that need each
  // (web/site.mjs writes them in).
  const DIGESTS = /*DIGESTS*/{};
  const PACKAGES = /*PACKAGES*/{};
  const $ = (id) => document.getElementById(id);
  const show = (id) => {
    for (const s of ["loading", "retry", "unsupported", "ended"]) $(s).hidden = s !== id;
  };

  function canPlay() {
    if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") return false;
    const c = document.createElement("canvas");
    return !!(c.getContext("webgl2") || c.getContext("webgl"));
  }
  if (!canPlay()) {
    show("unsupported");
    return;
  }
  rememberFramebufferChecks();


  // Downloads, each with its progress, into one ring.
  const progress = {};
  function drawRing() {
    let got = 0, total = 0;
    for (const p of Object.values(progress)) { got += p.got; total += p.total; }
    const part = total > 0 ? Math.min(100, (100 * got) / total) : 0;
    $("ring").style.strokeDasharray = `${part} 100`;
  }
  // After a failure the files are asked of the server again, never of the browser's cache.
  let fetchMode = "default";
  async function download(name) {
    const response = await fetch(name, { cache: fetchMode });
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    const total = Number(response.headers.get("Content-Length")) || 0;
    progress[name] = { got: 0, total };
    if (!response.body || !total) {
      const buf = await response.arrayBuffer();
      progress[name] = { got: buf.byteLength, total: buf.byteLength };
      drawRing();
      return buf;
    }
    const reader = response.body.getReader();
    const bytes = new Uint8Array(total);
    let at = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (at + value.length > total) throw new Error(`${name}: longer than announced`);
      bytes.set(value, at);
      at += value.length;
      progress[name].got = at;
      drawRing();
    }
    if (at !== total) throw new Error(`${name}: broke off at ${at} of ${total} bytes`);
    return bytes.buffer;
  }
  // A damaged download is refused, as the desktop refuses a damaged data file. (Pages served
  // to another machine over plain http have no digest function; the game still checks each
  // data file it reads.)
  async function checked(name) {
    const buf = await download(name);
    if (DIGESTS[name] && window.crypto && crypto.subtle) {
      const hex = Array.from(new Uint8Array(await crypto.subtle.digest("SHA-256", buf)))
        .map((b) => b.toString(16).padStart(2, "0")).join("");
      if (hex !== DIGESTS[name]) throw new Error(`${name}: damaged (its digest is ${hex})`);
    }
    return buf;
  }
  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement("script");
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error(`${src}: cannot load`));
      document.head.appendChild(s);
    });
  }
  function failed(e) {
    console.warn("download failed:", e && e.message ? e.message : e);
    show("retry");
  }
  $("again-button").addEventListener("click", () => location.reload());
  $("retry-button").addEventListener("click", () => {
    if (scriptsStarted) {
      location.reload();
      return;
    }
    fetchMode = "reload";
    start();
  });

  const canvas = $("canvas");
  function fitCanvas() {
    const dpr = window.devicePixelRatio || 1;
    const w = Math.round(window.innerWidth * dpr), h = Math.round(window.innerHeight * dpr);
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
  }
  fitCanvas();
  window.addEventListener("resize", fitCanvas);
  window.addEventListener("orientationchange", fitCanvas);

  // The back gesture pops our own history entry: put it back and tell the game "back".
  history.pushState({ quorvel: true }, "");
  window.addEventListener("popstate", () => {
    history.pushState({ quorvel: true }, "");
    for (const type of ["keydown", "keyup"]) {
      window.dispatchEvent(new KeyboardEvent(type, { key: "Escape", code: "Escape", keyCode: 27,
        which: 27, bubbles: true }));
    }
  });
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  canvas.addEventListener("pointerdown", () => canvas.focus());

  const params = new URLSearchParams(location.search);
  const args = [];
  // Tests and the benchmark ask for the built-in player and the like: only known options.
  // ?autoplay=SEED and ?monkey=SEED play with that seed; the monkey's summary goes to the
  // console as the desktop prints it.
  for (const flag of ["autoplay", "monkey", "visits", "frames", "scene", "seed", "verbose"]) {
    if (!params.has(flag)) continue;
    args.push("--" + flag);
    const value = params.get(flag);
    if (!value) continue;
    if (flag === "autoplay" || flag === "monkey") args.push("--seed", value);
    else args.push(value);
  }

  // The data packages (web/packages.mjs): the first comes with the code, with any the first
  // scene needs; the others when the game first asks for a scene that needs them. Each is
  // unpacked whole into the game's file system.
  const unpacked = new Set();
  function unpack(name, buf) {
    const FS = window.Module.FS;
    const bytes = new Uint8Array(buf);
    const length = bytes.length >= 4 ? new DataView(buf).getUint32(0, true) : 0;
    const list = JSON.parse(new TextDecoder().decode(bytes.subarray(4, 4 + length)));
    let at = 4 + length;
    for (const [file, size] of list) {
      FS.mkdirTree(file.slice(0, file.lastIndexOf("/")));
      FS.writeFile(file, bytes.subarray(at, at + size));
      at += size;
    }
    if (at !== bytes.length) throw new Error(`${name}: its list does not match its size`);
    unpacked.add(name);
  }
  const later = () => (PACKAGES.packages || []).slice(1);
  // A scene the table does not know (a file given by path) gets every package.
  const needs = (scene) => (PACKAGES.scenes && PACKAGES.scenes[scene]) || later();
  const fetching = new Set();
  let waitPicture = 0;
  function fetchLater(name) {
    if (fetching.has(name)) return;
    fetching.add(name);
    // The ring shows when a child would otherwise wait on a covered screen.
    if (!waitPicture) waitPicture = setTimeout(() => show("loading"), 300);
    checked(name).then((buf) => {
      unpack(name, buf);
      fetching.delete(name);
      window.Module.quorvelDataArrivals = (window.Module.quorvelDataArrivals || 0) + 1;
      if (!fetching.size) {
        clearTimeout(waitPicture);
        waitPicture = 0;
        show(null);
      }
    }).catch(failed);
  }
  function sceneData(scene) {
    const missing = needs(scene).filter((p) => !unpacked.has(p));
    missing.forEach(fetchLater);
    return missing.length === 0;
  }

  // Until the game's scripts run, a retry downloads again in the page; after, it reloads.
  let scriptsStarted = false;
  function start() {
    show("loading");
    for (const k of Object.keys(progress)) delete progress[k];
    drawRing();
    const first = [(PACKAGES.packages || ["game.data"])[0], ...needs(params.get("scene") || "SplashScene")];
    Promise.all([checked("quorvel.wasm"), ...first.map(checked)]).then(([wasm, ...data]) => {
      window.Module = {
        canvas,
        arguments: args,
        quorvelLanguage: (navigator.languages && navigator.languages[0]) || navigator.language || "en",
        print: (t) => console.log(t),
        printErr: (t) => console.log(t),
        preRun: [() => first.forEach((name, i) => unpack(name, data[i]))],
        quorvelSceneData: sceneData,
        instantiateWasm: (imports, done) => {
          WebAssembly.instantiate(wasm, imports).then((r) => done(r.instance, r.module), failed);
          return {};
        },
        // The game quit: its canvas goes, as the desktop's window does, and what it kept is
        // stored; the play button starts it again.
        quorvelEnded: () => {
          if (window.Module.quorvelPersist) window.Module.quorvelPersist();
          document.body.classList.remove("playing");
          canvas.hidden = true;
          show("ended");
        },
        onRuntimeInitialized: () => {
          document.body.classList.add("playing");
          show(null);
          // The offline copy is made once the game plays (at the first touch, or a little later
          // when nobody touches), so it never slows the way to the title.
          if ("serviceWorker" in navigator) {
            let asked = false;
            const keepCopy = () => {
              if (asked) return;
              asked = true;
              navigator.serviceWorker.register("sw.js")
                .catch((e) => console.log("offline copy unavailable: " + e));
            };
            window.addEventListener("pointerdown", keepCopy, { once: true });
            setTimeout(keepCopy, 10000);
          }
        },
      };
      scriptsStarted = true;
      return loadScript("quorvel.js");
    }).catch(failed);
  }
  start();
})();
