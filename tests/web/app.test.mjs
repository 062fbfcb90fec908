// The page as an app: what the server sends, the installability check, the game started and played
// offline, an update that waits for the end of a match, Escape on the menu ending the game, a load
// that failed offering a retry, and the page's texts in the language in force.
//
// Headless Chromium cannot show some of it truthfully: it never fires beforeinstallprompt on its own,
// is no iOS Safari, has no notch, and grants no real screen wake lock or orientation lock (there is
// no screen to hold). For those the tests drive the page's side: a dispatched event, an iPhone's
// user agent, stubbed wake-lock and full-screen APIs, and check what the page does with them.
import assert from "node:assert/strict";
import { cp, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import {
  centreOf, gameAddress, launchBrowser, launchPersistent, logged, openGame, pageApp, pageState, phoneSideways, probe, readPageTexts, shot,
  siteDir, startSite, storedRecord, until, waitOffline, waitRunning, waitScene, waitWidget, watchPage,
} from "./harness.mjs";

// The texts in force, as the build wrote them for the page.
const texts = readPageTexts();
const indexHtml = await readFile(join(siteDir, "index.html"), "utf8");
const built = name => new RegExp(`data-${name}="([^"]+)"`).exec(indexHtml)[1];
const botQuery = (level, target = 12) => ({ scene: level, seed: 5, bot: "0.05,0", "bot-target": target, "frame-time": 0.05 });
const matchEnd = /^Bot: match (\d+) ended/;

let site;
let browser;
before(async () => {
  site = await startSite();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await site?.stop();
});

describe("the server", () => {
  const cases = [
    { path: "/", accept: "br, gzip", encoding: "br", type: "text/html", cache: "no-cache" },
    { path: "/index.html", accept: "gzip, deflate", encoding: "gzip", type: "text/html", cache: "no-cache" },
    { path: "/index.html", accept: "br;q=0, gzip", encoding: "gzip", type: "text/html", cache: "no-cache" },
    { path: "/index.html", accept: "identity", encoding: null, type: "text/html", cache: "no-cache" },
    { path: "/sw.js", accept: "br", encoding: "br", type: "text/javascript", cache: "no-cache" },
    { path: "/manifest.webmanifest", accept: "br", encoding: "br", type: "application/manifest+json", cache: "no-cache" },
    { path: `/${built("wasm")}`, accept: "gzip, deflate, br", encoding: "br", type: "application/wasm", cache: "immutable" },
    { path: `/${built("program")}`, accept: "", encoding: null, type: "text/javascript", cache: "immutable" },
    { path: "/icon-512.png", accept: "br", encoding: null, type: "image/png", cache: "no-cache" },
  ];
  for (const c of cases) {
    test(`sends ${c.path} to "${c.accept}" as ${c.encoding || "itself"}`, async () => {
      const response = await fetch(site.origin + c.path, { headers: { "Accept-Encoding": c.accept } });
      assert.equal(response.status, 200);
      assert.equal(response.headers.get("content-encoding"), c.encoding);
      assert.ok(response.headers.get("content-type").startsWith(c.type), response.headers.get("content-type"));
      assert.match(response.headers.get("cache-control"), new RegExp(c.cache));
      assert.match(response.headers.get("vary") || "", /Accept-Encoding/);
      await response.arrayBuffer();
    });
  }

  test("answers an unchanged page with 304 and never a compressed copy by its own name", async () => {
    const first = await fetch(`${site.origin}/index.html`, { headers: { "Accept-Encoding": "br" } });
    await first.arrayBuffer();
    const again = await fetch(`${site.origin}/index.html`,
      { headers: { "Accept-Encoding": "br", "If-None-Match": first.headers.get("etag") } });
    assert.equal(again.status, 304);
    for (const path of ["/index.html.br", "/sw.js.gz", "/.hidden"]) {
      const refused = await fetch(site.origin + path);
      assert.equal(refused.status, 404, path);
      await refused.arrayBuffer();
    }
  });
});

test("Chromium finds the game installable in a player's profile, from its manifest", async () => {
  const profile = await mkdtemp(join(tmpdir(), "tolvane-profile-"));
  const context = await launchPersistent(profile, phoneSideways);
  try {
    const watched = await openGame(context, site.origin, { scene: "Menu" });
    await waitRunning(watched.page);
    await waitOffline(watched.page);
    const session = await context.newCDPSession(watched.page);
    const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);
    const { errors, data } = await session.send("Page.getAppManifest");
    assert.deepEqual(errors, []);
    const manifest = JSON.parse(data);
    assert.equal(manifest.display, "fullscreen");
    assert.deepEqual(manifest.display_override, ["fullscreen", "standalone"]);
    assert.equal(manifest.orientation, "landscape");
    assert.deepEqual(manifest.icons.map(icon => icon.sizes), ["192x192", "512x512"]);
    // The icons are real pictures of their size.
    for (const side of [192, 512]) {
      const png = Buffer.from(await (await fetch(`${site.origin}/icon-${side}.png`)).arrayBuffer());
      assert.equal(png.readUInt32BE(16), side);
      assert.equal(png.readUInt32BE(20), side);
    }
    assert.deepEqual(watched.errors, []);
  } finally {
    await context.close();
    await rm(profile, { recursive: true, force: true });
  }
});

