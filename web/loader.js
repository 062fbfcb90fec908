// Starts the game on this page: checks what the browser must offer, takes the one-game lock,
// downloads and compiles the program (tolvane.<hash>.wasm) behind a loading bar, then hands the
// canvas to tolvane.<hash>.js. Whatever stops the start is shown on the page, never a blank one.
// body[data-state] says where the page is: starting, loading, running, error, second-tab or ended.
// Around the game it is an app (page-app.js): offline and updates, install, full screen, the
// screen kept awake.
"use strict";

(() => {
  const app = window.tolvanePageApp;
  const texts = app.texts;
  const build = document.documentElement.dataset;
  const page = {
    canvas: document.getElementById("canvas"),
    loading: document.getElementById("loading"),
    bar: document.getElementById("bar"),
    label: document.getElementById("loading-label"),
    message: document.getElementById("message"),
    messageTitle: document.getElementById("message-title"),
    messageText: document.getElementById("message-text"),
    messageButton: document.getElementById("message-button"),
  };
  // The program's last lines on standard error, to explain an early end.
  const recentErrors = [];
  let stopped = false;

  function setState(state) {
    document.body.dataset.state = state;
  }

  // `action`: {label, run} for the message's one button, or none.
  function show(state, title, text, action) {
    if (stopped) return;
    stopped = state === "error" || state === "second-tab" || state === "ended";
    setState(state);
    page.loading.hidden = true;
    page.canvas.hidden = true;
    page.messageTitle.textContent = title;
    page.messageText.textContent = text;
    page.messageButton.hidden = !action;
    if (action) {
      page.messageButton.textContent = action.label;
      page.messageButton.onclick = action.run;
    }
    page.message.hidden = false;
    app.stopped();
    if (action) page.messageButton.focus();
  }

  function fail(text) {
    show("error", texts.cannotStart, text);
  }

  // The browser's or the game's own English reason goes to the log; the page says it in the
  // player's language.
  function failNoWebGl2(reason) {
    console.log(`page: no WebGL 2: ${reason}`);
    show("error", texts.cannotStart, texts.noWebGl2);
  }

  // What is wrong in the address is named as it stands there (a parameter's name or value), after
  // the player's-language sentence.
  function failParameters(reason) {
    console.log(`page: the address cannot start the game: ${reason}`);
    show("error", texts.cannotStart, `${texts.badAddress}\n${reason}`);
  }

  // A download that failed may work the next time (a network that came back): offer it again.
  // The browser's own reason (English, whatever the game speaks) goes to the log, not the page.
  // The download and the compile that waits on it fail together: the page says so once.
  let loadingFailed = false;
  function failLoading(text) {
    if (loadingFailed || stopped) return;
    loadingFailed = true;
    console.log(`page: the game could not be loaded: ${text}`);
    show("error", texts.loadFailed, "", { label: texts.retry, run: () => window.location.reload() });
  }

  function progress(fraction, text) {
    const track = page.bar.parentElement;
    track.classList.toggle("unknown", fraction === null);
    if (fraction !== null) {
      const percent = Math.round(Math.min(1, Math.max(0, fraction)) * 100);
      page.bar.style.width = percent + "%";
      page.loading.setAttribute("aria-valuenow", String(percent));
    }
    if (text) page.label.textContent = text;
  }

  // A throwaway WebGL 2 context says whether the browser can draw the game. The first context of
  // a browser can take long (it may start the browser's GPU process, and a GPU drawn on the CPU
  // makes it slower still), so it is made in a worker where one can be: the page's own thread
  // stays free, and the game's own context, made later, comes quickly.
  function makesWebGl2(canvas) {
    try {
      const gl = canvas.getContext("webgl2");
      if (!gl) return false;
      const lose = gl.getExtension("WEBGL_lose_context");
      if (lose) lose.loseContext();  // the throwaway context must not count against the browser's limit
      return true;
    } catch (error) {
      return false;
    }
  }

  function checkWebGl2() {
    const onThisThread = () => makesWebGl2(document.createElement("canvas"));
    if (typeof Worker !== "function" || typeof OffscreenCanvas !== "function") return Promise.resolve(onThisThread());
    return new Promise(resolve => {
      let worker = null;
      let url = "";
      const done = answer => {
        if (worker) worker.terminate();
        if (url) URL.revokeObjectURL(url);
        resolve(answer);
      };
      try {
        // A worker that has no OffscreenCanvas WebGL of its own answers "unknown".
        const source = `"use strict";
          const makesWebGl2 = ${makesWebGl2.toString()};
          postMessage(typeof OffscreenCanvas === "function" && typeof WebGL2RenderingContext === "function"
            ? makesWebGl2(new OffscreenCanvas(1, 1)) : "unknown");`;
        url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
        worker = new Worker(url);
        worker.onmessage = event => done(event.data === "unknown" ? onThisThread() : event.data === true);
        worker.onerror = event => {
          event.preventDefault();
          done(onThisThread());
        };
      } catch (error) {
        done(onThisThread());
      }
    });
  }

  function megabytes(bytes) {
    return (bytes / 1048576).toFixed(1) + " MB";
  }

  // tolvane.wasm, compiled while it downloads; the bar follows the bytes that arrive.
  async function compileWasm(url, signal) {
    const response = await fetch(url, { signal });
    if (!response.ok) throw new Error(`${url}: the server answered ${response.status} ${response.statusText}`);
    // A server that compresses announces the compressed size; then the count can pass it.
    const announced = response.headers.get("Content-Encoding") ? 0 : Number(response.headers.get("Content-Length")) || 0;
    let received = 0;
    const reader = response.body.getReader();
    const counted = new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) {
          performance.mark("tolvane:downloaded");
          progress(1, "");
          controller.close();
          return;
        }
        received += value.byteLength;
        progress(announced ? received / announced : null,
          announced ? `${megabytes(received)} / ${megabytes(announced)}` : megabytes(received));
        controller.enqueue(value);
      },
      cancel(reason) {
        reader.cancel(reason);
      },
    });
    const streamed = new Response(counted, { headers: { "Content-Type": "application/wasm" } });
    const module = await WebAssembly.compileStreaming(streamed);
    performance.mark("tolvane:compiled");
    return module;
  }

  function loadScript(url) {
    return new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = url;
      script.async = true;
      script.onload = resolve;
      script.onerror = () => reject(new Error(`${url}`));
      document.body.appendChild(script);
    });
  }

  // After the browser has painted what the page shows now: work that follows cannot hold back the
  // first picture of the page.
  function afterPaint() {
    return new Promise(resolve => requestAnimationFrame(() => setTimeout(resolve, 0)));
  }

  async function startGame(args) {
    if (typeof WebGL2RenderingContext !== "function") {
      failNoWebGl2("this browser has no WebGL2RenderingContext");
      return;
    }
    setState("loading");
    const download = new AbortController();
    const compiled = compileWasm(build.wasm, download.signal);
    compiled.catch(error => failLoading(error.message));
    // Checked while the program downloads and its script loads, once the loading bar shows; the
    // program runs only once the check has passed.
    await afterPaint();
    performance.mark("tolvane:webgl-check");
    const checked = checkWebGl2().then(webgl2 => {
      performance.measure("tolvane:webgl-check", "tolvane:webgl-check");
      if (!webgl2) {
        failNoWebGl2("the page's check made no WebGL 2 context");
        download.abort();
      }
      return webgl2;
    });

    window.Module = {
      arguments: args,
      canvas: page.canvas,
      // One game log line per console line.
      print: line => console.log(line),
      printErr: line => {
        recentErrors.push(line);
        if (recentErrors.length > 20) recentErrors.shift();
        console.warn(line);
      },
      instantiateWasm(imports, receive) {
        Promise.all([compiled, checked])
          .then(([module, webgl2]) => webgl2 && WebAssembly.instantiate(module, imports).then(instance => {
            // The game's memory, for the figures (bench/web): its size is what the game holds.
            window.tolvaneMemory = Object.values(instance.exports).find(value => value instanceof WebAssembly.Memory);
            receive(instance, module);
          }))
          .catch(error => failLoading(error.message));
        return {};  // the exports come later, through receive
      },
      onRuntimeInitialized() {
        performance.mark("tolvane:runtime-ready");
        progress(1, "");
      },
      // The game's start is done (over a few frames); its own splash takes over from its first
      // frame.
      onGameStarted() {
        performance.mark("tolvane:game-started");
        requestAnimationFrame(() => {
          if (stopped) return;
          page.loading.hidden = true;
          setState("running");
          app.running(() => window.Module.ccall("tolvane_page_state", "string", [], []));
        });
      },
      // The game refused to start: a bad parameter value or an unknown scene ("parameters"), or
      // no WebGL 2 context it can draw with ("webgl").
      onGameError(text, kind) {
        if (kind === "webgl") {
          failNoWebGl2(text);
        } else {
          failParameters(text);
        }
      },
      onAbort(what) {
        fail(`The game stopped: ${what}`);
      },
      // The player quit (Escape on the menu): the program has stopped for good; a new start is a
      // new page.
      onGameEnded() {
        show("ended", texts.gameEnded, "", { label: texts.startAgain, run: () => window.location.reload() });
      },
      onExit(code) {
        if (code === 0) {
          window.Module.onGameEnded();
        } else {
          fail(recentErrors.length ? recentErrors.join("\n") : `The game ended with status ${code}.`);
        }
      },
    };
    loadScript(build.program).catch(error => failLoading(error.message));
  }

  window.addEventListener("error", event => {
    fail(`Something went wrong: ${event.message || event.error || "unknown error"}`);
  });
  window.addEventListener("unhandledrejection", event => {
    const reason = event.reason;
    fail(`Something went wrong: ${reason && reason.message ? reason.message : String(reason)}`);
  });
  // A long press must not open the browser's menu over the game.
  page.canvas.addEventListener("contextmenu", event => event.preventDefault());

  progress(0, "");
  const query = tolvaneArgumentsFromQuery(window.location.search);
  if (query.error) {
    failParameters(query.error);
    return;
  }
  // One game per browser: a second tab of this site would share and overwrite the first one's record.
  if (!navigator.locks) {
    // Only on a page that is not a secure context (plain http from another host).
    console.log("page: no Web Locks here; a second tab would not be stopped");
    app.applyWaitingUpdate().then(applied => {
      if (!applied) startGame(query.args);
    });
    return;
  }
  // A tab of the game closed just before this page came up may still hold the lock for a moment
  // (a page from the service worker's cache comes up at once): ask a few times before saying so.
  const askLock = attemptsLeft => navigator.locks.request("tolvane", { ifAvailable: true }, async lock => {
    if (!lock && attemptsLeft > 0) {
      window.setTimeout(() => askLock(attemptsLeft - 1), 200);
      return undefined;
    }
    if (!lock) {
      show("second-tab", texts.alreadyOpen, texts.alreadyOpenText);
      return undefined;
    }
    // A new build that waited for this start takes over first (the page comes again from it).
    if (await app.applyWaitingUpdate()) return new Promise(() => {});
    startGame(query.args);
    return new Promise(() => {});  // held for as long as the page lives
  });
  askLock(5);
})();
