// The requests that help with writing, asked by the vscode-languageserver-protocol client: completion (scope,
// keywords, a library procedure with its USE line), documentation in hover and completion, semantic tokens, signature help, prepareRename and rename (refusals
// included), and formatting as a table of texts and their indented form.
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const { spawn } = require('node:child_process');
const rpc = require('vscode-jsonrpc/node');
const lsp = require('vscode-languageserver-protocol');

let child, connection, legend, version = 0;

before(async () => {
  child = spawn(process.env.KESTREL, ['--lsp']);
  connection = rpc.createMessageConnection(new rpc.StreamMessageReader(child.stdout),
                                           new rpc.StreamMessageWriter(child.stdin));
  connection.listen();
  const init = await connection.sendRequest(lsp.InitializeRequest.type, {
    processId: process.pid, rootUri: null, capabilities: { textDocument: { rename: { prepareSupport: true } } },
  });
  assert.deepStrictEqual(init.capabilities.renameProvider, { prepareProvider: true });
  assert.ok(init.capabilities.completionProvider && init.capabilities.documentFormattingProvider);
  assert.deepStrictEqual(init.capabilities.signatureHelpProvider.triggerCharacters, ['(', ',']);
  assert.strictEqual(init.capabilities.semanticTokensProvider.full, true);
  legend = init.capabilities.semanticTokensProvider.legend;
  connection.sendNotification(lsp.InitializedNotification.type, {});
});

after(async () => {
  await connection.sendRequest(lsp.ShutdownRequest.type);
  connection.sendNotification(lsp.ExitNotification.type);
  connection.dispose();
});

// Opens `text` as a new document and returns its URI.
function open(text) {
  const uri = `file:///nowhere/edit${++version}.bas`;
  connection.sendNotification(lsp.DidOpenTextDocumentNotification.type,
                              { textDocument: { uri, languageId: 'basic', version: 1, text } });
  return uri;
}

const at = (uri, line, character) => ({ textDocument: { uri }, position: { line, character } });

const program = [
  'TOTAL = 0',                  // 0
  'SUB ADD(AMOUNT, NOTE$)',     // 1
  '  LOCALSUM = AMOUNT + 1',    // 2
  '  TOTAL = TOTAL + LOCALSUM', // 3
  'END SUB',                    // 4
  'AGAIN:',                     // 5
  'ADD(2, "x")',                // 6
  'PRINT U',                    // 7
  'GOTO AGAIN',                 // 8
].join('\n') + '\n';

test('completion offers what is in scope, the keywords and library procedures with their USE line', async () => {
  const uri = open(program);
  const labels = async (line, character) => {
    const list = await connection.sendRequest(lsp.CompletionRequest.type, at(uri, line, character));
    return new Map(list.items.map((item) => [item.label, item]));
  };
  const inside = await labels(3, 2);
  for (const name of ['AMOUNT', 'NOTE$', 'LOCALSUM', 'TOTAL', 'ADD', 'PRINT', 'WHILE', 'SELECT', 'LOOP'])
    assert.ok(inside.has(name), `${name} inside ADD`);
  assert.ok(!inside.has('AGAIN'), 'a label of the main program is not offered inside a procedure');

  const outside = await labels(7, 7);
  assert.ok(outside.has('TOTAL') && outside.has('AGAIN') && outside.has('ADD'));
  for (const local of ['AMOUNT', 'LOCALSUM', 'U']) assert.ok(!outside.has(local), `${local} in the main program`);
  assert.strictEqual(outside.get('ADD').kind, lsp.CompletionItemKind.Function);
  assert.strictEqual(outside.get('TOTAL').kind, lsp.CompletionItemKind.Variable);
  assert.strictEqual(outside.get('IF').kind, lsp.CompletionItemKind.Keyword);

  const ucase = outside.get('UCASE$');
  assert.ok(ucase, 'UCASE$ from STRING.LIB');
  assert.match(ucase.detail, /FUNCTION UCASE\$\(S\$\)/);
  assert.deepStrictEqual(ucase.additionalTextEdits, [{
    range: { start: { line: 0, character: 0 }, end: { line: 0, character: 0 } }, newText: 'USE "STRING.LIB"\n',
  }]);
  assert.strictEqual(outside.get('GCD%').additionalTextEdits[0].newText, 'USE "NUMBERS.BAS"\n');

  // A document that has the USE line already gets the procedure without an edit.
  const used = open('USE "STRING.LIB"\nPRINT U\n');
  const list = await connection.sendRequest(lsp.CompletionRequest.type, at(used, 1, 7));
  const item = list.items.find((i) => i.label === 'UCASE$');
  assert.ok(item && !item.additionalTextEdits, JSON.stringify(item));
  assert.strictEqual(list.items.filter((i) => i.label === 'UCASE$').length, 1);
});

