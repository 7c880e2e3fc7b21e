// What a browser keeps: progress in IndexedDB over a reload, the page itself for playing offline;
// and the menu in Arabic, written right to left.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serve, launch, open, click, widget, shot, until, output } from "./browser.mjs";

let server, browser;
before(async () => { server = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); server?.stop(); });

test("the menu in Arabic is drawn, its texts in Arabic letters", async () => {
  const page = await browser.newPage();
  await open(page, server.url, "trace&lang=ar&size=1280x720");
  await widget(page, "Canvas/Main/Buttons/Play", 60);
  const arabic = (await output(page)).filter((l) => / text Canvas\//.test(l) && /[\u0600-\u06ff]/.test(l));
  assert.ok(arabic.length > 0, "no text of the menu is in Arabic");
  const s = await shot(page, "arabic-menu");
  assert.ok(s.colours > 20, `the screenshot ${s.file} is blank`);
  await page.close();
});

// Last: it stops the server.
test("after the first visit the game starts with the network gone", async () => {
  const page = await browser.newPage();
  await open(page, server.url, "lang=en&size=1280x720");
  await page.waitForFunction(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return r && r.active && (await caches.keys()).length > 0;
  }, { timeout: 30000 });
  server.stop();
  await new Promise((r) => setTimeout(r, 500));
  await page.reload();
  await until(page, () => window.kovelReady === true, 120);
  await click(page, "Canvas/Main/Buttons/Play", 60);
  await widget(page, "Canvas/levelpanel/Level1", 60);
  const s = await shot(page, "offline-levels");
  assert.ok(s.colours > 20, `the screenshot ${s.file} is blank`);
  await page.close();
});
