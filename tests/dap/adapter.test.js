// gantry --dap (the desktop machine) and kestrel --embedded-dap (the embedded machine) driven by the DebugClient
// of @vscode/debugadapter-testsupport: every scenario runs against both adapters, on copies of the programs in
// programs/ (a launch builds them, and the build writes its image beside the source). The launches ask for the
// debug console, where the output can be checked; one runs the desktop program in the runner's window (under
// QT_QPA_PLATFORM=offscreen, as ctest runs it).
const { test, describe } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawn } = require('node:child_process');
const { DebugClient } = require('@vscode/debugadapter-testsupport');

// keepsHistory: the machine runs in the adapter's process, where the engine keeps an execution history.
const desktop = { name: 'desktop', runtime: process.env.GANTRY, argument: '--dap', keepsHistory: true };
const allMachines = [
  desktop,
  { name: 'embedded', runtime: process.env.KESTREL, argument: '--embedded-dap', keepsHistory: true },
  // A program on an emulated board (device-adapter.sh starts QEMU with the loader firmware).
  { name: 'board', runtime: 'sh', argument: path.join(__dirname, 'device-adapter.sh') },
];
// DAP_MACHINES picks the adapters of this run (the board's test runs apart, beside the others).
const wanted = (process.env.DAP_MACHINES || 'desktop,embedded').split(',');
const machines = allMachines.filter((m) => wanted.includes(m.name));
const desktopTest = wanted.includes('desktop') ? test : () => {};

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'kestrel-dap-'));
process.on('exit', () => fs.rmSync(folder, { recursive: true, force: true }));

// A fresh copy of a program, so that sessions running side by side never build the same file.
let copies = 0;
function program(name) {
  const target = path.join(folder, `${++copies}-${name}`);
  fs.copyFileSync(path.join(__dirname, 'programs', name), target);
  return target;
}

async function session(machine, body) {
  const client = new DebugClient(machine.runtime, machine.argument, 'kestrel');
  client.defaultTimeout = 20000;
  const output = { stdout: '', stderr: '', console: '' };
  client.on('output', (event) => { output[event.body.category] += event.body.output; });
  await client.start();
  try {
    await body(client, output);
  } finally {
    await client.stop();
  }
}

async function variablesOf(client, frameId, scopeName) {
  const scopes = await client.scopesRequest({ frameId });
  const scope = scopes.body.scopes.find((s) => s.name.startsWith(scopeName));
  const list = await client.variablesRequest({ variablesReference: scope.variablesReference });
  return Object.fromEntries(list.body.variables.map((v) => [v.name, v.value]));
}

async function topFrame(client) {
  const trace = await client.stackTraceRequest({ threadId: 1 });
  return trace.body.stackFrames[0];
}

// Launches and runs to the first stop (a breakpoint set before configurationDone, or the entry).
async function launchTo(client, args, breakpoints) {
  const stopped = client.waitForEvent('stopped');
  await client.launch(args);
  if (breakpoints)
    await client.setBreakpointsRequest({ source: { path: args.program }, breakpoints });
  await client.configurationDoneRequest();
  return stopped;
}

const exitOf = (client) => client.waitForEvent('exited');

// Launches the program, lets it run a moment, and pauses it wherever it is.
async function runThenPause(client, prog) {
  await client.launch({ console: true, program: prog });
  await client.configurationDoneRequest();
  await new Promise((resolve) => setTimeout(resolve, 300));
  const stopped = client.waitForEvent('stopped');
  await client.pauseRequest({ threadId: 1 });
  assert.strictEqual((await stopped).body.reason, 'pause');
}