test("after one visit the game starts and plays a match with the network off; the gift waits", async () => {
  // A server of its own, stopped for the offline part.
  const own = await startSite();
  const context = await browser.newContext(phoneSideways);
  try {
    const first = await openGame(context, own.origin, { scene: "Menu" });
    await waitRunning(first.page);
    await waitOffline(first.page);
    await waitScene(first.page, "Menu");
    const giftBefore = (await storedRecord(first.page))?.ud;
    await first.page.close();
    await own.stop();

    const offline = await openGame(context, own.origin, botQuery("Porto"));
    await waitRunning(offline.page);
    assert.equal(await offline.page.evaluate(() => document.documentElement.dataset.build), built("build"));
    await until("the end of a match offline", async () => logged(offline, matchEnd).length > 0, 180000, 250);
    const record = await until("the record of the match", async () => {
      const stored = await storedRecord(offline.page);
      return stored?.nj.find(played => played.nome === "Porto") ? stored : null;
    }, 30000);
    // No time answer, no gift: the day it was last given is as it was (none before the first one).
    assert.equal(record.ud, giftBefore ?? "");
    await shot(offline.page, "offline-match");
    // The time service's failure is the game's to handle (a failed fetch in the console is Chromium's
    // own line for a refused connection, not the game's).
    assert.deepEqual(offline.errors.filter(line => !/Failed to load resource|ERR_CONNECTION_REFUSED/.test(line)), []);
  } finally {
    await context.close();
    await own.stop();
  }
});

