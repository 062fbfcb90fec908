// The game network for the browser tests: a throwaway PostgreSQL in a temporary folder (its
// programs run as the unprivileged `postgres` user when the tests run as root, which PostgreSQL
// insists on) and the real tolvane-services (TOLVANE_SERVICES_BINARY, default build/release/
// server/tolvane-services) on free ports of 127.0.0.1, allowing the site's origin.
import { execFileSync, spawn } from "node:child_process";
import { chownSync, existsSync, mkdtempSync, readdirSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const root = resolve(fileURLToPath(new URL("../..", import.meta.url)));
const serverProgram = resolve(root, process.env.TOLVANE_SERVICES_BINARY || "build/release/server/tolvane-services");

function pgBin() {
  const base = "/usr/lib/postgresql";
  const versions = readdirSync(base).sort((a, b) => Number(a) - Number(b));
  return join(base, versions[versions.length - 1], "bin");
}

async function freePort() {
  return new Promise((done, fail) => {
    const probe = createServer();
    probe.once("error", fail);
    probe.listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => done(port));
    });
  });
}

export async function startServices(origin) {
  if (!existsSync(serverProgram)) throw new Error(`no ${serverProgram}: build it first (cmake --build --preset release --target tolvane-services)`);
  const dir = mkdtempSync(join(tmpdir(), "tolvane-web-services-"));
  const asRoot = process.getuid && process.getuid() === 0;
  if (asRoot) chownSync(dir, Number(execFileSync("id", ["-u", "postgres"]).toString()), Number(execFileSync("id", ["-g", "postgres"]).toString()));
  const pg = (program, args) => {
    const full = join(pgBin(), program);
    execFileSync(asRoot ? "runuser" : full, asRoot ? ["-u", "postgres", "--", full, ...args] : args, { stdio: "ignore" });
  };
  const dbPort = await freePort();
  pg("initdb", ["-D", join(dir, "data"), "-A", "trust", "-U", "tolvane", "--no-sync", "-E", "UTF8", "--locale=C.UTF-8"]);
  pg("pg_ctl", ["-D", join(dir, "data"), "-o", `-k ${dir} -c listen_addresses=127.0.0.1 -p ${dbPort} -c fsync=off`,
    "-l", join(dir, "log"), "-w", "-s", "start"]);
  const port = await freePort();
  const child = spawn(serverProgram, [], {
    stdio: ["ignore", "pipe", "pipe"],
    env: {
      ...process.env,
      TOLVANE_SERVICES_DATABASE: `host=${dir} port=${dbPort} dbname=postgres user=tolvane`,
      TOLVANE_SERVICES_KEY: "a browser test's signing key of more than thirty-two characters",
      TOLVANE_SERVICES_PORT: String(port),
      TOLVANE_SERVICES_ORIGINS: origin,
    },
  });
  const refusals = [];
  child.stderr.on("data", chunk => refusals.push(...chunk.toString().split("\n").filter(Boolean)));
  await new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error("tolvane-services did not start")), 20000);
    child.once("exit", code => fail(new Error(`tolvane-services ended at once (status ${code}): ${refusals.join(" ")}`)));
    child.stdout.on("data", chunk => {
      if (chunk.toString().includes("listening on")) {
        clearTimeout(timer);
        done();
      }
    });
  });
  return {
    url: `http://127.0.0.1:${port}`,
    // What the server logged: its refusals, each with its reason.
    log: refusals,
    async stop() {
      child.kill("SIGTERM");
      await new Promise(done => (child.exitCode !== null ? done() : child.once("exit", done)));
      try {
        pg("pg_ctl", ["-D", join(dir, "data"), "-m", "immediate", "-w", "-s", "stop"]);
      } finally {
        rmSync(dir, { recursive: true, force: true });
      }
    },
  };
}
