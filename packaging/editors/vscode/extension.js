// Starts `kestrel --lsp` for BASIC documents: everything the editor shows beyond colours comes from the server,
// which reads the text with the compiler's own front end. The debugger types of package.json start their
// adapters (`gantry --dap`, `kestrel --embedded-dap`) from PATH or from the paths set in the settings.
const vscode = require('vscode');
const { LanguageClient, TransportKind } = require('vscode-languageclient/node');
const { adapterCommand } = require('./debuggers');

let client;

function setting(name) {
  return vscode.workspace.getConfiguration('kestrel').get(name);
}

function registerDebuggers(context) {
  for (const contribution of context.extension.packageJSON.contributes.debuggers) {
    const factory = {
      createDebugAdapterDescriptor() {
        const { command, args } = adapterCommand(contribution, setting);
        return new vscode.DebugAdapterExecutable(command, args);
      },
    };
    context.subscriptions.push(vscode.debug.registerDebugAdapterDescriptorFactory(contribution.type, factory));
  }
}

function activate(context) {
  registerDebuggers(context);
  const command = setting('serverPath') || 'kestrel';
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
