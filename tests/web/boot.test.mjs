// The boot: the page's loading bar, the game's splash, then the menu, with nothing in the console
// but the game's own lines.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { launchBrowser, logged, openGame, phone, probe, shot, startSite, waitRunning, waitScene, waitWidget } from "./harness.mjs";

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

test("the boot shows the splash and reaches the menu, asking the time service on the page's origin", async () => {
  const context = await browser.newContext({ viewport: phone });
  // A seed, so the splash's screenshot shows the same picture every time.
  const watched = await openGame(context, site.origin, { seed: 1 });
  await waitRunning(watched.page);
  const first = await probe(watched.page, "state");
  assert.equal(first.scene, "Splash");
  await waitWidget(watched.page, "barra", 30000, false);
  await new Promise(done => setTimeout(done, 1500));  // the bar part filled
  await shot(watched.page, "splash");

  await waitScene(watched.page, "Menu", 60000);
  const play = await waitWidget(watched.page, "btConfirmar");
  assert.ok(play.w > 0 && play.h > 0);
  await new Promise(done => setTimeout(done, 1500));  // the camera settled on the first level
  await shot(watched.page, "menu");
  // The daily gift's check went to /time.php of this origin and was answered.
  assert.ok(site.requests.some(line => /GET \/time\.php 200 /.test(line)), site.requests.join("\n"));
  // Headless Chromium draws with SwiftShader on the CPU: the game is told so, and draws without
  // multisampling or soft shadows there.
  assert.deepEqual(logged(watched, /^Renderer: .*SwiftShader.* \(software\): smooth edges off, soft shadows off/).length, 1,
                   watched.log.join("\n"));
  assert.deepEqual(watched.errors, []);
  await context.close();
});
