// The browser build's figures, in headless Chromium with WebGL 2 on SwiftShader, on a phone-sized
// canvas (1280x720 CSS pixels at ratio 1), the site served by the local time service on 127.0.0.1:
//
//   node bench/web/web_bench.mjs size
//   node bench/web/web_bench.mjs first-frame [RUNS]
//   node bench/web/web_bench.mjs frames LEVEL [SECONDS]
//   node bench/web/web_bench.mjs time-faults [SECONDS]
//   node bench/web/web_bench.mjs start [RUNS]
//
// size: each file of the site, raw and as the build's brotli and gzip copies (what the server sends).
// first-frame: navigation start to the game's first splash frame, fresh browser profile each run.
// frames: the bot playing LEVEL with the frame limit off: the game's frame work (median, 99th
// percentile, longest; frames end with glFinish) and frames per second, then the game's memory
// and the browser's (every process of this browser, proportional set size).
// time-faults: the menu, whose daily gift asks the time service, while that service answers
// 8 s late, or 503 after 3 s: the longest gap between the browser's frames and the longest frame's work.
// start: on a phone held sideways (844x390 at ratio 3), a first visit, a repeat visit and a repeat
// visit with the server gone: the bytes the server sent (bodies as sent, compressed), the time to
// the first splash frame and to the first playable menu frame (the play button pressable), and
// every task of the page's main thread over 50 ms until then (a 'longtask' PerformanceObserver).
// Run by scripts/web-bench.sh beside the desktop's window bench.
import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import {
  launchBrowser, openGame, phone, probe, siteDir, startSite, until, waitRunning, waitScene,
} from "../../tests/web/harness.mjs";

const sleep = ms => new Promise(done => setTimeout(done, ms));
const kb = bytes => `${(bytes / 1024).toFixed(0)} KiB`;
const mb = bytes => `${(bytes / 1048576).toFixed(2)} MB`;
const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function size() {
  let raw = 0;
  let gzip = 0;
  let brotli = 0;
  const sizeOf = path => (existsSync(path) ? statSync(path).size : null);
  for (const name of readdirSync(siteDir).sort()) {
    const path = join(siteDir, name);
    if (!statSync(path).isFile() || /\.(br|gz)$/.test(name)) continue;
    const bytes = statSync(path).size;
    const g = sizeOf(`${path}.gz`) ?? bytes;
    const b = sizeOf(`${path}.br`) ?? bytes;
    raw += bytes;
    gzip += g;
    brotli += b;
    console.log(`${name}: ${kb(bytes)} raw, ${kb(g)} gzip, ${kb(b)} brotli`);
  }
  console.log(`site: ${mb(raw)} raw, ${mb(gzip)} gzip -9, ${mb(brotli)} brotli`);
}

// Watches a page from its first script: the first frame the game drew, the first frame with the
// menu's play button pressable, and the main thread's long tasks.
function watchStart() {
  window.longTasks = [];
  try {
    new PerformanceObserver(list => {
      for (const entry of list.getEntries()) window.longTasks.push({ start: entry.startTime, duration: entry.duration });
    }).observe({ type: "longtask", buffered: true });
  } catch {
    // no long-task timing here
  }
  const watch = () => {
    try {
      if (window.Module && window.Module.calledRun) {
        const ask = query => JSON.parse(window.Module.ccall("tolvane_probe", "string", ["string"], [query]));
        if (!window.firstFrameAt && ask("state").frame >= 1) window.firstFrameAt = performance.now();
        const play = ask("widget btConfirmar");
        if (play.found && play.visible && play.interactable) {
          window.firstMenuAt = performance.now();
          return;
        }
      }
    } catch {
      // not started yet
    }
    requestAnimationFrame(watch);
  };
  requestAnimationFrame(watch);
}

// Bytes of the files the server sent since `from` (its log lines: "GET /x 200 N bytes br").
function sentSince(site, from) {
  let bytes = 0;
  let files = 0;
  for (const line of site.requests.slice(from)) {
    const match = / 200 (\d+) bytes/.exec(line);
    if (match) {
      bytes += Number(match[1]);
      files += 1;
    }
  }
  return { bytes, files, asked: site.requests.length - from };
}

async function startOnce(browser, site, label) {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  await context.addInitScript(watchStart);
  return context;
}

async function visit(context, site, label) {
  const from = site ? site.requests.length : 0;
  const watched = await openGame(context, site ? site.origin : visit.origin, { scene: "Splash" });
  await until(`the playable menu (${label})`, () => watched.page.evaluate(() => window.firstMenuAt), 60000, 50);
  const seen = await watched.page.evaluate(() => ({ first: window.firstFrameAt, menu: window.firstMenuAt, longTasks: window.longTasks }));
  if (watched.errors.length && site) throw new Error(watched.errors.join("\n"));
  return { watched, seen, sent: site ? sentSince(site, from) : null };
}

