// The browser build's figures, in headless Chromium with WebGL 2 on SwiftShader, on a phone-sized
// canvas (1280x720 CSS pixels at ratio 1), the site served by the local time service on 127.0.0.1:
//
//   node bench/web/web_bench.mjs size
//   node bench/web/web_bench.mjs first-frame [RUNS]
//   node bench/web/web_bench.mjs frames LEVEL [SECONDS]
//   node bench/web/web_bench.mjs time-faults [SECONDS]
//
// size: each file of the site, raw and compressed (gzip -9 and brotli, as static servers send them).
// first-frame: navigation start to the game's first splash frame, fresh browser profile each run.
// frames: the bot playing LEVEL with the frame limit off: the game's frame work (median, 99th
// percentile, longest; frames end with glFinish) and frames per second, then the game's memory
// and the browser's (every process of this browser, proportional set size).
// time-faults: the menu, whose daily gift asks the time service, while that service answers
// 8 s late, or 503 after 3 s: the longest gap between the browser's frames and the longest frame's work.
// Run by scripts/web-bench.sh beside the desktop's window bench.
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";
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
  for (const name of readdirSync(siteDir).sort()) {
    const path = join(siteDir, name);
    if (!statSync(path).isFile()) continue;
    const bytes = readFileSync(path);
    const g = gzipSync(bytes, { level: 9 }).length;
    const b = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    raw += bytes.length;
    gzip += g;
    brotli += b;
    console.log(`${name}: ${kb(bytes.length)} raw, ${kb(g)} gzip, ${kb(b)} brotli`);
  }
  console.log(`site: ${mb(raw)} raw, ${mb(gzip)} gzip -9, ${mb(brotli)} brotli`);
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
      const script = performance.getEntriesByType("resource").find(entry => entry.name.endsWith("/tolvane.js"));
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
else {
  console.error("usage: web_bench.mjs size | first-frame [RUNS] | frames LEVEL [SECONDS] | time-faults [SECONDS]");
  process.exit(2);
}
