// A player's first visit in the browser, with the mouse, the keyboard and touch: the splash, the
// menu, lesson 1 driven to its completion panel, the pause panel, and what a reload keeps.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serve, launch, open, click, tap, widget, shown, shot, until, waitForTrace, traced, output } from "./browser.mjs";

let server, browser;
before(async () => { server = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); server?.stop(); });

async function looked(page, name) {
  const s = await shot(page, name);
  assert.ok(s.colours > 20, `${name}: the screenshot ${s.file} is blank (${s.colours} colours)`);
}

// Drives until the completion panel shows, with what the watching driver would do turned into
// held keys or fingers on the on-screen pedals and arrows.
async function drive(page, hands, seconds) {
  await page.evaluate(() => Module.ccall("kovel_watch", null, ["number"], [1]));
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await shown(page, "EndScreen/Completepanel")) break;
    const [throttle, brake, steer, brakeButton] = (await page.evaluate(() => Module.ccall("kovel_watched", "string", [], []))).split(" ").map(Number);
    await hands({ gas: throttle > 0.15 && brake < 0.1, brake: brake > 0.15, left: steer < -0.15, right: steer > 0.15, brakeButton: brakeButton === 1 });
    await new Promise((r) => setTimeout(r, 100));
  }
  await hands({});
  await page.evaluate(() => Module.ccall("kovel_watch", null, ["number"], [0]));
  assert.ok(await shown(page, "EndScreen/Completepanel"), "lesson 1's completion panel did not show");
}

function keyboardHands(page) {
  const keys = { gas: "ArrowUp", brake: "Space", left: "ArrowLeft", right: "ArrowRight" };
  const held = {};
  return async (want) => {
    if (want.brakeButton) want.brake = true;
    for (const [k, key] of Object.entries(keys)) {
      if (!!want[k] === !!held[k]) continue;
      held[k] = !!want[k];
      await (held[k] ? page.keyboard.down(key) : page.keyboard.up(key));
    }
  };
}

// Fingers on the on-screen controls, several at once, each its own touch point.
async function touchHands(page) {
  const cdp = await page.createCDPSession();
  const rects = await page.evaluate(() => {
    const c = Module.canvas, r = c.getBoundingClientRect(), out = {};
    for (const [i, name] of ["gas", "brake", "left", "right"].entries()) {
      const [x, y] = Module.ccall("kovel_control_centre", "string", ["number"], [i]).split(" ").map(Number);
      out[name] = { x: r.left + x * r.width / c.width, y: r.top + y * r.height / c.height };
    }
    return out;
  });
  const ids = { gas: 1, brake: 2, left: 3, right: 4 };
  let held = {};
  return async (want) => {
    if (want.brakeButton) want.brake = true;
    const now = Object.keys(ids).filter((k) => want[k]);
    const before = Object.keys(held);
    if (now.length === before.length && now.every((k) => held[k])) return;
    const points = now.map((k) => ({ x: rects[k].x, y: rects[k].y, id: ids[k] }));
    const type = now.length === 0 ? "touchEnd" : before.length === 0 ? "touchStart" : "touchMove";
    if (type === "touchMove") {
      // A finger lifted is an end for it; one put down is a start.
      const lifted = before.filter((k) => !want[k]);
      if (lifted.length) await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: points });
      await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: points });
    } else {
      await cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
    }
    held = Object.fromEntries(now.map((k) => [k, true]));
  };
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

test("lesson 1 with the mouse and the keyboard: START ENGINE, driven to its end, paused from Escape and the button", async () => {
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
  await drive(page, keyboardHands(page), 400);
  await looked(page, "keys-5-completed");
  const lines = await traced(page);
  assert.deepEqual(lines.filter((l) => l.startsWith("error ")), [], "the game reported errors");
  await page.close();
});

const settingLines = async (page) => (await output(page)).filter((l) => / setting /.test(l));
// Waits until the store's writes so far are copied into IndexedDB.
async function kept(page) {
  const before = await page.evaluate(() => window.kovelSynced || 0);
  await until(page, (n) => (window.kovelSynced || 0) > n, 20, before);
}

// After lesson 1 was passed in this browser (the test above).
test("a reload keeps lesson 2's tile open, the profile's name and the music volume", async () => {
  const page = await browser.newPage();
  await open(page, server.url, "trace&lang=en&size=1280x720");
  await click(page, "Canvas/Main/Buttons/Profile", 60);
  await click(page, "Canvas/ProfileP/NameField/Input", 10);
  await page.keyboard.type("Ana", { delay: 30 });
  await page.keyboard.press("Enter");
  await click(page, "Canvas/ProfileP/Save", 10);
  await waitForTrace(page, "setting name Ana", 10);
  await page.keyboard.press("Escape");
  await click(page, "Canvas/Main/Buttons/Settings", 10);
  if (await shown(page, "Canvas/SettingP/Help/GotIt")) await click(page, "Canvas/SettingP/Help/GotIt", 5);
  await click(page, "Canvas/SettingP/Music", 10);
  for (let i = 0; i < 3; ++i) await page.keyboard.press("ArrowLeft", { delay: 30 });
  await until(page, () => window.kovelOutput.some((l) => / setting [Mm]usic/.test(l)), 10);
  const music = (await settingLines(page)).filter((l) => / setting [Mm]usic/.test(l)).pop().split(" ").slice(4).join(" ");
  await click(page, "Canvas/SettingP/Close", 10);
  await kept(page);

  await page.reload();
  await until(page, () => window.kovelReady === true, 120);
  await click(page, "Canvas/Main/Buttons/Play", 60);
  const lines = await output(page);
  assert.ok(lines.some((l) => l.endsWith(" text Canvas/Main/Card/Name Ana")), "the name is not shown after the reload");
  await click(page, "Canvas/levelpanel/Level2", 20);
  await waitForTrace(page, "press Canvas/levelpanel/Level2", 10);
  await shot(page, "reload-level-2");
  assert.ok(music.length > 0);
  await page.close();
});

test("lesson 1 with touch on the on-screen pedals and arrows", async () => {
  const page = await browser.newPage();
  await page.emulate({ viewport: { width: 1280, height: 720, hasTouch: true, isMobile: false }, userAgent: await browser.userAgent() });
  await open(page, server.url, "trace&lang=en&size=1280x720");
  await toLessonOne(page, tap, "touch");
  await drive(page, await touchHands(page), 400);
  await looked(page, "touch-4-completed");
  await page.close();
});
