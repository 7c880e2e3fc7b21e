// A player's first visit in the browser, with the mouse, the keyboard and touch: the splash, the
// menu, lesson 1 started and driven, the pause panel, and what a reload keeps.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serve, launch, open, click, tap, widget, shown, shot, until, waitForTrace, traced, output, dismissHelp } from "./browser.mjs";

let server, browser;
before(async () => { server = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); server?.stop(); });

async function looked(page, name) {
  const s = await shot(page, name);
  assert.ok(s.colours > 20, `${name}: the screenshot ${s.file} is blank (${s.colours} colours)`);
}

// The speedometer's reading, as the trace last showed it (km/h).
async function speed(page) {
  const shown = (await output(page)).filter((l) => / text HUD\/Speedometer\/Value /.test(l)).pop();
  return shown ? Number(shown.split(" ").slice(5)[0]) : 0;
}
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// The gas held takes the car past 15 km/h, the brake held stops it; with `turn` held as well
// (a second key or finger), the car's heading changes on the way.
async function driveAndStop(page, hold, release) {
  const heading = () => page.evaluate(() => Module.ccall("kovel_heading", "number", [], []));
  await hold("gas");
  await until(page, () => window.kovelOutput.some((l) => / text HUD\/Speedometer\/Value (1[5-9]|[2-9]\d) /.test(l)), 30);
  const before = await heading();
  await hold("left");
  await pause(1500);
  const turned = Math.abs((await heading()) - before);
  await release("left");
  await release("gas");
  await hold("brake");
  await until(page, () => / text HUD\/Speedometer\/Value 0 /.test(window.kovelOutput.filter((l) => /Speedometer/.test(l)).pop() || ""), 30);
  await release("brake");
  assert.ok(turned > 5, `holding left with the gas turned the car by ${turned.toFixed(1)} degrees only`);
}

function keyboardHands(page) {
  const keys = { gas: "ArrowUp", brake: "Space", left: "ArrowLeft", right: "ArrowRight" };
  return [(k) => page.keyboard.down(keys[k]), (k) => page.keyboard.up(keys[k])];
}

// Fingers on the on-screen pedals and arrows, several at once, each its own touch point.
async function touchHands(page) {
  const cdp = await page.createCDPSession();
  const at = await page.evaluate(() => {
    const c = Module.canvas, r = c.getBoundingClientRect(), out = {};
    for (const [i, name] of ["gas", "brake", "left", "right"].entries()) {
      const [x, y] = Module.ccall("kovel_control_centre", "string", ["number"], [i]).split(" ").map(Number);
      out[name] = { x: r.left + x * r.width / c.width, y: r.top + y * r.height / c.height };
    }
    return out;
  });
  const ids = { gas: 1, brake: 2, left: 3, right: 4 };
  const down = new Set();
  const points = () => [...down].map((k) => ({ x: at[k].x, y: at[k].y, id: ids[k] }));
  const hold = async (k) => {
    down.add(k);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: points() });
  };
  const release = async (k) => {
    down.delete(k);
    await cdp.send("Input.dispatchTouchEvent", { type: down.size ? "touchMove" : "touchEnd", touchPoints: points() });
  };
  return [hold, release];
}

async function toLessonOne(page, press, name) {
  await looked(page, `${name}-1-splash`);
  await press(page, "Canvas/Main/Buttons/Play", 60);
  await waitForTrace(page, "press Canvas/Main/Buttons/Play", 10);
  await looked(page, `${name}-2-levels`);
  await press(page, "Canvas/levelpanel/Level1", 20);
  await waitForTrace(page, "press Canvas/levelpanel/Level1", 10);
  await until(page, () => Module.ccall("kovel_engine_button", "string", [], []) !== "", 60);
  const engine = await page.evaluate(() => Module.ccall("kovel_engine_button", "string", [], []));
  await looked(page, `${name}-3-start-engine`);
  await press(page, engine, 10);
  await waitForTrace(page, "press " + engine, 10);
}

