// Calls into the WebAssembly core, the one copy the web edition's worker (bundled) and the Node tests and
// benchmarks (imported) share.

// The core answers in UTF-16 code units with their count (see velmora_invoke).
const utf16 = new TextDecoder('utf-16le');
function answerText(core, pointer) {
  const start = pointer / 2;
  return utf16.decode(core.HEAPU16.subarray(start, start + core._velmora_answer_length()));
}

const encoder = new TextEncoder();

// A request of up to this many UTF-16 code units is encoded straight into one buffer of the core's memory,
// kept from call to call: no array of its bytes is made, copied and freed for each short call.
const KEPT_REQUEST_UNITS = 16384;
// At most three bytes of UTF-8 a code unit, and the terminating NUL.
const KEPT_REQUEST_BYTES = 3 * KEPT_REQUEST_UNITS + 1;
const keptRequest = new WeakMap();

// The line's bytes, NUL-terminated, in the core's memory for `use(pointer)`.
function withRequest(core, line, use) {
  if (line.length > KEPT_REQUEST_UNITS) return withCopies(core, [encoder.encode(`${line}\0`)], ([at]) => use(at));
  let pointer = keptRequest.get(core);
  if (pointer === undefined) {
    pointer = core._malloc(KEPT_REQUEST_BYTES);
    if (!pointer) throw new Error('out of memory');
    keptRequest.set(core, pointer);
  }
  // The view is taken afresh: a grown memory replaces the core's buffer.
  const { written } = encoder.encodeInto(line, core.HEAPU8.subarray(pointer, pointer + KEPT_REQUEST_BYTES - 1));
  core.HEAPU8[pointer + written] = 0;
  return use(pointer);
}

// `parts` copied one after another into the core's memory for `use(starts, end)`, then freed.
function withCopies(core, parts, use) {
  const pointer = core._malloc(parts.reduce((size, part) => size + part.length, 0));
  // No room (a text of tens of megabytes on a small device): an internal rejection.
  if (!pointer) throw new Error('out of memory');
  try {
    const starts = [];
    let at = pointer;
    for (const part of parts) {
      starts.push(at);
      core.HEAPU8.set(part, at);
      at += part.length;
    }
    return use(starts, at);
  } finally {
    core._free(pointer);
  }
}

// The envelope's text for one request line {"cmd", "args"}, as `velmora run --batch` prints it.
export function callCore(core, request) {
  return withRequest(core, request, (line) => answerText(core, core._velmora_invoke(line)));
}

// The same for a command whose text argument `key` is a file's bytes: the core reads the other arguments,
// a line feed and the bytes as browser mode's server does, so the text is never made a string here.
export function callCoreWithText(core, cmd, args, key, bytes) {
  const parts = [encoder.encode(`${cmd}\0`), encoder.encode(`${key}\0`), encoder.encode(`${JSON.stringify(args)}\n`), bytes];
  return withCopies(core, parts, ([command, name, body], end) =>
    answerText(core, core._velmora_invoke_with_text(command, name, body, end - body)));
}
