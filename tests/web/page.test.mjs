// The page around the game: what it refuses to start with (said in the player's language), and how
// the canvas follows the window.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import {
  launchBrowser, logged, openGame, pageState, phone, probe, readPageTexts, shot, startSite, until, waitRunning, waitWidget,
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

// The texts in force, as the build wrote them for the page.
const texts = readPageTexts();

// The page shows a message in place of the game, its title and sentence in the player's
// language; `program` says whether the program ran to find out.
async function expectRefusal(watched, { state = "error", title = texts.cannotStart, sentence, words = [], program = false }) {
  await until("the page's message", async () => ["error", "second-tab"].includes(await pageState(watched.page)), 60000);
  assert.equal(await pageState(watched.page), state);
  assert.equal(await watched.page.locator("#message-title").innerText(), title);
  const text = await watched.page.locator("#message-text").innerText();
  assert.ok(text.startsWith(sentence), `the message does not open with "${sentence}": ${text}`);
  for (const word of words) assert.ok(text.includes(word), `"${word}" is not in the message: ${text}`);
  assert.equal(await watched.page.locator("#message").isVisible(), true);
  assert.equal(await watched.page.evaluate(() => Boolean(window.Module && window.Module.calledRun)), program,
    program ? "the program did not run" : "the program ran");
  assert.equal(await watched.page.evaluate(() => document.documentElement.lang), texts.lang);
}

describe("the page refuses to start, in the player's language", () => {
  // The address: what is wrong is named as it stands there, after the player's-language sentence.
  const refused = [
    { query: "?scene=Menu&colour=blue", words: ['"colour"'] },
    { query: "?Scene=Menu", words: ['"Scene"'] },
    { query: "?scene=Menu&scene=Natal", words: ['"scene"', "twice"] },
    { query: "?seed=", words: ['"seed"', "value"] },
    { query: "?bot-replay=yes", words: ['"bot-replay"', '"yes"'] },
    // Refused by the game itself, once loaded.
    { query: "?seed=many", words: ["seed"], program: true },
    { query: "?scene=Nowhere", words: ["Nowhere"], program: true },
    { query: "?set=frame_limit=sideways", words: ["frame_limit"], program: true },
  ];
  for (const { query, words, program = false } of refused) {
    test(`with ${query}`, async () => {
      const context = await browser.newContext({ viewport: phone });
      const watched = await openGame(context, site.origin, query);
      await expectRefusal(watched, { sentence: texts.badAddress, words, program });
      assert.equal(logged(watched, /^page: the address cannot start the game: /).length, 1, watched.log.join("\n"));
      assert.deepEqual(watched.errors, []);
      await context.close();
    });
  }

  // No WebGL 2: the browser has none at all; its WebGL 2 gives no context (the page's own check
  // finds it, in a worker or, where there is none, on the page); or only the game's own context
  // fails (the page's check passed). The browser's or the game's reason goes to the log.
  const noContextOnThePage = () => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : getContext.call(this, kind, ...rest);
    };
  };
  const withoutWebGl2 = [
    { name: "a browser without WebGL 2", program: false, stub: () => { delete window.WebGL2RenderingContext; } },
    {
      name: "a browser whose WebGL 2 makes no context, without workers", program: false,
      stub: [noContextOnThePage, () => { delete window.Worker; }],
    },
    { name: "a browser whose WebGL 2 makes no context for the game's canvas", program: true, stub: noContextOnThePage },
  ];
  for (const { name, program, stub } of withoutWebGl2) {
    test(`in ${name}`, async () => {
      const context = await browser.newContext({ viewport: phone });
      for (const one of [stub].flat()) await context.addInitScript(one);
      const watched = await openGame(context, site.origin, "?scene=Menu");
      await expectRefusal(watched, { sentence: texts.noWebGl2, program });
      assert.equal(logged(watched, /^page: no WebGL 2: /).length, 1, watched.log.join("\n"));
      await shot(watched.page, "no-webgl2");
      assert.deepEqual(watched.errors, []);
      await context.close();
    });
  }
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
