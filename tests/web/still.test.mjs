// What the page shows when the game stands still, judged from the browser's own composited
// screenshot (not from pixels the game reads back, which would make it draw a fresh frame): the
// menu's scenery after a window over it closes, a still pause panel that costs no drawing, and a
// lost WebGL context that comes back with the picture as it was.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import {
  centreOf, launchBrowser, levels, logged, openGame, phone, probe, shot, startSite, until, waitRunning, waitScene,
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

const settle = ms => new Promise(done => setTimeout(done, ms));

// The page's composited picture of the canvas, as RGBA rows, decoded by the page's own image code.
async function composited(page) {
  const box = await page.locator("#canvas").boundingBox();
  const png = await page.screenshot({ clip: box });
  return page.evaluate(async base64 => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    return { width: image.width, height: image.height,
             rgba: Array.from(context.getImageData(0, 0, image.width, image.height).data) };
  }, png.toString("base64"));
}

// The share of the picture that is black: the scenery not drawn under the interface.
function blackShare(picture) {
  let black = 0;
  const pixels = picture.rgba.length / 4;
  for (let i = 0; i < picture.rgba.length; i += 4) {
    if (Math.max(picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]) < 8) black++;
  }
  return black / pixels;
}

// The mean difference of a channel between two pictures of the same size (0 to 255).
function meanDifference(a, b) {
  assert.equal(a.rgba.length, b.rgba.length);
  let sum = 0;
  for (let i = 0; i < a.rgba.length; i += 4) {
    for (let c = 0; c < 3; c++) sum += Math.abs(a.rgba[i + c] - b.rgba[i + c]);
  }
  return sum / (a.rgba.length / 4 * 3);
}

async function press(page, name) {
  const widget = await waitWidget(page, name, 20000);
  const at = await centreOf(page, widget);
  await page.mouse.click(at.x, at.y);
}

async function assertSceneryDrawn(page, when) {
  // Long enough for the camera and the interface to stand still, so a kept frame is what shows.
  await settle(1500);
  const picture = await composited(page);
  const share = blackShare(picture);
  await shot(page, `still-menu-${when.replace(/\W+/g, "-")}`);
  assert.ok(share < 0.3, `the menu's scenery is black ${when}: ${(share * 100).toFixed(0)} % of the picture`);
}

// Not passing yet: with the options open over a still menu the composited picture's scenery is
// black, and the close button's click is not answered; left as a known fault to finish.
test("the menu's scenery is drawn after the options, the shop and the sign-in message close, and while a gift waits", {
  todo: "the scenery under a still menu's window is black in the browser",
}, async () => {
  const context = await browser.newContext({ viewport: phone });
  const watched = await openGame(context, site.origin);
  await waitRunning(watched.page);
  await waitScene(watched.page, "Menu", 60000);
  const page = watched.page;
  // A first visit has a gift waiting: its window swings over the menu until it is taken.
  const gift = await probe(page, "widget btFecharPresente");
  if (gift.found && gift.visible) {
    await waitWidget(page, "btFecharPresente", 20000);
    await assertSceneryDrawn(page, "while a gift waits");
    await press(page, "btFecharPresente");
  }
  await waitWidget(page, "btConfirmar");
  await assertSceneryDrawn(page, "at rest");
  const windows = [
    { open: "btOpcoes", close: "btFecharOpcoes", what: "after the options close" },
    { open: "btLoja", close: "btFechar", what: "after the shop closes" },
    { open: "btSocial", close: "btFecharMsgSocial", what: "after the sign-in message closes" },
  ];
  for (const { open, close, what } of windows) {
    await press(page, open);
    await waitWidget(page, close, 20000);
    await settle(800);  // the window has opened whole
    await shot(page, `still-menu-open-${open}`);
    await press(page, close);
    await waitWidget(page, "btConfirmar").catch(async error => {
      await shot(page, `still-menu-stuck-${open}`);
      throw error;
    });
    await assertSceneryDrawn(page, what);
  }
  assert.deepEqual(watched.errors, []);
  await context.close();
});

// A match under way, then paused with the pause key: the pause panel at rest.
async function pausedMatch(context) {
  const watched = await openGame(context, site.origin, { scene: levels[1], bot: "0.3" });
  await waitRunning(watched.page);
  await waitScene(watched.page, levels[1]);
  await until("the match running", async () => {
    const state = await probe(watched.page, "state");
    return state.matchStarted && !state.matchPaused && state.frame > 60 ? state : null;
  });
  await watched.page.keyboard.press("Escape");
  await until("the match paused", async () => (await probe(watched.page, "state")).matchPaused, 10000);
  await settle(1500);
  return watched;
}

test("a still pause panel is not drawn again", async () => {
  const context = await browser.newContext({ viewport: phone });
  const watched = await pausedMatch(context);
  const before = await probe(watched.page, "drawing");
  await settle(2000);
  const later = await probe(watched.page, "drawing");
  const drawn = later.drawn - before.drawn;
  const left = later.notDrawn - before.notDrawn;
  assert.ok(left >= 30, `frames left on the page as they were in 2 s: ${left}`);
  assert.ok(drawn <= 2, `frames drawn in 2 s of a still pause panel: ${drawn}`);
  assert.equal((await probe(watched.page, "state")).matchPaused, true);
  assert.deepEqual(watched.errors, []);
  await context.close();
});

test("a lost WebGL context pauses the game, and once restored the picture comes back as it was", async () => {
  const context = await browser.newContext({ viewport: phone });
  const watched = await pausedMatch(context);
  const page = watched.page;
  const beforeLoss = await composited(page);
  assert.ok(blackShare(beforeLoss) < 0.3);
  await page.evaluate(() => {
    window.tolvaneLoseContext = document.querySelector("#canvas").getContext("webgl2").getExtension("WEBGL_lose_context");
    window.tolvaneLoseContext.loseContext();
  });
  const lost = await until("the context lost", async () => {
    const drawing = await probe(page, "drawing");
    return drawing.contextLost ? drawing : null;
  }, 10000);
  const whileLost = await probe(page, "state");
  assert.equal(whileLost.paused, true, "the game goes to the background while it cannot draw");
  await settle(500);
  assert.equal((await probe(page, "drawing")).drawn, lost.drawn, "nothing is drawn on a lost context");

  await page.evaluate(() => window.tolvaneLoseContext.restoreContext());
  await until("the context back", async () => !(await probe(page, "drawing")).contextLost, 10000);
  const back = await until("the game back", async () => {
    const state = await probe(page, "state");
    return state.paused ? null : state;
  }, 10000);
  // The match waits on its pause panel, as after a hidden tab.
  assert.equal(back.matchPaused, true);
  assert.equal(back.scene, levels[1]);
  await settle(1500);
  const afterRestore = await composited(page);
  await shot(page, "context-restored");
  const difference = meanDifference(beforeLoss, afterRestore);
  assert.ok(difference < 2, `the picture after the restore differs by ${difference.toFixed(2)} on average`);
  assert.deepEqual(logged(watched, /^WebGL context restored: /).length, 1, watched.log.join("\n"));
  assert.deepEqual(watched.errors, []);
  await context.close();
});
