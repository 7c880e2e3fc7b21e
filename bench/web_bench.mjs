// The web build's size and speed: the bytes a first visit downloads before lesson 1 can start
// (as sent, and gzip-compressed as a compressing server sends them), the time from the page's
// load to the main menu, and timedemo's frame time for lesson 1 and the free drive in headless
// Chromium against the native build in the same run.
//   node bench/web_bench.mjs [--levels 0,20]
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import path from "node:path";
import { gzipSync } from "node:zlib";
import { serve, launch, open, widget, until, site, root } from "../tests/web/browser.mjs";

const levels = (process.argv.includes("--levels") ? process.argv[process.argv.indexOf("--levels") + 1] : "0,20").split(",");
const native = process.env.KOVEL_NATIVE || path.join(root, "build/release/kovel");
const server = await serve();
const browser = await launch();

// First visit: every file fetched until lesson 1's tile can be pressed.
{
  const page = await browser.newPage();
  const fetched = new Map();
  page.on("response", (r) => { const u = new URL(r.url()); if (u.origin + "/" === server.url) fetched.set(u.pathname, r.status()); });
  const started = Date.now();
  await open(page, server.url, "lang=en&size=1280x720&nosw");
  await widget(page, "Canvas/Main/Buttons/Play", 120);
  const toMenu = (Date.now() - started) / 1000;
  let raw = 0, gz = 0;
  const rows = [];
  for (const p of fetched.keys()) {
    const file = path.join(site, p === "/" ? "index.html" : decodeURIComponent(p));
    let bytes;
    try { bytes = readFileSync(file); } catch { continue; }
    const z = gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length; gz += z;
    rows.push(`  ${p}: ${(bytes.length / 1e6).toFixed(2)} MB, ${(z / 1e6).toFixed(2)} MB gzip`);
  }
  console.log(rows.sort().join("\n"));
  console.log(`first visit before lesson 1: ${(raw / 1e6).toFixed(1)} MB as served, ${(gz / 1e6).toFixed(1)} MB gzip-compressed`);
  console.log(`page load to the main menu: ${toMenu.toFixed(1)} s`);
  await page.close();
}

const mean = (line) => Number(line.match(/mean ([\d.]+) ms/)[1]);
for (const level of levels) {
  const page = await browser.newPage();
  await page.goto(server.url + `index.html?timedemo=${level}&size=1280x720&nosw`);
  await until(page, () => window.kovelExited !== undefined, 1800);
  const web = (await page.evaluate(() => window.kovelOutput)).find((l) => l.startsWith("timedemo:"));
  await page.close();
  const nat = execFileSync(native, ["--timedemo", level, "--size", "1280x720"], {
    env: { ...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy", ALSOFT_DRIVERS: "null" } })
    .toString().split("\n").find((l) => l.startsWith("timedemo:"));
  console.log(`browser ${web}\nnative  ${nat}`);
  if (web && nat) console.log(`level ${level}: browser/native frame time ${(mean(web) / mean(nat)).toFixed(2)}x`);
}
await browser.close();
server.stop();