test("lesson 1 with the mouse and the keyboard: START ENGINE, paused from Escape and the button, driven and stopped", async () => {
  const page = await browser.newPage();
  await open(page, server.url, "trace&lang=en&size=1280x720");
  await toLessonOne(page, click, "keys");
  // Escape pauses; Resume goes on; the pause button pauses too.
  await page.keyboard.press("Escape");
  await widget(page, "PauseScreen/PausePanel/Resume", 10);
  await looked(page, "keys-4-paused");
  await click(page, "PauseScreen/PausePanel/Resume", 10);
  await until(page, () => Module.ccall("kovel_widget_centre", "string", ["string"], ["PauseScreen/PausePanel/Resume"]) === "", 10);
  await click(page, "DriveCanvas/ControllerButtons/Pause", 10);
  await widget(page, "PauseScreen/PausePanel/Resume", 10);
  await click(page, "PauseScreen/PausePanel/Resume", 10);
  await driveAndStop(page, ...keyboardHands(page));
  await looked(page, "keys-5-driven");
  const lines = await traced(page);
  assert.deepEqual(lines.filter((l) => l.startsWith("error ")), [], "the game reported errors");
  await page.close();
});

const settingLines = async (page) => (await output(page)).filter((l) => / setting /.test(l));
// Waits until the store has written more than `since` times and every write is in IndexedDB.
async function kept(page, since) {
  await until(page, (n) => window.kovelWrites() > n && window.kovelKept === window.kovelWrites(), 20, since);
}

test("a reload keeps lesson 2's tile open, the profile's name and the music volume", async () => {
  const page = await browser.newPage();
  // Lesson 1 passed, the careful driver at the wheel; then home to the menu.
  await open(page, server.url, "trace&lang=en&size=640x360&level=0&scene=kovel-gameplay-1");
  await until(page, () => Module.ccall("kovel_engine_button", "string", [], []) !== "", 60);
  await click(page, await page.evaluate(() => Module.ccall("kovel_engine_button", "string", [], [])), 10);
  await page.evaluate(() => Module.ccall("kovel_autopilot", null, ["number"], [1]));
  await click(page, "EndScreen/Completepanel/Home", 300);
  await click(page, "Canvas/Main/Buttons/Profile", 60);
  await click(page, "Canvas/ProfileP/NameField/Input", 10);
  await page.keyboard.type("Ana", { delay: 30 });
  await page.keyboard.press("Enter");
  await click(page, "Canvas/ProfileP/Save", 10);
  await waitForTrace(page, "setting name Ana", 10);
  await page.keyboard.press("Escape");
  await click(page, "Canvas/Main/Buttons/Settings", 10);
  await dismissHelp(page);
  const writes = await page.evaluate(() => window.kovelWrites());
  await click(page, "Canvas/SettingP/Music", 10);
  for (let i = 0; i < 3; ++i) await page.keyboard.press("ArrowLeft", { delay: 30 });
  await until(page, () => window.kovelOutput.some((l) => / setting MenuMusic /.test(l)), 10);
  const music = (await settingLines(page)).filter((l) => / setting MenuMusic /.test(l)).pop().split(" ")[5];
  await click(page, "Canvas/SettingP/Close", 10);
  await kept(page, writes);

  // The page loaded again, at the menu this time.
  await open(page, server.url, "trace&lang=en&size=1280x720");
  // The music plays at the volume set; the name is on the driver's card.
  await widget(page, "Canvas/Main/Buttons/Play", 60);
  const volume = (await output(page)).filter((l) => / volume Music /.test(l)).pop()?.split(" ")[5];
  assert.equal(Number(volume).toFixed(2), Number(music).toFixed(2), "the music's volume after the reload");
  assert.ok((await output(page)).some((l) => l.endsWith(" text Canvas/Main/Card/Name Ana")), "the name is not shown after the reload");
  // Lesson 2's tile opens lesson 2.
  await click(page, "Canvas/Main/Buttons/Play", 10);
  await click(page, "Canvas/levelpanel/Level2", 20);
  await waitForTrace(page, "press Canvas/levelpanel/Level2", 10);
  await looked(page, "reload-level-2");
  await page.close();
});

test("lesson 1 with touch: START ENGINE tapped, the on-screen pedal and arrow held together", async () => {
  const page = await browser.newPage();
  await page.emulate({ viewport: { width: 1280, height: 720, hasTouch: true, isMobile: false }, userAgent: await browser.userAgent() });
  await open(page, server.url, "trace&lang=en&size=1280x720");
  await toLessonOne(page, tap, "touch");
  await driveAndStop(page, ...(await touchHands(page)));
  await looked(page, "touch-4-driven");
  // The page hidden (another app, the phone locked) pauses the lesson.
  await page.evaluate(() => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await widget(page, "PauseScreen/PausePanel/Resume", 10);
  await looked(page, "touch-5-paused-when-hidden");
  await page.close();
});
