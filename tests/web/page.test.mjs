// The page around the game: what it refuses to start with, and how the canvas follows the window.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import {
  launchBrowser, openGame, pageState, phone, probe, startSite, until, waitRunning, waitWidget,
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

// The page shows a message in place of the game and never loads the program.
async function expectRefusal(watched, state, words) {
  await until("the page's message", async () => ["error", "second-tab"].includes(await pageState(watched.page)), 30000);
  assert.equal(await pageState(watched.page), state);
  const text = await watched.page.locator("#message").innerText();
  for (const word of words) assert.ok(text.includes(word), `"${word}" is not in the message: ${text}`);
  assert.equal(await watched.page.locator("#message").isVisible(), true);
  assert.equal(await watched.page.evaluate(() => typeof window.Module), "undefined", "the game was started");
}

describe("the page refuses to start", () => {
  const refused = [
    { query: "?scene=Menu&colour=blue", words: ['"colour"'] },
    { query: "?Scene=Menu", words: ['"Scene"'] },
    { query: "?scene=Menu&scene=Natal", words: ['"scene"', "twice"] },
    { query: "?seed=", words: ['"seed"', "value"] },
    { query: "?bot-replay=yes", words: ['"bot-replay"', '"yes"'] },
  ];
  for (const { query, words } of refused) {
    test(`with ${query}`, async () => {
      const context = await browser.newContext({ viewport: phone });
      const watched = await openGame(context, site.origin, query);
      await expectRefusal(watched, "error", words);
      assert.deepEqual(watched.errors, []);
      await context.close();
    });
  }

  test("in a browser without WebGL 2, saying so", async () => {
    const context = await browser.newContext({ viewport: phone });
    await context.addInitScript(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === "webgl2" ? null : getContext.call(this, kind, ...rest);
      };
    });
    const watched = await openGame(context, site.origin, "?scene=Menu");
    await expectRefusal(watched, "error", ["WebGL 2"]);
    assert.deepEqual(watched.errors, []);
    await context.close();
  });

  test("when the game refuses a value, showing the game's reason", async () => {
    const context = await browser.newContext({ viewport: phone });
    const watched = await openGame(context, site.origin, "?seed=many");
    await until("the page's message", async () => (await pageState(watched.page)) === "error", 60000);
    const text = await watched.page.locator("#message").innerText();
    assert.match(text, /seed/, text);
    assert.deepEqual(watched.errors, []);
    await context.close();
  });
});

describe("the canvas", () => {
  // Drawing-buffer and CSS sizes of the canvas, and the page's scroll position.
  const measure = page => page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const box = canvas.getBoundingClientRect();
    return {
      cssWidth: box.width, cssHeight: box.height, width: canvas.width, height: canvas.height,
      ratio: window.devicePixelRatio, scrolled: window.scrollX + window.scrollY,
    };
  });

  test("fills the window at the device pixel ratio and follows resizes and rotation", async () => {
    const context = await browser.newContext({ viewport: phone, deviceScaleFactor: 2 });
    const watched = await openGame(context, site.origin, "?scene=Menu");
    await waitRunning(watched.page);
    await waitWidget(watched.page, "btConfirmar");
    for (const size of [phone, { width: 900, height: 500 }, { width: 720, height: 1280 }, { width: 1280, height: 720 }]) {
      await watched.page.setViewportSize(size);
      const seen = await until(`the canvas at ${size.width}x${size.height}`, async () => {
        const now = await measure(watched.page);
        return now.width === size.width * 2 && now.height === size.height * 2 ? now : null;
      }, 10000);
      assert.equal(seen.cssWidth, size.width);
      assert.equal(seen.cssHeight, size.height);
      assert.equal(seen.scrolled, 0);
      // The game lays its buttons out in the new size: the play button lies inside the canvas.
      const button = await until("the play button laid out anew", async () => {
        const widget = await probe(watched.page, "widget btConfirmar");
        return widget.x >= 0 && widget.y >= 0 && widget.x + widget.w <= size.width && widget.y + widget.h <= size.height
          ? widget : null;
      }, 10000);
      assert.ok(button.w > 0 && button.h > 0);
    }
    assert.deepEqual(watched.errors, []);
    await context.close();
  });
});
