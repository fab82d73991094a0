// Puts the browser build's site together: the page, its script, style, manifest and icons,
// the game's code, and the game's data in packages for the browser's file system (packages.mjs).
// The service worker gets the list of every file and a version made from their contents, so
// a changed file reaches players and an unchanged site downloads nothing.
//   node web/site.mjs --out DIR --build BUILD_WEB --resources DIR --generated DIR --icons DIR
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { writePackages } from "./packages.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].slice(2)] = process.argv[i + 1];
for (const k of ["out", "build", "resources", "generated", "icons"]) {
  if (!args[k]) throw new Error(`site: --${k} is needed`);
}
const out = path.resolve(args.out);

function copyTree(from, to, skip = () => false) {
  fs.mkdirSync(to, { recursive: true });
  for (const e of fs.readdirSync(from, { withFileTypes: true })) {
    const a = path.join(from, e.name), b = path.join(to, e.name);
    if (skip(a)) continue;
    const st = fs.statSync(a);
    if (st.isDirectory()) copyTree(a, b, skip);
    else fs.copyFileSync(a, b);
  }
}

// Every character the game can write: its string tables' texts, and printable ASCII.
function gameCharacters() {
  const chars = new Set();
  for (let c = 0x20; c < 0x7f; c++) chars.add(String.fromCharCode(c));
  const walk = (j) => {
    if (typeof j === "string") for (const c of j) chars.add(c);
    else if (j && typeof j === "object") Object.values(j).forEach(walk);
  };
  const dir = path.join(args.resources, "localization");
  for (const f of fs.readdirSync(dir).filter((f) => f.endsWith(".json"))) {
    walk(JSON.parse(fs.readFileSync(path.join(dir, f), "utf8")));
  }
  return [...chars].sort().join("");
}

// A font cut down to the game's own characters (Debian's python3-fonttools), plus `ranges`
// (fontTools' --unicodes form). A collection stays a one-face collection under its name, so
// the font list reads it as before.
function subsetFont(from, to, ranges = "") {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "quorvel-font-"));
  const text = path.join(work, "characters.txt");
  fs.writeFileSync(text, gameCharacters());
  const face = path.join(work, "face.ttf");
  const python = process.env.QUORVEL_PYTHON || "/usr/bin/python3";
  execFileSync(python, ["-m", "fontTools.subset", from, "--font-number=0", `--text-file=${text}`,
    ...(ranges ? [`--unicodes=${ranges}`] : []), "--layout-features=*", `--output-file=${face}`],
  { stdio: "pipe" });
  if (from.endsWith(".ttc")) {
    execFileSync(python, ["-c", "import sys\nfrom fontTools.ttLib import TTFont, TTCollection\n" +
      "c = TTCollection()\nc.fonts = [TTFont(sys.argv[1])]\nc.save(sys.argv[2])", face, to],
    { stdio: "pipe" });
  } else {
    fs.copyFileSync(face, to);
  }
  // A character the whole font draws and the cut one lacks would show as a box: refuse it.
  const lost = execFileSync(python, ["-c", "import sys\nfrom fontTools.ttLib import TTFont\n" +
    "a = TTFont(sys.argv[1], fontNumber=0).getBestCmap()\nb = TTFont(sys.argv[2], fontNumber=0).getBestCmap()\n" +
    "t = open(sys.argv[3], encoding='utf-8').read()\n" +
    "print(''.join(c for c in t if ord(c) in a and ord(c) not in b))", from, to, text],
  { encoding: "utf8" }).trim();
  fs.rmSync(work, { recursive: true, force: true });
  if (lost) throw new Error(`site: the cut ${path.basename(to)} lacks ${lost}`);
}
// The Latin scripts of the game's languages with their accents, punctuation and arrows, for
// any Latin text, not only the string tables'.
const LATIN = "U+0020-024F,U+0300-036F,U+1E00-1EFF,U+2000-206F,U+20A0-20CF,U+2190-21FF,U+25A0-25FF";

