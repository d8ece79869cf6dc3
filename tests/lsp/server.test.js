// kestrel --lsp driven by the language client of vscode-languageserver-protocol over its stdio streams:
// initialize, diagnostics of a document with an error (range and code), their withdrawal once it is fixed by an
// incremental change, hover, definition, references, symbols, shutdown; then hostile bytes on a raw pipe.
const { test } = require('node:test');
const assert = require('node:assert');
const { spawn } = require('node:child_process');
const rpc = require('vscode-jsonrpc/node');
const lsp = require('vscode-languageserver-protocol');

const kestrel = process.env.KESTREL;
const uri = 'file:///nowhere/prog.bas';
const text = 'X = 1\nPRIMT X\nSUB SHOW(N)\n  PRINT N + X\nEND SUB\nSHOW(2)\n';

function start() {
  const child = spawn(kestrel, ['--lsp']);
  const connection = rpc.createMessageConnection(new rpc.StreamMessageReader(child.stdout),
                                                 new rpc.StreamMessageWriter(child.stdin));
  const published = [];
  let waiting = null;
  connection.onNotification(lsp.PublishDiagnosticsNotification.type, (params) => {
    published.push(params);
    if (waiting) waiting();
  });
  connection.listen();
  const nextDiagnostics = () => new Promise((resolve) => {
    const count = published.length;
    waiting = () => { if (published.length > count) { waiting = null; resolve(published[published.length - 1]); } };
  });
  return { child, connection, nextDiagnostics };
}

const exited = (child) => new Promise((resolve) => child.on('exit', (code) => resolve(code)));

test('a session with the real client', async () => {
  const { child, connection, nextDiagnostics } = start();
  const init = await connection.sendRequest(lsp.InitializeRequest.type,
                                            { processId: process.pid, rootUri: null, capabilities: {} });
  assert.strictEqual(init.capabilities.textDocumentSync.change, lsp.TextDocumentSyncKind.Incremental);
  assert.ok(init.capabilities.hoverProvider && init.capabilities.definitionProvider);
  connection.sendNotification(lsp.InitializedNotification.type, {});

  let diagnostics = nextDiagnostics();
  connection.sendNotification(lsp.DidOpenTextDocumentNotification.type,
                              { textDocument: { uri, languageId: 'basic', version: 1, text } });
  let published = await diagnostics;
  assert.strictEqual(published.diagnostics.length, 1);
  const [error] = published.diagnostics;
  assert.strictEqual(error.code, 7);
  assert.strictEqual(error.message, 'unknown statement PRIMT; did you mean PRINT?');
  assert.deepStrictEqual(error.range, { start: { line: 1, character: 0 }, end: { line: 1, character: 5 } });
  assert.strictEqual(error.severity, lsp.DiagnosticSeverity.Error);

  diagnostics = nextDiagnostics();
  connection.sendNotification(lsp.DidChangeTextDocumentNotification.type, {
    textDocument: { uri, version: 2 },
    contentChanges: [{ range: { start: { line: 1, character: 2 }, end: { line: 1, character: 4 } }, text: 'IN' }],
  });
  published = await diagnostics;
  assert.deepStrictEqual(published.diagnostics, []);
  assert.strictEqual(published.version, 2);

  const at = (line, character) => ({ textDocument: { uri }, position: { line, character } });
  const hover = await connection.sendRequest(lsp.HoverRequest.type, at(3, 12));
  assert.match(hover.contents.value, /X : integer/);
  assert.match(hover.contents.value, /global variable, defined at line 1/);

  const definition = await connection.sendRequest(lsp.DefinitionRequest.type, at(5, 1));
  assert.deepStrictEqual(definition, { uri, range: { start: { line: 2, character: 4 }, end: { line: 2, character: 8 } } });

  const references = await connection.sendRequest(lsp.ReferencesRequest.type,
                                                  { ...at(0, 0), context: { includeDeclaration: true } });
  assert.deepStrictEqual(references.map((r) => r.range.start.line), [0, 1, 3]);

  const symbols = await connection.sendRequest(lsp.DocumentSymbolRequest.type, { textDocument: { uri } });
  const show = symbols.find((s) => s.name === 'SUB SHOW(N)');
  assert.ok(show, JSON.stringify(symbols));
  assert.strictEqual(show.kind, lsp.SymbolKind.Function);
  assert.deepStrictEqual(show.children.map((c) => c.name), ['N : integer']);

  await assert.rejects(connection.sendRequest('textDocument/hover', at(0, 0).position),
                       (e) => e.code === lsp.ErrorCodes.InvalidParams);
  await assert.rejects(connection.sendRequest('kestrel/nothing', {}), (e) => e.code === lsp.ErrorCodes.MethodNotFound);

  await connection.sendRequest(lsp.ShutdownRequest.type);
  const code = exited(child);
  connection.sendNotification(lsp.ExitNotification.type);
  assert.strictEqual(await code, 0);
  connection.dispose();
});

// Bytes no client library would send: each bad message gets its error response and the server goes on.
test('hostile messages on a raw pipe', async () => {
  const child = spawn(kestrel, ['--lsp']);
  let out = '';
  child.stdout.on('data', (d) => { out += d; });
  const frame = (body) => `Content-Length: ${Buffer.byteLength(body)}\r\n\r\n${body}`;
  child.stdin.write(frame(JSON.stringify({ jsonrpc: '2.0', id: 1, method: 'textDocument/hover', params: {} })));
  child.stdin.write(frame('{"jsonrpc": "2.0", "id": 2, "method": '));
  child.stdin.write('Content-Length: nine\r\n\r\n');
  child.stdin.write('Content-Length: 99999999999999999999\r\n\r\n');
  child.stdin.write(frame('[1, 2, 3]'));
  child.stdin.write(frame(JSON.stringify({ jsonrpc: '2.0', id: 3, method: 'initialize', params: {} })));
  child.stdin.write(frame(JSON.stringify({ jsonrpc: '2.0', id: 4, method: 'initialize', params: {} })));
  child.stdin.write(frame(JSON.stringify({ jsonrpc: '2.0', id: 5, method: 'textDocument/definition',
                                           params: { textDocument: { uri: 'file:///x.bas' }, position: { line: 0, character: 0 } } })));
  const code = exited(child);
  child.stdin.end();  // the client goes away without shutdown
  assert.strictEqual(await code, 1);
  const replies = out.split(/Content-Length: \d+\r\n\r\n/).filter((s) => s).map((s) => JSON.parse(s));
  const codes = replies.map((r) => [r.id, r.error ? r.error.code : 'ok']);
  assert.deepStrictEqual(codes, [[1, -32002], [null, -32700], [null, -32700], [null, -32700], [null, -32600],
                                 [3, 'ok'], [4, -32600], [5, -32602]]);
});
