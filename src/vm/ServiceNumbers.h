// The numbered services that IN and OUT reach: one name for each number, with its meaning.
//
// IN dst,n asks input service n for a value and stores it at dst; OUT n,v hands v to output service n. A is r2 and B
// is r3 at the moment of the call; a string reference is a memory address (positive), a dynamic-string handle
// (negative) or no string (0). The numbers are the fixed interface between compiled programs and every machine: the
// plain machine serves IN 0-21 and OUT 0-5 and 10-13, the runner adds OUT 50-61, and numbers without a name do
// nothing (IN gives B back). Constants only, so the freestanding embedded machine may include it too.
#pragma once

#include <cstdint>

namespace services {

enum In : int32_t {
    InFloatToInt = 0,       // B taken as a float, truncated toward zero
    InIntToFloat = 1,       // B taken as a signed int, as a float
    InNewString = 2,        // a new empty dynamic string: its handle, 0 when none is left
    InTextToInt = 3,        // the text of B read as "%ld"; B when it holds no number
    InIntToText = 4,        // string A := B written as "%ld"
    InCopyString = 5,       // string B := the text of A
    InAppendString = 6,     // string B := its text followed by the text of A
    InStringLength = 7,     // the number of bytes in the text of B
    InFreeString = 8,       // frees the dynamic string B
    InCompareStrings = 9,   // -1, 0 or 1 as the text of B sorts before, equal to or after the text of A
    InFloatToText = 10,     // string A := B taken as a float, written as "%f"
    InTextToFloat = 11,     // the text of B read as "%f"; B when it holds no number
    InCharAt = 12,          // byte A of the text of B, sign-extended
    InSetCharAt = 13,       // byte A of the text of B := the low byte of r1
    InConstant = 14,        // the constant 65536
    InClock = 15,           // milliseconds since the process started
    InSine = 16,            // sine of B taken as a float (radians)
    InCosine = 17,          // cosine of B taken as a float
    InTangent = 18,         // tangent of B taken as a float
    InSquareRoot = 19,      // square root of B taken as a float
    InAbsInt = 20,          // absolute value of B taken as a signed int
    InAbsFloat = 21,        // absolute value of B taken as a float
};

enum Out : int32_t {
    OutPrintIntLine = 0,    // prints v as "%ld" and a line end
    OutPrintTextLine = 1,   // prints the text of v and a line end
    OutPrintText = 2,       // prints the text of v
    OutPrintInt = 3,        // prints v as "%ld"
    OutPrintChar = 4,       // prints the character whose code is the low byte of v
    OutPrintFloat = 5,      // prints v taken as a float, as "%f"
    OutReadInt = 10,        // reads a line from the console; r3 := its number ("%ld"), unchanged without one
    OutReadLine = 11,       // reads a line from the console; string B := the line with its line feed
    OutReadFloat = 12,      // reads a line from the console; r3 := its number ("%f"), unchanged without one
    OutReadFault = 13,      // stops the program with run-time error v when v is one of READ's faults (108, 109)
    OutNewPicture = 50,     // r3 := a new blank picture of width A and height B, or -2
    OutFreePicture = 51,    // frees picture B
    OutLoadPicture = 52,    // r3 := a new picture read from the TGA file named by the text of B, or -1
    OutCopyPicture = 53,    // copies a rectangle between pictures; B is the address of its nine-word block
    OutShowPicture = 54,    // shows picture B stretched over the window
    OutSetPixel = 55,       // sets one pixel; B is the address of its block
    OutGetPixel = 56,       // r3 := the colour of one pixel; B is the address of its block
    OutFillPicture = 57,    // fills a picture with one colour; B is the address of its block
    OutRedrawConsole = 58,  // repaints the console over pictures and the chart
    OutRandom = 59,         // r3 := a pseudo-random number from 0 to B - 1 (B not 0)
    OutKeyState = 60,       // r3 := 1 while the key with virtual-key code B is down, else 0
    OutChartPoint = 61,     // adds the point (A, B) to the chart; r0 and r1 give the x and y ranges
};

}  // namespace services
