// A player's first visit in the browser, with the mouse, the keyboard and touch: the splash, the
// menu, lesson 1 started and driven to its completion panel, the pause panel, and what a reload keeps.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serve, launch, open, click, tap, widget, shot, until, waitForTrace, traced, output, dismissHelp } from "./browser.mjs";

let server, browser;
before(async () => { server = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); server?.stop(); });

async function looked(page, name) {
  const s = await shot(page, name);
  assert.ok(s.colours > 20, `${name}: the screenshot ${s.file} is blank (${s.colours} colours)`);
}

const pause = (ms) => new Promise((r) => setTimeout(r, Math.max(0, ms)));

// A person's hands on the lesson: the watching careful driver says what it would do (at most
// five times a second), and the hands answer only with keys or fingers down or up, holding each
// for the share of the next look that its pedal or wheel asks (a tap for a little of the wheel),
// as the desktop's keyboard driver does. The browser's frames under software WebGL are long and
// uneven (50 ms, 100 ms and more on a busy machine): a look lasts at least four of the latest
// frames and a tap at least one and a half, so that no tap falls between two frames. Ends on the
// completion panel; fails on the failure panel, a script error, or when `seconds` run out.
// `hands`: hold and release (the gas, the brake, the reverse key, left, right), BACK TO THE ROAD
// pressed, and for touch, whose brake pedal reverses once the car stands, the BRAKE button tapped
// where the lesson asks for it.
async function driveToTheEnd(page, hands, seconds) {
  const { hold, release, tapBrakeButton } = hands;
  await page.evaluate(() => {
    Module.ccall("kovel_watch", null, ["number"], [1]);
    window.kovelFrames = [];
    let last = performance.now();
    const frame = (t) => { window.kovelFrames.push(t - last); last = t; if (window.kovelFrames) requestAnimationFrame(frame); };
    requestAnimationFrame(frame);
  });
  let look = 200, shortest = 60;
  const share = (amount) => {
    const ms = Math.round(Math.min(1, Math.max(0, amount)) * look);
    return ms < shortest ? 0 : ms;
  };
  const held = new Set(), end = Date.now() + seconds * 1000;
  let together = 0, outcome = "";
  while (Date.now() < end) {
    // One look: how the lesson stands, the speedometer's reading and what the careful driver would do.
    const seen = await page.evaluate(() => {
      const out = window.kovelOutput;
      let outcome = "";
      for (let i = window.kovelLooked || 0; i < out.length; ++i) {
        if (/ show EndScreen\/(Completepanel|Failpanel)$/.test(out[i]) || / error /.test(out[i])) outcome = out[i];
        else if (/ text HUD\/Speedometer\/Value /.test(out[i])) window.kovelSpeed = Number(out[i].split(" ")[5]);
      }
      window.kovelLooked = out.length;
      const latest = window.kovelFrames.slice(-8);
      return { outcome, speed: window.kovelSpeed || 0, watched: Module.ccall("kovel_watched", "string", [], []),
               frame: latest.length ? latest.reduce((a, b) => a + b, 0) / latest.length : 0 };
    });
    outcome = seen.outcome;
    if (outcome) break;
    look = Math.max(200, 4 * seen.frame);
    shortest = Math.max(60, 1.5 * seen.frame);
    const [throttle, brake, steer, brakeButton, wayBack] = seen.watched.split(" ").map(Number);
    // A learner keeps well under the careful driver's pace, slower still with the wheel turned:
    // hands that answer a look late must not also be fast.
    const slowEnough = seen.speed < (Math.abs(steer) > 0.2 ? 8 : 16);
    // Backing out (the careful driver's throttle below zero): the reverse key, or the brake pedal
    // held once the car stands.
    const backing = throttle < -0.1 && seen.speed < 2;
    const pedal = tapBrakeButton ? (backing ? share(-throttle) : brakeButton || seen.speed < 2 ? 0 : share(brake))
                                 : brakeButton ? look : share(brake);
    const want = { gas: brake < 0.1 && slowEnough && !(tapBrakeButton && brakeButton) ? share(throttle) : 0, brake: pedal,
                   reverse: !tapBrakeButton && backing ? share(-throttle) : 0, right: share(steer), left: share(-steer) };
    const started = Date.now();
    for (const [k, ms] of Object.entries(want)) {
      if (ms > 0 && !held.has(k)) { held.add(k); await hold(k); }
      if (ms === 0 && held.has(k)) { held.delete(k); await release(k); }
    }
    together = Math.max(together, held.size);
    if (tapBrakeButton && brakeButton) await tapBrakeButton();
    if (wayBack) await hands.backToTheRoad();
    // Each key lets go when its share is over, the longest held on into the next look.
    for (const [k, ms] of Object.entries(want).filter(([, ms]) => ms > 0 && ms < look).sort((a, b) => a[1] - b[1])) {
      await pause(started + ms - Date.now());
      held.delete(k);
      await release(k);
    }
    await pause(started + look - Date.now());
  }
  for (const k of [...held]) await release(k);
  const frames = await page.evaluate(() => { const f = window.kovelFrames; window.kovelFrames = null; return f; });
  await page.evaluate(() => Module.ccall("kovel_watch", null, ["number"], [0]));
  for (const l of (await output(page)).filter((l) => / fault /.test(l))) console.log("  " + l);
  const sorted = frames.slice(1).sort((a, b) => a - b);
  console.log(`  ${frames.length} browser frames, mean ${(sorted.reduce((a, b) => a + b, 0) / sorted.length).toFixed(1)} ms, ` +
              `99th percentile ${sorted[Math.floor(sorted.length * 0.99)].toFixed(0)} ms; at most ${together} keys or fingers down together`);
  assert.match(outcome, / show EndScreen\/Completepanel$/, `lesson 1 did not end on its completion panel in ${seconds} s: ${outcome || "still driving"}`);
  return { together };
}

