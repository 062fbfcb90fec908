// The page's query as the game's command line: ?scene=NAME&seed=N&bot=DELAY[,MISS]&bot-replay=1
// &bot-target=N&frame-time=S&trace=TOPIC&set=KEY=VALUE (trace and set may repeat). The game checks the values, as it
// does on the desktop; here only the names are checked, so a mistyped one is not silently ignored.
"use strict";

const TOLVANE_QUERY_FLAGS = {
  "scene": { flag: "--scene", value: true },
  "seed": { flag: "--seed", value: true },
  "bot": { flag: "--bot", value: true },
  "bot-replay": { flag: "--bot-replay", value: false },
  "bot-target": { flag: "--bot-target", value: true },
  "frame-time": { flag: "--frame-time", value: true },
  "trace": { flag: "--trace", value: true, repeats: true },
  "set": { flag: "--set", value: true, repeats: true },
};

// {args: [...]} or {error: "..."}.
function tolvaneArgumentsFromQuery(search) {
  const args = [];
  const seen = new Set();
  for (const [name, value] of new URLSearchParams(search)) {
    const known = Object.prototype.hasOwnProperty.call(TOLVANE_QUERY_FLAGS, name)
      ? TOLVANE_QUERY_FLAGS[name] : null;
    if (!known) {
      return { error: `Unknown parameter "${name}" in the address. Known: ${Object.keys(TOLVANE_QUERY_FLAGS).join(", ")}.` };
    }
    if (seen.has(name) && !known.repeats) {
      return { error: `The parameter "${name}" is given twice in the address.` };
    }
    seen.add(name);
    if (!known.value) {
      // A switch: "name", "name=" or "name=1" turns it on, "name=0" leaves it off.
      if (value === "0") continue;
      if (value !== "" && value !== "1") {
        return { error: `The parameter "${name}" takes 1 or 0, not "${value}".` };
      }
      args.push(known.flag);
      continue;
    }
    if (value === "") return { error: `The parameter "${name}" needs a value.` };
    args.push(known.flag, value);
  }
  return { args };
}