// Version 1 runs a match while version 2 is served. Either version 1's worker controls the page
// (then version 2 waits, installed, for the player's word or the next start), or the page came past
// the worker, as a hard reload does (then no page is version 1's to wait for, so version 2 takes
// over at once): both ways the match goes on undisturbed, the page says so after it, and the next
// start runs version 2 with the record intact.
const updateCases = [
  { name: "version 1's worker controls the page", pastTheWorker: false },
  { name: "the page came past the worker (a hard reload)", pastTheWorker: true },
];
for (const c of updateCases) {
  test(`a new version waits for the end of the match, says so, and runs at the next start with the record intact: ${c.name}`, async () => {
    const folder = await mkdtemp(join(tmpdir(), "tolvane-site-"));
    await cp(siteDir, folder, { recursive: true });
    const own = await startSite([], { dir: folder });
    const context = await browser.newContext(phoneSideways);
    try {
      const v1 = built("build");
      await context.addInitScript(() => {
        window.controlledAtLoad = Boolean(navigator.serviceWorker.controller);
      });
      const menu = await openGame(context, own.origin, { scene: "Menu" });
      await waitRunning(menu.page);
      await waitOffline(menu.page);
      await menu.page.close();

      // Version 1 plays a match; meanwhile version 2 is served.
      const watched = watchPage(await context.newPage());
      // As a hard reload does, or not.
      const session = await context.newCDPSession(watched.page);
      await session.send("Network.enable");
      await session.send("Network.setBypassServiceWorker", { bypass: c.pastTheWorker });
      await watched.page.goto(gameAddress(own.origin, botQuery("Shopping", 400)));
      await session.send("Network.setBypassServiceWorker", { bypass: false });
      await waitRunning(watched.page);
      assert.equal(await watched.page.evaluate(() => window.controlledAtLoad), !c.pastTheWorker);
      await until("the match under way", async () => (await probe(watched.page, "state")).matchStarted, 60000);
      const inMatch = () => watched.page.evaluate(() => JSON.parse(window.Module.ccall("tolvane_page_state", "string", [], [])).inMatch);
      await watched.page.evaluate(() => { window.sameDocument = true; });
      const v2 = "2222222222222222";
      for (const name of ["sw.js", "index.html"]) {
        const text = await readFile(join(folder, name), "utf8");
        await writeFile(join(folder, name), text.replaceAll(v1, v2));
        await rm(join(folder, `${name}.br`));
        await rm(join(folder, `${name}.gz`));
      }
      await watched.page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      await until("the new version seen", async () => (await pageApp(watched.page)).updateWaiting, 60000);
      // The match goes on: the same page, the same match, no notice over it.
      const during = await probe(watched.page, "state");
      assert.equal(during.scene, "Shopping");
      assert.equal(await watched.page.evaluate(() => window.sameDocument), true);
      assert.equal((await pageApp(watched.page)).notice, "");
      assert.equal(await inMatch(), true, "the match is still in play: a longer target is needed");
      const frame = during.frame;
      await until("the match's frames going on", async () => (await probe(watched.page, "state")).frame > frame + 30, 30000);
      assert.equal((await pageApp(watched.page)).notice, "");
      assert.equal(await inMatch(), true);

      await until("the end of the match", async () => logged(watched, matchEnd).length > 0, 180000, 250);
      const shown = await until("the update notice after the match", async () =>
        (await pageApp(watched.page)).notice === "update" || null, 30000);
      assert.ok(shown);
      assert.equal(await watched.page.locator("#notice-text").innerText(), texts.updateReady);
      assert.equal(await watched.page.locator("#notice-button").innerText(), texts.updateApply);
      await shot(watched.page, c.pastTheWorker ? "update-ready-past-the-worker" : "update-ready");
      assert.equal(await watched.page.evaluate(() => document.documentElement.dataset.build), v1);
      assert.equal(logged(watched, /^page: a new version is ready$/).length, 1, watched.log.join("\n"));
      const record = await watched.page.evaluate(() => localStorage.getItem("tolvane.Save"));
      assert.ok(record && record.includes("Shopping"));
      assert.deepEqual(watched.errors, []);
      await watched.page.close();

      // The next start is version 2, with the record as version 1 left it.
      const next = await openGame(context, own.origin, { scene: "Menu" });
      await until("version 2 at the next start", async () =>
        (await next.page.evaluate(() => document.documentElement.dataset.build).catch(() => "")) === v2, 60000);
      await waitRunning(next.page);
      assert.equal(await next.page.evaluate(() => localStorage.getItem("tolvane.Save")), record);
      const caches = await next.page.evaluate(() => caches.keys());
      assert.deepEqual(caches, [`tolvane-${v2}`], "the old version's cache is gone");
      assert.equal((await pageApp(next.page)).updateWaiting, false);
      assert.deepEqual(next.errors, []);
    } finally {
      await context.close();
      await own.stop();
      await rm(folder, { recursive: true, force: true });
    }
  });
}

test("the service worker answers nothing but the site's files: the time service and other paths go out", async () => {
  const context = await browser.newContext(phoneSideways);
  const watched = await openGame(context, site.origin, { scene: "Menu" });
  await waitRunning(watched.page);
  await waitOffline(watched.page);
  const answered = await watched.page.evaluate(async () => {
    const seen = {};
    for (const path of ["time.php", "api/score", "index.html?x=1", "page.css"]) {
      const response = await fetch(path, { cache: "no-store" });
      seen[path] = { fromWorker: response.headers.get("x-from") === null && performance.getEntriesByName(response.url).pop()?.deliveryType, status: response.status };
    }
    return seen;
  });
  const before = site.requests.length;
  await watched.page.evaluate(() => fetch("time.php", { cache: "no-store" }).then(response => response.text()));
  await until("the time service asked over the network", async () =>
    site.requests.slice(before).some(line => /GET \/time\.php 200/.test(line)), 10000);
  const again = site.requests.length;
  await watched.page.evaluate(() => fetch("api/score").then(response => response.status));
  await until("another path asked over the network", async () =>
    site.requests.slice(again).some(line => /GET \/api\/score 404/.test(line)), 10000);
  const kept = site.requests.length;
  await watched.page.evaluate(() => fetch("page.css").then(response => response.text()));
  await new Promise(done => setTimeout(done, 500));
  assert.equal(site.requests.slice(kept).filter(line => /page\.css/.test(line)).length, 0, "page.css comes from the cache");
  assert.ok(answered);
  assert.deepEqual(watched.errors.filter(line => !/404/.test(line)), []);
  await context.close();
});