test('a procedure\'s documentation comes from the comment above it, in hover and completion', async () => {
  const uri = open([
    'USE "STRING.LIB"',
    "' Twice N%, for the tests.",
    "' A second line of it.",
    'FUNCTION TWICE%(N%)',
    '  TWICE = N * 2',
    'END FUNCTION',
    'PRINT UCASE$("a"), TWICE(2)',
  ].join('\n') + '\n');
  const hover = async (line, character) =>
    (await connection.sendRequest(lsp.HoverRequest.type, at(uri, line, character))).contents.value;
  const library = await hover(6, 8);
  assert.match(library, /FUNCTION UCASE\$\(S\$\)/);
  assert.match(library, /S\$ with its letters a to z made capitals\./);
  assert.match(library, /STRING\.LIB/);
  assert.match(await hover(6, 21), /Twice N%, for the tests\.\nA second line of it\./);

  const items = (await connection.sendRequest(lsp.CompletionRequest.type, at(uri, 6, 6))).items;
  const documentation = (label) => items.find((item) => item.label === label).documentation;
  assert.match(documentation('UCASE$'), /^S\$ with its letters a to z made capitals\./);
  assert.match(documentation('TWICE%'), /^Twice N%/);
  // One not brought in: the item that adds the USE line carries it too.
  assert.match(documentation('GCD%'), /greatest common divisor/);
});

// Each token as [line, character, text, type, modifiers...], decoded from the protocol's relative numbers.
async function colours(text) {
  const uri = open(text);
  const { data } = await connection.sendRequest(lsp.SemanticTokensRequest.type, { textDocument: { uri } });
  const lines = text.split('\n'), tokens = [];
  let line = 0, character = 0;
  for (let i = 0; i < data.length; i += 5) {
    line += data[i];
    character = data[i] === 0 ? character + data[i + 1] : data[i + 1];
    const modifiers = legend.tokenModifiers.filter((_, bit) => data[i + 4] & (1 << bit));
    tokens.push([line, character, lines[line].slice(character, character + data[i + 2]),
                 legend.tokenTypes[data[i + 3]], ...modifiers]);
  }
  return tokens;
}

test('semantic tokens colour names by what they are and the rest as the compiler reads it', async () => {
  assert.deepStrictEqual(await colours([
    'USE "STRING.LIB"',
    "' the total",
    'SUB ADD(AMOUNT%, NOTE$)',
    '  TOTAL = AMOUNT + 1.5 : PRINT UCASE$(NOTE$)',
    'END SUB',
    'AGAIN: FOR I = 1 TO 3 : NEXT',
    'REM FOR "x" 1',
    'S$ = "ä€😀" : GOTO AGAIN',
  ].join('\n') + '\n'), [
    [0, 0, 'USE', 'keyword'], [0, 4, '"STRING.LIB"', 'string'],
    [1, 0, "' the total", 'comment'],
    [2, 0, 'SUB', 'keyword'], [2, 4, 'ADD', 'function', 'declaration'],
    [2, 8, 'AMOUNT%', 'parameter', 'declaration'], [2, 17, 'NOTE$', 'parameter', 'declaration'],
    [3, 2, 'TOTAL', 'variable', 'declaration'], [3, 10, 'AMOUNT', 'parameter'], [3, 19, '1.5', 'number'],
    [3, 25, 'PRINT', 'keyword'], [3, 31, 'UCASE$', 'function', 'defaultLibrary'], [3, 38, 'NOTE$', 'parameter'],
    [4, 0, 'END', 'keyword'], [4, 4, 'SUB', 'keyword'],
    [5, 0, 'AGAIN', 'label', 'declaration'], [5, 7, 'FOR', 'keyword'], [5, 11, 'I', 'variable', 'declaration'],
    [5, 15, '1', 'number'], [5, 17, 'TO', 'keyword'], [5, 20, '3', 'number'], [5, 24, 'NEXT', 'keyword'],
    [6, 0, 'REM', 'keyword'], [6, 3, ' FOR "x" 1', 'comment'],
    // Positions in UTF-16: the emoji takes two units.
    [7, 0, 'S$', 'variable', 'declaration'], [7, 5, '"ä€😀"', 'string'], [7, 14, 'GOTO', 'keyword'],
    [7, 19, 'AGAIN', 'label'],
  ]);
  // A statement word that the program uses as a name is coloured as the name.
  const named = await colours('STEP = 2\nPRINT STEP\n');
  assert.deepStrictEqual(named, [[0, 0, 'STEP', 'variable', 'declaration'], [0, 7, '2', 'number'], [1, 0, 'PRINT', 'keyword'],
                                 [1, 6, 'STEP', 'variable']]);
});

