// Calls into the WebAssembly core, the one copy the web edition's worker (bundled) and the Node tests and
// benchmarks (imported) share.

// The core answers in UTF-16 code units with their count (see velmora_invoke).
const utf16 = new TextDecoder('utf-16le');
function answerText(core, pointer) {
  const start = pointer / 2;
  return utf16.decode(core.HEAPU16.subarray(start, start + core._velmora_answer_length()));
}

const encoder = new TextEncoder();

// A request is encoded straight into the core's memory, at most three bytes a UTF-16 code unit: up to
// KEPT_REQUEST_UNITS into one buffer kept from call to call, so a short call makes, copies and frees no array
// of its bytes; a longer one into room of its own for the call, and one so long that three bytes a unit
// would be too much room (a text of tens of megabytes) through an array of its exact bytes.
const KEPT_REQUEST_UNITS = 16384;
const ROOMY_REQUEST_UNITS = 1 << 22;
const keptRequest = new WeakMap();
const roomFor = (units) => 3 * units + 1;  // and the terminating NUL

// The line's bytes, NUL-terminated, in the core's memory for `use(pointer)`.
function withRequest(core, line, use) {
  if (line.length > ROOMY_REQUEST_UNITS) return withCopies(core, [encoder.encode(`${line}\0`)], ([at]) => use(at));
  const kept = line.length <= KEPT_REQUEST_UNITS;
  let pointer = kept ? keptRequest.get(core) : undefined;
  if (pointer === undefined) {
    pointer = core._malloc(roomFor(kept ? KEPT_REQUEST_UNITS : line.length));
    if (!pointer) throw new Error('out of memory');
    if (kept) keptRequest.set(core, pointer);
  }
  try {
    // The view is taken afresh: a grown memory replaces the core's buffer.
    const { written } = encoder.encodeInto(line, core.HEAPU8.subarray(pointer, pointer + roomFor(line.length) - 1));
    core.HEAPU8[pointer + written] = 0;
    return use(pointer);
  } finally {
    if (!kept) core._free(pointer);
  }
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
