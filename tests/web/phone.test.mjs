// The game on a phone, by touch: held upright it asks to be turned and a running match pauses;
// held sideways both gates answer their own side, every screen's buttons are inside the canvas and
// at least a fingertip wide, a checkbox answers on its label, and a hidden page is silent.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { after, before, describe, test } from "node:test";
import {
  launchBrowser, noAdvert, openGame, probe, shot, startSite, storedRecord, tapWidget, until, waitRunning, waitScene,
  waitWidget,
} from "./harness.mjs";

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

const sideways = { width: 844, height: 390 };
const upright = { width: 390, height: 844 };
const small = { width: 640, height: 360 };
// A phone: touch, a mobile viewport, three device pixels to a CSS pixel.
const phoneOptions = viewport => ({ viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 3 });

async function openPhone(viewport, query) {
  const context = await browser.newContext(phoneOptions(viewport));
  const watched = await openGame(context, site.origin, query);
  await waitRunning(watched.page);
  return { context, watched, page: watched.page };
}


// Answers the front entry by a tap on the gate that answers it rightly (or wrongly).
async function answer(page, rightly = true) {
  const state = await probe(page, "state");
  const right = state.answer === "right";
  await tapWidget(page, (right === rightly) ? "btDireita" : "btEsquerda");
}

const settle = ms => new Promise(done => setTimeout(done, ms));

describe("held upright", () => {
  test("the game asks to turn the device and a running match pauses; turned back it waits on its pause panel", async () => {
    const { context, page, watched } = await openPhone(sideways, { scene: "Porto", seed: 3 });
    await waitScene(page, "Porto");
    await waitWidget(page, "btEsquerda");
    await answer(page);
    await until("the match to start", async () => (await probe(page, "state")).matchStarted, 15000);
    assert.equal((await probe(page, "widget painelGirar")).visible, false);

    await page.setViewportSize(upright);
    await until("the notice", async () => (await probe(page, "widget painelGirar")).visible, 15000);
    const paused = await probe(page, "state");
    assert.equal(paused.matchPaused, true);
    assert.equal(paused.timeScale, 0);
    await shot(page, "phone-upright-notice");
    // A tap on the notice reaches nothing under it.
    await page.touchscreen.tap(upright.width / 2, upright.height - 40);
    await settle(300);
    assert.equal((await probe(page, "state")).matchPaused, true);

    await page.setViewportSize(sideways);
    await until("the notice to go", async () => !(await probe(page, "widget painelGirar")).visible, 15000);
    await settle(500);
    const back = await probe(page, "state");
    assert.equal(back.matchPaused, true, "the match waits for the player");
    assert.equal(back.gameOver, false);
    assert.equal((await probe(page, "widget grupoJogoEmPausa")).visible, true);
    assert.deepEqual(watched.errors, []);
    await context.close();
  });
});