test('signature help names the procedure and the parameter at the caret', async () => {
  const uri = open(program + 'DIM A(3)\nPRINT MID$(A(1), 2\n');
  const cases = [
    { line: 6, character: 4, label: 'SUB ADD(AMOUNT, NOTE$)', active: 0 },
    { line: 6, character: 7, label: 'SUB ADD(AMOUNT, NOTE$)', active: 1 },
    { line: 10, character: 14, label: 'FUNCTION MID$(S$, P%, N%)', active: 0 }, // inside the array's "("
    { line: 10, character: 18, label: 'FUNCTION MID$(S$, P%, N%)', active: 1 },
  ];
  for (const c of cases) {
    const help = await connection.sendRequest(lsp.SignatureHelpRequest.type, at(uri, c.line, c.character));
    assert.ok(help, JSON.stringify(c));
    assert.strictEqual(help.signatures[0].label, c.label);
    assert.strictEqual(help.activeParameter, c.active, JSON.stringify(c));
    const [from, to] = help.signatures[0].parameters[c.active].label;
    assert.ok(to > from && !help.signatures[0].label.slice(from, to).includes(','));
  }
  assert.strictEqual(await connection.sendRequest(lsp.SignatureHelpRequest.type, at(uri, 0, 3)), null);
});

test('rename edits every place of the document, keeps type marks and refuses what it cannot do', async () => {
  const uri = open(program + 'NOTE$ = "a"\nUSE "STRING.LIB"\nPRINT UCASE$(NOTE$)\n');
  const rename = (line, character, newName) =>
    connection.sendRequest(lsp.RenameRequest.type, { ...at(uri, line, character), newName });
  const places = (edit) => edit.changes[uri].map((e) => [e.range.start.line, e.range.start.character, e.newText]);

  assert.deepStrictEqual(places(await rename(0, 1, 'SUM')), [[0, 0, 'SUM'], [3, 2, 'SUM'], [3, 10, 'SUM']]);
  assert.deepStrictEqual(places(await rename(6, 1, 'PLUS')), [[1, 4, 'PLUS'], [6, 0, 'PLUS']]);
  assert.deepStrictEqual(places(await rename(8, 6, 'START')), [[5, 0, 'START'], [8, 5, 'START']]);
  assert.deepStrictEqual(places(await rename(9, 1, 'TEXT$')), [[9, 0, 'TEXT'], [11, 13, 'TEXT']]);
  const edit = (await rename(2, 3, 'S')).changes[uri][0];
  assert.deepStrictEqual(edit.range, { start: { line: 2, character: 2 }, end: { line: 2, character: 10 } });

  const prepared = await connection.sendRequest(lsp.PrepareRenameRequest.type, at(uri, 1, 5));
  assert.deepStrictEqual(prepared, { range: { start: { line: 1, character: 4 }, end: { line: 1, character: 7 } },
                                     placeholder: 'ADD' });
  assert.strictEqual(await connection.sendRequest(lsp.PrepareRenameRequest.type, at(uri, 4, 1)), null);

  const refusals = [
    { line: 11, character: 8, newName: 'UP$', why: /defined in .*STRING\.LIB/ },
    { line: 0, character: 1, newName: 'PRINT', why: /not a name/ },
    { line: 0, character: 1, newName: '9LIVES', why: /not a name/ },
    { line: 0, character: 1, newName: 'A B', why: /not a name/ },
  ];
  for (const r of refusals) {
    await assert.rejects(rename(r.line, r.character, r.newName),
                         (e) => e.code === lsp.LSPErrorCodes.RequestFailed && r.why.test(e.message), JSON.stringify(r));
  }
  await assert.rejects(connection.sendRequest(lsp.PrepareRenameRequest.type, at(uri, 11, 8)),
                       (e) => e.code === lsp.LSPErrorCodes.RequestFailed);
});