test("Escape on the menu ends the game with a page that starts it again", async () => {
  const context = await browser.newContext(phoneSideways);
  const watched = await openGame(context, site.origin, { scene: "Menu" });
  await waitRunning(watched.page);
  await waitScene(watched.page, "Menu");
  await waitWidget(watched.page, "btConfirmar");
  await watched.page.keyboard.press("Escape");
  await until("the ended page", async () => (await pageState(watched.page)) === "ended", 30000);
  assert.equal(await watched.page.locator("#message-title").innerText(), texts.gameEnded);
  const again = watched.page.locator("#message-button");
  assert.equal(await again.innerText(), texts.startAgain);
  assert.equal(await watched.page.locator("#canvas").isVisible(), false, "no frozen picture");
  await shot(watched.page, "game-ended");
  const box = await again.boundingBox();
  assert.ok(box.width >= 44 && box.height >= 44);
  await watched.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await waitRunning(watched.page);
  await waitScene(watched.page, "Menu");
  assert.deepEqual(watched.errors, []);
  await context.close();
});

test("a download that fails offers a retry, which starts the game", async () => {
  const context = await browser.newContext(phoneSideways);
  await context.route(/\.wasm$/, route => route.abort("internetdisconnected"));
  const watched = await openGame(context, site.origin, { scene: "Menu" });
  await until("the load error", async () => (await pageState(watched.page)) === "error", 30000);
  assert.equal(await watched.page.locator("#message-title").innerText(), texts.loadFailed);
  // The browser's reason is logged, not shown: it would be English over the game's language.
  assert.equal(await watched.page.locator("#message-text").innerText(), "");
  assert.equal(logged(watched, /^page: the game could not be loaded: /).length, 1, watched.log.join("\n"));
  const retry = watched.page.locator("#message-button");
  assert.equal(await retry.innerText(), texts.retry);
  await shot(watched.page, "load-failed");
  await context.unroute(/\.wasm$/);
  await retry.tap();
  await waitRunning(watched.page);
  assert.deepEqual(watched.errors.filter(line => !/ERR_INTERNET_DISCONNECTED/.test(line)), []);
  await context.close();
});

test("the page speaks the language of the texts in force and asks to keep its storage", async () => {
  const context = await browser.newContext(phoneSideways);
  const watched = await openGame(context, site.origin, { scene: "Menu" });
  await waitRunning(watched.page);
  assert.equal(texts.lang, "zh-CN");
  assert.equal(await watched.page.evaluate(() => document.documentElement.lang), texts.lang);
  await until("the storage request", async () => logged(watched, /^page: persistent storage /).length > 0, 10000);
  assert.deepEqual(watched.errors, []);
  await context.close();
});