describe("held sideways", () => {
  test("after turning upright and back, both gate buttons answer their own side and a match plays", async () => {
    const { context, page, watched } = await openPhone(upright, { scene: "Militar", seed: 8 });
    await waitScene(page, "Militar");
    await page.setViewportSize(sideways);
    await page.setViewportSize(upright);
    await settle(300);
    await page.setViewportSize(sideways);
    await until("the notice to go", async () => !(await probe(page, "widget painelGirar")).visible, 15000);
    const left = await waitWidget(page, "btEsquerda");
    const right = await waitWidget(page, "btDireita");
    assert.ok(left.x + left.w <= sideways.width / 2, `left gate ${left.x}..${left.x + left.w}`);
    assert.ok(right.x >= sideways.width / 2, `right gate ${right.x}..${right.x + right.w}`);
    for (let i = 0; i < 8; ++i) {
      await answer(page);
      await settle(250);
    }
    const state = await probe(page, "state");
    assert.equal(state.matchStarted, true);
    assert.equal(state.gameOver, false, "eight right answers by touch, none taken for the other side");
    await shot(page, "phone-sideways-level");
    // The wrong side ends it: the other gate answers too.
    await answer(page, false);
    await until("the final screen", async () => (await probe(page, "state")).gameOver, 15000);
    await waitWidget(page, "jogarDeNovo", 15000);
    await noAdvert(page);
    await settle(500);
    await shot(page, "phone-sideways-final");
    assert.deepEqual(watched.errors, []);
    await context.close();
  });

  // Every button a player can press on each screen, at two phone sizes held sideways.
  for (const viewport of [sideways, small]) {
    test(`at ${viewport.width}x${viewport.height} every screen's buttons are inside the canvas and at least 44 CSS px to tap`, async () => {
      const rows = [];
      const measure = async (page, screen) => {
        await noAdvert(page);
        const { buttons } = await probe(page, "buttons");
        assert.ok(buttons.length > 0, `${screen}: no buttons`);
        for (const b of buttons) rows.push({ screen, ...b });
      };
      const menu = await openPhone(viewport, { scene: "Menu" });
      await waitScene(menu.page, "Menu");
      await waitWidget(menu.page, "btConfirmar");
      await measure(menu.page, "menu");
      if (viewport === sideways) {
        await settle(1000);  // past the opening wipe
        await shot(menu.page, "phone-sideways-menu");
      }
      await tapWidget(menu.page, "btOpcoes");
      await waitWidget(menu.page, "btFecharOpcoes");
      await measure(menu.page, "options");
      await tapWidget(menu.page, "btSobre");
      await waitWidget(menu.page, "btSeguirNoTwitter");
      await measure(menu.page, "about");
      await menu.context.close();

      const level = await openPhone(viewport, { scene: "Natal", seed: 4 });
      await waitScene(level.page, "Natal");
      await waitWidget(level.page, "btEsquerda");
      await answer(level.page);
      await waitWidget(level.page, "btPause", 15000);
      await measure(level.page, "match");
      await tapWidget(level.page, "btPause");
      await waitWidget(level.page, "menuDoEmPausa", 15000);
      await measure(level.page, "pause");
      await tapWidget(level.page, "btPause");
      await until("the match to run again", async () => !(await probe(level.page, "state")).matchPaused, 15000);
      await answer(level.page, false);
      await waitWidget(level.page, "jogarDeNovo", 15000);
      await measure(level.page, "final");
      await level.context.close();

      const problems = [];
      for (const r of rows) {
        const label = `${r.screen}/${r.name} at ${r.x.toFixed(1)},${r.y.toFixed(1)} ${r.w.toFixed(1)}x${r.h.toFixed(1)}`;
        const slack = 0.01;
        if (r.x < -slack || r.y < -slack || r.x + r.w > viewport.width + slack || r.y + r.h > viewport.height + slack) {
          problems.push(`${label}: outside the ${viewport.width}x${viewport.height} canvas`);
        }
        if (r.tapW < 44 - slack || r.tapH < 44 - slack) {
          problems.push(`${label}: taps only ${r.tapW.toFixed(1)}x${r.tapH.toFixed(1)}`);
        }
      }
      console.log(`${rows.length} buttons measured at ${viewport.width}x${viewport.height}:\n` +
        rows.map(r => `  ${r.screen}/${r.name}: drawn ${r.w.toFixed(1)}x${r.h.toFixed(1)}, taps ${r.tapW.toFixed(1)}x${r.tapH.toFixed(1)}`).join("\n"));
      for (const screen of ["menu", "options", "about", "match", "pause", "final"]) {
        assert.ok(rows.some(r => r.screen === screen), `${screen} measured`);
      }
      assert.deepEqual(problems, []);
    });
  }

  test("an options checkbox answers a tap on its label, not only on its box", async () => {
    const { context, page, watched } = await openPhone(sideways, { scene: "Menu" });
    await waitScene(page, "Menu");
    await tapWidget(page, "btOpcoes");
    await waitWidget(page, "btFecharOpcoes");
    await noAdvert(page);
    const box = await page.locator("#canvas").boundingBox();
    for (const name of ["checkboxSom", "checkboxVibrar", "checkboxModoEconomico", "checkboxSombras"]) {
      const before = await probe(page, `widget ${name}`);
      // Near the row's right end, over its label, far from the box at its left.
      await page.touchscreen.tap(box.x + before.x + before.w - 8, box.y + before.y + before.h / 2);
      await until(`${name} to switch`, async () => (await probe(page, `widget ${name}`)).on !== before.on, 5000);
    }
    assert.deepEqual(watched.errors, []);
    await context.close();
  });

  test("a hidden page silences the game's sound and a shown one plays it again", async () => {
    const { context, page } = await openPhone(sideways, { scene: "Menu" });
    await waitScene(page, "Menu");
    // The page makes sound only after a gesture.
    await page.touchscreen.tap(sideways.width / 2, 40);
    const audioState = () => page.evaluate(() => window.Module.tolvaneAudio?.context?.state ?? "none");
    await until("the sound to run", async () => (await audioState()) === "running", 10000);
    const setHidden = hidden => page.evaluate(value => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => value });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (value ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await setHidden(true);
    await until("the sound to stop", async () => (await audioState()) === "suspended", 5000);
    assert.equal((await probe(page, "state")).paused, true);
    await setHidden(false);
    await until("the sound to run again", async () => (await audioState()) === "running", 5000);
    await context.close();
  });

  // A finger dragged across the menu, as the browser reports one: touchstart, moves, touchend.
  async function swipe(page, from, to) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [from] });
    for (let i = 1; i <= 5; ++i) {
      const at = { x: from.x + (to.x - from.x) * i / 5, y: from.y + (to.y - from.y) * i / 5 };
      await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [at] });
    }
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await cdp.detach();
  }

  test("a swipe on the carousel moves it one level each way, as its arrows do", async () => {
    const { context, page, watched } = await openPhone(sideways, { scene: "Menu" });
    await waitScene(page, "Menu");
    await waitWidget(page, "btConfirmar");
    await noAdvert(page);
    // A fresh player owns the first level only: one level on, its unlock button shows instead.
    const onFirst = async () => (await probe(page, "widget btConfirmar")).visible;
    const onSecond = async () => (await probe(page, "widget btDesbloquear")).visible && !(await onFirst());
    await swipe(page, { x: 600, y: 200 }, { x: 300, y: 210 });
    await until("the second level", onSecond, 10000);
    await settle(1500);  // the carousel glides there first
    await swipe(page, { x: 300, y: 200 }, { x: 600, y: 200 });
    await until("the first level again", onFirst, 10000);
    assert.deepEqual(watched.errors, []);
    await context.close();
  });

  // Headless Chromium has no notch (every env(safe-area-inset-*) is 0), so the page's side is shown
  // with a stylesheet that pads the game's probe element as a phone's would.
  test("the edge buttons keep clear of a notch the page reports", async () => {
    const context = await browser.newContext(phoneOptions(sideways));
    await context.addInitScript(() => {
      document.addEventListener("DOMContentLoaded", () => {
        const style = document.createElement("style");
        style.textContent = "#tolvane-safe-area { padding: 0 44px 21px 47px !important; }";
        document.head.appendChild(style);
      });
    });
    const watched = await openGame(context, site.origin, { scene: "Porto", seed: 2 });
    const page = watched.page;
    await waitRunning(page);
    await waitScene(page, "Porto");
    const left = await waitWidget(page, "btEsquerda");
    const right = await waitWidget(page, "btDireita");
    // Unpadded, the gates stand 12 CSS px from the glass (20 of the layout's units at this size).
    assert.ok(left.x >= 47 + 11, `left gate at ${left.x}`);
    assert.ok(sideways.width - (right.x + right.w) >= 44 + 11, `right gate ends at ${right.x + right.w}`);
    assert.ok(sideways.height - (left.y + left.h) >= 21, `gates end at ${left.y + left.h}`);
    assert.deepEqual(watched.errors, []);
    await context.close();
  });
});

