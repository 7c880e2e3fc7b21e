// The web build in headless Chromium: the page served by scripts/web-serve.py, Debian's chromium
// (or KOVEL_CHROMIUM) with software WebGL, driven through puppeteer-core with real input events.
import { spawn, execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "../..");
export const site = process.env.KOVEL_WEB_SITE || path.join(root, "build/web/site");
export const shots = path.join(root, "build/web/shots");

export async function serve(folder = site) {
  const server = spawn("python3", [path.join(root, "scripts/web-serve.py"), folder, "0", "--quiet"],
                       { stdio: ["ignore", "pipe", "inherit"] });
  const url = await new Promise((resolve, reject) => {
    let text = "";
    server.stdout.on("data", (d) => {
      text += d;
      const m = text.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) resolve(m[0]);
    });
    server.on("exit", (code) => reject(new Error("the page's server stopped: " + code)));
  });
  return { url, stop: () => server.kill() };
}

function chromium() {
  if (process.env.KOVEL_CHROMIUM) return process.env.KOVEL_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error("no chromium on PATH (set KOVEL_CHROMIUM)");
}

// A browser with a profile of its own (so progress starts empty), removed when it closes.
export async function launch() {
  const profile = mkdtempSync(path.join(tmpdir(), `kovel-web-${process.pid}-`));
  const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-quic", "--autoplay-policy=no-user-gesture-required", "--window-size=1280,720",
                `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromium(), args, defaultViewport: { width: 1280, height: 720 },
                                          protocolTimeout: 600000 });
  const close = browser.close.bind(browser);
  browser.close = async () => { await close(); rmSync(profile, { recursive: true, force: true }); };
  return browser;
}

// Opens the game with the page parameters `query` and waits until its first frame is drawn.
export async function open(page, url, query = "") {
  await page.goto(url + "index.html?" + query, { waitUntil: "load" });
  await page.waitForFunction(() => window.kovelReady === true, { timeout: 120000 });
  await until(page, () => Module._kovel_engine_button !== undefined, 10);
}

export async function until(page, fn, seconds, arg) {
  await page.waitForFunction(fn, { timeout: seconds * 1000, polling: 100 }, arg);
}

export const output = (page) => page.evaluate(() => window.kovelOutput.slice());
// The trace's lines without their times: "EVENT ARGS".
export async function traced(page) {
  return (await output(page)).map((l) => l.split(" ")).filter((w) => w.length >= 4 && /^\d+\.\d{3}$/.test(w[0]))
    .map((w) => w.slice(3).join(" "));
}
export async function waitForTrace(page, line, seconds) {
  await until(page, (l) => window.kovelOutput.some((o) => o.endsWith(" " + l)), seconds, line);
}

// Where the widget at `widgetPath` is on the page, in CSS pixels, once a click there reaches it.
export async function widget(page, widgetPath, seconds = 20) {
  await until(page, (p) => Module.ccall("kovel_widget_centre", "string", ["string"], [p]) !== "", seconds, widgetPath);
  return page.evaluate((p) => {
    const [x, y] = Module.ccall("kovel_widget_centre", "string", ["string"], [p]).split(" ").map(Number);
    const c = Module.canvas, r = c.getBoundingClientRect();
    return { x: r.left + x * r.width / c.width, y: r.top + y * r.height / c.height };
  }, widgetPath);
}
export const shown = (page, widgetPath) =>
  page.evaluate((p) => Module.ccall("kovel_widget_centre", "string", ["string"], [p]) !== "", widgetPath);

// The settings' help, which shows the first time they open, put away.
export async function dismissHelp(page) {
  try {
    await widget(page, "Canvas/SettingP/Help/GotIt", 3);
  } catch {
    return;
  }
  await click(page, "Canvas/SettingP/Help/GotIt", 5);
}

export async function click(page, widgetPath, seconds) {
  const at = await widget(page, widgetPath, seconds);
  await page.mouse.click(at.x, at.y, { delay: 50 });
}
export async function tap(page, widgetPath, seconds) {
  const at = await widget(page, widgetPath, seconds);
  await page.touchscreen.tap(at.x, at.y);
}

// Saves a screenshot and fails when it is blank: a drawn frame has many colours.
export async function shot(page, name) {
  mkdirSync(shots, { recursive: true });
  const file = path.join(shots, name + ".png");
  const png = await page.screenshot({ encoding: "base64" });
  writeFileSync(file, Buffer.from(png, "base64"));
  const colours = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = "data:image/png;base64," + b64;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width; c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data, seen = new Set();
    for (let i = 0; i < d.length; i += 4 * 97) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return seen.size;
  }, png);
  return { file, colours };
}
