// The command that starts a debugger type's adapter, from the extension's own package.json: the program and
// arguments its `debuggers` entry declares, the program replaced by the path the user set for it. extension.js
// starts the adapters with it, and tests/dap/debuggers.test.js drives the commands it gives.
const pathSettings = { gantry: 'gantryPath', kestrel: 'serverPath' };

// `contribution`: an entry of contributes.debuggers; `setting(name)`: the value of kestrel.NAME or undefined.
function adapterCommand(contribution, setting) {
  const key = pathSettings[contribution.program];
  const configured = key ? setting(key) : undefined;
  return { command: configured || contribution.program, args: contribution.args || [] };
}

module.exports = { adapterCommand, pathSettings };
