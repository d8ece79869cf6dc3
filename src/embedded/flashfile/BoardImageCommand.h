#pragma once
// kestrel --board-image BOARD IMAGE --hex OUT | --uf2 OUT [--firmware FIRMWARE]: a program image as the
// flash file of a board that keeps programs (BoardFlash.h), for its drag-and-drop drive or a flash tool.

// `argc` / `argv`: the words after --board-image. Exit status 0 when the file was written, 1 when it could not
// be (the reason on stderr), 2 for a command line it does not take.
int BoardImageCommand(int argc, char** argv);
