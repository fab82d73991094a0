// Splits the game's data into the packages the page downloads: the first (game.data) holds
// what the splash and the title show and every data file, sound and font; each later one the
// pictures of the scenes that first show them, fetched when such a scene is asked for.
// A scene's pictures are found as the engine's prefetch finds them: the pictures its file
// names, and those of the templates and skeletons it uses. Pictures the game's code names by
// a pattern (a hairstyle's pictures, the menu's portraits) go by their folder.
import fs from "node:fs";
import path from "node:path";

export const FIRST = "game.data";
// Where the game finds its installed data (Resources::installedRoots).
const INSTALLED = "/usr/share/quorvel";
// In the order a child meets them: a picture goes with the first scene that shows it.
const PLAN = [
  { file: FIRST, scenes: ["SplashScene", "TitleScene"] },
  { file: "data/album.data", scenes: ["AlbumScene"] },
  { file: "data/menu.data", scenes: ["MenuScene"], folders: ["Menu/Portraits/"] },
  { file: "data/salon.data", scenes: ["MainGameScene"], folders: ["MainGame/"] },
];

// The data files allow comments: drop them (outside strings) before parsing.
function parseData(text, file) {
  let out = "";
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (c === '"') {
      let j = i + 1;
      while (j < text.length && text[j] !== '"') j += text[j] === "\\" ? 2 : 1;
      out += text.slice(i, j + 1);
      i = j;
    } else if (c === "/" && text[i + 1] === "/") {
      while (i < text.length && text[i] !== "\n") i++;
      out += "\n";
    } else if (c === "/" && text[i + 1] === "*") {
      const end = text.indexOf("*/", i + 2);
      i = end < 0 ? text.length : end + 1;
    } else {
      out += c;
    }
  }
  try {
    return JSON.parse(out);
  } catch (e) {
    throw new Error(`site: ${file}: ${e.message}`);
  }
}

// The picture a file belongs to ("Menu/Bg.png", "Menu/Bg.hit.png", "Menu/Bg.sprite.json"
// all to "Menu/Bg"); null for other files.
function pictureOf(rel) {
  const m = /^(.*?)(\.hit\.png|\.sprite\.json|\.png|\.svg)$/.exec(rel);
  return m ? m[1] : null;
}

const looksLikePath = (s) => s.length >= 3 && s.length <= 200 && s.includes("/") &&
  !s.startsWith("/") && !s.startsWith(".") && !s.includes("..") && !/[\s\\]/.test(s);
const looksLikeName = (s) => s.length > 0 && s.length <= 64 && /^[A-Za-z0-9_-]+$/.test(s);

// share: the folder holding resources/ and generated/, as installed. Writes the packages into `out`;
// returns { packages: [file...], scenes: { scene: [file...] } } for the page, where a scene
// lists the later packages it needs.
export function writePackages(share, out) {
  const roots = ["resources", "generated"].map((r) => path.join(share, r));
  const files = []; // [root-relative path, full path, path in the page's file system]
  for (const root of roots) {
    (function walk(dir) {
      for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
        const p = path.join(dir, e.name);
        if (e.isDirectory()) {
          walk(p);
        } else {
          const rel = path.relative(root, p).split(path.sep).join("/");
          files.push([rel, p, `${INSTALLED}/${path.basename(root)}/${rel}`]);
        }
      }
    })(root);
  }
  const pictures = new Set(files.map(([rel]) => pictureOf(rel)).filter((p) => p));
  const find = (rel) => roots.map((r) => path.join(r, rel)).find((p) => fs.existsSync(p));

  function named(scene) {
    const seen = new Set(), followed = new Set(), found = new Set();
    const follow = (rel) => {
      if (followed.has(rel)) return;
      const file = find(rel);
      if (!file) return;
      followed.add(rel);
      walk(parseData(fs.readFileSync(file, "utf8"), rel));
    };
    const walk = (j) => {
      if (typeof j === "string") {
        if (seen.has(j)) return;
        seen.add(j);
        if (looksLikePath(j) && pictures.has(j)) found.add(j);
        if (looksLikePath(j) || looksLikeName(j)) follow(`prefabs/${j}.json`);
        if (looksLikeName(j)) follow(`skeletons/${j}.json`);
      } else if (j && typeof j === "object") {
        Object.values(j).forEach(walk);
      }
    };
    const file = `scenes/${scene}.json`;
    if (!find(file)) throw new Error(`site: no ${file} for the data packages`);
    follow(file);
    return found;
  }

  // Each picture goes with the first scene that names it, else by its folder, else first.
  const home = new Map();
  const scenes = {};
  for (const p of PLAN) {
    for (const scene of p.scenes) {
      const names = named(scene);
      scenes[scene] = names;
      for (const n of names) if (!home.has(n)) home.set(n, p.file);
    }
  }
  const packageOf = (rel) => {
    const pic = pictureOf(rel);
    if (!pic) return FIRST;
    if (home.has(pic)) return home.get(pic);
    const byFolder = PLAN.find((p) => (p.folders || []).some((f) => pic.startsWith(f)));
    return byFolder ? byFolder.file : FIRST;
  };
  const contents = new Map(PLAN.map((p) => [p.file, []]));
  for (const [rel, full, where] of files) contents.get(packageOf(rel)).push([where, full]);
  for (const [file, entries] of contents) writePackage(path.join(out, file), entries);

  // What each scene needs beyond the first package: the packages of what it names, and the
  // one holding the folders its code names pictures from.
  const needs = {};
  for (const p of PLAN) {
    for (const scene of p.scenes) {
      const set = new Set([...scenes[scene]].map((n) => home.get(n)));
      if (p.folders) set.add(p.file);
      set.delete(FIRST);
      needs[scene] = PLAN.map((q) => q.file).filter((f) => set.has(f));
    }
  }
  return { packages: PLAN.map((p) => p.file), scenes: needs };
}

// One package: a little-endian 32-bit length, a JSON list of [path, bytes], then the files'
// bytes in that order.
function writePackage(file, entries) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  const bodies = entries.map(([, full]) => fs.readFileSync(full));
  const header = Buffer.from(JSON.stringify(entries.map(([where], i) => [where, bodies[i].length])));
  const length = Buffer.alloc(4);
  length.writeUInt32LE(header.length);
  fs.writeFileSync(file, Buffer.concat([length, header, ...bodies]));
}
