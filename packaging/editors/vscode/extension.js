// Starts `kestrel --lsp` for BASIC documents: everything the editor shows beyond colours comes from the server,
// which reads the text with the compiler's own front end.
const { workspace } = require('vscode');
const { LanguageClient, TransportKind } = require('vscode-languageclient/node');

let client;

function activate(context) {
  const command = workspace.getConfiguration('kestrel').get('serverPath') || 'kestrel';
  const server = { command, args: ['--lsp'], transport: TransportKind.stdio };
  client = new LanguageClient('kestrel', 'Kestrel BASIC', server, {
    documentSelector: [{ scheme: 'file', language: 'kestrel-basic' }, { scheme: 'untitled', language: 'kestrel-basic' }],
  });
  context.subscriptions.push(client);
  return client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
