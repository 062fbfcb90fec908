// The menu's carousel moved by each kind of input the browser gives: a gamepad's stick (through
// the Gamepad API, with connect and disconnect), a mouse, a finger and several fingers at once.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import {
  centreOf, launchBrowser, logged, openGame, phone, probe, startSite, until, waitRunning, waitScene, waitWidget,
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

// A gamepad the page believes in: navigator.getGamepads answers with it while it is plugged in,
// and "gamepadconnected"/"gamepaddisconnected" announce it as the browser would.
function fakeGamepad(pluggedAtStart) {
  const pad = {
    id: "Test pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard", timestamp: 0,
    axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  let plugged = pluggedAtStart;
  navigator.getGamepads = () => (plugged ? [pad, null, null, null] : [null, null, null, null]);
  const announce = kind => {
    const event = new Event(kind);
    Object.defineProperty(event, "gamepad", { value: pad });
    window.dispatchEvent(event);
  };
  window.testPad = {
    plug() { plugged = true; pad.connected = true; announce("gamepadconnected"); },
    unplug() { plugged = false; pad.connected = false; announce("gamepaddisconnected"); },
    stick(x) { pad.axes[0] = x; pad.timestamp += 1; },
  };
}

// A fresh player owns the first level only: on it the play button shows; one step right, the
// second level's unlock button shows instead.
async function onOwnedLevel(page) {
  const play = await probe(page, "widget btConfirmar");
  return play.visible && play.interactable;
}
async function onLockedLevel(page) {
  const [play, unlock] = [await probe(page, "widget btConfirmar"), await probe(page, "widget btDesbloquear")];
  return !play.visible && unlock.visible;
}

// The menu, with the fake gamepad plugged in from the start or not.
async function openMenu(options = {}, padAtStart = false) {
  const context = await browser.newContext({ viewport: phone, ...options });
  await context.addInitScript(fakeGamepad, padAtStart);
  const watched = await openGame(context, site.origin, { scene: "Menu" });
  await waitRunning(watched.page);
  await waitScene(watched.page, "Menu");
  await waitWidget(watched.page, "btConfirmar");
  return { context, watched };
}

// Holds the stick at `x` for a moment, then lets it go.
async function push(page, x) {
  await page.evaluate(value => window.testPad.stick(value), x);
  await new Promise(done => setTimeout(done, 300));
  await page.evaluate(() => window.testPad.stick(0));
}

describe("the carousel moves", () => {
  test("with a gamepad's stick, and again after the gamepad went and came back", async () => {
    const { context, watched } = await openMenu({}, true);
    const page = watched.page;
    // With a gamepad the selection follows the carousel: the play button, or on a level not owned
    // the resting place beside its unlock button. The next push waits for it to settle there.
    const selected = async name => (await probe(page, "selected")).name === name;
    await push(page, 1);
    await until("the second level, locked", async () => (await onLockedLevel(page)) && (await selected("btSelecaoProxy")), 15000);
    // The carousel takes no push while it glides, so the push is repeated until one lands.
    await until("the first level again", async () => {
      if ((await onOwnedLevel(page)) && (await selected("btConfirmar"))) return true;
      await push(page, -1);
      return false;
    }, 20000, 1500);
    await page.evaluate(() => window.testPad.unplug());
    await new Promise(done => setTimeout(done, 500));
    await page.evaluate(() => window.testPad.plug());
    await new Promise(done => setTimeout(done, 500));
    await push(page, 1);
    await until("the second level after a reconnect", () => onLockedLevel(page), 15000);
    assert.ok(logged(watched, /game controller connected/).length >= 2, watched.log.join("\n"));
    assert.deepEqual(watched.errors, []);
    await context.close();
  });

  // A browser shows a pad to the page only after its first press, so after the menu opened: it
  // must still find the level shown selected and move the carousel.
  test("with a gamepad that shows itself after the menu opened", async () => {
    const { context, watched } = await openMenu({}, false);
    const page = watched.page;
    await page.evaluate(() => window.testPad.plug());
    await until("the play button selected", async () => (await probe(page, "selected")).name === "btConfirmar", 15000);
    await until("the second level, locked", async () => {
      if (await onLockedLevel(page)) return true;
      await push(page, 1);
      return false;
    }, 20000, 1500);
    assert.deepEqual(watched.errors, []);
    await context.close();
  });

  const pointers = [
    { name: "with a mouse click on its arrows", options: {},
      press: async (page, at) => page.mouse.click(at.x, at.y) },
    { name: "with a finger's tap on its arrows", options: { hasTouch: true },
      press: async (page, at) => page.touchscreen.tap(at.x, at.y) },
  ];
  for (const { name, options, press } of pointers) {
    test(name, async () => {
      const { context, watched } = await openMenu(options);
      const page = watched.page;
      await press(page, await centreOf(page, await waitWidget(page, "btDireita")));
      await until("the second level, locked", () => onLockedLevel(page), 15000);
      await press(page, await centreOf(page, await waitWidget(page, "btEsquerda")));
      await until("the first level again", () => onOwnedLevel(page), 15000);
      assert.deepEqual(watched.errors, []);
      await context.close();
    });
  }

  test("with a second finger's tap while a first finger rests elsewhere", async () => {
    const { context, watched } = await openMenu({ hasTouch: true });
    const page = watched.page;
    const right = await centreOf(page, await waitWidget(page, "btDireita"));
    const session = await context.newCDPSession(page);
    const resting = { x: 40, y: 700, id: 1 };
    const touch = (type, points) => session.send("Input.dispatchTouchEvent", {
      type, touchPoints: points.map(p => ({ x: p.x, y: p.y, id: p.id })),
    });
    await touch("touchStart", [resting]);
    await touch("touchStart", [resting, { ...right, id: 2 }]);
    // The second finger lifts (a touchEnd names the points that end); the first stays down.
    await touch("touchEnd", [{ ...right, id: 2 }]);
    await until("the second level, locked", () => onLockedLevel(page), 15000);
    await touch("touchEnd", [resting]);
    assert.deepEqual(watched.errors, []);
    await context.close();
  });
});
