// Checks the list of functions that Asyncify instruments against the call
// graph of the built program: every function that can be on the stack while
// the program waits for a key (that can reach the waiting import) must be on
// the list, or the wait would unwind through code that cannot be resumed. An
// entry that names no such function is reported, not refused: the optimiser
// may inline a function into its caller, and instrumenting too much costs
// only size.
//
//   node asyncify_list.js --wat FILE --list FILE --import NAME
//
// FILE is the program disassembled with its function names (wasm-dis of a
// build linked with --profiling-funcs). Calls are followed as the program
// makes them: direct calls; the exception wrappers (invoke_*), which call the
// table entry given as their first argument; and calls through a pointer
// read from memory (virtual calls, std::function), which may reach any table
// entry of their type whose index is stored in the data (the vtables). A
// function pointer handed over as an argument is not followed: the program
// reaches its device through virtual calls only, and following those of the
// C library (printf's helpers) would tie every formatting function to the
// device's poll_key, which shares their type.
'use strict';

const fs = require('fs');

function parseArguments(argv) {
  const options = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || i + 1 >= argv.length) throw new Error(`bad argument ${argv[i]}`);
    options[argv[i].slice(2)] = argv[i + 1];
  }
  for (const name of ['wat', 'list', 'import'])
    if (!options[name]) throw new Error(`--${name} is missing`);
  return options;
}

// The module as nested arrays of atoms; a string atom keeps its quotes.
function parseTree(text) {
  const root = [];
  const stack = [root];
  const token = /\(|\)|"(?:[^"\\]|\\.)*"|[^\s()"]+/g;
  let match;
  while ((match = token.exec(text)) !== null) {
    if (match[0] === '(') {
      const node = [];
      stack[stack.length - 1].push(node);
      stack.push(node);
    } else if (match[0] === ')') {
      stack.pop();
    } else {
      stack[stack.length - 1].push(match[0]);
    }
  }
  return root[0];
}

// The text format escapes a name's special characters as \XX.
function unescapeName(name) {
  return name.replace(/\\([0-9a-fA-F]{2})/g, (match, hex) => String.fromCharCode(parseInt(hex, 16)));
}

function stringBytes(quoted) {
  const text = quoted.slice(1, -1);
  const bytes = [];
  const simple = { t: 9, n: 10, r: 13, '"': 34, "'": 39, '\\': 92 };
  for (let i = 0; i < text.length; ++i) {
    if (text[i] !== '\\') {
      bytes.push(text.charCodeAt(i));
    } else if (simple[text[i + 1]] !== undefined) {
      bytes.push(simple[text[++i]]);
    } else {
      bytes.push(parseInt(text.substr(i + 1, 2), 16));
      i += 2;
    }
  }
  return bytes;
}

// "i32,i32->" from the (param ...) and (result ...) nodes among items.
function signature(items) {
  const params = [];
  let result = '';
  for (const item of items) {
    if (!Array.isArray(item)) continue;
    if (item[0] === 'param') params.push(...item.slice(1).filter((atom) => !atom.startsWith('$')));
    if (item[0] === 'result') result = item.slice(1).join(',');
  }
  return `${params.join(',')}->${result}`;
}

// invoke_vii calls a function (i32, i32) -> void: the letters after the
// first are the parameters, the first is the result.
function invokedSignature(importName) {
  const letters = { i: 'i32', j: 'i64', f: 'f32', d: 'f64', v: '' };
  const code = importName.slice('invoke_'.length);
  return `${[...code.slice(1)].map((c) => letters[c]).join(',')}->${letters[code[0]]}`;
}

function isNode(item, head) {
  return Array.isArray(item) && typeof item[0] === 'string' && item[0].startsWith(head);
}

// What one function calls, found by walking its body.
function callsOf(body, types) {
  const calls = { direct: new Set(), invoked: new Set(), loaded: new Set() };
  const pointerCalls = [];
  const loadedLocals = new Set();
  const walk = (node) => {
    if (!Array.isArray(node)) return;
    if ((node[0] === 'local.set' || node[0] === 'local.tee') && isNode(node[2], 'i32.load'))
      loadedLocals.add(node[1]);
    if (node[0] === 'call') {
      const callee = node[1].slice(1);
      const first = node[2];
      if (!callee.startsWith('invoke_')) calls.direct.add(callee);
      else if (isNode(first, 'i32.const')) calls.invoked.add(Number(first[1]));
      else pointerCalls.push({ key: invokedSignature(callee), target: first });
      node.slice(callee.startsWith('invoke_') && isNode(first, 'i32.const') ? 3 : 2).forEach(walk);
      return;
    }
    if (node[0] === 'call_indirect') {
      const typeNode = node.find((item) => isNode(item, 'type'));
      const key = types.get(typeNode[1]);
      pointerCalls.push({ key, target: node[node.length - 1] });
    }
    node.forEach(walk);
  };
  body.forEach(walk);
  // A pointer read from memory, directly or through a local.
  for (const { key, target } of pointerCalls)
    if (isNode(target, 'i32.load') || (isNode(target, 'local.get') && loadedLocals.has(target[1])))
      calls.loaded.add(key);
  return calls;
}

