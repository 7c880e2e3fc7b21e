// A gamepad in the browser: the page's Gamepad API answers with a standard-mapping pad that the
// test presses, which the game reads through SDL as any pad. The menus and the drive answer to it.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serve, launch, open, until, waitForTrace, widget, shot, output } from "./browser.mjs";

let server, browser;
before(async () => { server = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); server?.stop(); });

const pause = (ms) => new Promise((r) => setTimeout(r, ms));
// The standard mapping's buttons and axes.
const A = 0, B = 1, RT = 7, START = 9, UP = 12, DOWN = 13, LEFT = 14, RIGHT = 15, LEFT_X = 0;

// Installed before the page's own scripts run: navigator.getGamepads() returns one connected
// standard pad, whose state the test changes (with a new timestamp, as a browser does).
function installPad() {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  const pad = { id: "Test pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard",
                timestamp: performance.now(), axes: [0, 0, 0, 0], buttons, vibrationActuator: null };
  window.kovelPad = {
    button(i, on) { buttons[i] = { pressed: on, touched: on, value: on ? 1 : 0 }; pad.timestamp = performance.now(); },
    axis(i, value) { pad.axes[i] = value; pad.timestamp = performance.now(); },
  };
  Object.defineProperty(navigator, "getGamepads", { configurable: true, value: () => [pad, null, null, null] });
}

const hold = (page, i, on) => page.evaluate((i, on) => window.kovelPad.button(i, on), i, on);
const axis = (page, i, v) => page.evaluate((i, v) => window.kovelPad.axis(i, v), i, v);
// A press as a thumb makes it: down for 150 ms, up, and a moment before the next.
async function press(page, i) {
  await hold(page, i, true);
  await pause(150);
  await hold(page, i, false);
  await pause(250);
}
const focused = async (page) => (await output(page)).filter((l) => / focus /.test(l)).pop()?.split(" ")[4] ?? "";
// The d-pad pressed (at most `most` times) until `path` has the focus.
async function padTo(page, button, path, most = 12) {
  for (let i = 0; i < most && (await focused(page)) !== path; ++i) await press(page, button);
  assert.equal(await focused(page), path, `the d-pad did not bring the focus to ${path}`);
}
// Until the speedometer, as the trace last showed it, reads at least or at most `kmh`.
const speedometer = (page, atLeast, kmh) => until(page, ([atLeast, kmh]) => {
  const v = Number((window.kovelOutput.filter((l) => / text HUD\/Speedometer\/Value /.test(l)).pop() || "").split(" ")[5] || 0);
  return atLeast ? v >= kmh : v <= kmh;
}, 30, [atLeast, kmh]);

test("a standard gamepad: the d-pad and A through the menus to START ENGINE, the trigger, stick and B drive and stop the car, Start pauses", async () => {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(installPad);
  await open(page, server.url, "trace&lang=en&size=1280x720");
  await widget(page, "Canvas/Main/Buttons/Play", 60);
  // The menu opens with the focus on Play: down and up again move it away and back; A plays.
  await waitForTrace(page, "focus Canvas/Main/Buttons/Play", 10);
  await padTo(page, DOWN, "Canvas/Main/Buttons/Settings");
  await padTo(page, UP, "Canvas/Main/Buttons/Play");
  await press(page, A);
  await waitForTrace(page, "press Canvas/Main/Buttons/Play", 10);
  // The levels open with the focus on lesson 1's tile; right and left again.
  await waitForTrace(page, "focus Canvas/levelpanel/Level1", 20);
  await padTo(page, RIGHT, "Canvas/levelpanel/Level2");
  await padTo(page, LEFT, "Canvas/levelpanel/Level1");
  await press(page, A);
  await waitForTrace(page, "press Canvas/levelpanel/Level1", 10);
  await until(page, () => Module.ccall("kovel_engine_button", "string", [], []) !== "", 60);
  const engine = await page.evaluate(() => Module.ccall("kovel_engine_button", "string", [], []));
  await pause(500);
  await press(page, A);
  await waitForTrace(page, "press " + engine, 10);

  // The right trigger (a button in the standard mapping) takes the car past 15 km/h; the stick
  // held left turns it; B stops it.
  const heading = () => page.evaluate(() => Module.ccall("kovel_heading", "number", [], []));
  await hold(page, RT, true);
  await speedometer(page, true, 15);
  const before = await heading();
  await axis(page, LEFT_X, -1);
  await pause(1500);
  const turned = Math.abs((await heading()) - before);
  await axis(page, LEFT_X, 0);
  await hold(page, RT, false);
  assert.ok(turned > 5, `the stick held left turned the car by ${turned.toFixed(1)} degrees only`);
  await hold(page, B, true);
  await speedometer(page, false, 0);
  await hold(page, B, false);
  const s = await shot(page, "pad-1-driven");
  assert.ok(s.colours > 20, `the screenshot ${s.file} is blank`);

  // Start pauses the lesson; A on the focused Resume goes on.
  await press(page, START);
  await waitForTrace(page, "focus PauseScreen/PausePanel/Resume", 10);
  await press(page, A);
  await until(page, () => Module.ccall("kovel_widget_centre", "string", ["string"], ["PauseScreen/PausePanel/Resume"]) === "", 10);
  await page.close();
});
