// Starts Debian's chromium (or QUORVEL_CHROMIUM) for the browser tests and the benchmark:
// headless, software WebGL, no background traffic, a fresh profile every time.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";

export function findChromium() {
  if (process.env.QUORVEL_CHROMIUM) return process.env.QUORVEL_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch { /* next */ }
  }
  return "";
}

export async function launch({ locale = "en-US", extraArgs = [], scale = 1 } = {}) {
  const executablePath = findChromium();
  if (!executablePath) throw new Error("chromium is not installed (bash scripts/setup --web installs it)");
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "quorvel-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath,
    headless: true,
    args: ["--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--enable-unsafe-swiftshader",
      "--use-angle=swiftshader", "--autoplay-policy=user-gesture-required", ...extraArgs],
    viewport: { width: 480, height: 720 },
    locale,
    deviceScaleFactor: scale,
    hasTouch: true,
    isMobile: false,
    serviceWorkers: "allow",
  });
  return {
    context,
    close: async () => {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}
