// Every page load is a game of its own, and ?seed=N with the seed a load logged plays it again.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { launchBrowser, logged, openGame, phone, startSite, until, waitRunning } from "./harness.mjs";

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

const seedLine = /^Random seed: (\d+)$/;
const sideLine = /^queue: side (left|right)$/;
const matchEnd = /^Bot: match 1 ended with score \d+ and \d+ coins$/;

// One match of a level to its end (the bot answers wrongly at 30), frames of 1/20 s, the queue's
// sides in the console. What the game drew: the seed, every side and the match's end.
async function playMatch(extra = {}) {
  const context = await browser.newContext({ viewport: phone });
  try {
    const watched = await openGame(context, site.origin,
      { scene: "Porto", bot: "0.05,0", "bot-target": 30, "frame-time": 0.05, trace: "queue", ...extra });
    await waitRunning(watched.page);
    const [end] = await until("the end of the match", async () => {
      const ends = logged(watched, matchEnd);
      return ends.length ? ends : null;
    }, 180000, 250);
    const seeds = logged(watched, seedLine).map(line => seedLine.exec(line)[1]);
    const sides = logged(watched, sideLine).map(line => sideLine.exec(line)[1]);
    assert.deepEqual(watched.errors, []);
    return { seeds, sides, end };
  } finally {
    await context.close();
  }
}

test("two unseeded page loads play different queues, and ?seed= with the logged seed replays one", async () => {
  const first = await playMatch();
  const second = await playMatch();
  for (const played of [first, second]) {
    assert.equal(played.seeds.length, 1, "one seed line per load");
    assert.ok(played.sides.length >= 20, `only ${played.sides.length} sides drawn`);
  }
  assert.notEqual(first.seeds[0], second.seeds[0]);
  assert.notDeepEqual(first.sides.slice(0, 20), second.sides.slice(0, 20));

  const again = await playMatch({ seed: first.seeds[0] });
  assert.deepEqual(again.seeds, first.seeds);
  assert.deepEqual(again.sides, first.sides);
  assert.equal(again.end, first.end);
});
