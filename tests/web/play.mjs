// Plays the browser build in headless Chromium as a phone would: 390 x 844 CSS pixels at
// three device pixels each, touch only. It boots the page, taps play, drags the first level's
// object with a finger to where a winning plan puts it, reads "Everyone's happy!" on the win
// screen through the page (window.moodgridProbe), reloads and sees the stored level kept.
//
//     node play.mjs BIN_DIR [--screenshot FILE]
// BIN_DIR holds index.html and what it loads; NODE_PATH must reach puppeteer-core.
import { createServer } from "node:http";
import { existsSync } from "node:fs";
import { readFile } from "node:fs/promises";
import { extname, join, normalize } from "node:path";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
const puppeteer = require("puppeteer-core");

const [binDir, ...rest] = process.argv.slice(2);
const screenshotAt = rest[0] === "--screenshot" ? rest[1] : null;
if (!binDir) {
  console.error("usage: node play.mjs BIN_DIR [--screenshot FILE]");
  process.exit(2);
}
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream" };

function fail(what) {
  throw new Error(what);
}

// A static server for the build, on a free port of 127.0.0.1.
const server = createServer(async (request, response) => {
  const asked = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
  const path = asked === "/" ? "/index.html" : asked;
  try {
    const body = await readFile(join(binDir, path));
    response.writeHead(200, { "Content-Type": types[extname(path)] || "application/octet-stream" });
    response.end(body);
  } catch {
    response.writeHead(404).end();
  }
});
await new Promise((ready) => server.listen(0, "127.0.0.1", ready));
const url = `http://127.0.0.1:${server.address().port}/`;

// The chromium of CHROMIUM, or the first on PATH.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const folder of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = join(folder, name);
      if (existsSync(candidate)) return candidate;
    }
  }
  fail("no chromium on PATH (set CHROMIUM to its path)");
}

const browser = await puppeteer.launch({
  executablePath: findChromium(),
  headless: true,
  // WebGL 2 without a GPU: SwiftShader, through ANGLE. Nothing of the browser's own goes
  // out to the network. Chromium refuses to start as root inside its sandbox.
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
         "--autoplay-policy=user-gesture-required", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic",
         ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])],
});
const log = [];
try {
  const page = await browser.newPage();
  page.on("console", (message) => log.push(message.text()));
  page.on("pageerror", (error) => log.push("page error: " + error.message));
  await page.emulate({
    viewport: phone,
    userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
               "Chrome/120.0 Mobile Safari/537.36",
  });

  const probe = () => page.evaluate(() => (window.moodgridProbe ? window.moodgridProbe() : null));
  // Waits until `test` holds for what the page shows; returns that view.
  async function waitFor(what, test, seconds = 30) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const view = await probe();
      if (view && test(view)) return view;
      if (Date.now() > end) fail(`waited ${seconds} s for ${what}; the page shows ` + JSON.stringify(view));
      await new Promise((wait) => setTimeout(wait, 100));
    }
  }
  const shows = (text) => (view) => view.texts.some((entry) => entry.text === text);
  // The home screen, once the boot screen over it has faded out.
  const homeShown = (view) => shows("Tap to play")(view) && !shows("Make everyone happy")(view);
  const levelShown = (view) => (view.texts.find((entry) => /^LEVEL: \d+$/.test(entry.text)) || {}).text;

  // Boot: the first frame, the canvas filling the phone's screen at its pixel ratio.
  const start = Date.now();
  await page.goto(url, { waitUntil: "load" });
  await waitFor("the first frame", (view) => view.texts.length > 0);
  console.log(`first frame after ${Date.now() - start} ms`);
  const home = await waitFor("the home screen", homeShown, 90);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    return { width: c.width, height: c.height, css: [c.clientWidth, c.clientHeight] };
  });
  if (canvas.width !== phone.width * 3 || canvas.height !== phone.height * 3)
    fail("the canvas does not fill the screen at ratio 3: " + JSON.stringify(canvas));
  const levelBefore = levelShown(home);
  const storedLevel = (view) => view.stored.CurrentLevel ?? 0;
  const storedBefore = storedLevel(home);
  if (!levelBefore) fail("the home screen shows no level: " + JSON.stringify(home.texts));

  // Tap play, then drag the level's object where the plan puts it, with one finger. The
  // home screen takes taps only once the boot cover over it has gone, a moment after its
  // texts show: as a player would, the test taps again when the first tap was not taken.
  const play = home.texts.find((entry) => entry.text === "Tap to play");
  const inPlay = (view) => !shows("Tap to play")(view) && view.drag !== null;
  let level = null;
  for (let tap = 1; !level; ++tap) {
    await page.touchscreen.tap(play.x, play.y);
    try {
      level = await waitFor("the level in play", inPlay, 2);
      console.log(`play taken at tap ${tap}, ${Date.now() - start} ms after load`);
    } catch (error) {
      if (tap === 20) throw error;
    }
  }
  const { from, to } = level.drag;
  await page.touchscreen.touchStart(from.x, from.y);
  for (let step = 1; step <= 20; ++step) {
    const t = step / 20;
    await page.touchscreen.touchMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    await new Promise((wait) => setTimeout(wait, 50));
  }
  // Held still for a moment, so that the game sees the finger stand over the point.
  await new Promise((wait) => setTimeout(wait, 1000));
  await page.touchscreen.touchEnd();
  await waitFor('"Everyone\'s happy!" on the win screen', shows("Everyone's happy!"), 90);
  console.log("won the first level with a finger");
  if (screenshotAt) await page.screenshot({ path: screenshotAt });

  // The level advances in the store a moment after the win screen shows, and the progress is
  // in IndexedDB once the store's copy after that is done; a reload then keeps it.
  await waitFor("the level's advance in the store", (view) => storedLevel(view) > storedBefore);
  await page.waitForFunction(() => window.moodgridStoreIdle && window.moodgridStoreIdle(),
                             { timeout: 10000 });
  await page.reload({ waitUntil: "load" });
  // The home screen's texts show under the boot cover before the level label is set, so the
  // test waits a while for the label of the level after the won one.
  const number = (text) => Number(text.replace(/\D+/g, ""));
  const nextShown = (view) =>
    homeShown(view) && number(levelShown(view) ?? "") === number(levelBefore) + 1;
  await waitFor("the home screen after the reload", homeShown, 90);
  const again = await waitFor(`the level after ${levelBefore} on the home screen`, nextShown, 20);
  const levelAfter = levelShown(again);
  console.log(`after the reload: ${levelAfter} (was ${levelBefore})`);
} catch (error) {
  console.error("browser test failed: " + error.message);
  console.error("the page's log:\n  " + log.slice(-30).join("\n  "));
  process.exitCode = 1;
} finally {
  await browser.close();
  server.close();
}