async function start(runs) {
  const rows = { first: [], repeat: [], offline: [] };
  for (let run = 0; run < runs; ++run) {
    const site = await startSite();
    const browser = await launchBrowser();
    try {
      const context = await startOnce(browser, site);
      const first = await visit(context, site, "first visit");
      // The service worker keeps the site; the repeat visit finds it there.
      await first.watched.page.waitForFunction(async () => Boolean((await navigator.serviceWorker.getRegistration())?.active),
        null, { timeout: 60000 });
      await sleep(1500);
      first.sent = sentSince(site, 0);
      await first.watched.page.close();
      const repeatFrom = site.requests.length;
      const repeat = await visit(context, site, "repeat visit");
      await sleep(1000);  // the page's own asks after the menu (the time service, the worker's check)
      repeat.sent = sentSince(site, repeatFrom);
      await repeat.watched.page.close();
      visit.origin = site.origin;
      await site.stop();
      const offline = await visit(context, null, "repeat visit offline");
      await offline.watched.page.close();
      rows.first.push(first);
      rows.repeat.push(repeat);
      rows.offline.push(offline);
      await context.close();
    } finally {
      await browser.close();
      await site.stop();
    }
  }
  for (const [name, seen] of Object.entries(rows)) {
    const at = key => median(seen.map(row => row.seen[key])).toFixed(0);
    const longest = median(seen.map(row => Math.max(0, ...row.seen.longTasks.filter(t => t.start < row.seen.menu).map(t => t.duration))));
    const count = median(seen.map(row => row.seen.longTasks.filter(t => t.start < row.seen.menu).length));
    const sent = seen[0].sent;
    console.log(`${name}: first splash frame ${at("first")} ms, first playable menu frame ${at("menu")} ms (medians of ${seen.length}); ` +
      `tasks over 50 ms before the menu: ${count}, longest ${longest.toFixed(0)} ms` +
      (sent ? `; the server sent ${(sent.bytes / 1024).toFixed(1)} KiB in ${sent.files} files (${sent.asked} requests)` : "; no server"));
    for (const task of seen[0].seen.longTasks.filter(t => t.start < seen[0].seen.menu)) {
      console.log(`  long task at ${task.start.toFixed(0)} ms: ${task.duration.toFixed(0)} ms`);
    }
  }
}

// Milliseconds from navigation start to the end of the first frame the game drew, with the
// moments between. `warm`: the browser has drawn WebGL before (as a player's browser has its GPU
// process running); otherwise the page's first WebGL context starts the browser's GPU process.
async function firstFrameOnce(site, warm) {
  const browser = await launchBrowser();
  try {
    if (warm) {
      const other = await browser.newContext();
      const page = await other.newPage();
      await page.evaluate(() => document.createElement("canvas").getContext("webgl2").clear(0x4000));
      await other.close();
    }
    const context = await browser.newContext({ viewport: phone });
    // Watches from the page's first script: each browser frame asks the game how many it drew.
    await context.addInitScript(() => {
      const watch = () => {
        try {
          if (window.Module && window.Module.calledRun &&
              JSON.parse(window.Module.ccall("tolvane_probe", "string", ["string"], ["state"])).frame >= 1) {
            window.firstFrameAt = performance.now();
            return;
          }
        } catch {
          // not started yet
        }
        requestAnimationFrame(watch);
      };
      requestAnimationFrame(watch);
    });
    // One seed: every run shows the same splash picture.
    const watched = await openGame(context, site.origin, { seed: 1 });
    await until("the first frame", () => watched.page.evaluate(() => window.firstFrameAt), 30000, 50);
    const at = await watched.page.evaluate(() => {
      const marks = {};
      for (const mark of performance.getEntriesByType("mark")) marks[mark.name.replace("tolvane:", "")] = mark.startTime;
      const script = performance.getEntriesByType("resource").find(entry => /\/tolvane\.[0-9a-f]+\.js$/.test(entry.name));
      return { first: window.firstFrameAt, script: script?.responseEnd, ...marks };
    });
    if (watched.errors.length) throw new Error(watched.errors.join("\n"));
    return at;
  } finally {
    await browser.close();
  }
}

async function firstFrame(runs) {
  const site = await startSite();
  try {
    for (const warm of [false, true]) {
      const runsSeen = [];
      for (let i = 0; i < runs; ++i) runsSeen.push(await firstFrameOnce(site, warm));
      const times = runsSeen.map(run => run.first);
      console.log(`first splash frame after navigation, ${warm ? "browser's GPU process running" : "browser's first WebGL"}: ` +
        `median ${median(times).toFixed(0)} ms (runs: ${times.map(t => t.toFixed(0)).join(", ")} ms)`);
      // Where the time went, as medians from navigation start.
      const at = name => median(runsSeen.map(run => run[name] ?? NaN)).toFixed(0);
      console.log(`  medians: tolvane.wasm downloaded ${at("downloaded")} ms, compiled ${at("compiled")} ms, ` +
        `tolvane.js loaded ${at("script")} ms, runtime ready ${at("runtime-ready")} ms, first frame drawn ${at("first")} ms`);
    }
  } finally {
    await site.stop();
  }
}