let packages;
const stage = fs.mkdtempSync(path.join(os.tmpdir(), "quorvel-site-"));
try {
  const share = path.join(stage, "usr/share/quorvel");
  copyTree(args.resources, path.join(share, "resources"));
  const gen = path.join(share, "generated");
  // The sounds come encoded as OGG by the build; their WAV sources stay behind.
  copyTree(args.generated, gen, (p) => p.endsWith(".wav"));

  // The fonts of the twelve languages (from Debian's font packages, the Latin faces cut to the
  // Latin scripts) and their list; the CJK font stays out of the first download: the game
  // fetches it from beside the page when a text first needs it.
  const fontDir = path.join(gen, "fonts");
  fs.mkdirSync(fontDir, { recursive: true });
  const system = "/usr/share/fonts/truetype";
  for (const f of ["dejavu/DejaVuSans.ttf", "dejavu/DejaVuSans-Bold.ttf"]) {
    subsetFont(path.join(system, f), path.join(fontDir, path.basename(f)), LATIN);
  }
  for (const f of ["tlwg/Loma.ttf", "tlwg/Loma-Bold.ttf"]) {
    fs.copyFileSync(path.join(system, f), path.join(fontDir, path.basename(f)));
  }
  fs.writeFileSync(path.join(fontDir, "fonts.json"), JSON.stringify({
    latin: { regular: "fonts/DejaVuSans.ttf", bold: "fonts/DejaVuSans-Bold.ttf" },
    thai: { regular: "fonts/Loma.ttf", bold: "fonts/Loma-Bold.ttf" },
    cjk: { regular: "fonts/wqy-microhei.ttc", index: 0, later: true },
  }, null, 1));
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  packages = writePackages(share, out);
} finally {
  fs.rmSync(stage, { recursive: true, force: true });
}

for (const f of ["quorvel.js", "quorvel.wasm"]) fs.copyFileSync(path.join(args.build, f), path.join(out, f));
// The page checks what it downloads against these digests: a damaged file is refused.
const digest = (f) => createHash("sha256").update(fs.readFileSync(path.join(out, f))).digest("hex");
const expected = { "quorvel.wasm": digest("quorvel.wasm") };
for (const p of packages.packages) expected[p] = digest(p);
for (const f of ["index.html", "style.css", "manifest.webmanifest"]) {
  fs.copyFileSync(path.join(here, f), path.join(out, f));
}
fs.writeFileSync(path.join(out, "boot.js"), fs.readFileSync(path.join(here, "boot.js"), "utf8")
  .replace("/*DIGESTS*/{}", JSON.stringify(expected))
  .replace("/*PACKAGES*/{}", JSON.stringify(packages)));
fs.mkdirSync(path.join(out, "icons"));
for (const size of [48, 128, 256, 512]) {
  fs.copyFileSync(path.join(args.icons, `${size}x${size}/apps/test.quorvel.Quorvel.png`),
    path.join(out, "icons", `${size}.png`));
}
fs.copyFileSync(path.join(args.resources, "Icon/quorvel.svg"), path.join(out, "icons/quorvel.svg"));
fs.mkdirSync(path.join(out, "fonts"));
subsetFont("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", path.join(out, "fonts/wqy-microhei.ttc"));

// The service worker: every file of the site, and a version that changes with any of them.
const files = [];
(function walk(dir) {
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) walk(p);
    else files.push(path.relative(out, p).split(path.sep).join("/"));
  }
})(out);
files.sort();
const hash = createHash("sha256");
for (const f of files) hash.update(f).update(fs.readFileSync(path.join(out, f)));
const version = hash.digest("hex").slice(0, 16);
const sw = fs.readFileSync(path.join(here, "sw.js"), "utf8")
  .replace("/*VERSION*/\"\"", JSON.stringify(version))
  .replace("/*FILES*/{}", JSON.stringify(Object.fromEntries([["./", digest("index.html")],
    ...files.map((f) => [f, digest(f)])])));
fs.writeFileSync(path.join(out, "sw.js"), sw);
const sizes = {};
for (const f of files) sizes[f] = fs.statSync(path.join(out, f)).size;
fs.writeFileSync(path.join(out, "site.json"), JSON.stringify({ version, sizes }, null, 1));
