import { launchBrowser, openGame, phoneSideways, startSite, until } from "./harness.mjs";
const site = await startSite([], process.env.SITE_DIR ? { dir: process.env.SITE_DIR } : {});
const browser = await launchBrowser();
for (let run = 0; run < Number(process.argv[2] || 2); run++) {
  const context = await browser.newContext(phoneSideways);
  await context.addInitScript(() => {
    window.longTasks = [];
    new PerformanceObserver(list => { for (const e of list.getEntries()) window.longTasks.push([Math.round(e.startTime), Math.round(e.duration)]); }).observe({ type: "longtask", buffered: true });
  });
  const w = await openGame(context, site.origin, { scene: "Splash" });
  await until("menu", async () => w.page.evaluate(() => { try { return JSON.parse(window.Module.ccall("tolvane_probe", "string", ["string"], ["widget btConfirmar"])).interactable; } catch { return false; } }), 60000, 50);
  const seen = await w.page.evaluate(() => ({ lt: window.longTasks, marks: performance.getEntriesByType("mark").map(m => `${m.name}@${Math.round(m.startTime)}`), measures: performance.getEntriesByType("measure").map(m => `${m.name}@${Math.round(m.startTime)}+${Math.round(m.duration)}`) }));
  console.log(JSON.stringify(seen));
  await context.close();
}
await browser.close(); await site.stop();