function keyboardHands(page) {
  const keys = { gas: "ArrowUp", brake: "Space", reverse: "ArrowDown", left: "ArrowLeft", right: "ArrowRight" };
  return { hold: (k) => page.keyboard.down(keys[k]), release: (k) => page.keyboard.up(keys[k]),
           backToTheRoad: () => page.keyboard.press("KeyR") };
}

// Fingers on the on-screen pedals and arrows, several at once, each its own touch point that is
// put down and lifted by itself (a touchMove that leaves a finger out does not lift it).
async function touchHands(page) {
  const at = await page.evaluate(() => {
    const c = Module.canvas, r = c.getBoundingClientRect(), out = {};
    for (const [i, name] of ["gas", "brake", "left", "right"].entries()) {
      const [x, y] = Module.ccall("kovel_control_centre", "string", ["number"], [i]).split(" ").map(Number);
      out[name] = { x: r.left + x * r.width / c.width, y: r.top + y * r.height / c.height };
    }
    return out;
  });
  const fingers = new Map();
  const hold = async (k) => { if (!fingers.has(k)) fingers.set(k, await page.touchscreen.touchStart(at[k].x, at[k].y)); };
  const release = async (k) => {
    const finger = fingers.get(k);
    fingers.delete(k);
    await finger?.end();
  };
  const tapButton = async (path) => {
    const at = await widget(page, path, 0.3).catch(() => null);
    if (at) await page.touchscreen.tap(at.x, at.y);
  };
  return { hold, release, tapBrakeButton: () => tapButton("DriveCanvas/ControllerButtons/Brake"),
           backToTheRoad: () => tapButton("DriveCanvas/ControllerButtons/BackToRoad") };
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

test("lesson 1 with the mouse and the keyboard: START ENGINE, paused from Escape and the button, driven to its completion panel", async () => {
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
  await driveToTheEnd(page, keyboardHands(page), 300);
  await looked(page, "keys-5-completed");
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

test("lesson 1 with touch: START ENGINE tapped, paused when the page is hidden, driven to its completion panel with fingers on the pedals and arrows", async () => {
  const page = await browser.newPage();
  await page.emulate({ viewport: { width: 1280, height: 720, hasTouch: true, isMobile: false }, userAgent: await browser.userAgent() });
  await open(page, server.url, "trace&lang=en&size=1280x720");
  await toLessonOne(page, tap, "touch");
  // The page hidden (another app, the phone locked) pauses the lesson.
  await page.evaluate(() => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await widget(page, "PauseScreen/PausePanel/Resume", 10);
  await looked(page, "touch-4-paused-when-hidden");
  await page.evaluate(() => { delete document.hidden; });
  await tap(page, "PauseScreen/PausePanel/Resume", 10);
  await until(page, () => Module.ccall("kovel_widget_centre", "string", ["string"], ["PauseScreen/PausePanel/Resume"]) === "", 10);
  const { together } = await driveToTheEnd(page, await touchHands(page), 300);
  assert.ok(together >= 2, "the pedal and an arrow were never held together");
  await looked(page, "touch-5-completed");
  assert.deepEqual((await traced(page)).filter((l) => l.startsWith("error ")), [], "the game reported errors");
  await page.close();
});
