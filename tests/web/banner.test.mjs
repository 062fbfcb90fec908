// After the first level the host's banner stays over the bottom edge of the menu: the play button
// stands above it, and a tap just above the play button's lower edge still starts the level.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import {
  centreOf, launchBrowser, levels, openGame, phone, probe, shot, startSite, until, waitRunning, waitScene,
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

test("the menu's play button stands above the banner after the first level", async () => {
  const context = await browser.newContext({ viewport: phone, hasTouch: true });
  const watched = await openGame(context, site.origin, { scene: "Menu" });
  const page = watched.page;
  await waitRunning(page);
  await waitScene(page, "Menu");
  const tap = async widget => {
    const { x, y } = await centreOf(page, widget);
    await page.touchscreen.tap(x, y);
  };
  await tap(await waitWidget(page, "btConfirmar"));
  await waitScene(page, levels[0], 30000);
  const banner = await waitWidget(page, "faixaBanner", 30000, false);
  // Back to the menu: a first answer starts the match, then Escape pauses it and the pause panel's
  // menu button goes back (or, should the answer have ended the match, the final screen's); the
  // banner stays.
  await until("the way back to the menu", async () => {
    if ((await probe(page, "state")).scene === "Menu") return true;
    for (const name of ["menuDoEmPausa", "menu"]) {
      const button = await probe(page, `widget ${name}`);
      if (button.visible && button.interactable) {
        // The panel slides in: tap where it has come to rest.
        await new Promise(done => setTimeout(done, 1500));
        await tap(await probe(page, `widget ${name}`));
        return false;
      }
    }
    await page.keyboard.press("ArrowLeft");
    await new Promise(done => setTimeout(done, 300));
    await page.keyboard.press("Escape");
    return false;
  }, 90000, 2500);
  // The advert that follows a match closes first.
  await until("the advert closed", async () => !(await probe(page, "widget telaAnuncio")).visible, 30000);
  const play = await waitWidget(page, "btConfirmar", 30000);
  assert.ok((await probe(page, "widget faixaBanner")).visible, "the banner is still shown");
  assert.ok(play.y + play.h <= banner.y, `play ${JSON.stringify(play)} reaches into banner ${JSON.stringify(banner)}`);
  await shot(page, "menu-over-banner");

  const box = await page.locator("#canvas").boundingBox();
  await page.touchscreen.tap(box.x + play.x + play.w / 2, box.y + play.y + play.h - 4);
  await waitScene(page, levels[0], 30000);
  assert.deepEqual(watched.errors, []);
  await context.close();
});
