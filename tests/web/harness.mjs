// What every browser test and the web bench share: the real site (build/web/) served with the
// local time service on a free port of 127.0.0.1, Debian's Chromium started headless with WebGL 2
// on SwiftShader, and pages of the game watched for console errors and asked through its probe.
//
// TOLVANE_WEB_SITE (default build/web), TOLVANE_TIME_SERVICE (default build/release/
// tolvane-time-service) and TOLVANE_CHROMIUM (default: chromium found on PATH) move them.
import { spawn } from "node:child_process";
import { accessSync, constants, existsSync, readFileSync } from "node:fs";
import { delimiter, join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const root = resolve(fileURLToPath(new URL("../..", import.meta.url)));
export const siteDir = resolve(root, process.env.TOLVANE_WEB_SITE || "build/web");
const timeService = resolve(root, process.env.TOLVANE_TIME_SERVICE || "build/release/tolvane-time-service");

// A phone-sized canvas: 1280x720 CSS pixels at ratio 1.
export const phone = { width: 1280, height: 720 };

function findOnPath(names) {
  for (const dir of (process.env.PATH || "").split(delimiter)) {
    for (const name of names) {
      const candidate = join(dir, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  return null;
}

export function chromiumPath() {
  const found = process.env.TOLVANE_CHROMIUM || findOnPath(["chromium", "chromium-browser", "google-chrome"]);
  if (!found) throw new Error("no chromium on PATH (set TOLVANE_CHROMIUM to the browser's program)");
  return found;
}

// The time service serving the site (or the folder `dir`). `faults`: extra flags such as
// ["--slow", "3000"] or ["--down"]. `port`: a port to take (0: any free one).
export async function startSite(faults = [], { dir = siteDir, port = 0 } = {}) {
  if (!existsSync(join(dir, "index.html"))) {
    throw new Error(`no site in ${dir}: build it first (bash scripts/web.sh --build)`);
  }
  const child = spawn(timeService, ["--port", String(port), "--static", dir, ...faults], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const lines = createInterface({ input: child.stdout });
  const origin = await new Promise((resolveOrigin, reject) => {
    const timer = setTimeout(() => reject(new Error("the time service did not start")), 10000);
    child.once("error", reject);
    child.once("exit", code => reject(new Error(`the time service ended at once (status ${code})`)));
    lines.on("line", line => {
      const match = /listening on (http:\/\/127\.0\.0\.1:\d+)\//.exec(line);
      if (match) {
        clearTimeout(timer);
        resolveOrigin(match[1]);
      }
    });
  });
  const requests = [];
  lines.on("line", line => requests.push(line));
  return {
    origin,
    port: Number(new URL(origin).port),
    requests,  // "time-service: GET /path STATUS ..." per request
    async stop() {
      if (child.exitCode !== null) return;
      const ended = new Promise(done => child.once("exit", done));
      child.kill("SIGTERM");
      await ended;
    },
  };
}

// Chromium's flags for every test.
const browserArgs = [
  // WebGL 2 without a GPU.
  "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader",
  "--ignore-gpu-blocklist",
  // Nothing but the site: this machine's network is closed.
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
  "--disable-quic",
  // A tab in the background keeps its frames: the tests run several pages at once.
  "--disable-background-timer-throttling",
  "--disable-renderer-backgrounding",
  "--disable-backgrounding-occluded-windows",
];

export async function launchBrowser() {
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args: browserArgs });
}

// A browser with a profile kept in `dir`, as a player's is (an incognito one cannot install an app).
export async function launchPersistent(dir, options = {}) {
  return chromium.launchPersistentContext(dir, { executablePath: chromiumPath(), headless: true, args: browserArgs, ...options });
}

// A phone held sideways: 844x390 CSS pixels at ratio 3, by touch.
export const phoneSideways = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// The game's page at `query` (an object of the page's parameters, or a search string), watched
// from before its first script. `errors` collects console errors and uncaught exceptions; `log`
// every console line.
export async function openGame(context, origin, query = {}) {
  const watched = watchPage(await context.newPage());
  await watched.page.goto(gameAddress(origin, query));
  return watched;
}

// A page watched as openGame's are, for a test that opens the game itself.
export function watchPage(page) {
  const watched = { page, errors: [], log: [] };
  page.on("console", message => {
    watched.log.push(message.text());
    if (message.type() === "error") watched.errors.push(message.text());
  });
  page.on("pageerror", error => watched.errors.push(`uncaught: ${error.message}`));
  return watched;
}

export function gameAddress(origin, query = {}) {
  return `${origin}/${searchOf(query)}`;
}

export function searchOf(query) {
  if (typeof query === "string") return query;
  const params = new URLSearchParams();
  for (const [name, value] of Object.entries(query)) {
    for (const one of Array.isArray(value) ? value : [value]) params.append(name, String(one));
  }
  const text = params.toString();
  return text ? `?${text}` : "";
}

export async function pageState(page) {
  return page.evaluate(() => document.body.dataset.state);
}

// The page's own view of the game and of itself (web/page-app.js).
export async function pageApp(page) {
  return page.evaluate(() => window.tolvanePageApp.status());
}

// Waits until this build's service worker controls the page and would take the next start (it
// keeps the site from then on). For a moment after a worker has activated, Chromium still sends a
// new page of its scope past it, to the network and uncontrolled; a throwaway frame of the scope
// shows when that moment is over.
export async function waitOffline(page) {
  await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return Boolean(navigator.serviceWorker.controller && registration && registration.active &&
      registration.active.state === "activated");
  }, null, { timeout: 60000, polling: 200 });
  await page.waitForFunction(async () => {
    window.tolvaneScopeProbes = (window.tolvaneScopeProbes || 0) + 1;
    const frame = document.createElement("iframe");
    frame.hidden = true;
    // A file the worker leaves to the network (a query), so the frame starts no game.
    frame.src = `page-texts.json?scope-probe=${window.tolvaneScopeProbes}`;
    await new Promise(done => {
      frame.onload = done;
      document.body.appendChild(frame);
    });
    const controlled = Boolean(frame.contentWindow.navigator.serviceWorker.controller);
    frame.remove();
    return controlled;
  }, null, { timeout: 30000, polling: 100 });
}

// Waits until the page runs the game (or fails with what the page shows).
export async function waitRunning(page, timeout = 60000) {
  await page.waitForFunction(() => ["running", "error", "second-tab", "ended"].includes(document.body.dataset.state),
    null, { timeout });
  const state = await pageState(page);
  if (state !== "running") {
    throw new Error(`the page is "${state}": ${await page.locator("#message").innerText()}`);
  }
}

// The game's test probe: JSON for `query` ("state", "widget NAME", "frames", "frames reset").
export async function probe(page, query) {
  const text = await page.evaluate(q => window.Module.ccall("tolvane_probe", "string", ["string"], [q]), query);
  try {
    return JSON.parse(text);
  } catch {
    throw new Error(`the probe's answer to "${query}" is not JSON: ${text}`);
  }
}

// Polls `check` (async, returns a truthy value when done) until it holds; throws `what` on timeout.
export async function until(what, check, timeout = 60000, every = 100) {
  const deadline = Date.now() + timeout;
  let last;
  for (;;) {
    last = await check();
    if (last) return last;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise(done => setTimeout(done, every));
  }
}

export async function waitScene(page, scene, timeout = 60000) {
  return until(`scene ${scene}`, async () => {
    const state = await probe(page, "state");
    return state.scene === scene ? state : null;
  }, timeout);
}

// Waits until the widget shows (and, unless `pressable` is false, can be pressed) and gives its
// rectangle (CSS pixels from the canvas's corner).
export async function waitWidget(page, name, timeout = 60000, pressable = true) {
  return until(`widget ${name} to be ${pressable ? "pressable" : "shown"}`, async () => {
    const widget = await probe(page, `widget ${name}`);
    return widget.found && widget.visible && (widget.interactable || !pressable) ? widget : null;
  }, timeout);
}

// The centre of a probe's rectangle in the page's coordinates.
export async function centreOf(page, widget) {
  const box = await page.locator("#canvas").boundingBox();
  return { x: box.x + widget.x + widget.w / 2, y: box.y + widget.y + widget.h / 2 };
}

// The simulated host's interstitial (after opening the options, after a match) covers the screen
// for a few seconds; a player waits for it to close before tapping what is under it.
export async function noAdvert(page) {
  await until("the advert closed", async () => !(await probe(page, "widget telaAnuncio")).visible, 30000);
}

// A finger's tap on the widget, once it can be pressed and no advert covers it.
export async function tapWidget(page, name) {
  await noAdvert(page);
  const widget = await waitWidget(page, name, 30000);
  const box = await page.locator("#canvas").boundingBox();
  await page.touchscreen.tap(box.x + widget.x + widget.w / 2, box.y + widget.y + widget.h / 2);
  return widget;
}

// The lines the game logged that match `pattern`.
export function logged(watched, pattern) {
  return watched.log.filter(line => pattern.test(line));
}

// Pictures of the screens, to look at: TOLVANE_WEB_SHOTS (default build/web-shots/NAME.png).
export const shotsDir = resolve(root, process.env.TOLVANE_WEB_SHOTS || "build/web-shots");
export async function shot(page, name) {
  await page.screenshot({ path: join(shotsDir, `${name}.png`) });
}

// The stored record, parsed; null when there is none.
export async function storedRecord(page) {
  const text = await page.evaluate(() => localStorage.getItem("tolvane.Save"));
  return text === null ? null : JSON.parse(text);
}

// The texts in force for the page's own messages, as the build wrote them beside the page.
export function readPageTexts() {
  return JSON.parse(readFileSync(join(siteDir, "page-texts.json"), "utf8"));
}

export const levels = ["Shopping", "Porto", "Militar", "Halloween", "Natal"];
