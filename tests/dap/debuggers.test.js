// The VS Code extension's debugger contribution (packaging/editors/vscode/package.json) as VS Code would use it:
// each declared debugger type's adapter is started by the command the extension's debuggers.js makes of the entry
// (the declared program and arguments), and each of its initial configurations and snippets, with ${file} a copy
// of programs/prog.bas, is launched by the DebugClient of @vscode/debugadapter-testsupport and runs to a
// breakpoint and to its end. Every attribute they use is declared with its type in configurationAttributes.
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { DebugClient } = require('@vscode/debugadapter-testsupport');

const extension = path.join(__dirname, '..', '..', 'packaging', 'editors', 'vscode');
const manifest = JSON.parse(fs.readFileSync(path.join(extension, 'package.json'), 'utf8'));
const { adapterCommand } = require(path.join(extension, 'debuggers.js'));
const built = { gantry: process.env.GANTRY, kestrel: process.env.KESTREL };

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'kestrel-debuggers-'));
process.on('exit', () => fs.rmSync(folder, { recursive: true, force: true }));
let copies = 0;

// A snippet's body holds "^\"\\${file}\"": the text of a JSON string, its $ escaped for the snippet syntax.
function fromSnippet(value) {
  return typeof value === 'string' && value.startsWith('^') ? JSON.parse(value.slice(1).replace(/\\\$/g, '$')) : value;
}

function configurations(contribution) {
  const snippets = (contribution.configurationSnippets || []).map((s) =>
    Object.fromEntries(Object.entries(s.body).map(([key, value]) => [key, fromSnippet(value)])));
  return [...(contribution.initialConfigurations || []), ...snippets];
}

const jsonType = (value) => (Array.isArray(value) ? 'array' : typeof value);

test('the extension declares both adapters, for the language, with breakpoints allowed in it', () => {
  const language = manifest.contributes.languages[0].id;
  assert.deepStrictEqual(manifest.contributes.breakpoints, [{ language }]);
  assert.deepStrictEqual(manifest.contributes.debuggers.map((d) => [d.type, d.program, d.args, d.languages]), [
    ['kestrel', 'gantry', ['--dap'], [language]],
    ['kestrel-embedded', 'kestrel', ['--embedded-dap'], [language]],
  ]);
  // The settings name other executables; without them the declared program is started from PATH.
  const [desktop] = manifest.contributes.debuggers;
  assert.deepStrictEqual(adapterCommand(desktop, () => undefined), { command: 'gantry', args: ['--dap'] });
  assert.deepStrictEqual(adapterCommand(desktop, (key) => (key === 'gantryPath' ? '/opt/g' : undefined)),
                         { command: '/opt/g', args: ['--dap'] });
  for (const key of ['kestrel.gantryPath', 'kestrel.serverPath'])
    assert.ok(manifest.contributes.configuration.properties[key], key);
});

for (const contribution of manifest.contributes.debuggers) {
  for (const configuration of configurations(contribution)) {
    test(`${contribution.type}: "${configuration.name}" starts the declared adapter and runs the program`, async () => {
      const launch = contribution.configurationAttributes.launch;
      assert.strictEqual(configuration.type, contribution.type);
      assert.strictEqual(configuration.request, 'launch');
      for (const key of launch.required) assert.ok(key in configuration, `${key} is required`);
      for (const [key, value] of Object.entries(configuration)) {
        if (['type', 'request', 'name'].includes(key)) continue;
        assert.ok(launch.properties[key], `${key} is declared`);
        assert.strictEqual(jsonType(value), launch.properties[key].type, key);
      }

      // The declared program, resolved as PATH would resolve it to the adapter built here.
      const { command, args } = adapterCommand(contribution, () => undefined);
      assert.strictEqual(path.basename(built[command] || ''), command, `${command} is one of the kit's programs`);
      assert.strictEqual(args.length, 1, 'DebugClient passes one argument');
      const prog = path.join(folder, `${++copies}-prog.bas`);
      fs.copyFileSync(path.join(__dirname, 'programs', 'prog.bas'), prog);
      const args_ = JSON.parse(JSON.stringify(configuration).replaceAll('${file}', prog.replace(/\\/g, '\\\\')));

      const client = new DebugClient(built[command], args[0], contribution.type);
      client.defaultTimeout = 20000;
      let stdout = '';
      client.on('output', (event) => { if (event.body.category === 'stdout') stdout += event.body.output; });
      await client.start();
      try {
        let stopped = client.waitForEvent('stopped');
        await client.launch(args_);
        await client.setBreakpointsRequest({ source: { path: prog }, breakpoints: [{ line: 11 }] });
        await client.configurationDoneRequest();
        if (args_.stopOnEntry) {
          assert.strictEqual((await stopped).body.reason, 'entry');
          stopped = client.waitForEvent('stopped');
          await client.continueRequest({ threadId: 1 });
        }
        assert.strictEqual((await stopped).body.reason, 'breakpoint');
        const frame = (await client.stackTraceRequest({ threadId: 1 })).body.stackFrames[0];
        assert.deepStrictEqual([frame.line, frame.source.path], [11, prog]);
        const exited = client.waitForEvent('exited');
        await client.continueRequest({ threadId: 1 });
        assert.strictEqual((await exited).body.exitCode, 0);
        // On the debug console (asked for, and always on the embedded machine) the output comes as events.
        if (args_.console || contribution.type === 'kestrel-embedded') assert.match(stdout, /total\s*30/);
      } finally {
        await client.stop();
      }
    });
  }
}
