-- Starts kestrel --lsp for the current buffer with Neovim's own client (the 0.7 API, which later versions
-- keep), waits for the diagnostic of line 2 and quits with status 0 when it names PRIMT, else 1.
local buffer = vim.api.nvim_get_current_buf()
local client = vim.lsp.start_client({
  name = 'kestrel',
  cmd = { os.getenv('KESTREL'), '--lsp' },
  root_dir = vim.fn.getcwd(),
})
if not client then
  io.stderr:write('the client did not start\n')
  vim.cmd('cquit 1')
end
vim.lsp.buf_attach_client(buffer, client)
local found = vim.wait(20000, function() return #vim.diagnostic.get(buffer) > 0 end, 50)
local diagnostics = vim.diagnostic.get(buffer)
if not found or diagnostics[1].lnum ~= 1 or not diagnostics[1].message:find('PRIMT') then
  io.stderr:write('no diagnostic on line 2: ' .. vim.inspect(diagnostics) .. '\n')
  vim.cmd('cquit 1')
end
io.stdout:write('diagnostic: ' .. diagnostics[1].message .. '\n')
vim.lsp.stop_client(client)
vim.cmd('qall!')
