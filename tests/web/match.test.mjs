// Playing: a finger's tap on the play button starts the selected level, the bot plays a match to
// its end on every level, and the browser's storage keeps the record across a reload.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import {
  centreOf, launchBrowser, levels, logged, openGame, phone, probe, shot, startSite, storedRecord, until,
  waitRunning, waitScene, waitWidget,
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

test("a tap of a finger on the play button starts the selected level", async () => {
  const context = await browser.newContext({ viewport: phone, hasTouch: true });
  const watched = await openGame(context, site.origin, { scene: "Menu" });
  await waitRunning(watched.page);
  await waitScene(watched.page, "Menu");
  const play = await waitWidget(watched.page, "btConfirmar");
  const { x, y } = await centreOf(watched.page, play);
  // A touch, not a click: the page sees touchstart/touchend and no mouse button.
  await watched.page.evaluate(() => {
    window.seenInput = [];
    for (const kind of ["touchstart", "touchend", "mousedown", "pointerdown"]) {
      window.addEventListener(kind, event => window.seenInput.push(`${kind}:${event.pointerType || ""}`), true);
    }
  });
  await watched.page.touchscreen.tap(x, y);
  // A player who has played nothing has the first level selected.
  await waitScene(watched.page, levels[0], 30000);
  const seen = await watched.page.evaluate(() => window.seenInput);
  assert.ok(seen.includes("touchstart:"), seen.join(" "));
  await shot(watched.page, "level-start");
  const state = await probe(watched.page, "state");
  assert.equal(state.paused, false);
  assert.equal(state.matchPaused, false);
  assert.deepEqual(watched.errors, []);
  await context.close();
});

// One match per level, one page at a time (a second page of the game would be refused). A short
// target keeps each match short; frames of 1/20 s run the game three times as fast as the clock.
const botQuery = level => ({ scene: level, seed: 5, bot: "0.05,0", "bot-target": 12, "frame-time": 0.05 });
const matchEnd = /^Bot: match (\d+) ended with score (\d+) and (\d+) coins$/;

test("the bot plays a match to its end on every level; the record keeps each best and the coins across a reload", async () => {
  const context = await browser.newContext({ viewport: phone });
  let coins = 0;
  const bests = {};
  for (const level of levels) {
    const watched = await openGame(context, site.origin, botQuery(level));
    await waitRunning(watched.page);
    const coinsBefore = (await storedRecord(watched.page))?.m ?? 0;
    const [line] = await until(`the end of a match on ${level}`, async () => {
      const ends = logged(watched, matchEnd);
      return ends.length ? ends : null;
    }, 180000, 250);
    const [, , score, earned] = matchEnd.exec(line).map(Number);
    assert.ok(score > 0, line);
    bests[level] = score;
    coins = coinsBefore + earned;
    // The record is written when the match ends, before the final screen is done.
    const record = await until(`the record of ${level}`, async () => {
      const stored = await storedRecord(watched.page);
      const entry = stored?.nj.find(played => played.nome === level);
      return entry && entry.recorde === score && stored.m === coins ? stored : null;
    }, 30000);
    assert.deepEqual(Object.keys(record), ["m", "r", "nj", "o", "ud"], "the record's members in their order");
    if (level === levels[levels.length - 1]) {
      // The final screen as the player sees it, once the advert that follows a match has closed.
      await until("the advert closed", async () => !(await probe(watched.page, "widget telaAnuncio")).visible, 30000);
      await waitWidget(watched.page, "jogarDeNovo", 30000);
      await new Promise(done => setTimeout(done, 1000));
      await shot(watched.page, "final-screen");
    }
    assert.deepEqual(watched.errors, [], level);
    await watched.page.close();
  }

  // A reload, and the game started again from the menu, keep every level's best and the coins.
  const watched = await openGame(context, site.origin, { scene: "Menu" });
  await waitRunning(watched.page);
  const before = await watched.page.evaluate(() => localStorage.getItem("tolvane.Save"));
  await watched.page.reload();
  await waitRunning(watched.page);
  await waitScene(watched.page, "Menu");
  await waitWidget(watched.page, "btConfirmar");
  const after = await storedRecord(watched.page);
  assert.equal(JSON.stringify(after), before);
  assert.equal(after.m, coins);
  for (const level of levels) {
    assert.equal(after.nj.find(played => played.nome === level)?.recorde, bests[level], level);
  }
  assert.deepEqual(watched.errors, []);
  await context.close();
});