// Proportional set size of this browser: the processes started by this program, and theirs.
function browserMemory() {
  const children = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {
      // gone meanwhile
    }
  }
  let total = 0;
  const visit = pid => {
    for (const child of children.get(pid) || []) {
      try {
        const rollup = readFileSync(`/proc/${child}/smaps_rollup`, "utf8");
        total += Number(/^Pss:\s+(\d+) kB/m.exec(rollup)[1]) * 1024;
      } catch {
        // gone meanwhile
      }
      visit(child);
    }
  };
  visit(process.pid);
  return total;
}

async function frames(level, seconds) {
  const site = await startSite();
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext({ viewport: phone, deviceScaleFactor: 1 });
    const watched = await openGame(context, site.origin,
      { scene: level, seed: 1, bot: "0.3,0.1", "bot-replay": 1, set: "frame_limit=off" });
    await waitRunning(watched.page);
    await waitScene(watched.page, level);
    await sleep(2000);  // past the level's first frames
    await probe(watched.page, "frames reset");
    const start = Date.now();
    await sleep(seconds * 1000);
    const measured = await probe(watched.page, "frames");
    const elapsed = (Date.now() - start) / 1000;
    const wasm = await watched.page.evaluate(() => window.tolvaneMemory?.buffer.byteLength ?? 0);
    const heap = await watched.page.evaluate(() => performance.memory?.usedJSHeapSize ?? 0);
    const matches = watched.log.filter(line => /^Bot: match \d+ ended/.test(line)).length;
    console.log(`${level}: ${measured.count} frames in ${elapsed.toFixed(1)} s (${(measured.count / elapsed).toFixed(0)} per second), ` +
      `frame work median ${measured.medianMs.toFixed(2)} ms, 99th percentile ${measured.p99Ms.toFixed(2)} ms, ` +
      `longest ${measured.maxMs.toFixed(2)} ms; ${matches} matches ended`);
    console.log(`${level}: memory: game ${mb(wasm)} (WebAssembly), page scripts ${mb(heap)}, whole browser ${mb(browserMemory())} (PSS)`);
    if (watched.errors.length) throw new Error(watched.errors.join("\n"));
  } finally {
    await browser.close();
    await site.stop();
  }
}

async function timeFaults(seconds) {
  for (const [name, flags] of [["answering", []], ["8 s late", ["--slow", "8000"]], ["down (503 after 3 s)", ["--slow", "3000", "--down"]]]) {
    const site = await startSite(flags);
    const browser = await launchBrowser();
    try {
      const context = await browser.newContext({ viewport: phone });
      // The browser's frames as they come, from the page's first script.
      await context.addInitScript(() => {
        window.frameGaps = { last: 0, longest: 0, count: 0 };
        const tick = now => {
          const gaps = window.frameGaps;
          if (gaps.last) gaps.longest = Math.max(gaps.longest, now - gaps.last);
          gaps.last = now;
          gaps.count += 1;
          requestAnimationFrame(tick);
        };
        requestAnimationFrame(tick);
      });
      const watched = await openGame(context, site.origin, { scene: "Menu", seed: 1 });
      await waitRunning(watched.page);
      await waitScene(watched.page, "Menu");
      await probe(watched.page, "frames reset");
      await watched.page.evaluate(() => { window.frameGaps = { last: 0, longest: 0, count: 0 }; });
      await sleep(seconds * 1000);
      const measured = await probe(watched.page, "frames");
      const gaps = await watched.page.evaluate(() => window.frameGaps);
      const asked = site.requests.filter(line => line.includes("GET /time.php")).length;
      console.log(`time service ${name}: ${gaps.count} browser frames in ${seconds} s, longest gap ${gaps.longest.toFixed(1)} ms; ` +
        `game frame work longest ${measured.maxMs.toFixed(2)} ms, 99th percentile ${measured.p99Ms.toFixed(2)} ms; ` +
        `time asked ${asked} times`);
    } finally {
      await browser.close();
      await site.stop();
    }
  }
}

const [what, ...rest] = process.argv.slice(2);
if (what === "size") size();
else if (what === "first-frame") await firstFrame(Number(rest[0] || 5));
else if (what === "frames" && rest[0]) await frames(rest[0], Number(rest[1] || 10));
else if (what === "time-faults") await timeFaults(Number(rest[0] || 12));
else if (what === "start") await start(Number(rest[0] || 3));
else {
  console.error("usage: web_bench.mjs size | first-frame [RUNS] | frames LEVEL [SECONDS] | time-faults [SECONDS] | start [RUNS]");
  process.exit(2);
}
