#pragma once
// The IDE's own texts, in one place. They are shown to the user exactly as written here (UTF-8); the formats take
// their arguments through std::snprintf. The comment after each gives its sense in English.

namespace IdeText {

// Compile command: message boxes.
inline constexpr char kSaveFirst[] = "请确定文件已经保存!";          // make sure the file has been saved
inline constexpr char kCreateTempFailed[] = "创建临时文件失败!";     // failed to create the temporary file
inline constexpr char kOpenSourceFailed[] = "打开文件错误!";         // error opening the file
inline constexpr char kOpenTempFailed[] = "打开临时文件错误!";       // error opening the temporary file

// Compile command: message-list lines.
inline constexpr char kStartCompile[] = "开始编译文件 ";             // start compiling file (the path follows)
inline constexpr char kOpenFailed[] = "打开文件失败!";               // failed to open the file
inline constexpr char kCompileFailed[] = "编译失败...Error!";
inline constexpr char kCompileOk[] = "编译成功...OK!";
inline constexpr char kLinkFailed[] = "链接失败...ERROR!";           // the assembler stage is called "link"
inline constexpr char kLinkOk[] = "链接成功...OK!";
inline constexpr char kImageFailed[] = "生成目标文件失败!...ERROR!"; // the object file could not be made
inline constexpr char kImageWrittenHead[] = "生成目标文件:";         // object file generated: (the path follows)
inline constexpr char kImageWrittenTail[] = "成功!...OK";
inline constexpr char kSyntaxErrorInLine[] = "在%d行出现语法错误!";  // syntax error in line %d
inline constexpr char kLibraryMissing[] = "在%d行,%s文件没有发现!";  // in line %d, file %s not found

// Limits of the gathering and of the working paths that the build enforces with a message of its own.
inline constexpr char kUseNameTooLong[] = "在%d行,USE文件名超过19个字符!";         // line %d: USE file name over 19 characters
inline constexpr char kOutputIsSource[] = "输出文件就是源文件本身,拒绝编译: ";       // an output is the source itself; build refused: path follows
inline constexpr char kTempPathTooLong[] = "临时文件路径太长(不能超过199个字符): "; // temporary path too long (max 199): path follows

// Document and run commands of the window (note the full-width exclamation marks of the first two).
inline constexpr char kOpenDocumentFailed[] = "打开文件失败！";   // failed to open the file
inline constexpr char kCreateDocumentFailed[] = "创建文件失败！"; // failed to create the file
inline constexpr char kCompileFirst[] = "请先编译源文件!";        // compile the source file first

// The embedded machine's own lines, as it writes them (its firmware cannot share this header's texts).
inline constexpr char kEmbeddedRunError[] = "运行错误，错误代码code=%d!"; // run error, error code=%d
inline constexpr char kEmbeddedRunTime[] = "本次运行耗时%d ms";             // this run took %d ms
inline constexpr char kEmbeddedLoadFailed[] = "读入BIN文件失败!...ERROR!";  // reading the BIN file failed

// Every text above: the ones a host shows in the user's language (ide/SystemTextTranslation.h).
inline constexpr const char* kSystemTexts[] = {
    kSaveFirst, kCreateTempFailed, kOpenSourceFailed, kOpenTempFailed, kStartCompile, kOpenFailed, kCompileFailed,
    kCompileOk, kLinkFailed, kLinkOk, kImageFailed, kImageWrittenHead, kImageWrittenTail, kSyntaxErrorInLine,
    kLibraryMissing, kUseNameTooLong, kOutputIsSource, kTempPathTooLong, kOpenDocumentFailed, kCreateDocumentFailed,
    kCompileFirst, kEmbeddedRunError, kEmbeddedRunTime, kEmbeddedLoadFailed,
};

} // namespace IdeText
