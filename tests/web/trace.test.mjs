// The page runs the same frame loop as the desktop's headless runner: a scripted lesson gives the
// same trace in the browser as natively, apart from the times and the last digit of a number.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import path from "node:path";
import { serve, launch, root, until } from "./browser.mjs";

const native = process.env.KOVEL_NATIVE || path.join(root, "build/release/kovel");
// Lesson 1 from its set-up: START ENGINE, then the careful driver takes the car to the end.
const script = ["run 8", "press Panels/EngineLayer/Instruction1/Ok", "autopilot on", "run 60"].join("\n") + "\n";
const options = ["--scene", "kovel-gameplay-1", "--level", "0"];

// "FRAME EVENT ARGS" of each trace line: the real and game times left out.
const untimed = (text) => text.split("\n").filter((l) => /^\d+\.\d{3} \d+\.\d{3} \d+ /.test(l))
  .map((l) => l.split(" ").slice(2).join(" "));

let server, browser;
before(async () => { server = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); server?.stop(); });

test("a scripted lesson traces the same in the page as in the native runner", { skip: !existsSync(native) && `no native build at ${native}` }, async () => {
  const want = untimed(execFileSync(native, ["--headless", "--physics", "bullet", "--settings", ":memory:", ...options,
                                             "--script", "-", "--trace", "-"], { input: script }).toString());
  assert.ok(want.some((l) => l.endsWith("show EndScreen/Completepanel")), "the native run did not finish the lesson");
  const page = await browser.newPage();
  const query = new URLSearchParams({ headless: "", script, scene: options[1], level: options[3], trace: "" });
  await page.goto(server.url + "index.html?" + query.toString());
  await until(page, () => window.kovelExited !== undefined, 300);
  const got = untimed((await page.evaluate(() => window.kovelOutput)).join("\n"));
  assert.equal(await page.evaluate(() => window.kovelExited), 0, "the page's run failed");
  // The same lines, word for word; a number may differ in its last printed digit (the C
  // libraries' sine and square root differ there between WebAssembly and the desktop).
  assert.equal(got.length, want.length, "the page's trace has a different number of lines");
  const close = (a, b) => a === b || (Number.isFinite(+a) && Number.isFinite(+b) &&
    Math.abs(+a - +b) <= 2e-5 * Math.max(1, Math.abs(+a), Math.abs(+b)));
  for (let i = 0; i < want.length; ++i) {
    const g = got[i].split(" "), w = want[i].split(" ");
    assert.ok(g.length === w.length && g.every((word, k) => close(word, w[k])), `line ${i}: ${got[i]} / ${want[i]}`);
  }
  await page.close();
});