// Each case: the text as typed, and as formatting leaves it (two spaces an indent).
const layouts = [
  ['IF X THEN\nPRINT 1\nELSEIF Y THEN\nPRINT 2\nELSE\nPRINT 3\nEND IF\n',
   'IF X THEN\n  PRINT 1\nELSEIF Y THEN\n  PRINT 2\nELSE\n  PRINT 3\nEND IF\n'],
  ['IF X THEN PRINT 1\nPRINT 2\n', 'IF X THEN PRINT 1\nPRINT 2\n'],
  ['    WHILE N < 3\nN = N + 1\n      WEND\n', 'WHILE N < 3\n  N = N + 1\nWEND\n'],
  ['FOR I = 1 TO 3\nFOR J = 1 TO 2\nPRINT I * J\nNEXT\nNEXT\n',
   'FOR I = 1 TO 3\n  FOR J = 1 TO 2\n    PRINT I * J\n  NEXT\nNEXT\n'],
  ['DO\nN = N + 1\nLOOP UNTIL N > 9\nDO WHILE N < 3 : N = N + 1 : LOOP\n',
   'DO\n  N = N + 1\nLOOP UNTIL N > 9\nDO WHILE N < 3 : N = N + 1 : LOOP\n'],
  ['SELECT CASE K\nCASE 1\nPRINT "one: IF"\nCASE ELSE\nPRINT "x"\nEND SELECT\n',
   'SELECT CASE K\nCASE 1\n  PRINT "one: IF"\nCASE ELSE\n  PRINT "x"\nEND SELECT\n'],
  ['SUB S(A)\nIF A THEN \' a comment\nPRINT A\n\nEND IF\nEND SUB\nFUNCTION F%(B)\nF = B\nEND FUNCTION\n',
   'SUB S(A)\n  IF A THEN \' a comment\n    PRINT A\n\n  END IF\nEND SUB\nFUNCTION F%(B)\n  F = B\nEND FUNCTION\n'],
  ['REM FOR a while\nDO:\nGOTO DO\nEND\n', 'REM FOR a while\nDO:\nGOTO DO\nEND\n'],
  ['WEND\nNEXT\nPRINT 1\n', 'WEND\nNEXT\nPRINT 1\n'],
  ['WHILE 1\r\nPRINT 1\r\nWEND\r\n', 'WHILE 1\r\n  PRINT 1\r\nWEND\r\n'],
];

// The edits applied from the last to the first, as a client does.
function applied(text, edits) {
  const lines = text.split('\n');
  for (const e of [...edits].reverse()) {
    const line = lines[e.range.start.line];
    lines[e.range.start.line] = line.slice(0, e.range.start.character) + e.newText + line.slice(e.range.end.character);
  }
  return lines.join('\n');
}

test('formatting indents the blocks', async () => {
  for (const [typed, formatted] of layouts) {
    const uri = open(typed);
    const edits = await connection.sendRequest(lsp.DocumentFormattingRequest.type,
                                               { textDocument: { uri }, options: { tabSize: 2, insertSpaces: true } });
    assert.strictEqual(applied(typed, edits), formatted);
  }
  const uri = open('WHILE 1\nPRINT 1\nWEND\n');
  const tabs = await connection.sendRequest(lsp.DocumentFormattingRequest.type,
                                            { textDocument: { uri }, options: { tabSize: 4, insertSpaces: false } });
  assert.deepStrictEqual(tabs.map((e) => e.newText), ['\t']);
});

// Positions no editor would send are answered, never the end of the server.
test('far-off and negative positions get an answer', async () => {
  const uri = open('IF "x\nPRINT MID$((((,,\n');
  const methods = [lsp.CompletionRequest.type, lsp.SignatureHelpRequest.type, lsp.PrepareRenameRequest.type,
                   lsp.HoverRequest.type];
  for (const method of methods) {
    for (const position of [{ line: 2147483647, character: 2147483647 }, { line: -5, character: -1 },
                            { line: 1, character: 99 }]) {
      await connection.sendRequest(method, { textDocument: { uri }, position });
    }
  }
});
