// The game on a phone, by touch: held upright it asks to be turned and a running match pauses;
// held sideways both gates answer their own side, every screen's buttons are inside the canvas and
// at least a fingertip wide, a checkbox answers on its label, and a hidden page is silent.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import {
  launchBrowser, openGame, probe, shot, startSite, until, waitRunning, waitScene, waitWidget,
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

// The simulated host's interstitial (after opening the options, after a match) covers the screen
// for a few seconds; a player waits for it to close before tapping what is under it.
async function noAdvert(page) {
  await until("the advert closed", async () => !(await probe(page, "widget telaAnuncio")).visible, 30000);
}

async function tapWidget(page, name) {
  await noAdvert(page);
  const widget = await waitWidget(page, name, 30000);
  const box = await page.locator("#canvas").boundingBox();
  await page.touchscreen.tap(box.x + widget.x + widget.w / 2, box.y + widget.y + widget.h / 2);
  return widget;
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
      if (viewport === sideways) await shot(menu.page, "phone-sideways-menu");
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
});