for (const machine of machines) {
  describe(`the ${machine.name} adapter`, () => {
    test('a breakpoint stops with the stack and the variables, steps go into and out of a function', () =>
      session(machine, async (client) => {
        const prog = program('prog.bas');
        await client.hitBreakpoint({ console: true, program: prog }, { path: prog, line: 8 });
        let trace = await client.stackTraceRequest({ threadId: 1 });
        assert.deepStrictEqual(trace.body.stackFrames.map((f) => [f.name, f.line]), [['main', 8]]);
        assert.deepStrictEqual(await variablesOf(client, 1, 'Globals'), { TOTAL: '0', I: '1' });

        let stopped = client.waitForEvent('stopped');
        await client.stepInRequest({ threadId: 1 });
        assert.strictEqual((await stopped).body.reason, 'step');
        trace = await client.stackTraceRequest({ threadId: 1 });
        assert.deepStrictEqual(trace.body.stackFrames.map((f) => [f.name, f.line]), [['TWICE', 3], ['main', 8]]);
        assert.strictEqual((await variablesOf(client, 1, 'Locals')).N, '1');

        stopped = client.waitForEvent('stopped');
        await client.stepOutRequest({ threadId: 1 });
        await stopped;
        assert.strictEqual((await topFrame(client)).line, 9);
        assert.deepStrictEqual(await variablesOf(client, 1, 'Globals'), { TOTAL: '2', I: '1' });

        stopped = client.waitForEvent('stopped');
        await client.nextRequest({ threadId: 1 });
        await stopped;
        assert.strictEqual((await topFrame(client)).line, 7);
        const registers = await variablesOf(client, 1, 'Registers');
        assert.deepStrictEqual(Object.keys(registers), ['rp', 'rf', 'rs', 'rb', 'r0', 'r1', 'r2', 'r3']);
      }));

    test('a breakpoint on a line without code moves on, and setVariable changes what the program prints', () =>
      session(machine, async (client, output) => {
        const prog = program('prog.bas');
        await client.hitBreakpoint({ console: true, program: prog }, { path: prog, line: 10 }, { path: prog, line: 11 }, { path: prog, line: 11 });
        const scopes = await client.scopesRequest({ frameId: 1 });
        const globals = scopes.body.scopes.find((s) => s.name === 'Globals').variablesReference;
        const set = await client.setVariableRequest({ variablesReference: globals, name: 'TOTAL', value: '1000' });
        assert.strictEqual(set.body.value, '1000');
        const exited = exitOf(client);
        await client.continueRequest({ threadId: 1 });
        assert.strictEqual((await exited).body.exitCode, 0);
        assert.match(output.stdout, /total\s*1000/);
      }));

    const conditions = [
      { name: 'a condition', breakpoint: { line: 9, condition: 'I = 3' }, value: '3' },
      { name: 'a hit count', breakpoint: { line: 9, hitCondition: '4' }, value: '4' },
      { name: 'a condition over two variables', breakpoint: { line: 9, condition: 'TOTAL + I > 10' }, value: '3' },
    ];
    for (const row of conditions) {
      test(`a breakpoint with ${row.name} stops only when it holds`, () =>
        session(machine, async (client) => {
          const prog = program('prog.bas');
          const stopped = await launchTo(client, { console: true, program: prog }, [row.breakpoint]);
          assert.strictEqual(stopped.body.reason, 'breakpoint');
          const value = await client.evaluateRequest({ expression: 'I', frameId: 1, context: 'watch' });
          assert.strictEqual(value.body.result, row.value);
        }));
    }

    test('a data breakpoint stops after each statement that changes the variable', () =>
      session(machine, async (client) => {
        const prog = program('prog.bas');
        await client.hitBreakpoint({ console: true, program: prog }, { path: prog, line: 8 });
        const scopes = await client.scopesRequest({ frameId: 1 });
        const globals = scopes.body.scopes.find((s) => s.name === 'Globals').variablesReference;
        const info = await client.dataBreakpointInfoRequest({ variablesReference: globals, name: 'TOTAL' });
        const set = await client.setDataBreakpointsRequest({ breakpoints: [{ dataId: info.body.dataId }] });
        assert.strictEqual(set.body.breakpoints[0].verified, true);
        await client.setBreakpointsRequest({ source: { path: prog }, breakpoints: [] });
        for (const total of ['2', '6']) {
          const stopped = client.waitForEvent('stopped');
          await client.continueRequest({ threadId: 1 });
          assert.strictEqual((await stopped).body.reason, 'data breakpoint');
          assert.strictEqual((await topFrame(client)).line, 9);
          assert.strictEqual((await client.evaluateRequest({ expression: 'TOTAL', frameId: 1 })).body.result, total);
        }
      }));

    test('a logpoint prints instead of stopping', () =>
      session(machine, async (client, output) => {
        const prog = program('prog.bas');
        const exited = exitOf(client);
        await client.launch({ console: true, program: prog });
        await client.setBreakpointsRequest({ source: { path: prog }, breakpoints: [{ line: 9, logMessage: 'I is {I}, twice {I * 2}' }] });
        await client.configurationDoneRequest();
        assert.strictEqual((await exited).body.exitCode, 0);
        assert.match(output.console, /I is 1, twice 2\nI is 2, twice 4\nI is 3, twice 6\nI is 4, twice 8\nI is 5, twice 10\n/);
        assert.match(output.stdout, /total\s*30/);
      }));

    test('pause stops an endless loop, terminate ends it', () =>
      session(machine, async (client) => {
        await runThenPause(client, program('loop.bas'));
        const value = await client.evaluateRequest({ expression: 'I > 0', frameId: 1 });
        assert.strictEqual(value.body.result, '1');
        await client.continueRequest({ threadId: 1 });
        const terminated = client.waitForEvent('terminated');
        await client.terminateRequest();
        await terminated;
      }));

    test('pause leaves a wait for INPUT, and a line typed into the debug console is the input', () =>
      session(machine, async (client, output) => {
        await runThenPause(client, program('input.bas'));
        assert.strictEqual((await topFrame(client)).line, 2);
        const exited = exitOf(client);
        await client.continueRequest({ threadId: 1 });
        await client.evaluateRequest({ expression: '5', context: 'repl' });
        assert.strictEqual((await exited).body.exitCode, 0);
        assert.match(output.stdout, /got\s*5/);
      }));

    test('a run-time error stops at the failing statement, and the program ends after it', () =>
      session(machine, async (client) => {
        const prog = program('fail.bas');
        const stopped = await launchTo(client, { console: true, program: prog });
        assert.strictEqual(stopped.body.reason, 'exception');
        assert.match(stopped.body.text, /4/);
        assert.strictEqual((await topFrame(client)).line, 4);
        const exited = exitOf(client);
        await client.continueRequest({ threadId: 1 });
        assert.strictEqual((await exited).body.exitCode, 1);
      }));

    test('stop on entry, INPUT from the launch, goto another line', () =>
      session(machine, async (client, output) => {
        const prog = program('input.bas');
        const stopped = await launchTo(client, { console: true, program: prog, stopOnEntry: true, input: ['7'] });
        assert.strictEqual(stopped.body.reason, 'entry');
        assert.strictEqual((await topFrame(client)).line, 2);
        const exited = exitOf(client);
        await client.continueRequest({ threadId: 1 });
        await exited;
        assert.match(output.stdout, /got\s*7/);

        const again = program('prog.bas');
        const other = new DebugClient(machine.runtime, machine.argument, 'kestrel');
        let printed = '';
        other.on('output', (event) => { if (event.body.category === 'stdout') printed += event.body.output; });
        await other.start();
        try {
          await other.hitBreakpoint({ console: true, program: again }, { path: again, line: 9 });
          const targets = await other.gotoTargetsRequest({ source: { path: again }, line: 11 });
          assert.strictEqual(targets.body.targets.length, 1);
          const moved = other.waitForEvent('stopped');
          await other.gotoRequest({ threadId: 1, targetId: targets.body.targets[0].id });
          assert.strictEqual((await moved).body.reason, 'goto');
          const done = other.waitForEvent('exited');
          await other.setBreakpointsRequest({ source: { path: again }, breakpoints: [] });
          await other.continueRequest({ threadId: 1 });
          await done;
          assert.match(printed, /total\s*2\b/);
        } finally {
          await other.stop();
        }
      }));

    const historyTest = machine.keepsHistory ? test : () => {};
    historyTest('stepBack and reverseContinue show the earlier values, kestrelHistory lists the statements, the past is not changed', () =>
      session(machine, async (client) => {
        const prog = program('prog.bas');
        await client.hitBreakpoint({ console: true, program: prog }, { path: prog, line: 8 });
        const step = async (request) => {
          const stopped = client.waitForEvent('stopped');
          await request({ threadId: 1 });
          const event = await stopped;
          return [event.body.reason, (await topFrame(client)).line, await variablesOf(client, 1, 'Globals')];
        };
        assert.deepStrictEqual(await step((a) => client.nextRequest(a)), ['step', 9, { TOTAL: '2', I: '1' }]);
        assert.deepStrictEqual(await step((a) => client.nextRequest(a)), ['step', 7, { TOTAL: '2', I: '2' }]);

        const history = (args) => client.customRequest('kestrelHistory', args);
        // The run to the breakpoint and the call the step over ran through are listed statement by statement.
        let listed = (await history({})).body;
        assert.deepStrictEqual(listed.entries.map((e) => [e.line, e.variable, e.value, e.fast]),
          [[5, undefined, undefined, undefined], [6, 'I', '1', undefined], [7, undefined, undefined, undefined],
            [8, undefined, undefined, undefined], [3, 'TWICE', '2', undefined], [9, 'I', '2', undefined]]);
        assert.deepStrictEqual(listed.entries.map((e) => [e.file, e.column]),
          [[prog, 1], [prog, 1], [prog, 1], [prog, 3], [prog, 3], [prog, 3]]);
        assert.deepStrictEqual(listed.entries.map((e) => e.index), [0, 1, 2, 3, 4, 5]);
        assert.strictEqual(listed.position, 6);
        assert.deepStrictEqual((await history({ count: 1 })).body.entries.map((e) => e.line), [9]);
        const refused = await client.customRequest('kestrelHistory', { count: -1 }).catch((e) => e);
        assert.ok(refused instanceof Error);

        // A step back goes back over the call whole, as the step over went forward.
        assert.deepStrictEqual(await step((a) => client.stepBackRequest(a)), ['step', 9, { TOTAL: '2', I: '1' }]);
        assert.deepStrictEqual(await step((a) => client.stepBackRequest(a)), ['step', 8, { TOTAL: '0', I: '1' }]);
        assert.strictEqual((await history({})).body.position, 3);
        const watched = await client.evaluateRequest({ expression: 'TOTAL + 10', frameId: 1, context: 'watch' });
        assert.strictEqual(watched.body.result, '10');
        const scopes = await client.scopesRequest({ frameId: 1 });
        const globals = scopes.body.scopes.find((s) => s.name === 'Globals').variablesReference;
        const set = await client.setVariableRequest({ variablesReference: globals, name: 'TOTAL', value: '5' }).catch((e) => e);
        assert.match(String(set.message), /earlier state/);

        // Forward again through what the history holds, then on from where the program stands.
        assert.deepStrictEqual(await step((a) => client.nextRequest(a)), ['step', 9, { TOTAL: '2', I: '1' }]);
        assert.deepStrictEqual(await step((a) => client.nextRequest(a)), ['step', 7, { TOTAL: '2', I: '2' }]);
        assert.deepStrictEqual(await step((a) => client.continueRequest(a)), ['breakpoint', 8, { TOTAL: '2', I: '2' }]);
        assert.deepStrictEqual(await step((a) => client.reverseContinueRequest(a)), ['breakpoint', 8, { TOTAL: '0', I: '1' }]);
        assert.deepStrictEqual(await step((a) => client.reverseContinueRequest(a)), ['step', 5, { TOTAL: '0', I: '0' }]);
        assert.deepStrictEqual(await step((a) => client.continueRequest(a)), ['breakpoint', 8, { TOTAL: '6', I: '3' }]);
        // From breakpoint to breakpoint: a step back shows the statement just before the stop.
        assert.deepStrictEqual(await step((a) => client.stepBackRequest(a)), ['step', 7, { TOTAL: '6', I: '3' }]);
        assert.deepStrictEqual(await step((a) => client.stepBackRequest(a)), ['step', 9, { TOTAL: '6', I: '2' }]);
      }));

    // input.bas: a command, then the line it stops at and N there.
    const lineAndN = async (client, request) => {
      const event = client.waitForEvent('stopped');
      await request({ threadId: 1 });
      await event;
      return [(await topFrame(client)).line, (await variablesOf(client, 1, 'Globals')).N];
    };
    // input.bas runs to its end, having read its 7 once.
    const endReadingSevenOnce = async (client, output) => {
      const exited = exitOf(client);
      await client.continueRequest({ threadId: 1 });
      await exited;
      assert.strictEqual(output.stdout.match(/got/g).length, 1);
      assert.match(output.stdout, /got\s*7/);
    };

    historyTest('initialize offers stepBack, and a step back over INPUT never asks for it again', () =>
      session(machine, async (client, output) => {
        const capabilities = await client.initializeRequest();
        assert.strictEqual(capabilities.body.supportsStepBack, true);
        const prog = program('input.bas');
        const stopped = client.waitForEvent('stopped');
        await client.launchRequest({ console: true, program: prog, stopOnEntry: true, input: ['7'] });
        await client.configurationDoneRequest();
        await stopped;
        const step = (request) => lineAndN(client, request);
        assert.deepStrictEqual(await step((a) => client.nextRequest(a)), [3, '7']);
        assert.deepStrictEqual(await step((a) => client.stepBackRequest(a)), [2, '0']);
        assert.deepStrictEqual(await step((a) => client.stepInRequest(a)), [3, '7']);
        await endReadingSevenOnce(client, output);
      }));

    historyTest('a step back into a run at full speed that read INPUT shows the line before it, never asking again', () =>
      session(machine, async (client, output) => {
        const prog = program('input.bas');
        await client.hitBreakpoint({ console: true, program: prog, input: ['7'] }, { path: prog, line: 3 });
        const step = (request) => lineAndN(client, request);
        assert.deepStrictEqual(await step((a) => client.stepBackRequest(a)), [2, '0']);
        assert.deepStrictEqual(await step((a) => client.nextRequest(a)), [3, '7']);
        const listed = (await client.customRequest('kestrelHistory', {})).body;
        assert.deepStrictEqual(listed.entries.map((e) => [e.line, e.variable, e.value]), [[2, 'N', '7']]);
        await endReadingSevenOnce(client, output);
      }));

    if (!machine.keepsHistory) {
      test('initialize offers no stepBack, and a stepBack is refused with the reason', () =>
        session(machine, async (client) => {
          const capabilities = await client.initializeRequest();
          assert.strictEqual(capabilities.body.supportsStepBack, false);
          const prog = program('prog.bas');
          const stopped = client.waitForEvent('stopped');
          await client.launchRequest({ console: true, program: prog, stopOnEntry: true });
          await client.configurationDoneRequest();
          await stopped;
          const refused = await client.stepBackRequest({ threadId: 1 }).catch((e) => e);
          assert.match(String(refused.message), /no execution history/);
        }));
    }
  });
}

