// A plain static file server on 127.0.0.1 and a free port, for the browser tests and the
// benchmark: no special headers, as any static host. It counts what it sends and can break a
// file's download off midway, as a failing network does.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
  ".css": "text/css", ".wasm": "application/wasm", ".json": "application/json",
  ".webmanifest": "application/manifest+json", ".png": "image/png", ".svg": "image/svg+xml",
  ".data": "application/octet-stream",
};

export async function serve(root) {
  // requests: every path asked for; sent: the paths answered with their whole body.
  // breakOff: files sent half and cut; damage: files sent whole with bytes changed.
  const state = { requests: [], sent: [], bytes: 0, breakOff: new Set(), damage: new Set() };
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    let rel = decodeURIComponent(url.pathname).replace(/^\/+/, "");
    if (rel === "" || rel.endsWith("/")) rel += "index.html";
    const file = path.resolve(root, rel);
    state.requests.push(url.pathname);
    if (!file.startsWith(path.resolve(root) + path.sep) || !fs.existsSync(file) ||
        !fs.statSync(file).isFile()) {
      res.writeHead(404, { "Content-Type": "text/plain" });
      res.end("not found");
      return;
    }
    // As a plain static server: a date to revalidate against, no caching rules of its own.
    const modified = fs.statSync(file).mtime;
    modified.setMilliseconds(0);
    const since = Date.parse(req.headers["if-modified-since"] || "");
    if (!Number.isNaN(since) && since >= modified.getTime()) {
      res.writeHead(304, { "Last-Modified": modified.toUTCString() });
      res.end();
      return;
    }
    const body = fs.readFileSync(file);
    if (state.damage.has(rel)) for (let i = 1000; i < body.length; i += 4096) body[i] ^= 0x5a;
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Content-Length": body.length, "Last-Modified": modified.toUTCString() });
    if (state.breakOff.has(rel)) {
      // Half the file, then the connection drops.
      res.write(body.subarray(0, body.length >> 1), () => { state.bytes += body.length >> 1; res.destroy(); });
      return;
    }
    state.bytes += body.length;
    state.sent.push(rel);
    res.end(body);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  return {
    origin: `http://127.0.0.1:${port}`,
    state,
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}
