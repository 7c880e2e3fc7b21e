// The page around the game: page parameters become the game's command line, progress is kept in
// the browser's IndexedDB (copied there after every write of the store), the trace and anything
// else the game prints goes to the console and to window.kovelOutput, which tests read.
"use strict";
(function () {
  const params = new URLSearchParams(location.search);
  const args = [];
  // ?level=3&scene=NAME&trace&timedemo=1&size=WxH: the same choices as the desktop game's options.
  for (const name of ["level", "scene", "timedemo", "size"]) {
    if (params.has(name)) args.push("--" + name, params.get(name));
  }
  if (params.has("trace")) args.push("--trace", "-");
  // ?headless&script=TEXT: the frame loop driven by a script, as the desktop's --headless runs it.
  const script = params.get("script");
  if (params.has("headless") && script !== null) args.push("--headless", "--physics", "bullet", "--script", "/tmp/script.txt");
  if (!params.has("size") && !params.has("headless")) {
    args.push("--size", Math.max(320, innerWidth) + "x" + Math.max(180, innerHeight));
  }

  const status = document.getElementById("status");
  const note = document.getElementById("note");
  const output = [];
  window.kovelOutput = output;
  window.kovelReady = false;
  let storageKept = true;

  // The page's own notes come from the game's catalogues, in the game's language (its setting,
  // which at the first start follows ?lang or the browser's language), right to left where that
  // language is written so. Each is kept as last asked, for a game that has stopped.
  const notes = {};
  function noteOf(name) {
    if (window.kovelReady && Module._kovel_page_note) {
      const [lang, dir, text] = Module.ccall("kovel_page_note", "string", ["string"], [name]).split("\t");
      if (text) notes[name] = { lang, dir, text };
    }
    return notes[name];
  }
  function inLanguage(element, name, before = "") {
    const n = noteOf(name);
    if (!n) return false;
    element.textContent = before ? n.text + " " + before : n.text;
    element.lang = n.lang;
    element.dir = n.dir;
    return true;
  }
  // Said before the game runs: said once it does.
  const waiting = [];
  let hideNote = 0;
  function say(name, stays = false) {
    if (!window.kovelReady) { if (!waiting.includes(name)) waiting.push(name); return; }
    if (!inLanguage(note, name)) return;
    note.hidden = false;
    note.dataset.note = name;
    clearTimeout(hideNote);
    if (!stays) hideNote = setTimeout(() => { note.hidden = true; }, 8000);
  }
  function unsay(name) {
    if (note.dataset.note === name) note.hidden = true;
  }

  // The store is copied into IndexedDB after each write; writes that come while a copy is under
  // way are copied by the next one.
  // window.kovelKept: how many of the store's writes are in IndexedDB (tests wait on it).
  let syncing = false, again = false, writes = 0;
  window.kovelKept = 0;
  window.kovelWrites = () => writes;
  function keep() {
    if (!storageKept) return;
    ++writes;
    sync();
  }
  function sync() {
    if (syncing) { again = true; return; }
    syncing = true;
    const upTo = writes;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) {
        storageKept = false;
        say("storage");
        return;
      }
      window.kovelKept = upTo;
      if (again) { again = false; sync(); }
    });
  }

  // The Japanese fonts (40 MB) are fetched only once that language is chosen: then the page
  // starts again with them, and fetches them (from the service worker's copy) at every start after.
  const cjk = ["NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc"];
  const fetchFonts = () => Promise.all(cjk.map((name) => fetch("fonts/" + name).then((r) => {
    if (!r.ok) throw new Error(name + ": " + r.status);
    return r.arrayBuffer();
  })));
  let fetchingFonts = false;
  function startAgainWithFonts() {
    if (fetchingFonts) return;
    fetchingFonts = true;
    status.hidden = !inLanguage(status, "fetching-font");
    fetchFonts().then(() => {
      localStorage.setItem("kovel.fonts.ja", "1");
      // The language just chosen reaches IndexedDB before the page starts again.
      const reload = () => { if (syncing) setTimeout(reload, 100); else FS.syncfs(false, () => location.reload()); };
      setTimeout(reload, 300);
    }).catch(() => {
      fetchingFonts = false;
      status.hidden = true;
      say("font");
    });
  }

  window.Module = {
    canvas: document.getElementById("canvas"),
    arguments: args,
    print: (line) => { output.push(line); console.log(line); },
    printErr: (line) => { output.push(line); console.warn(line); },
    // Emscripten's own words for the download ("Downloading data... (3/17)") shown as a share,
    // which reads in every language.
    setStatus: (text) => {
      const m = /\((\d+)\/(\d+)\)/.exec(text);
      if (m && Number(m[2]) > 0) status.textContent = Math.floor(100 * Number(m[1]) / Number(m[2])) + " %";
      status.hidden = !m;
    },
    kovelStored: keep,
    kovelFetchFonts: startAgainWithFonts,
    preRun: [function () {
      ENV.XDG_DATA_HOME = "/data";
      ENV.KOVEL_ASSETS = "/assets";
      const lang = params.get("lang") || navigator.language || "en";
      ENV.LANG = lang.replace("-", "_") + ".UTF-8";
      if (script !== null) FS.writeFile("/tmp/script.txt", script);
      if (localStorage.getItem("kovel.fonts.ja")) {
        addRunDependency("fonts");
        fetchFonts().then((files) => files.forEach((bytes, i) => FS.writeFile("/fonts/" + cjk[i], new Uint8Array(bytes))))
          .catch(() => localStorage.removeItem("kovel.fonts.ja"))
          .finally(() => removeRunDependency("fonts"));
      }
      FS.mkdir("/data");
      let mounted = false;
      try {
        if (typeof indexedDB === "undefined" || !indexedDB) throw new Error("no IndexedDB");
        FS.mount(IDBFS, {}, "/data");
        mounted = true;
      } catch (e) { /* refused below */ }
      const refused = () => {
        storageKept = false;
        Module.arguments.push("--settings", ":memory:");
        say("storage");
      };
      if (!mounted) { refused(); return; }
      addRunDependency("storage");
      FS.syncfs(true, (err) => {
        if (err) refused();
        removeRunDependency("storage");
      });
    }],
    // main() returns at once in the game (the browser calls its frames) and at the end of a
    // headless run, whose exit status the tests read.
    noInitialRun: true,
    onRuntimeInitialized: () => {
      status.hidden = true;
      window.kovelReady = true;
      const code = callMain(args);
      if (args.includes("--headless") || args.includes("--timedemo")) window.kovelExited = code;
      for (const name of ["stopped", "font"]) noteOf(name);
      waiting.splice(0).forEach((name) => say(name));
      if (portrait.matches) turned();
      if (askTilt) tiltButton.hidden = !inLanguage(tiltButton, "tilt");
    },
    onAbort: (what) => {
      output.push("aborted: " + what);
      if (!inLanguage(status, "stopped", String(what))) status.textContent = String(what);
      status.hidden = false;
    },
  };

  // Phones: full screen and landscape once the engine is started (the press that started it still
  // counts as the player's gesture); a lesson pauses when the page is hidden or the phone turned
  // to portrait.
  Module.kovelEngineStarted = () => {
    if (!matchMedia("(pointer: coarse)").matches) return;
    const el = document.documentElement;
    const full = el.requestFullscreen ? el.requestFullscreen({ navigationUI: "hide" }) : Promise.reject();
    full.then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock("landscape"))
      .catch(() => {});
  };
  const pause = () => { if (window.kovelReady && Module._kovel_pause) Module._kovel_pause(); };
  document.addEventListener("visibilitychange", () => { if (document.hidden) pause(); });
  // Turned to portrait, the lesson pauses and a note asks for landscape until the phone turns back.
  const portrait = matchMedia("(orientation: portrait) and (pointer: coarse)");
  function turned() {
    if (portrait.matches) { pause(); say("landscape", true); } else unsay("landscape");
  }
  portrait.addEventListener("change", turned);

  // Tilt steering: the device's motion, sideways along its long side; where the browser asks the
  // player first (a permission), a button asks.
  const tilted = (e) => {
    const g = e.accelerationIncludingGravity;
    if (g && g.y !== null && Module._kovel_tilt) Module._kovel_tilt(g.y);
  };
  const tiltButton = document.getElementById("tilt");
  // The button shows once the game runs, in its language.
  const askTilt = typeof DeviceMotionEvent !== "undefined" && typeof DeviceMotionEvent.requestPermission === "function" &&
      matchMedia("(pointer: coarse)").matches;
  if (askTilt) {
    tiltButton.addEventListener("click", () => {
      DeviceMotionEvent.requestPermission().then((answer) => {
        if (answer === "granted") addEventListener("devicemotion", tilted);
        tiltButton.hidden = true;
      }).catch(() => { tiltButton.hidden = true; });
    });
  } else {
    addEventListener("devicemotion", tilted);
  }

  // Played offline after the first visit: the service worker keeps every file of the page.
  if ("serviceWorker" in navigator && !params.has("nosw")) {
    navigator.serviceWorker.register("sw.js").catch(() => {});
  }
})();