desktopTest('a VAsm program on the desktop adapter: its lines and registers', () =>
  session(desktop, async (client) => {
    const prog = path.join(folder, 'count.cod');
    fs.copyFileSync(path.join(__dirname, '..', '..', 'examples', 'count.cod'), prog);
    await client.hitBreakpoint({ console: true, program: prog }, { path: prog, line: 9 });
    assert.strictEqual((await variablesOf(client, 1, 'Registers')).r0, '0x00000001 (1)');
  }));

desktopTest('the desktop adapter runs the program in the runner\'s window unless the launch asks for the console', () =>
  session(desktop, async (client, output) => {
    const prog = program('prog.bas');
    await client.hitBreakpoint({ program: prog }, { path: prog, line: 11 });
    assert.deepStrictEqual(await variablesOf(client, 1, 'Globals'), { TOTAL: '30', I: '6' });
    const exited = exitOf(client);
    await client.continueRequest({ threadId: 1 });
    assert.strictEqual((await exited).body.exitCode, 0);
    // The window has the program's output; the debug console has none of it.
    assert.strictEqual(output.stdout, '');
  }));

// Raw bytes on a pipe: each bad message gets an error response and the adapter goes on answering.
function rawAdapter(machine) {
  const child = spawn(machine.runtime, [machine.argument]);
  let buffer = Buffer.alloc(0);
  const messages = [];
  child.stdout.on('data', (data) => {
    buffer = Buffer.concat([buffer, data]);
    for (;;) {
      const end = buffer.indexOf('\r\n\r\n');
      if (end < 0) return;
      const length = Number(/Content-Length: (\d+)/.exec(buffer.subarray(0, end).toString())[1]);
      if (buffer.length < end + 4 + length) return;
      messages.push(JSON.parse(buffer.subarray(end + 4, end + 4 + length).toString()));
      buffer = buffer.subarray(end + 4 + length);
    }
  });
  const frame = (text) => `Content-Length: ${Buffer.byteLength(text)}\r\n\r\n${text}`;
  const until = (count) => new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`only ${messages.length} answers: ${JSON.stringify(messages)}`)), 20000);
    const look = () => (messages.length >= count ? (clearTimeout(timer), resolve(messages)) : setTimeout(look, 20));
    look();
  });
  return { child, messages, frame, until, send: (bytes) => child.stdin.write(bytes) };
}

