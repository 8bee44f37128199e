// Checks a call against the command table the build put in the page (command names, argument keys and
// kinds): a call the table does not declare is the page's own mistake, caught before it is sent.

const KINDS = {
  text: (v) => typeof v === 'string',
  u32: (v) => Number.isInteger(v) && v >= 0 && v < 2 ** 32,
  u64: (v) => Number.isInteger(v) && v >= 0,
  boolean: (v) => typeof v === 'boolean',
  optional_u32: (v) => v === null || KINDS.u32(v),
  choice: (v, arg) => typeof v === 'string' && (arg.fallback !== undefined || arg.choices.includes(v)),
  // Digits typed in a field go as they were typed; the backend reads them and says what is wrong in Persian.
  whole: (v, arg) => typeof v === 'string' || (Number.isInteger(v) && v >= arg.min && v <= arg.max),
  rules: (v) => typeof v === 'string',
};

export const ARGUMENT_KINDS = Object.keys(KINDS);

// Null when the call is one the table declares, else what is wrong with it.
export function contractProblem(contract, cmd, args) {
  const row = Object.hasOwn(contract.commands, cmd) ? contract.commands[cmd] : null;
  if (!row) return `command ${cmd} is not in the command table`;
  if (args === null || typeof args !== 'object' || Array.isArray(args)) return `${cmd}: arguments are not an object`;
  const declared = new Map(row.args.map((arg) => [arg.key, arg]));
  for (const key of Object.keys(args)) {
    if (!declared.has(key)) return `${cmd}: key ${key} is not declared`;
  }
  for (const arg of row.args) {
    const present = Object.hasOwn(args, arg.key);
    const other = arg.or !== undefined && Object.hasOwn(args, arg.or);
    if (present && other) return `${cmd}: keys ${arg.key} and ${arg.or} are given together`;
    if (!present) {
      if (arg.kind === 'optional_u32' || arg.default !== undefined || other) continue;
      return `${cmd}: key ${arg.key} is missing`;
    }
    const fits = KINDS[arg.kind];
    if (!fits) return `${cmd}: key ${arg.key} has the unknown kind ${arg.kind}`;
    if (!fits(args[arg.key], arg)) return `${cmd}: key ${arg.key} is not a ${arg.kind}: ${JSON.stringify(args[arg.key])}`;
  }
  return null;
}

// One argument as the table declares it (kind, bound, default), for the page to offer what the backend
// takes instead of writing its own figures; an argument the table lacks is the page's mistake.
export function declaredArgument(contract, cmd, key) {
  const arg = contract.commands[cmd]?.args.find((a) => a.key === key);
  if (!arg) throw new Error(`${cmd}: key ${key} is not declared`);
  return arg;
}
