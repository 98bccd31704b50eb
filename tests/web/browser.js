"use strict";
// Drives the browser build in headless Chromium and checks what a player on a phone does:
//   node browser.js URL NATIVE_MENU_PNG OUT_DIR CONFIG_FILE
// URL serves the page, CONFIG_FILE is the config.json it serves (absent is none); with KV_WEB_CLOUD=1 its config.json names the test backend of KV_PARSE_URL,
// KV_PARSE_APP_ID and KV_PARSE_MASTER_KEY, and the page's records on it are checked. NATIVE_MENU_PNG is the native headless game's menu for the same seed and
// size; OUT_DIR takes the browser's screenshots. Prints the time to the first frame and the frame
// rate the page reached. Exits non-zero on the first failed check.
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");
const png = require("./png.js");

const [url, nativeMenu, outDir, configFile] = process.argv.slice(2);
const SEED = process.env.KV_WEB_SEED || "7";
const WIDTH = 1280, HEIGHT = 720;
// The frames the native menu ran (tests/web/run passes the same number to the native game).
const MENU_FRAMES = Number(process.env.KV_WEB_MENU_FRAMES || 120);
// Mean absolute difference per channel (0 to 255) allowed between the two menus. Both draw the
// same pictures with the same cairo and pixman; what differs is the GL (SwiftShader against
// Mesa's llvmpipe) in its rounding of blended edges: measured 0.12. The menu shifted by two
// pixels already gives 2.9 (eight pixels 6.8), so 1 catches a misplaced layout or a missing
// picture or text with room for the rounding.
const MENU_TOLERANCE = Number(process.env.KV_WEB_MENU_TOLERANCE || 1);

const page_url = `${url}?seed=${SEED}&size=${WIDTH}x${HEIGHT}`;

// The test backend the page's config.json points at (tests/web/run serves one when it is up).
const CLOUD = process.env.KV_WEB_CLOUD === "1" ? {
  url: process.env.KV_PARSE_URL.replace(/\/?$/, "/"),
  appId: process.env.KV_PARSE_APP_ID,
  masterKey: process.env.KV_PARSE_MASTER_KEY,
} : null;

function check(ok, what, detail) {
  if (!ok) throw new Error(what + (detail === undefined ? "" : `: ${JSON.stringify(detail)}`));
  console.log(`ok: ${what}`);
}