for (const machine of machines) {
  test(`the ${machine.name} adapter answers bad messages with errors and never stops answering`, async () => {
    const raw = rawAdapter(machine);
    const cases = [
      raw.frame('{"seq":1,"type":"request","command":"threads"}'),          // before initialize
      'Content-Length: lots\r\n\r\n',                                        // no usable length
      raw.frame('{"seq":2,"type":"request",'),                               // broken JSON
      raw.frame('[1,2,3]'),                                                  // not a request
      raw.frame('{"seq":3,"type":"request","command":"initialize"}'),
      raw.frame('{"seq":4,"type":"request","command":"fly"}'),              // unknown command
      raw.frame('{"seq":5,"type":"request","command":"launch","arguments":{"program":7}}'),
      raw.frame('{"seq":6,"type":"request","command":"launch","arguments":{"program":"/nowhere/x.bin"}}'),
      raw.frame('{"seq":7,"type":"request","command":"stackTrace","arguments":"no"}'),
      raw.frame('{"seq":8,"type":"request","command":"initialize"}'),        // twice
    ];
    for (const bytes of cases) raw.send(bytes);
    const answers = await raw.until(cases.length);
    assert.deepStrictEqual(answers.map((m) => [m.type, m.success]),
                           cases.map((_, i) => ['response', i === 4]));
    assert.match(answers[0].message, /initialize first/);
    assert.match(answers[5].message, /unknown command 'fly'/);
    raw.send(raw.frame('{"seq":9,"type":"request","command":"disconnect"}'));
    const code = await new Promise((resolve) => raw.child.on('exit', resolve));
    assert.strictEqual(code, 0);
  });
}
