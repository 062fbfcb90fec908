// The page as an app around the game: the texts in force for the page's own messages, offline
// play and updates (sw.js), the install button or the iOS hint, full screen and the landscape lock
// on the first tap, the screen kept awake during a match, and persistent storage. Everything a
// browser may not offer fails quietly: the game plays without it. loader.js drives it through
// window.tolvanePageApp.
"use strict";

window.tolvanePageApp = (() => {
  // The page's built-in words, for an edition without the game's texts file.
  const english = {
    lang: "en",
    updateReady: "A new version of Tolvane is ready.",
    updateApply: "Update now",
    gameEnded: "Tolvane has ended",
    startAgain: "Start again",
    install: "Install Tolvane",
    iosHint: "To install Tolvane: Share, then Add to Home Screen.",
    retry: "Try again",
    loadFailed: "Tolvane could not be loaded",
    cannotStart: "Tolvane cannot start",
    noWebGl2: "This browser does not offer WebGL 2, which the game draws with. Try a current Chrome, Edge, " +
      "Firefox or Safari, and check that hardware acceleration is turned on.",
    badAddress: "The address has a parameter the game does not take:",
    alreadyOpen: "Tolvane is already open",
    alreadyOpenText: "Tolvane is running in another tab or window of this browser. Play there, or close it " +
      "and reload this page.",
  };
  const written = document.getElementById("page-texts");
  let table = null;
  try {
    table = JSON.parse(written ? written.textContent : "null");
  } catch (error) {
    console.log(`page: the texts file cannot be read (${error.message}); the page speaks English`);
  }
  const texts = Object.assign({}, english, table || {});
  document.documentElement.lang = texts.lang;

  const notice = {
    box: document.getElementById("notice"),
    text: document.getElementById("notice-text"),
    button: document.getElementById("notice-button"),
    close: document.getElementById("notice-close"),
  };
  const media = query => window.matchMedia && window.matchMedia(query).matches;
  // Started from the home screen: no install offer then.
  const installed = media("(display-mode: standalone)") || media("(display-mode: fullscreen)") ||
    navigator.standalone === true;
  const iosSafari = /iPad|iPhone|iPod/.test(navigator.userAgent) ||
    (navigator.platform === "MacIntel" && navigator.maxTouchPoints > 1);
  const iosHintKey = "tolvane-page:ios-hint-shown";

  // What the game says about itself (tolvane_page_state), read about once a second while it runs.
  let readState = null;
  let game = { scene: "", inMatch: false, paused: false };
  let ended = false;
  let waitingWorker = null;
  // A newer build already took this page over (see controllerchange below): the page runs what it
  // loaded, the next start runs the new one.
  let newerInForce = false;
  let applying = false;
  let installPrompt = null;
  let iosHintDue = false;
  let dismissed = "";  // the notice the player closed

  // ---- the one notice (update, install, iOS hint), never during a match

  function noticeWanted() {
    if (ended || !readState || game.inMatch) return null;
    if (waitingWorker || newerInForce) return { kind: "update", text: texts.updateReady, label: texts.updateApply, run: applyUpdate };
    if (installPrompt && !installed) return { kind: "install", text: "", label: texts.install, run: install };
    if (iosHintDue) return { kind: "ios-hint", text: texts.iosHint, label: "", run: null };
    return null;
  }

  function refreshNotice() {
    const wanted = noticeWanted();
    const shown = wanted && wanted.kind !== dismissed ? wanted : null;
    notice.box.hidden = !shown;
    if (!shown) {
      delete notice.box.dataset.kind;
      return;
    }
    notice.box.dataset.kind = shown.kind;
    notice.text.textContent = shown.text;
    notice.text.hidden = !shown.text;
    notice.button.textContent = shown.label;
    notice.button.hidden = !shown.run;
    notice.button.onclick = shown.run;
    if (shown.kind === "ios-hint") {
      // Once, ever: shown is shown.
      try {
        localStorage.setItem(iosHintKey, "1");
      } catch (error) {
        // storage refused: it shows again next time, no harm
      }
    }
  }
  notice.close.addEventListener("click", () => {
    dismissed = notice.box.dataset.kind || "";
    if (dismissed === "ios-hint") iosHintDue = false;
    refreshNotice();
  });

  // ---- offline and updates

  let registration = null;
  const workers = "serviceWorker" in navigator && window.isSecureContext ? navigator.serviceWorker : null;

  function updateReady() {
    console.log("page: a new version is ready");
    refreshNotice();
  }

  function watchForUpdates(found) {
    registration = found;
    const consider = worker => {
      // Installed beside a running build: it waits for the player's word or the next start.
      if (worker && worker !== waitingWorker && worker.state === "installed" && workers.controller) {
        waitingWorker = worker;
        updateReady();
      }
    };
    const follow = worker => {
      if (worker) worker.addEventListener("statechange", () => consider(worker));
    };
    consider(found.waiting);
    // One found before this page asked (its updatefound is gone by now) is followed too.
    follow(found.installing);
    // An installed app may run for days without a navigation, when the browser would look.
    window.setInterval(() => found.update().catch(() => {}), 3600 * 1000);
    found.addEventListener("updatefound", () => follow(found.installing));
  }

  // The build a worker keeps; "" when it does not answer.
  function buildOf(worker) {
    return new Promise(resolve => {
      if (!worker) return resolve("");
      const channel = new MessageChannel();
      const timer = window.setTimeout(() => resolve(""), 5000);
      channel.port1.onmessage = event => {
        window.clearTimeout(timer);
        resolve(String(event.data));
      };
      worker.postMessage({ type: "build" }, [channel.port2]);
    });
  }

  // Tells the waiting build to take over; the page comes again from it. A build already in force
  // only needs the page again.
  function applyUpdate() {
    if (applying || (!waitingWorker && !newerInForce)) return;
    applying = true;
    console.log("page: applying the new version");
    if (waitingWorker) {
      waitingWorker.postMessage({ type: "apply" });
    } else {
      window.location.reload();
    }
  }

  if (workers) {
    workers.addEventListener("controllerchange", () => {
      if (applying) {
        window.location.reload();
        return;
      }
      // The first visit's worker taking the page over is no new build. But a page that came past
      // the worker (a hard reload, or a tab opened while the browser was still taking a new worker
      // in) holds the old build's worker to no one, so a new build takes over at once instead of
      // waiting: this page goes on with the build it loaded and says that an update is ready.
      buildOf(workers.controller).then(theirs => {
        if (!theirs || theirs === document.documentElement.dataset.build || newerInForce) return;
        newerInForce = true;
        updateReady();
      });
    });
  }
  // Once the game runs: the worker's first download of the site then waits for nothing of the
  // start, and finds the program in the browser's HTTP cache.
  function registerWorker() {
    if (!workers) return;
    workers.register("sw.js").then(watchForUpdates, error => {
      console.log(`page: no offline play (${error.message})`);
    });
  }

  // At a start, a build that waited takes over before the game loads. True when it does (the page
  // reloads itself); false when there is none.
  async function applyWaitingUpdate() {
    if (!workers || !workers.controller) return false;
    let found = null;
    try {
      found = await workers.getRegistration();
    } catch (error) {
      return false;
    }
    if (!found || !found.waiting) return false;
    waitingWorker = found.waiting;
    applyUpdate();
    return true;
  }

  // ---- install

  window.addEventListener("beforeinstallprompt", event => {
    event.preventDefault();  // offered by our own button, outside a match
    if (installed) return;
    installPrompt = event;
    refreshNotice();
  });
  window.addEventListener("appinstalled", () => {
    installPrompt = null;
    refreshNotice();
  });
  function install() {
    const offer = installPrompt;
    installPrompt = null;
    refreshNotice();
    if (!offer) return;
    offer.prompt().catch(() => {});
  }
  if (iosSafari && !installed) {
    try {
      iosHintDue = localStorage.getItem(iosHintKey) === null;
    } catch (error) {
      iosHintDue = false;
    }
  }

  // ---- full screen and landscape, on the first tap (a browser allows them only after one)

  function lockLandscape() {
    const orientation = screen.orientation;
    if (orientation && typeof orientation.lock === "function") orientation.lock("landscape").catch(() => {});
  }
  function goFullScreen(event) {
    if (event.pointerType && event.pointerType !== "touch") return;
    window.removeEventListener("pointerup", goFullScreen, true);
    const root = document.documentElement;
    if (document.fullscreenElement || !document.fullscreenEnabled || typeof root.requestFullscreen !== "function") {
      lockLandscape();  // an installed app in full screen may still lock
      return;
    }
    root.requestFullscreen({ navigationUI: "hide" }).then(lockLandscape, () => {});
  }
  window.addEventListener("pointerup", goFullScreen, true);

  // ---- the screen kept awake during a match, released in the menu and on the pause panel

  let wakeLock = null;
  let askingWake = false;
  function keepAwake() {
    const wanted = !ended && game.inMatch && !game.paused && document.visibilityState === "visible";
    if (wanted && !wakeLock && !askingWake && navigator.wakeLock) {
      askingWake = true;
      navigator.wakeLock.request("screen").then(lock => {
        askingWake = false;
        wakeLock = lock;
        // The browser lets it go when the page is hidden; it is taken again once it shows.
        lock.addEventListener("release", () => {
          if (wakeLock === lock) wakeLock = null;
        });
        keepAwake();
      }, () => {
        askingWake = false;
      });
    } else if (!wanted && wakeLock) {
      const lock = wakeLock;
      wakeLock = null;
      lock.release().catch(() => {});
    }
  }

  function poll() {
    if (ended || !readState) return;
    try {
      game = JSON.parse(readState());
    } catch (error) {
      return;
    }
    keepAwake();
    refreshNotice();
  }
  document.addEventListener("visibilitychange", poll);

  // ---- the record kept: ask the browser not to clear the site's storage on its own

  if (navigator.storage && typeof navigator.storage.persist === "function") {
    navigator.storage.persist().then(granted => {
      console.log(`page: persistent storage ${granted ? "granted" : "not granted"}`);
    }, () => {});
  }

  return {
    texts,
    // The game runs: `read` answers its state (JSON).
    running(read) {
      readState = read;
      registerWorker();
      poll();
      window.setInterval(poll, 1000);
    },
    // The game has stopped (quit, or an error): nothing more is shown over it, the screen may sleep.
    stopped() {
      ended = true;
      game = { scene: "", inMatch: false, paused: false };
      keepAwake();
      refreshNotice();
    },
    applyWaitingUpdate,
    // For the tests: what the page holds.
    status: () => ({
      updateWaiting: waitingWorker !== null || newerInForce, wakeLocked: wakeLock !== null, installOffered: installPrompt !== null,
      notice: notice.box.hidden ? "" : notice.box.dataset.kind || "", registered: registration !== null,
    }),
  };
})();
