// What a browser keeps: progress in IndexedDB over a reload, the page itself for playing offline;
// the menu in Arabic, written right to left; and the page's own notes in the game's language.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serve, launch, open, click, widget, shown, shot, until, output, dismissHelp } from "./browser.mjs";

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

test("the Japanese font is fetched only once Japanese is chosen, and the menu is then written in it", async () => {
  const context = await browser.createBrowserContext();  // storage of its own: no language chosen yet
  const page = await context.newPage();
  const fonts = [];
  page.on("request", (r) => { if (r.url().includes("/fonts/")) fonts.push(r.url()); });
  await open(page, server.url, "trace&lang=en&size=1280x720");
  await click(page, "Canvas/Main/Buttons/Settings", 60);
  await dismissHelp(page);
  assert.deepEqual(fonts, [], "fonts were fetched before Japanese was chosen");
  // Each press of the language button steps to the next language; the page starts again once
  // Japanese is chosen.
  const restarted = page.waitForNavigation({ timeout: 120000 });
  let chosen = false;
  restarted.then(() => { chosen = true; }, () => {});
  for (let i = 0; i < 11 && !chosen; ++i) {
    await click(page, "Canvas/SettingP/Language", 10);
    await new Promise((r) => setTimeout(r, 300));
    if (!chosen) chosen = await page.evaluate(() => window.kovelOutput.some((l) => l.endsWith(" setting Language ja"))).catch(() => true);
  }
  await restarted;
  await until(page, () => window.kovelReady === true, 120);
  await widget(page, "Canvas/Main/Buttons/Play", 60);
  assert.ok(fonts.some((u) => u.endsWith("NotoSansCJK-Regular.ttc")), "the Japanese font was not fetched");
  const japanese = (await output(page)).filter((l) => / text Canvas\//.test(l) && /[\u3040-\u30ff\u4e00-\u9fff]/.test(l));
  assert.ok(japanese.length > 0, "no text of the menu is in Japanese");
  const s = await shot(page, "japanese-menu");
  assert.ok(s.colours > 20, `the screenshot ${s.file} is blank`);
  await context.close();
});

test("a link of the menu opens the shipped page beside the game in a new tab", async () => {
  const page = await browser.newPage();
  await open(page, server.url, "trace&lang=en&size=1280x720");
  const tab = browser.waitForTarget((t) => t.url().endsWith("/pages/privacy.html"), { timeout: 20000 });
  await click(page, "Canvas/Main/Links/Privacy", 60);
  const opened = await (await tab).page();
  assert.match(await opened.content(), /<html/i);
  await opened.close();
  await page.close();
});

// The page's own note, in the language of the page's parameter or, without one, the browser's;
// right to left in Arabic.
const refusedNotes = [
  { query: "lang=en", lang: "en", dir: "ltr", text: /^Progress cannot be kept: this browser refuses/ },
  { query: "lang=ar", lang: "ar", dir: "rtl", text: /^لا يمكن حفظ التقدم/ },
  { query: "lang=pt-BR", lang: "pt-BR", dir: "ltr", text: /^O progresso não pode ser guardado/ },
  { browser: "ru-RU", lang: "ru", dir: "ltr", text: /^Прогресс нельзя сохранить/ },
];
for (const c of refusedNotes) {
  test(`a browser that refuses storage: the game plays on and says once, in ${c.lang}, that progress is not kept`, async () => {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument((language) => {
      Object.defineProperty(window, "indexedDB", { value: undefined });
      if (language) Object.defineProperty(navigator, "language", { get: () => language });
    }, c.browser ?? "");
    await open(page, server.url, `trace&size=1280x720&${c.query ?? ""}`);
    const note = await page.$eval("#note", (n) => ({ text: n.textContent, hidden: n.hidden, lang: n.lang, dir: n.dir }));
    assert.equal(note.hidden, false);
    assert.match(note.text, c.text);
    assert.equal(note.lang, c.lang);
    assert.equal(note.dir, c.dir);
    if (c.dir === "rtl") {
      // Written from the right: the note stands at the page's right edge.
      const box = await page.$eval("#note", (n) => { const r = n.getBoundingClientRect(); return { left: r.left, right: innerWidth - r.right }; });
      assert.ok(box.right < box.left, `the note is not at the right: ${JSON.stringify(box)}`);
      const s = await shot(page, "arabic-storage-note");
      assert.ok(s.colours > 20, `the screenshot ${s.file} is blank`);
    }
    await click(page, "Canvas/Main/Buttons/Play", 60);
    await widget(page, "Canvas/levelpanel/Level1", 60);
    await page.close();
  });
}

test("a phone turned to portrait is asked, in the game's stored language, to turn sideways; turned back, the note goes", async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  // The first visit in Turkish stores the language; the page's parameter later does not change it.
  await open(page, server.url, "trace&lang=tr&size=1280x720");
  await until(page, () => window.kovelOutput.some((l) => l.endsWith(" setting Language tr")), 20);
  await until(page, () => window.kovelWrites() > 0 && window.kovelKept === window.kovelWrites(), 20);
  await page.emulate({ viewport: { width: 844, height: 390, isMobile: true, hasTouch: true }, userAgent: await browser.userAgent() });
  await open(page, server.url, "trace&lang=en");
  assert.equal(await page.$eval("#note", (n) => n.hidden), true, "a note shows in landscape");
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
  await until(page, () => !document.getElementById("note").hidden, 10);
  const note = await page.$eval("#note", (n) => ({ text: n.textContent, lang: n.lang }));
  assert.deepEqual(note, { text: "Sürmek için telefonu yan çevirin.", lang: "tr" });
  await page.setViewport({ width: 844, height: 390, isMobile: true, hasTouch: true });
  await until(page, () => document.getElementById("note").hidden, 10);
  await context.close();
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