async function waitFor(page, what, test, timeoutMs = 20000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const state = await dump(page);
    if (state && test(state)) return state;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

async function dump(page) {
  const text = await page.evaluate(() => window.kelvora && window.kelvora.dump());
  return text ? JSON.parse(text) : null;
}

async function frames(page) {
  return page.evaluate(() => window.kelvora.frames());
}

// Frames a second over a while, and the milliseconds each spent in the game's own work (where the
// page reports them), for the figures the test prints.
async function pace(page, ms) {
  const sample = () => page.evaluate(() => [window.kelvora.frames(), window.kelvora.turnsMs ? window.kelvora.turnsMs() : NaN]);
  const [f0, w0] = await sample(), t0 = Date.now();
  await new Promise((resolve) => setTimeout(resolve, ms));
  const [f1, w1] = await sample();
  return { rate: (f1 - f0) / ((Date.now() - t0) / 1000), work: (w1 - w0) / Math.max(1, f1 - f0) };
}

function paceText(p) {
  return `${p.rate.toFixed(1)} frames a second, ${Number.isNaN(p.work) ? "?" : p.work.toFixed(2)} ms of game work a frame`;
}

// The page's first frame, or a failure naming it when the game never draws (it stopped at start).
async function firstFrame(page, timeoutMs = 30000) {
  return page.evaluate((timeoutMs) => Promise.race([window.kelvora.ready, new Promise((resolve, reject) =>
    setTimeout(() => reject(new Error(`no first frame within ${timeoutMs} ms`)), timeoutMs))]), timeoutMs);
}

// Loads the page and waits for its first frame; answers a dialog the page shows over the game
// (the rating prompt on a first start) with its first button, as the native headless run does.
async function open(page) {
  await page.goto(page_url, { waitUntil: "load" });
  const firstFrameMs = await firstFrame(page);
  await waitFor(page, "the menu", (s) => s.logic_created && !s.load_screen && s.buttons && s.buttons.offlinebtn);
  return firstFrameMs;
}

async function dismissDialogs(page) {
  await page.evaluate(() => {
    const overlay = document.getElementById("overlay");
    if (overlay && !overlay.hidden) overlay.querySelector("button").click();
  });
}

function centre(rect) {
  return { x: rect.x + rect.width / 2, y: rect.y + rect.height / 2 };
}

async function touch(cdp, type, points) {
  await cdp.send("Input.dispatchTouchEvent", {
    type,
    touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

async function tap(page, cdp, rect) {
  const p = { ...centre(rect), id: 1 };
  await touch(cdp, "touchStart", [p]);
  await new Promise((resolve) => setTimeout(resolve, 120));
  await touch(cdp, "touchEnd", []);
}

// A dialog the game opens on its own (the rating prompt comes a moment after a start) covers the
// canvas and takes the touch: the tap is made again once it is answered.
async function tapUntil(page, cdp, what, button, test) {
  for (let attempt = 0; attempt < 3; ++attempt) {
    await dismissDialogs(page);
    await tap(page, cdp, (await dump(page)).buttons[button]);
    try {
      return await waitFor(page, what, test, 4000);
    } catch (error) {
      if (attempt === 2) throw error;
    }
  }
}

async function screenshot(page, name) {
  const file = path.join(outDir, name);
  await page.screenshot({ path: file, clip: { x: 0, y: 0, width: WIDTH, height: HEIGHT } });
  return png.decode(fs.readFileSync(file));
}

function angleGap(a, b) {
  const d = Math.abs(a - b) % (2 * Math.PI);
  return Math.min(d, 2 * Math.PI - d);
}

async function menuChecks(page) {
  while ((await frames(page)) < MENU_FRAMES) await new Promise((resolve) => setTimeout(resolve, 50));
  await dismissDialogs(page);
  await new Promise((resolve) => setTimeout(resolve, 300));
  const state = await dump(page);
  check(!state.playing && state.buttons.offlinebtn.enabled, "the menu is up with Play taking touches",
        { playing: state.playing, play: state.buttons.offlinebtn });
  const shot = await screenshot(page, "web-menu.png");
  check(png.colours(shot, 64) >= 64, "the canvas shows a drawn menu, not a blank page");
  const native = png.decode(fs.readFileSync(nativeMenu));
  const difference = png.meanDifference(shot, native);
  console.log(`menu: mean difference per channel against the native game ${difference.toFixed(2)}`);
  check(difference <= MENU_TOLERANCE, `the menu matches the native one within ${MENU_TOLERANCE}`, difference);
  return state;
}

// Play by a touch; then one finger steers (arrow mode: the arrow follows the finger's drag) while
// a second holds the boost button.
async function matchChecks(page, cdp) {
  let state = await tapUntil(page, cdp, "a match", "offlinebtn", (s) => s.playing && s.player && s.player.id !== undefined);
  check(state.playing, "a touch on Play starts a match");
  state = await waitFor(page, "the boost button", (s) => s.layout.hud.boost_ii && s.layout.hud.boost_ii.visible);
  const before = state.player;
  const boost = centre(state.layout.hud.boost_ii);
  // Well clear of the boost button and of the controls button at the top.
  const steer = { x: WIDTH * 0.3, y: HEIGHT * 0.55, id: 1 };
  await touch(cdp, "touchStart", [steer]);
  for (let i = 1; i <= 5; ++i) {
    steer.x -= 6; steer.y -= 50;
    await touch(cdp, "touchMove", [steer]);
    await new Promise((resolve) => setTimeout(resolve, 40));
  }
  await touch(cdp, "touchStart", [steer, { ...boost, id: 2 }]);
  state = await waitFor(page, "the steered, boosting snake", (s) => {
    const f = s.fingers.find((x) => !x.dead);
    return f && s.player.accelerating && angleGap(s.player.wang, Math.atan2(f.yy, f.xx)) < 0.05 &&
      s.player.sp > before.sp + 1;
  }, 10000);
  const finger = state.fingers.find((x) => !x.dead);
  const target = Math.atan2(finger.yy, finger.xx);
  check(angleGap(before.wang, target) > 0.3, "the drag asked for a new heading", { before: before.wang, target });
  check(true, `two fingers steer (heading target ${state.player.wang.toFixed(3)}) and boost (speed ${before.sp.toFixed(2)} to ${state.player.sp.toFixed(2)})`);
  await screenshot(page, "web-match.png");
  const during = await pace(page, 2000);
  await touch(cdp, "touchEnd", []);
  return during;
}

// The backend's answer to a master-key query of its Player class. The count has a condition: for
// a whole table Parse Server's PostgreSQL adapter answers the planner's estimate, not the rows.
const EVERY_PLAYER = `where=${encodeURIComponent(JSON.stringify({ objectId: { $exists: true } }))}&count=1&limit=0`;
async function players(query = EVERY_PLAYER) {
  const answer = await fetch(`${CLOUD.url}classes/Player?${query}`, {
    headers: { "X-Parse-Application-Id": CLOUD.appId, "X-Parse-Master-Key": CLOUD.masterKey },
    signal: AbortSignal.timeout(10000),
  });
  if (!answer.ok) throw new Error(`the backend answered ${answer.status} to a Player query`);
  return answer.json();
}

// On its first start the page makes the player on the backend and keeps its id in its stores.
async function cloudChecks(page, before) {
  const state = await waitFor(page, "the player's id in the page's stores",
                              (s) => s.stores.kelvoraultimate && s.stores.kelvoraultimate.playerId, 30000);
  const id = state.stores.kelvoraultimate.playerId;
  const after = await players();
  check(after.count === before + 1, "the page made one Player on the backend", { before, after: after.count });
  const found = await players(`where=${encodeURIComponent(JSON.stringify({ objectId: id }))}`);
  check(found.results.length === 1, `the stored player id ${id} is the backend's Player`, found.results);
  return { id, count: after.count };
}

// The chooser's next skin, saved by its OK button.
async function chooseSkin(page, cdp) {
  let state = await tapUntil(page, cdp, "the skin chooser", "skinbtn",
                             (s) => s.choosing_skin && s.buttons.nextskinbtn && s.buttons.nextskinbtn.enabled);
  const shown = state.player ? state.player.skin : null;
  state = await tapUntil(page, cdp, "the next skin", "nextskinbtn", (s) => s.player && s.player.skin !== shown);
  const skin = state.player.skin;
  await tapUntil(page, cdp, "the chosen skin stored", "skinokbtn",
                 (s) => !s.choosing_skin && s.stores.game.snakercv === String(skin));
  return skin;
}

// A best length is planted in the game's store file before a start (a finished match writes it
// there the same way); the chosen skin goes through the game's own save. Both must come back
// after the page is reloaded, which only IndexedDB carries across.
async function storeChecks(page, cdp) {
  const best = "1234";
  await page.evaluate((best) => new Promise((resolve, reject) => {
    const file = "/data/game.json";
    const values = FS.analyzePath(file).exists ? JSON.parse(FS.readFile(file, { encoding: "utf8" })) : {};
    values.best_score = best;
    FS.writeFile(file, JSON.stringify(values));
    FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
  }), best);
  await page.reload({ waitUntil: "load" });
  await firstFrame(page);
  await waitFor(page, "the menu after a reload", (s) => s.logic_created && !s.load_screen && s.buttons && s.buttons.skinbtn);
  await dismissDialogs(page);
  let state = await dump(page);
  check(state.stores.game.best_score === best, "the best length written before a reload is read", state.stores.game);
  const skin = await chooseSkin(page, cdp);
  // The game's save copies its files to IndexedDB; give the copy a moment to finish.
  await new Promise((resolve) => setTimeout(resolve, 1000));
  await page.reload({ waitUntil: "load" });
  await firstFrame(page);
  state = await waitFor(page, "the menu after a second reload", (s) => s.logic_created && !s.load_screen && s.stores.game);
  check(state.stores.game.snakercv === String(skin) && state.stores.game.best_score === best,
        `a reload keeps the chosen skin ${skin} and the best length ${best}`, state.stores.game);
}

// A config.json the page must refuse leaves the game starting without settings, and says why.
async function configChecks(page, said) {
  const cases = [
    { what: "not JSON text", text: '{"parseApiUrl": ', warning: "config.json is not JSON text" },
    { what: "not an object", text: '["parseApiUrl"]', warning: "config.json is not a JSON object" },
    { what: "nested too deep", text: '{"a":'.repeat(49) + "1" + "}".repeat(49), warning: "config.json nests deeper than 48" },
    { what: "over 64 KB", text: JSON.stringify({ padding: "x".repeat(70 * 1024) }), warning: "config.json is over 65536 bytes" },
  ];
  for (const c of cases) {
    fs.writeFileSync(configFile, c.text);
    said.length = 0;
    await page.reload({ waitUntil: "load" });
    await firstFrame(page);
    await waitFor(page, `the menu with a config.json ${c.what}`, (s) => s.logic_created && !s.load_screen);
    const kept = await page.evaluate(() => FS.analyzePath("/config.json").exists);
    check(!kept && said.some((text) => text.includes(c.warning)), `a config.json ${c.what} is refused with a warning`,
          { kept, said: said.filter((text) => text.includes("config.json")) });
  }
  fs.rmSync(configFile);
}

async function main() {
  if (!url || !nativeMenu || !outDir || !configFile) throw new Error("usage: node browser.js URL NATIVE_MENU_PNG OUT_DIR CONFIG_FILE");
  fs.mkdirSync(outDir, { recursive: true });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "kelvora-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: process.env.KV_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    // The page's work runs on its main thread; a slow software GL must not time the checks out.
    protocolTimeout: 60000,
    userDataDir: profile,
    args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--autoplay-policy=no-user-gesture-required",
           `--window-size=${WIDTH},${HEIGHT}`],
    defaultViewport: { width: WIDTH, height: HEIGHT, deviceScaleFactor: 1, hasTouch: true, isMobile: true },
  });
  try {
    const page = await browser.newPage();
    const problems = [], said = [];
    page.on("pageerror", (error) => problems.push(String(error)));
    page.on("console", (message) => {
      // A browser asks for /favicon.ico by itself; the page has none to give. A page without a
      // config.json is told so by a 404, which the browser logs as an error.
      const where = (message.location() && message.location().url) || "";
      const expected = where.endsWith("/favicon.ico") || (where.endsWith("/config.json") && message.text().includes("404"));
      if (message.type() === "error" && !expected) problems.push(message.text());
      said.push(message.text());
      console.log(`page: ${message.text()}`);
    });
    const cdp = await page.target().createCDPSession();
    const playersBefore = CLOUD ? (await players()).count : 0;
    const firstFrameMs = await open(page);
    await menuChecks(page);
    const cloud = CLOUD ? await cloudChecks(page, playersBefore) : null;
    const onMenu = await pace(page, 2000);
    const inMatch = await matchChecks(page, cdp);
    await storeChecks(page, cdp);
    if (cloud) {
      // The reloads read the player back from the stores: the backend gets no second one.
      const state = await dump(page);
      const count = (await players()).count;
      check(state.stores.kelvoraultimate.playerId === cloud.id && count === cloud.count,
            "after reloads the page keeps its player and makes no other",
            { id: state.stores.kelvoraultimate.playerId, count });
    }
    await configChecks(page, said);
    check(problems.length === 0, "no script errors on the page", problems);
    console.log(`web: first frame after ${firstFrameMs.toFixed(0)} ms; menu: ${paceText(onMenu)}; match: ${paceText(inMatch)}`);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(`web test failed: ${error.message}`);
  process.exit(1);
});
