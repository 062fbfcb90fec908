// The page's life: a hidden tab is the game going to the background, and one game per browser.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import {
  launchBrowser, levels, logged, openGame, pageState, phone, probe, readPageTexts, shot, startSite, until, waitRunning,
  waitScene,
} from "./harness.mjs";

const texts = readPageTexts();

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

// What the browser does when the tab goes to the background or comes back.
async function setHidden(page, hidden) {
  await page.evaluate(value => {
    Object.defineProperty(document, "visibilityState", { value: value ? "hidden" : "visible", configurable: true });
    Object.defineProperty(document, "hidden", { value, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

test("a hidden tab pauses a running match, and a visible one resumes the game with the match paused", async () => {
  const context = await browser.newContext({ viewport: phone });
  // The bot plays, so that the match gets under way (a match waits for its first answer).
  const watched = await openGame(context, site.origin, { scene: levels[1], seed: 2, bot: "0.3" });
  await waitRunning(watched.page);
  await waitScene(watched.page, levels[1]);
  const running = await until("the match running", async () => {
    const state = await probe(watched.page, "state");
    return state.matchStarted && !state.paused && !state.matchPaused && state.frame > 60 ? state : null;
  });
  assert.equal(running.paused, false);
  await shot(watched.page, "level-in-play");

  await setHidden(watched.page, true);
  const hidden = await probe(watched.page, "state");  // at once: a hidden tab may get no frame
  assert.equal(hidden.paused, true);
  const paused = await until("the match paused", async () => {
    const state = await probe(watched.page, "state");
    return state.matchPaused ? state : null;
  }, 10000);
  assert.equal(paused.timeScale, 0, "the match's time stands still");

  await setHidden(watched.page, false);
  const back = await until("the game resumed", async () => {
    const state = await probe(watched.page, "state");
    return state.paused ? null : state;
  }, 10000);
  // The player comes back to the pause screen, not to a match that ran on without them.
  assert.equal(back.matchPaused, true);
  assert.equal(back.scene, levels[1]);
  assert.deepEqual(watched.errors, []);
  await context.close();
});

test("a second tab of the game says so and does not start; once the first is gone a reload starts it", async () => {
  const context = await browser.newContext({ viewport: phone });
  const first = await openGame(context, site.origin, { scene: "Menu" });
  await waitRunning(first.page);
  const second = await openGame(context, site.origin, { scene: "Menu" });
  await until("the second tab's message", async () => (await pageState(second.page)) === "second-tab", 30000);
  assert.equal(await second.page.locator("#message-title").innerText(), texts.alreadyOpen);
  assert.equal(await second.page.locator("#message-text").innerText(), texts.alreadyOpenText);
  assert.equal(await second.page.evaluate(() => typeof window.Module), "undefined", "the second tab started the game");
  // The first goes on undisturbed once the player is back on it (a tab behind another gets no
  // frames from the browser).
  await first.page.bringToFront();
  const before = (await probe(first.page, "state")).frame;
  await until("the first tab's frames", async () => (await probe(first.page, "state")).frame > before + 10, 10000);

  await first.page.close();
  await second.page.reload();
  await waitRunning(second.page);
  await waitScene(second.page, "Menu");
  assert.deepEqual(first.errors, []);
  assert.deepEqual(second.errors, []);
  await context.close();
});

test("a record that cannot be read is kept aside and the game starts afresh", async () => {
  const context = await browser.newContext({ viewport: phone });
  const damaged = '{"m":12,"nj":[{"nome":"Shopping"';
  const setup = await context.newPage();
  await setup.goto(`${site.origin}/page.css`);  // the site's origin, without starting the game
  await setup.evaluate(text => localStorage.setItem("tolvane.Save", text), damaged);
  await setup.close();

  const watched = await openGame(context, site.origin, { scene: "Menu" });
  await waitRunning(watched.page);
  await waitScene(watched.page, "Menu");
  assert.equal(logged(watched, /saved record was damaged/).length, 1, watched.log.join("\n"));
  // Leaving the page writes what the game holds: the damaged text must survive that write.
  await watched.page.reload();
  await waitRunning(watched.page);
  await waitScene(watched.page, "Menu");
  const kept = await until("the damaged text kept aside", async () => watched.page.evaluate(() => {
    for (let i = 0; i < localStorage.length; ++i) {
      const key = localStorage.key(i);
      if (key !== "tolvane.Save" && key.startsWith("tolvane") && key.includes("Save")) {
        return { key, text: localStorage.getItem(key) };
      }
    }
    return null;
  }), 30000);
  assert.equal(kept.text, damaged, kept.key);
  assert.deepEqual(watched.errors, []);
  await context.close();
});