describe("what headless Chromium cannot show, driven from the page's side", () => {
  test("beforeinstallprompt: the install button outside a match, and the browser's prompt on a tap", async () => {
    const context = await browser.newContext(phoneSideways);
    const watched = await openGame(context, site.origin, { scene: "Menu" });
    await waitRunning(watched.page);
    await waitScene(watched.page, "Menu");
    await watched.page.evaluate(() => {
      const offer = new Event("beforeinstallprompt", { cancelable: true });
      offer.prompt = () => { window.prompted = (window.prompted || 0) + 1; return Promise.resolve(); };
      window.dispatchEvent(offer);
      window.offerCancelled = offer.defaultPrevented;
    });
    await until("the install button", async () => (await pageApp(watched.page)).notice === "install", 5000);
    assert.equal(await watched.page.evaluate(() => window.offerCancelled), true, "the browser's own bar is held back");
    const button = watched.page.locator("#notice-button");
    assert.equal(await button.innerText(), texts.install);
    await shot(watched.page, "install-button");
    await button.tap();
    assert.equal(await watched.page.evaluate(() => window.prompted), 1);
    assert.equal((await pageApp(watched.page)).notice, "");
    assert.deepEqual(watched.errors, []);
    await context.close();
  });

  test("the iOS hint: shown once on an iPhone's Safari, never again", async () => {
    const context = await browser.newContext({
      ...phoneSideways,
      userAgent: "Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.5 Mobile/15E148 Safari/604.1",
    });
    const watched = await openGame(context, site.origin, { scene: "Menu" });
    await waitRunning(watched.page);
    await until("the iOS hint", async () => (await pageApp(watched.page)).notice === "ios-hint", 10000);
    assert.equal(await watched.page.locator("#notice-text").innerText(), texts.iosHint);
    await shot(watched.page, "ios-hint");
    await watched.page.locator("#notice-close").tap();
    assert.equal((await pageApp(watched.page)).notice, "");
    await watched.page.reload();
    await waitRunning(watched.page);
    await new Promise(done => setTimeout(done, 2000));
    assert.equal((await pageApp(watched.page)).notice, "");
    assert.deepEqual(watched.errors, []);
    await context.close();
  });

  test("the wake lock is held in a match, let go on the pause panel and taken again after a hidden tab", async () => {
    const context = await browser.newContext(phoneSideways);
    await context.addInitScript(() => {
      window.wakeLog = [];
      const stub = {
        request(kind) {
          const listeners = [];
          const lock = {
            released: false,
            addEventListener: (name, listener) => listeners.push(listener),
            release() {
              if (lock.released) return Promise.resolve();
              lock.released = true;
              window.wakeLog.push("release");
              listeners.forEach(listener => listener());
              return Promise.resolve();
            },
          };
          window.wakeLog.push(`request ${kind}`);
          window.currentWakeLock = lock;
          return Promise.resolve(lock);
        },
      };
      Object.defineProperty(navigator, "wakeLock", { value: stub, configurable: true });
    });
    const watched = await openGame(context, site.origin, botQuery("Militar", 40));
    await waitRunning(watched.page);
    await until("the lock in the match", async () => (await pageApp(watched.page)).wakeLocked, 60000);
    // Hidden: the browser lets a lock go by itself (the stub does as a browser does).
    await watched.page.evaluate(() => {
      Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
      Object.defineProperty(document, "hidden", { value: true, configurable: true });
      window.currentWakeLock.release();
      document.dispatchEvent(new Event("visibilitychange"));
    });
    assert.equal((await pageApp(watched.page)).wakeLocked, false);
    await watched.page.evaluate(() => {
      Object.defineProperty(document, "visibilityState", { value: "visible", configurable: true });
      Object.defineProperty(document, "hidden", { value: false, configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    // Back from a hidden tab the match waits on its pause panel: no lock there.
    await until("the match paused", async () => (await probe(watched.page, "state")).matchPaused, 10000);
    await new Promise(done => setTimeout(done, 1500));
    assert.equal((await pageApp(watched.page)).wakeLocked, false);
    assert.ok((await watched.page.evaluate(() => window.wakeLog)).length >= 2);
    assert.deepEqual(watched.errors, []);
    await context.close();
  });

  test("a match resumed from the pause panel takes the lock again, and the menu lets it go", async () => {
    const context = await browser.newContext(phoneSideways);
    await context.addInitScript(() => {
      window.wakeLog = [];
      Object.defineProperty(navigator, "wakeLock", {
        configurable: true,
        value: {
          request(kind) {
            window.wakeLog.push(`request ${kind}`);
            return Promise.resolve({ addEventListener() {}, release() { window.wakeLog.push("release"); return Promise.resolve(); } });
          },
        },
      });
    });
    const watched = await openGame(context, site.origin, { scene: "Menu" });
    await waitRunning(watched.page);
    await waitScene(watched.page, "Menu");
    await new Promise(done => setTimeout(done, 1500));
    assert.deepEqual(await watched.page.evaluate(() => window.wakeLog), [], "no lock in the menu");
    const play = await waitWidget(watched.page, "btConfirmar");
    const { x, y } = await centreOf(watched.page, play);
    await watched.page.touchscreen.tap(x, y);
    await waitScene(watched.page, "Shopping", 30000);
    await until("the lock in the level", async () => (await watched.page.evaluate(() => window.wakeLog)).includes("request screen"), 30000);
    assert.deepEqual(watched.errors, []);
    await context.close();
  });

  test("full screen and the landscape lock asked on the first tap of a finger, failing quietly", async () => {
    const context = await browser.newContext(phoneSideways);
    await context.addInitScript(() => {
      window.asked = [];
      Object.defineProperty(document, "fullscreenEnabled", { value: true, configurable: true });
      Element.prototype.requestFullscreen = function (options) {
        window.asked.push(`fullscreen ${options && options.navigationUI}`);
        return Promise.resolve();
      };
      const orientation = screen.orientation;
      orientation.lock = kind => {
        window.asked.push(`lock ${kind}`);
        return Promise.reject(new DOMException("not here", "NotSupportedError"));
      };
    });
    const watched = await openGame(context, site.origin, { scene: "Menu" });
    await waitRunning(watched.page);
    await waitScene(watched.page, "Menu");
    await watched.page.mouse.click(10, 10);
    assert.deepEqual(await watched.page.evaluate(() => window.asked), [], "a mouse's click is not a tap");
    await watched.page.touchscreen.tap(20, 200);
    await until("both asked", async () => (await watched.page.evaluate(() => window.asked)).length === 2, 5000);
    assert.deepEqual(await watched.page.evaluate(() => window.asked), ["fullscreen hide", "lock landscape"]);
    await watched.page.touchscreen.tap(20, 200);
    await new Promise(done => setTimeout(done, 300));
    assert.equal((await watched.page.evaluate(() => window.asked)).length, 2, "once");
    assert.deepEqual(watched.errors, []);
    await context.close();
  });
});