describe("the record kept", () => {
  async function openAbout(context) {
    const watched = await openGame(context, site.origin, { scene: "Menu" });
    const page = watched.page;
    await waitRunning(page);
    await waitScene(page, "Menu");
    await waitWidget(page, "btConfirmar");
    await tapWidget(page, "btOpcoes");
    // Opening the options asks the host for an interstitial, which shows a moment later.
    await waitWidget(page, "btFecharOpcoes");
    await settle(500);
    await tapWidget(page, "btSobre");
    await waitWidget(page, "btExportarProgresso");
    return watched;
  }

  test("exported on one profile and imported on a fresh one, the record comes back byte for byte; a damaged file is refused", async () => {
    // A player with progress: a match played by the bot leaves coins and a best score.
    const first = await browser.newContext({ ...phoneOptions(sideways), acceptDownloads: true });
    const played = await openGame(first, site.origin, { scene: "Porto", seed: 5, bot: "0.05,0", "bot-target": 8, "frame-time": 0.05 });
    await waitRunning(played.page);
    await until("a saved record", async () => (await storedRecord(played.page))?.nj?.length > 0 &&
      (await probe(played.page, "state")).gameOver, 60000);
    await played.page.close();
    const about = await openAbout(first);
    const stored = await about.page.evaluate(() => localStorage.getItem("tolvane.Save"));
    assert.ok(stored && stored.includes("Porto"), stored);
    const downloading = about.page.waitForEvent("download");
    await tapWidget(about.page, "btExportarProgresso");
    const download = await downloading;
    assert.equal(download.suggestedFilename(), "tolvane-progresso.json");
    const path = await download.path();
    const fileText = await readFile(path, "utf8");
    assert.equal(JSON.parse(fileText).preferencias.Save, stored);
    await first.close();

    // A fresh profile: first a damaged file, refused in the game's language, nothing replaced.
    const fresh = await browser.newContext(phoneOptions(sideways));
    const other = await openAbout(fresh);
    const page = other.page;
    const freshRecord = await page.evaluate(() => localStorage.getItem("tolvane.Save"));
    const choose = async (name, text) => {
      const chooser = page.waitForEvent("filechooser");
      await tapWidget(page, "btImportarProgresso");
      await (await chooser).setFiles({ name, mimeType: "application/json", buffer: Buffer.from(text) });
    };
    await choose("broken.json", fileText.slice(0, fileText.length / 2));
    await until("the refusal", async () => (await probe(page, "widget btImportarEntendi")).visible, 10000);
    await shot(page, "phone-import-refused");
    await tapWidget(page, "btImportarEntendi");
    assert.equal(await page.evaluate(() => localStorage.getItem("tolvane.Save")), freshRecord);

    // The exported file: asked first, then replaced, and the game starts again with it.
    await choose("tolvane-progresso.json", fileText);
    await until("the question", async () => (await probe(page, "widget btImportarSim")).visible, 10000);
    assert.equal(await page.evaluate(() => localStorage.getItem("tolvane.Save")), freshRecord, "nothing before yes");
    const reloaded = page.waitForEvent("load");
    await tapWidget(page, "btImportarSim");
    await reloaded;
    assert.equal(await page.evaluate(() => localStorage.getItem("tolvane.Save")), stored, "byte for byte");
    await waitRunning(page);
    await fresh.close();
  });
});
