// The browser build as the game network's client: signed in from the sign-in message, the bot's
// match played from a ticket's seed in the page, its log posted across origins (CORS) and replayed
// by the server with the desktop's code to the very score the browser reached.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import {
  centreOf, launchBrowser, logged, openGame, phone, probe, shot, startSite, tapWidget, until, waitRunning, waitScene,
  waitWidget,
} from "./harness.mjs";
import { startServices } from "./services.mjs";

let site;
let services;
let browser;
before(async () => {
  site = await startSite();
  services = await startServices(site.origin);
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await services?.stop();
  await site?.stop();
});

async function press(page, name) {
  const widget = await waitWidget(page, name, 60000);
  const { x, y } = await centreOf(page, widget);
  await page.mouse.click(x, y);
}

test("a match played in the browser from a ticket is posted and the server's replay reaches its score", async () => {
  const context = await browser.newContext({ viewport: phone });
  // The clock's own frames: the match's game time may not outrun the time since its ticket.
  const watched = await openGame(context, site.origin, {
    scene: "Menu", bot: "0.15", "bot-target": 15, set: `game_services.url=${services.url}`,
  });
  await waitRunning(watched.page);
  await waitScene(watched.page, "Menu");
  await press(watched.page, "btSocial");
  await press(watched.page, "btLogarSocial");
  await until("the sign-in", async () => logged(watched, /^game services: signed in to /).length > 0, 30000);
  // The waiting panel stays over the menu until the synchronisation after the sign-in is over.
  await until("the synchronisation", async () => !(await probe(watched.page, "widget conectandoSocialPanel")).visible, 30000);
  await press(watched.page, "btConfirmar");
  let end;
  try {
    [end] = await until("the end of the match", async () => {
      const ends = logged(watched, /^Bot: match 1 ended with score (\d+) /);
      return ends.length ? ends : null;
    }, 180000, 250);
  } catch (error) {
    throw new Error(`${error.message}; the game's log: ${watched.log.join("\n")}`);
  }
  const score = Number(/score (\d+)/.exec(end)[1]);
  assert.ok(score > 0, end);
  // Taken only when the server's replay of the browser's log reaches exactly this score.
  const taken = new RegExp(`^game services: the score ${score} on \\S+ was taken$`);
  await until("the report's answer", async () => {
    if (logged(watched, /was refused|waits to be sent again/).length) return true;
    return logged(watched, taken).length > 0;
  }, 60000, 250);
  assert.deepEqual(logged(watched, /was refused|waits to be sent again/), [], services.log.join("\n"));
  assert.equal(logged(watched, taken).length, 1);
  assert.deepEqual(services.log.filter(line => line.startsWith("refused")), []);

  // The final screen's board, once the advert that follows a match has closed: the player's own
  // row, with its rank, among the best.
  await until("the advert closed", async () => !(await probe(watched.page, "widget telaAnuncio")).visible, 30000);
  await press(watched.page, "btPlacares");
  await waitWidget(watched.page, "btFecharServicos");
  await shot(watched.page, "online-board");
  assert.deepEqual(watched.errors, []);
  await context.close();
});

// On a phone, by touch, sideways and upright: About's "Other device" shows this device's code
// once signed in, and takes the other's letter by letter.
test("a phone shows its transfer code and takes another's by touch", async () => {
  const sideways = { width: 844, height: 390 };
  const context = await browser.newContext({ viewport: sideways, hasTouch: true, isMobile: true, deviceScaleFactor: 3 });
  const watched = await openGame(context, site.origin, {
    scene: "Menu", set: [`game_services.url=${services.url}`, "host.advert_seconds=1"],
  });
  const page = watched.page;
  await waitRunning(page);
  await waitScene(page, "Menu");
  await tapWidget(page, "btSocial");
  await tapWidget(page, "btLogarSocial");
  await until("the sign-in", async () => logged(watched, /^game services: signed in to /).length > 0, 30000);
  await until("the synchronisation", async () => !(await probe(page, "widget conectandoSocialPanel")).visible, 30000);
  await tapWidget(page, "btOpcoes");
  // Opening the options asks the host for an interstitial: it comes, then goes.
  await until("the advert", async () => (await probe(page, "widget telaAnuncio")).visible, 10000).catch(() => {});
  await tapWidget(page, "btSobre");
  await shot(page, "phone-sideways-about");
  await tapWidget(page, "btOutroAparelho");
  const code = await until("the code", async () => {
    const text = (await probe(page, "widget codigoDesteAparelho")).text || "";
    const found = /[A-Z2-9]{4}-[A-Z2-9]{4}-[A-Z2-9]{4}/.exec(text);
    return found ? found[0] : null;
  }, 30000);
  assert.ok(code, "this device's code");
  await tapWidget(page, "casa2");
  await tapWidget(page, "btLetraAcima");
  await tapWidget(page, "btLetraAcima");
  await until("the letter", async () => (await probe(page, "widget casa2")).text === "B", 5000);
  await shot(page, "phone-sideways-other-device");
  await page.setViewportSize({ width: 390, height: 844 });
  await until("the notice", async () => (await probe(page, "widget painelGirar")).visible, 15000);
  await shot(page, "phone-upright-other-device");
  await page.setViewportSize(sideways);
  await until("the notice to go", async () => !(await probe(page, "widget painelGirar")).visible, 15000);
  assert.equal((await probe(page, "widget btUsarCodigo")).visible, true, "the window is still open");
  assert.deepEqual(watched.errors, []);
  await context.close();
});