function readProgram(module) {
  const program = { types: new Map(), imports: new Map(), functions: new Map(), table: [],
                    dataWords: new Set() };
  for (const form of module.slice(1)) {
    if (!Array.isArray(form)) continue;
    if (form[0] === 'type') program.types.set(form[1], signature(form[2]));
    else if (form[0] === 'import' && isNode(form[3], 'func'))
      program.imports.set(form[3][1].slice(1), signature(form[3]));
  }
  for (const form of module.slice(1)) {
    if (!Array.isArray(form)) continue;
    if (form[0] === 'func') {
      const calls = callsOf(form, program.types);
      program.functions.set(form[1].slice(1), { signature: signature(form), ...calls });
    } else if (form[0] === 'elem') {
      const offset = form.find((item) => isNode(item, 'i32.const'));
      const names = form.filter((item) => typeof item === 'string' && item.startsWith('$'));
      names.forEach((name, i) => { program.table[Number(offset[1]) + i] = name.slice(1); });
    } else if (form[0] === 'data') {
      const offset = form.find((item) => isNode(item, 'i32.const'));
      if (!offset) continue;
      const address = Number(offset[1]);
      const bytes = form.filter((item) => typeof item === 'string' && item.startsWith('"'))
        .flatMap(stringBytes);
      for (let i = (4 - address % 4) % 4; i + 4 <= bytes.length; i += 4)
        program.dataWords.add(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 | bytes[i + 3] << 24);
    }
  }
  return program;
}

// The functions from which the import can be reached.
function waitingFunctions(program, importName) {
  const signatureOf = (name) =>
    (program.functions.has(name) ? program.functions.get(name).signature : program.imports.get(name));
  // The table entries stored in the data, by signature. An import is never
  // among them (it is in the table for the invoke wrappers only); a number
  // in the data that happens to equal its index would tie every virtual
  // call of its type to it.
  const inData = new Map();
  program.table.forEach((name, index) => {
    if (!program.functions.has(name) || !program.dataWords.has(index)) return;
    const key = signatureOf(name);
    if (!inData.has(key)) inData.set(key, []);
    inData.get(key).push(name);
  });
  const callers = new Map();
  const addCall = (caller, callee) => {
    if (!callers.has(callee)) callers.set(callee, new Set());
    callers.get(callee).add(caller);
  };
  for (const [name, f] of program.functions) {
    // The dynCall_* helpers serve the invoke wrappers, whose targets are known.
    if (name.startsWith('dynCall_')) continue;
    for (const callee of f.direct) addCall(name, callee);
    for (const index of f.invoked) if (program.table[index]) addCall(name, program.table[index]);
    for (const key of f.loaded) for (const callee of inData.get(key) || []) addCall(name, callee);
  }
  const reached = new Set([importName]);
  const queue = [importName];
  while (queue.length > 0) {
    for (const caller of callers.get(queue.pop()) || []) {
      if (!reached.has(caller)) {
        reached.add(caller);
        queue.push(caller);
      }
    }
  }
  return [...reached].filter((name) => program.functions.has(name)).map(unescapeName).sort();
}

// A list entry as Asyncify reads it: '*' matches any run of characters.
function entryPattern(entry) {
  const parts = entry.split('*').map((part) => part.replace(/[.+?^${}()|[\]\\]/g, '\\$&'));
  return new RegExp(`^${parts.join('.*')}$`);
}

function main(argv) {
  const options = parseArguments(argv);
  const program = readProgram(parseTree(fs.readFileSync(options.wat, 'utf8')));
  if (!program.imports.has(options.import)) {
    console.log(`FAILED  the program imports no ${options.import}`);
    return 1;
  }
  const needed = waitingFunctions(program, options.import);
  const entries = fs.readFileSync(options.list, 'utf8').split('\n').map((line) => line.trim())
    .filter((line) => line !== '');
  const patterns = entries.map(entryPattern);
  const missing = needed.filter((name) => !patterns.some((pattern) => pattern.test(name)));
  const unused = entries.filter((entry, i) => !needed.some((name) => patterns[i].test(name)));
  for (const name of missing) console.log(`FAILED  waits for a key, yet is not instrumented: ${name}`);
  for (const entry of unused) console.log(`note    names no function that waits for a key: ${entry}`);
  const ok = missing.length === 0;
  console.log(`${ok ? 'ok     ' : 'FAILED '} ${needed.length} functions can wait for a key; ` +
              `the list has ${entries.length} entries`);
  return ok ? 0 : 1;
}

process.exit(main(process.argv.slice(2)));
