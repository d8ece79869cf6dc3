<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<!-- The kit's own Chinese texts (src/ide/IdeTexts.h) in English. Every text of IdeText::kSystemTexts needs its
     message here; a test checks that none is missing. -->
<context>
    <name>SystemText</name>
    <message>
        <source>请确定文件已经保存!</source>
        <translation>Make sure the file has been saved!</translation>
    </message>
    <message>
        <source>创建临时文件失败!</source>
        <translation>Failed to create the temporary file!</translation>
    </message>
    <message>
        <source>打开文件错误!</source>
        <translation>Error opening the file!</translation>
    </message>
    <message>
        <source>打开临时文件错误!</source>
        <translation>Error opening the temporary file!</translation>
    </message>
    <message>
        <source>开始编译文件 </source>
        <translation>Compiling file </translation>
    </message>
    <message>
        <source>打开文件失败!</source>
        <translation>Failed to open the file!</translation>
    </message>
    <message>
        <source>编译失败...Error!</source>
        <translation>Compile failed...Error!</translation>
    </message>
    <message>
        <source>编译成功...OK!</source>
        <translation>Compile succeeded...OK!</translation>
    </message>
    <message>
        <source>链接失败...ERROR!</source>
        <translation>Link failed...ERROR!</translation>
    </message>
    <message>
        <source>链接成功...OK!</source>
        <translation>Link succeeded...OK!</translation>
    </message>
    <message>
        <source>生成目标文件失败!...ERROR!</source>
        <translation>Writing the program image failed!...ERROR!</translation>
    </message>
    <message>
        <source>生成目标文件:</source>
        <translation>Program image </translation>
    </message>
    <message>
        <source>成功!...OK</source>
        <translation> written!...OK</translation>
    </message>
    <message>
        <source>在%d行出现语法错误!</source>
        <translation>Syntax error in line %d!</translation>
    </message>
    <message>
        <source>在%d行,%s文件没有发现!</source>
        <translation>Line %d: file %s not found!</translation>
    </message>
    <message>
        <source>在%d行,USE文件名超过19个字符!</source>
        <translation>Line %d: the USE file name is longer than 19 characters!</translation>
    </message>
    <message>
        <source>输出文件就是源文件本身,拒绝编译: </source>
        <translation>An output file is the source itself; the build is refused: </translation>
    </message>
    <message>
        <source>临时文件路径太长(不能超过199个字符): </source>
        <translation>The temporary path is too long (199 characters at most): </translation>
    </message>
    <message>
        <source>打开文件失败！</source>
        <translation>Failed to open the file!</translation>
    </message>
    <message>
        <source>创建文件失败！</source>
        <translation>Failed to write the file!</translation>
    </message>
    <message>
        <source>请先编译源文件!</source>
        <translation>Compile the source file first!</translation>
    </message>
    <message>
        <source>运行错误，错误代码code=%d!</source>
        <translation>Run error, error code=%d!</translation>
    </message>
    <message>
        <source>本次运行耗时%d ms</source>
        <translation>Run time: %d ms</translation>
    </message>
    <message>
        <source>读入BIN文件失败!...ERROR!</source>
        <translation>Reading the BIN file failed!...ERROR!</translation>
    </message>
</context>
</TS>
