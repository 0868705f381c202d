<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>BellForecast</name>
    <message>
        <location filename="../src/schedule/bellforecast.cpp" line="17"/>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <location filename="../src/schedule/bellforecast.cpp" line="22"/>
        <location filename="../src/widgets/nextbellpanel.cpp" line="46"/>
        <source>%1 to go</source>
        <translation>还有 %1</translation>
    </message>
    <message>
        <location filename="../src/schedule/bellforecast.cpp" line="26"/>
        <source>%1 days %2 to go</source>
        <translation>还有 %1天 %2</translation>
    </message>
    <message>
        <location filename="../src/schedule/bellforecast.cpp" line="30"/>
        <source>A holiday today: daily, weekly and monthly plans do not play</source>
        <translation>今日为节假日，每天/每周/每月计划不播放</translation>
    </message>
    <message>
        <location filename="../src/schedule/bellforecast.cpp" line="35"/>
        <source>A holiday today: does not play</source>
        <translation>今日为节假日，不播放</translation>
    </message>
    <message>
        <location filename="../src/schedule/bellforecast.cpp" line="40"/>
        <source>A make-up working day today, as on %1</source>
        <translation>今日调休上班，按%1</translation>
    </message>
    <message>
        <location filename="../src/schedule/bellforecast.cpp" line="44"/>
        <source>A make-up working day today, as on %1: does not play</source>
        <translation>今日调休上班，按%1，不播放</translation>
    </message>
    <message>
        <location filename="../src/schedule/bellforecast.cpp" line="49"/>
        <source>Today is within the limit dates (%1 to %2): does not play</source>
        <translation>今日在限制日期内（%1 至 %2），不播放</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <location filename="../src/console/commandline.cpp" line="13"/>
        <source>usage:
  zivevediza [--data-dir DIR]              the window
  zivevediza --headless [--data-dir DIR]   the scheduler without a screen; reports go to
                                           standard error, SIGTERM or SIGINT stops it
  zivevediza next [--from &quot;yyyy-MM-dd HH:mm[:ss]&quot;] [--days N]
                                           the bells that will ring (default: now, 7 days):
                                           time, plan type, ID, plan name, music file
  zivevediza plans                         every stored plan
  zivevediza holidays                      every holiday
  zivevediza log [--all]                   today&apos;s run log (all of it with --all), newest first
  zivevediza export FILE.csv               plans and holidays as CSV
  zivevediza export --ical FILE.ics [--days N]
                                           the coming bells as calendar events (default 7 days)
  zivevediza import FILE.csv               adds the plans and holidays of a CSV file: all rows
                                           or, when any row is wrong, none; not while a
                                           scheduler runs on the Data folder
  zivevediza import FILE.ics               adds each all-day event of a calendar file as a
                                           holiday: all events or none, as with CSV
  zivevediza web-password                  sets the web console&apos;s password, read from standard
                                           input (asked twice on a terminal)
  zivevediza web [--web ADDRESS:PORT]      the web console alone, beside a scheduler that runs
                                           on the same Data folder (the window and --headless
                                           start it themselves when asked for a console)
  zivevediza --help                        this text
  zivevediza --version                     the program&apos;s version

The window and --headless take --web ADDRESS:PORT: the web console listens there (else on
[Web] Listen= of Config.ini, if set), in a process of its own; it starts only once a password
is set, and off loopback only with TLS or [Web] AllowPlainHttp=true.

Every command takes --data-dir DIR. The Data folder is DIR, else a Data folder beside the
executable, else $XDG_DATA_HOME/zivevediza/Data (~/.local/share/zivevediza/Data), made on the
first start. Output is one line per row, fields separated by tabs; a tab, line break or
backslash inside a field is written \t, \n or \\, any other control character \xHH.
Exit status: 0 done, 1 a store error or refused import, 2 a bad command line, 3 a scheduler
runs on the Data folder already (--headless), 4 the web console is not set up to start (web).
</source>
        <translation>用法:
  zivevediza [--data-dir DIR]              打开窗口
  zivevediza --headless [--data-dir DIR]   不用屏幕运行定时播放; 报告写到标准错误,
                                           SIGTERM 或 SIGINT 使它停止
  zivevediza next [--from &quot;yyyy-MM-dd HH:mm[:ss]&quot;] [--days N]
                                           将要播放的铃声 (默认: 从现在起 7 天):
                                           时间、计划类型、ID、计划名称、音乐文件
  zivevediza plans                         所有已保存的计划
  zivevediza holidays                      所有节假日
  zivevediza log [--all]                   今天的播放日志 (加 --all 为全部), 最新的在前
  zivevediza export FILE.csv               把计划和节假日导出为 CSV
  zivevediza export --ical FILE.ics [--days N]
                                           把将要播放的铃声导出为日历事件 (默认 7 天)
  zivevediza import FILE.csv               添加 CSV 文件中的计划和节假日: 全部行,
                                           或者 (只要有一行有错) 一行也不添加; 有定时播放
                                           在此数据文件夹上运行时不能导入
  zivevediza import FILE.ics               把日历文件中的每个全天事件添加为节假日:
                                           与 CSV 一样, 全部事件或一个也不添加
  zivevediza web-password                  设置网页控制台的密码, 从标准输入读取
                                           (在终端上要输入两次)
  zivevediza web [--web 地址:端口]         单独运行网页控制台, 与在同一数据文件夹上运行的
                                           定时播放并行 (窗口和 --headless 在需要控制台时
                                           会自行启动它)
  zivevediza --help                        显示本说明
  zivevediza --version                     显示程序版本

窗口和 --headless 可以加 --web 地址:端口: 网页控制台在那里监听 (否则在 Config.ini 的
[Web] Listen= 上, 如已设置), 它运行在单独的进程中; 只有设置了密码它才会启动, 且在本机以外
的地址上只有使用 TLS 或设置了 [Web] AllowPlainHttp=true 时才会启动。

每个命令都可以加 --data-dir DIR。数据文件夹是 DIR, 否则是可执行文件旁边的 Data 文件夹,
否则是 $XDG_DATA_HOME/zivevediza/Data (~/.local/share/zivevediza/Data), 首次启动时创建。
输出每行一条记录, 字段之间用制表符分隔; 字段中的制表符、换行符和反斜杠写作 \t、\n 和 \\,
其他控制字符写作 \xHH。
退出状态: 0 完成, 1 数据库错误或导入被拒绝, 2 命令行有误, 3 已有定时播放在此数据文件夹上
运行 (--headless), 4 网页控制台的设置不允许它启动 (web)。
</translation>
    </message>
    <message>
        <location filename="../src/console/commandline.cpp" line="80"/>
        <source>--data-dir needs a folder</source>
        <translation>--data-dir 后面需要一个文件夹</translation>
    </message>
    <message>
        <location filename="../src/console/commandline.cpp" line="83"/>
        <source>--data-dir given twice</source>
        <translation>--data-dir 给了两次</translation>
    </message>
    <message>
        <location filename="../src/console/commandline.cpp" line="62"/>
        <source>Try &apos;zivevediza --help&apos; for the usage.</source>
        <translation>用法见 &apos;zivevediza --help&apos;。</translation>
    </message>
    <message>
        <location filename="../src/console/commandline.cpp" line="133"/>
        <source>unknown command &apos;%1&apos;</source>
        <translation>未知的命令 &apos;%1&apos;</translation>
    </message>
    <message>
        <location filename="../src/console/commandline.cpp" line="149"/>
        <source>--from needs a time &quot;yyyy-MM-dd HH:mm:ss&quot; or &quot;yyyy-MM-dd HH:mm&quot;</source>
        <translation>--from 后面需要一个时间 &quot;yyyy-MM-dd HH:mm:ss&quot; 或 &quot;yyyy-MM-dd HH:mm&quot;</translation>
    </message>
    <message>
        <location filename="../src/console/commandline.cpp" line="158"/>
        <source>--days needs a number from 1 to %1</source>
        <translation>--days 后面需要一个 1 到 %1 之间的数字</translation>
    </message>
    <message>
        <location filename="../src/console/commandline.cpp" line="172"/>
        <source>--ical needs a file</source>
        <translation>--ical 后面需要一个文件</translation>
    </message>
    <message>
        <location filename="../src/console/commandline.cpp" line="180"/>
        <source>unexpected argument &apos;%1&apos; for %2</source>
        <translation>%2 不接受参数 &apos;%1&apos;</translation>
    </message>
    <message>
        <location filename="../src/console/commandline.cpp" line="187"/>
        <source>%1 needs a file</source>
        <translation>%1 需要一个文件</translation>
    </message>
    <message>
        <location filename="../src/console/commandline.cpp" line="190"/>
        <source>--days goes with export --ical only</source>
        <translation>--days 只能与 export --ical 一起使用</translation>
    </message>
</context>
<context>
    <name>Commands</name>
    <message>
        <location filename="../src/console/commands.cpp" line="55"/>
        <location filename="../src/console/commands.cpp" line="177"/>
        <source>zivevediza: cannot write %1: %2
</source>
        <translation>zivevediza: 无法写入 %1: %2
</translation>
    </message>
    <message>
        <location filename="../src/console/commands.cpp" line="73"/>
        <source>zivevediza: a scheduler is running on %1; stop it before importing (nothing imported)
</source>
        <translation>zivevediza: 有定时播放正在 %1 上运行; 请先停止它再导入 (没有导入任何内容)
</translation>
    </message>
    <message>
        <location filename="../src/console/commands.cpp" line="81"/>
        <source>zivevediza: cannot read %1: %2
</source>
        <translation>zivevediza: 无法读取 %1: %2
</translation>
    </message>
    <message>
        <location filename="../src/console/commands.cpp" line="98"/>
        <source>zivevediza: nothing imported
</source>
        <translation>zivevediza: 没有导入任何内容
</translation>
    </message>
    <message>
        <location filename="../src/console/commands.cpp" line="105"/>
        <source>%1 plan</source>
        <translation>%1 个计划</translation>
    </message>
    <message>
        <location filename="../src/console/commands.cpp" line="106"/>
        <source>%1 plans</source>
        <translation>%1 个计划</translation>
    </message>
    <message>
        <location filename="../src/console/commands.cpp" line="109"/>
        <source>%1 holiday</source>
        <translation>%1 个节假日</translation>
    </message>
    <message>
        <location filename="../src/console/commands.cpp" line="110"/>
        <source>%1 holidays</source>
        <translation>%1 个节假日</translation>
    </message>
    <message>
        <location filename="../src/console/commands.cpp" line="120"/>
        <source>imported %1 and %2
</source>
        <translation>已导入 %1 和 %2
</translation>
    </message>
    <message>
        <location filename="../src/console/commands.cpp" line="125"/>
        <source>%1 make-up working day</source>
        <translation>%1 个调休上班日</translation>
    </message>
    <message>
        <location filename="../src/console/commands.cpp" line="126"/>
        <source>%1 make-up working days</source>
        <translation>%1 个调休上班日</translation>
    </message>
    <message>
        <location filename="../src/console/commands.cpp" line="127"/>
        <source>imported %1, %2 and %3
</source>
        <translation>已导入 %1、%2 和 %3
</translation>
    </message>
    <message>
        <location filename="../src/console/commands.cpp" line="113"/>
        <source>imported %1
</source>
        <translation>已导入 %1
</translation>
    </message>
    <message>
        <location filename="../src/console/commands.cpp" line="115"/>
        <source>imported %1, skipped %2 already there
</source>
        <translation>已导入 %1, 跳过 %2 个已有的
</translation>
    </message>
</context>
<context>
    <name>DataFolder</name>
    <message>
        <location filename="../src/console/datafolder.cpp" line="34"/>
        <source>The Data folder &quot;%1&quot; does not exist.<byte value="xd"/>Check the path of --data-dir, or leave --data-dir out to use the default Data folder.</source>
        <translation>数据文件夹“%1”不存在。<byte value="xd"/>请检查 --data-dir 的路径，或去掉 --data-dir 以使用默认的数据文件夹。</translation>
    </message>
    <message>
        <location filename="../src/console/datafolder.cpp" line="40"/>
        <source>The Data folder &quot;%1&quot; holds no database file Data.dll.<byte value="xd"/>Name a folder that holds Data.dll and Config.ini, or leave --data-dir out to use the default Data folder.</source>
        <translation>数据文件夹“%1”中没有数据库文件 Data.dll。<byte value="xd"/>请指定含有 Data.dll 和 Config.ini 的文件夹，或去掉 --data-dir 以使用默认的数据文件夹。</translation>
    </message>
    <message>
        <location filename="../src/console/datafolder.cpp" line="65"/>
        <source>cannot read %1: %2</source>
        <translation>无法读取 %1: %2</translation>
    </message>
    <message>
        <location filename="../src/console/datafolder.cpp" line="69"/>
        <source>cannot write %1: %2</source>
        <translation>无法写入 %1: %2</translation>
    </message>
    <message>
        <location filename="../src/console/datafolder.cpp" line="73"/>
        <source>cannot read %1: it is not a regular file</source>
        <translation>无法读取 %1: 它不是普通文件</translation>
    </message>
    <message>
        <location filename="../src/console/datafolder.cpp" line="127"/>
        <source>%1 does not exist and there is no template database in %2</source>
        <translation>%1 不存在, 而且 %2 中没有模板数据库</translation>
    </message>
    <message>
        <location filename="../src/console/datafolder.cpp" line="134"/>
        <source>cannot make the folder %1: %2</source>
        <translation>无法创建文件夹 %1: %2</translation>
    </message>
    <message>
        <location filename="../src/console/datafolder.cpp" line="138"/>
        <source>cannot make a folder in %1: %2</source>
        <translation>无法在 %1 中创建文件夹: %2</translation>
    </message>
    <message>
        <location filename="../src/console/datafolder.cpp" line="154"/>
        <source>the template in %1 has no database key setting</source>
        <translation>%1 中的模板没有数据库密钥设置</translation>
    </message>
    <message>
        <location filename="../src/console/datafolder.cpp" line="162"/>
        <source>cannot give the copy of %1 a key of its own: %2</source>
        <translation>无法给 %1 的副本设置自己的密钥: %2</translation>
    </message>
    <message>
        <location filename="../src/console/datafolder.cpp" line="174"/>
        <source>cannot make %1</source>
        <translation>无法创建 %1</translation>
    </message>
    <message>
        <location filename="../src/console/datafolder.cpp" line="232"/>
        <source>it is a symbolic link</source>
        <translation>它是符号链接</translation>
    </message>
    <message>
        <location filename="../src/console/datafolder.cpp" line="236"/>
        <source>it is not a regular file</source>
        <translation>它不是普通文件</translation>
    </message>
    <message>
        <location filename="../src/console/datafolder.cpp" line="238"/>
        <source>it belongs to another user</source>
        <translation>它属于其他用户</translation>
    </message>
    <message>
        <location filename="../src/console/datafolder.cpp" line="241"/>
        <source>%1 holds the database key and can be read by other users; it was left as it is because %2: make it readable by its owner only</source>
        <translation>%1 保存着数据库密钥, 其他用户可以读取它; 因为%2, 没有改动它: 请让它只能由所有者读取</translation>
    </message>
    <message>
        <location filename="../src/console/datafolder.cpp" line="252"/>
        <source>%1 holds the database key and can be read by other users; it could not be made private: make it readable by its owner only</source>
        <translation>%1 保存着数据库密钥, 其他用户可以读取它; 无法把它改为私有: 请让它只能由所有者读取</translation>
    </message>
    <message>
        <location filename="../src/console/datafolder.cpp" line="256"/>
        <source>%1 holds the database key and could be read by other users: it is now readable by its owner only</source>
        <translation>%1 保存着数据库密钥, 其他用户曾可以读取它: 现在它只能由所有者读取</translation>
    </message>
    <message>
        <location filename="../src/console/datafolder.cpp" line="275"/>
        <source>The database key cannot be read for now: %1</source>
        <translation>暂时无法读取数据库密钥: %1</translation>
    </message>
</context>
<context>
    <name>DayTimeline</name>
    <message>
        <location filename="../src/widgets/daytimeline.cpp" line="35"/>
        <source>one-time</source>
        <translation>一次性</translation>
    </message>
    <message>
        <location filename="../src/widgets/daytimeline.cpp" line="36"/>
        <source>daily</source>
        <translation>每天</translation>
    </message>
    <message>
        <location filename="../src/widgets/daytimeline.cpp" line="37"/>
        <source>weekly</source>
        <translation>每周</translation>
    </message>
    <message>
        <location filename="../src/widgets/daytimeline.cpp" line="38"/>
        <source>monthly</source>
        <translation>每月</translation>
    </message>
    <message>
        <location filename="../src/widgets/daytimeline.cpp" line="138"/>
        <source>past</source>
        <translation>已过</translation>
    </message>
    <message>
        <location filename="../src/widgets/daytimeline.cpp" line="141"/>
        <source>next to play</source>
        <translation>下一次播放</translation>
    </message>
    <message>
        <location filename="../src/widgets/daytimeline.cpp" line="144"/>
        <source>to play</source>
        <translation>待播放</translation>
    </message>
    <message>
        <location filename="../src/widgets/daytimeline.cpp" line="147"/>
        <source>%1 (%2)
Begin time: %3  End time: %4
Music: %5
%6</source>
        <translation>%1（%2）
开始时间: %3  结束时间: %4
播放内容: %5
%6</translation>
    </message>
    <message>
        <location filename="../src/widgets/daytimeline.cpp" line="186"/>
        <source>Today&apos;s bells (%1)</source>
        <translation>今日播放 (%1)</translation>
    </message>
    <message>
        <location filename="../src/widgets/daytimeline.cpp" line="191"/>
        <source>  next: %1 %2</source>
        <translation>　下一次: %1 %2</translation>
    </message>
    <message>
        <location filename="../src/widgets/daytimeline.cpp" line="295"/>
        <source>No bells today</source>
        <translation>今日无播放计划</translation>
    </message>
</context>
<context>
    <name>DuePlanChecker</name>
    <message>
        <location filename="../src/schedule/dueplanchecker.cpp" line="15"/>
        <source>[%1] %2 (%3 %4) did not play: the playing list holds a plan of that name.</source>
        <translation>【%1】%2 (%3 %4) 未能播放：播放列表中已有同名计划。</translation>
    </message>
</context>
<context>
    <name>EditorHub</name>
    <message>
        <location filename="../src/app/editorhub.cpp" line="36"/>
        <source>Import calendar</source>
        <translation>导入日历</translation>
    </message>
    <message>
        <location filename="../src/app/editorhub.cpp" line="40"/>
        <source>Calendar files (*.ics *.ICS)</source>
        <translation>日历文件 (*.ics *.ICS)</translation>
    </message>
    <message>
        <location filename="../src/app/editorhub.cpp" line="44"/>
        <source>Cannot read the calendar file %1: %2</source>
        <translation>无法读取日历文件 %1：%2</translation>
    </message>
    <message>
        <location filename="../src/app/editorhub.cpp" line="48"/>
        <source>%1 is not a file that can be read.</source>
        <translation>%1 不是可以读取的文件。</translation>
    </message>
    <message>
        <location filename="../src/app/editorhub.cpp" line="52"/>
        <source>The calendar was not imported; no holiday was added:<byte value="xd"/></source>
        <translation>日历未导入，没有添加任何节假日：<byte value="xd"/></translation>
    </message>
    <message>
        <location filename="../src/app/editorhub.cpp" line="56"/>
        <source>%1 holidays imported from the calendar.</source>
        <translation>已从日历导入 %1 个节假日。</translation>
    </message>
    <message>
        <location filename="../src/app/editorhub.cpp" line="60"/>
        <source><byte value="xd"/>%1 more events are the same as holidays already stored and were skipped:<byte value="xd"/></source>
        <translation><byte value="xd"/>另有 %1 个事件与已有的节假日相同，已跳过：<byte value="xd"/></translation>
    </message>
    <message>
        <location filename="../src/app/editorhub.cpp" line="64"/>
        <source>… %1 more</source>
        <translation>……另有 %1 条</translation>
    </message>
</context>
<context>
    <name>Editors</name>
    <message>
        <location filename="../src/editors/editortexts.h" line="16"/>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="20"/>
        <source>Change</source>
        <translation>修改</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="24"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="29"/>
        <source>Add: </source>
        <translation>添加: </translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="33"/>
        <source>Change: </source>
        <translation>修改: </translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="37"/>
        <source>Add: excluded holidays</source>
        <translation>添加: 排除节假日</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="41"/>
        <source>Change: excluded holidays</source>
        <translation>修改: 排除节假日</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="47"/>
        <source>Timing</source>
        <translation>定时信息</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="51"/>
        <source>What to play (MP3, a file may be dropped here)</source>
        <translation>播放内容（MP3格式，支持拖放）</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="55"/>
        <source>Music file:</source>
        <translation>音乐文件:</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="59"/>
        <source>Choose a music file</source>
        <translation>选择音乐文件</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="63"/>
        <source>Play time</source>
        <translation>播放时间</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="67"/>
        <source>Good to know: the plan is done when its music ends or its end time comes</source>
        <translation>温馨提示: 音乐播放结束或到了结束时间则该计划成功完成</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="72"/>
        <source>Begin time:</source>
        <translation>开始时间:</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="76"/>
        <source>End time:</source>
        <translation>结束时间:</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="80"/>
        <source>h</source>
        <translation>时</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="84"/>
        <source>min</source>
        <translation>分</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="88"/>
        <source>s</source>
        <translation>秒</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="92"/>
        <source>Duration:</source>
        <translation>持续时长:</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="96"/>
        <source>Limit dates</source>
        <translation>限制日期</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="100"/>
        <source>Date range:</source>
        <translation>日期范围:</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="104"/>
        <source>to</source>
        <translation>至</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="108"/>
        <source>Note:-</source>
        <translation>提示:-</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="112"/>
        <source>Plan name:</source>
        <translation>计划名称:</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="116"/>
        <source>Play date:</source>
        <translation>播放日期:</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="120"/>
        <source>Play date:  every day</source>
        <translation>播放日期:  每天</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="124"/>
        <source>Play date:   every month on day</source>
        <translation>播放日期:   每月</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="128"/>
        <source>of the month</source>
        <translation>号</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="133"/>
        <source>MP3 music (*.mp3)</source>
        <translation>Mp3音乐 (*.mp3)</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="140"/>
        <source>Duration: </source>
        <translation>持续时长: </translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="144"/>
        <source>Duration: [end time] must be later than [begin time]!</source>
        <translation>持续时长:【结束时间】必须大于【开始时间】！</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="151"/>
        <source>Note: </source>
        <translation>提示: </translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="161"/>
        <source>Note: only MP3 files can be chosen!</source>
        <translation>提示: 只能选择mp3！</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="181"/>
        <source>Holiday name:</source>
        <translation>节假日名称:</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="185"/>
        <source>Begin date:</source>
        <translation>开始日期:</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="189"/>
        <source>End date:</source>
        <translation>结束日期:</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="193"/>
        <source>Kind:</source>
        <translation>类型:</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="197"/>
        <source>As on:</source>
        <translation>按周:</translation>
    </message>
    <message>
        <location filename="../src/editors/editortexts.h" line="201"/>
        <source>Date:</source>
        <translation>日期:</translation>
    </message>
</context>
<context>
    <name>Headless</name>
    <message>
        <location filename="../src/console/headless.cpp" line="61"/>
        <source>no instance lock: %1</source>
        <translation>没有实例锁: %1</translation>
    </message>
    <message>
        <location filename="../src/console/headless.cpp" line="110"/>
        <source>the web console cannot reach this scheduler: %1</source>
        <translation>网页控制台无法连接到此定时播放: %1</translation>
    </message>
    <message>
        <location filename="../src/console/headless.cpp" line="78"/>
        <source>stopping on %1</source>
        <translation>收到 %1, 正在停止</translation>
    </message>
    <message>
        <location filename="../src/console/headless.cpp" line="90"/>
        <source>bell starts: %1 %2</source>
        <translation>开始播放: %1 %2</translation>
    </message>
    <message>
        <location filename="../src/console/headless.cpp" line="95"/>
        <source>bell ends: %1 %2</source>
        <translation>播放结束: %1 %2</translation>
    </message>
    <message>
        <location filename="../src/console/headless.cpp" line="101"/>
        <source>running without a screen on the Data folder %1</source>
        <translation>不用屏幕运行, 数据文件夹 %1</translation>
    </message>
    <message>
        <location filename="../src/console/headless.cpp" line="35"/>
        <source>%1 run-log records could not be written and are lost</source>
        <translation>%1 条播放日志记录无法写入, 已丢失</translation>
    </message>
    <message>
        <location filename="../src/console/headless.cpp" line="120"/>
        <source>stopped</source>
        <translation>已停止</translation>
    </message>
</context>
<context>
    <name>Import</name>
    <message>
        <location filename="../src/console/calendarreader.cpp" line="100"/>
        <location filename="../src/console/csv.cpp" line="117"/>
        <source>a NUL byte</source>
        <translation>含有 NUL 字节</translation>
    </message>
    <message>
        <location filename="../src/console/calendarreader.cpp" line="102"/>
        <location filename="../src/console/csv.cpp" line="135"/>
        <source>not valid UTF-8</source>
        <translation>不是有效的 UTF-8</translation>
    </message>
    <message>
        <location filename="../src/console/csv.cpp" line="140"/>
        <source>neither UTF-8 nor GB18030 text</source>
        <translation>既不是 UTF-8 也不是 GB18030 文本</translation>
    </message>
    <message>
        <location filename="../src/console/csv.cpp" line="188"/>
        <source>a quoted field is not closed</source>
        <translation>引号中的字段没有结束引号</translation>
    </message>
    <message>
        <location filename="../src/console/csv.cpp" line="213"/>
        <source>text after a closing quote</source>
        <translation>结束引号后面还有文字</translation>
    </message>
    <message>
        <location filename="../src/console/csv.cpp" line="221"/>
        <source>a quote inside an unquoted field</source>
        <translation>没有引号的字段中含有引号</translation>
    </message>
    <message>
        <location filename="../src/console/importchecks.cpp" line="48"/>
        <source>play date %1 is not a yyyy-MM-dd date</source>
        <translation>播放日期 %1 不是 yyyy-MM-dd 格式的日期</translation>
    </message>
    <message>
        <location filename="../src/console/importchecks.cpp" line="51"/>
        <source>play date of a daily plan must be %1</source>
        <translation>每天计划的播放日期必须是 %1</translation>
    </message>
    <message>
        <location filename="../src/console/importchecks.cpp" line="55"/>
        <source>weekday text %1 is not like &apos;周一、三、五&apos;</source>
        <translation>星期 %1 的写法不像 &apos;周一、三、五&apos;</translation>
    </message>
    <message>
        <location filename="../src/console/importchecks.cpp" line="58"/>
        <source>monthly day %1 is not &apos;每月 N 号&apos; with N from 1 to 31</source>
        <translation>每月的日子 %1 不是 &apos;每月 N 号&apos; (N 为 1 到 31)</translation>
    </message>
    <message>
        <location filename="../src/console/importchecks.cpp" line="70"/>
        <source>a one-time plan has no limit range: both limit dates must be %1</source>
        <translation>一次性计划没有限制日期范围: 两个限制日期都必须是 %1</translation>
    </message>
    <message>
        <location filename="../src/console/importchecks.cpp" line="79"/>
        <source>limit date %1 is neither a yyyy-MM-dd date nor both %2</source>
        <translation>限制日期 %1 既不是 yyyy-MM-dd 格式的日期, 也不是两个都为 %2</translation>
    </message>
    <message>
        <location filename="../src/console/importchecks.cpp" line="95"/>
        <source>unknown plan type %1</source>
        <translation>未知的计划类型 %1</translation>
    </message>
    <message>
        <location filename="../src/console/importchecks.cpp" line="98"/>
        <location filename="../src/console/importchecks.cpp" line="116"/>
        <source>status %1 is neither %2 nor %3</source>
        <translation>状态 %1 既不是 %2 也不是 %3</translation>
    </message>
    <message>
        <location filename="../src/console/importchecks.cpp" line="105"/>
        <source>time %1 is not an HH:mm:ss time</source>
        <translation>时间 %1 不是 HH:mm:ss 格式的时间</translation>
    </message>
    <message>
        <location filename="../src/console/importchecks.cpp" line="121"/>
        <source>date %1 is not a yyyy-MM-dd date</source>
        <translation>日期 %1 不是 yyyy-MM-dd 格式的日期</translation>
    </message>
    <message>
        <location filename="../src/console/planexchange.cpp" line="46"/>
        <source>music file &apos;%1&apos; does not exist</source>
        <translation>音乐文件 &apos;%1&apos; 不存在</translation>
    </message>
    <message>
        <location filename="../src/console/planexchange.cpp" line="48"/>
        <source>music file &apos;%1&apos; cannot be read</source>
        <translation>音乐文件 &apos;%1&apos; 无法读取</translation>
    </message>
    <message>
        <location filename="../src/console/planexchange.cpp" line="50"/>
        <source>music file &apos;%1&apos; is not an MP3 file</source>
        <translation>音乐文件 &apos;%1&apos; 不是 MP3 文件</translation>
    </message>
    <message>
        <location filename="../src/console/planexchange.cpp" line="82"/>
        <source>overlaps the %1 plan &apos;%2&apos; (%3 to %4) on a day both ring</source>
        <translation>与%1计划 &apos;%2&apos;（%3 至 %4）在同一天的播放时间重叠</translation>
    </message>
    <message>
        <location filename="../src/console/planexchange.cpp" line="98"/>
        <source>plan name is empty</source>
        <translation>计划名称为空</translation>
    </message>
    <message>
        <location filename="../src/console/planexchange.cpp" line="100"/>
        <source>play date names no day</source>
        <translation>播放日期没有指定任何一天</translation>
    </message>
    <message>
        <location filename="../src/console/planexchange.cpp" line="102"/>
        <source>music file is empty</source>
        <translation>音乐文件为空</translation>
    </message>
    <message>
        <location filename="../src/console/planexchange.cpp" line="104"/>
        <source>end time must be after begin time</source>
        <translation>结束时间必须晚于开始时间</translation>
    </message>
    <message>
        <location filename="../src/console/planexchange.cpp" line="106"/>
        <source>limit end date must not be before limit begin date</source>
        <translation>限制结束日期不能早于限制开始日期</translation>
    </message>
    <message>
        <location filename="../src/console/planexchange.cpp" line="109"/>
        <source>holiday name is empty</source>
        <translation>节假日名称为空</translation>
    </message>
    <message>
        <location filename="../src/console/planexchange.cpp" line="113"/>
        <source>make-up working day&apos;s name is empty</source>
        <translation>调休上班日名称为空</translation>
    </message>
    <message>
        <location filename="../src/console/planexchange.cpp" line="141"/>
        <source>a make-up working day&apos;s BeginDate and EndDate must be one date</source>
        <translation>调休上班日的 BeginDate 和 EndDate 必须是同一天</translation>
    </message>
    <message>
        <location filename="../src/console/planexchange.cpp" line="146"/>
        <source>PlayDate &apos;%1&apos; is not one weekday from 周一 to 周日</source>
        <translation>PlayDate &apos;%1&apos; 不是周一至周日中的某一天</translation>
    </message>
    <message>
        <location filename="../src/console/planexchange.cpp" line="156"/>
        <source>a make-up working day on %1 exists already</source>
        <translation>%1 已有调休上班日</translation>
    </message>
    <message>
        <location filename="../src/console/planexchange.cpp" line="349"/>
        <source>kind &apos;%1&apos; is none of %2, %3 and %4</source>
        <translation>种类 &apos;%1&apos; 不是 %2、%3 或 %4</translation>
    </message>
    <message>
        <location filename="../src/console/calendarimport.cpp" line="49"/>
        <source>the event has no name (SUMMARY)</source>
        <translation>事件没有名称 (SUMMARY)</translation>
    </message>
    <message>
        <location filename="../src/console/planexchange.cpp" line="111"/>
        <source>end date must not be before begin date</source>
        <translation>结束日期不能早于开始日期</translation>
    </message>
    <message>
        <location filename="../src/console/calendarimport.cpp" line="65"/>
        <source>note: holiday &apos;%1&apos; from %2 to %3 exists already; skipped</source>
        <translation>提示: 节假日 &apos;%1&apos; (%2 至 %3) 已经存在, 已跳过</translation>
    </message>
    <message>
        <location filename="../src/console/calendarimport.cpp" line="68"/>
        <source>note: holiday &apos;%1&apos; from %2 to %3 repeats line %4; skipped</source>
        <translation>提示: 节假日 &apos;%1&apos; (%2 至 %3) 与第 %4 行重复, 已跳过</translation>
    </message>
    <message>
        <location filename="../src/console/planexchange.cpp" line="206"/>
        <source>%1:1: the file is larger than %2 MB</source>
        <translation>%1:1: 文件大于 %2 MB</translation>
    </message>
    <message>
        <location filename="../src/console/planexchange.cpp" line="238"/>
        <source>%1:%2: note: not UTF-8 text; read as GB18030</source>
        <translation>%1:%2: 提示: 不是 UTF-8 文本, 已按 GB18030 读取</translation>
    </message>
    <message>
        <location filename="../src/console/planexchange.cpp" line="242"/>
        <source>no header row</source>
        <translation>没有标题行</translation>
    </message>
    <message>
        <location filename="../src/console/planexchange.cpp" line="253"/>
        <source>the header has no column %1</source>
        <translation>标题行中没有 %1 列</translation>
    </message>
    <message>
        <location filename="../src/console/planexchange.cpp" line="274"/>
        <source>%1 fields where the header has %2</source>
        <translation>有 %1 个字段, 而标题行有 %2 个</translation>
    </message>
    <message>
        <location filename="../src/console/calendarimport.cpp" line="51"/>
        <location filename="../src/console/importchecks.cpp" line="37"/>
        <location filename="../src/console/planexchange.cpp" line="285"/>
        <source>%1 is longer than %2 characters</source>
        <translation>%1 超过 %2 个字符</translation>
    </message>
    <message>
        <location filename="../src/console/importchecks.cpp" line="41"/>
        <source>%1 holds a NUL character</source>
        <translation>%1 含有 NUL 字符</translation>
    </message>
    <message>
        <location filename="../src/console/planexchange.cpp" line="302"/>
        <source>a one-time plan whose date and begin time have passed can never ring</source>
        <translation>一次性计划的日期和开始时间已经过去, 永远不会播放</translation>
    </message>
    <message>
        <location filename="../src/console/planexchange.cpp" line="308"/>
        <source>a %1 plan named &apos;%2&apos; exists already</source>
        <translation>名为 &apos;%2&apos; 的%1计划已经存在</translation>
    </message>
    <message>
        <location filename="../src/console/planexchange.cpp" line="362"/>
        <source>%1:%2: warning: %3</source>
        <translation>%1:%2: 警告: %3</translation>
    </message>
    <message>
        <location filename="../src/console/planexchange.cpp" line="153"/>
        <location filename="../src/console/planexchange.cpp" line="329"/>
        <source>a holiday named &apos;%1&apos; exists already</source>
        <translation>名为 &apos;%1&apos; 的节假日已经存在</translation>
    </message>
    <message>
        <location filename="../src/console/calendarreader.cpp" line="151"/>
        <source>%1 has a time of day: only all-day events (VALUE=DATE) are holidays</source>
        <translation>%1 带有时刻: 只有全天事件 (VALUE=DATE) 才能作为节假日</translation>
    </message>
    <message>
        <location filename="../src/console/calendarreader.cpp" line="157"/>
        <source>%1 %2 is no date</source>
        <translation>%1 %2 不是有效的日期</translation>
    </message>
    <message>
        <location filename="../src/console/calendarreader.cpp" line="172"/>
        <source>%1 cannot be read</source>
        <translation>无法读取 %1</translation>
    </message>
    <message>
        <location filename="../src/console/calendarreader.cpp" line="178"/>
        <source>a repeating event (%1) is not one holiday</source>
        <translation>重复事件 (%1) 不能作为一个节假日</translation>
    </message>
    <message>
        <location filename="../src/console/calendarreader.cpp" line="184"/>
        <source>the event has no date (DTSTART)</source>
        <translation>事件没有日期 (DTSTART)</translation>
    </message>
    <message>
        <location filename="../src/console/calendarreader.cpp" line="191"/>
        <source>the event has both DTEND and DURATION</source>
        <translation>事件同时有 DTEND 和 DURATION</translation>
    </message>
    <message>
        <location filename="../src/console/calendarreader.cpp" line="204"/>
        <source>DURATION %1 is not whole days</source>
        <translation>DURATION %1 不是整天</translation>
    </message>
    <message>
        <location filename="../src/console/calendarreader.cpp" line="210"/>
        <source>the event ends before it starts</source>
        <translation>事件的结束早于开始</translation>
    </message>
    <message>
        <location filename="../src/console/calendarreader.cpp" line="213"/>
        <source>the event ends after the year 9999</source>
        <translation>事件在 9999 年之后结束</translation>
    </message>
    <message>
        <location filename="../src/console/calendarreader.cpp" line="287"/>
        <source>a line longer than %1 bytes</source>
        <translation>有一行超过 %1 字节</translation>
    </message>
    <message>
        <location filename="../src/console/calendarreader.cpp" line="300"/>
        <source>components nested deeper than %1</source>
        <translation>组件嵌套超过 %1 层</translation>
    </message>
    <message>
        <location filename="../src/console/calendarreader.cpp" line="302"/>
        <source>more than %1 events and components</source>
        <translation>事件和组件超过 %1 个</translation>
    </message>
    <message>
        <location filename="../src/console/calendarreader.cpp" line="317"/>
        <source>the file ends inside a calendar (no END:VCALENDAR)</source>
        <translation>文件在日历中间结束 (没有 END:VCALENDAR)</translation>
    </message>
    <message>
        <location filename="../src/console/calendarreader.cpp" line="327"/>
        <source>the event is outside BEGIN:VCALENDAR and END:VCALENDAR</source>
        <translation>事件不在 BEGIN:VCALENDAR 和 END:VCALENDAR 之间</translation>
    </message>
    <message>
        <location filename="../src/console/calendarreader.cpp" line="342"/>
        <source>no calendar (BEGIN:VCALENDAR) in the file</source>
        <translation>文件中没有日历 (BEGIN:VCALENDAR)</translation>
    </message>
</context>
<context>
    <name>IniFile</name>
    <message>
        <location filename="../src/settings/inifile.cpp" line="49"/>
        <source>cannot read %1: %2</source>
        <translation>无法读取 %1: %2</translation>
    </message>
    <message>
        <location filename="../src/settings/inifile.cpp" line="56"/>
        <source>cannot read %1: it is not a regular file</source>
        <translation>无法读取 %1: 它不是普通文件</translation>
    </message>
    <message>
        <location filename="../src/settings/inifile.cpp" line="285"/>
        <source>cannot write %1: %2</source>
        <translation>无法写入 %1: %2</translation>
    </message>
</context>
<context>
    <name>ListCommands</name>
    <message>
        <location filename="../src/model/listcommands.cpp" line="14"/>
        <source>All plans of [%1] are about to be deleted; once deleted they cannot be restored!<byte value="xd"/><byte value="xd"/>Choose [Yes] to delete them, [No] to cancel.</source>
        <translation>即将删除【%1】的全部计划，删除后不能恢复！<byte value="xd"/><byte value="xd"/>选择【是】继续删除，选择【否】取消操作。</translation>
    </message>
    <message>
        <location filename="../src/model/listcommands.cpp" line="23"/>
        <source>All records of [Excluded holidays] are about to be deleted; once deleted they cannot be restored!<byte value="xd"/><byte value="xd"/>Choose [Yes] to delete them, [No] to cancel.</source>
        <translation>即将删除【排除节假日】的全部记录，删除后不能恢复！<byte value="xd"/><byte value="xd"/>选择【是】继续删除，选择【否】取消操作。</translation>
    </message>
</context>
<context>
    <name>Lists</name>
    <message>
        <location filename="../src/lists/listlayouts.cpp" line="7"/>
        <location filename="../src/lists/listlayouts.cpp" line="23"/>
        <location filename="../src/lists/listlayouts.cpp" line="35"/>
        <source>No.</source>
        <translation>序号</translation>
    </message>
    <message>
        <location filename="../src/lists/listlayouts.cpp" line="9"/>
        <location filename="../src/lists/listlayouts.cpp" line="38"/>
        <source>Plan type</source>
        <translation>计划类型</translation>
    </message>
    <message>
        <location filename="../src/lists/listlayouts.cpp" line="10"/>
        <location filename="../src/lists/listlayouts.cpp" line="39"/>
        <source>Plan status</source>
        <translation>计划状态</translation>
    </message>
    <message>
        <location filename="../src/lists/listlayouts.cpp" line="11"/>
        <location filename="../src/lists/listlayouts.cpp" line="40"/>
        <source>Plan name</source>
        <translation>计划名称</translation>
    </message>
    <message>
        <location filename="../src/lists/listlayouts.cpp" line="12"/>
        <location filename="../src/lists/listlayouts.cpp" line="41"/>
        <source>Play date</source>
        <translation>播放日期</translation>
    </message>
    <message>
        <location filename="../src/lists/listlayouts.cpp" line="13"/>
        <location filename="../src/lists/listlayouts.cpp" line="42"/>
        <source>Begin time</source>
        <translation>开始时间</translation>
    </message>
    <message>
        <location filename="../src/lists/listlayouts.cpp" line="14"/>
        <location filename="../src/lists/listlayouts.cpp" line="43"/>
        <source>End time</source>
        <translation>结束时间</translation>
    </message>
    <message>
        <location filename="../src/lists/listlayouts.cpp" line="15"/>
        <location filename="../src/lists/listlayouts.cpp" line="44"/>
        <source>Music</source>
        <translation>播放内容</translation>
    </message>
    <message>
        <location filename="../src/lists/listlayouts.cpp" line="16"/>
        <location filename="../src/lists/listlayouts.cpp" line="45"/>
        <source>Limit begin date</source>
        <translation>开始限制日期</translation>
    </message>
    <message>
        <location filename="../src/lists/listlayouts.cpp" line="17"/>
        <location filename="../src/lists/listlayouts.cpp" line="46"/>
        <source>Limit end date </source>
        <translation>结束限制日期 </translation>
    </message>
    <message>
        <location filename="../src/lists/listlayouts.cpp" line="25"/>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <location filename="../src/lists/listlayouts.cpp" line="26"/>
        <source>Holiday name</source>
        <translation>节假日名称</translation>
    </message>
    <message>
        <location filename="../src/lists/listlayouts.cpp" line="27"/>
        <source>Begin date</source>
        <translation>开始日期</translation>
    </message>
    <message>
        <location filename="../src/lists/listlayouts.cpp" line="28"/>
        <source>End date</source>
        <translation>结束日期</translation>
    </message>
    <message>
        <location filename="../src/lists/listlayouts.cpp" line="29"/>
        <source>Kind</source>
        <translation>类型</translation>
    </message>
    <message>
        <location filename="../src/lists/listlayouts.cpp" line="37"/>
        <source>Logged at</source>
        <translation>消息生成时间</translation>
    </message>
</context>
<context>
    <name>MainModel</name>
    <message>
        <location filename="../src/model/mainmodel.cpp" line="295"/>
        <source>yyyy-MM-dd</source>
        <translation>yyyy年MM月dd日</translation>
    </message>
    <message>
        <location filename="../src/model/texts.h" line="12"/>
        <source>Close the program?<byte value="xd"/><byte value="xd"/>Choose [Yes] to close it, [No] to cancel</source>
        <translation>是否要关闭软件？<byte value="xd"/><byte value="xd"/>选择【是】关闭软件，选择【否】取消操作</translation>
    </message>
    <message>
        <location filename="../src/model/texts.h" line="16"/>
        <source>zivevediza is running already and cannot start again.</source>
        <translation>zivevediza 已经在运行，不能再次启动。</translation>
    </message>
    <message>
        <location filename="../src/model/texts.h" line="25"/>
        <source>Beijing time</source>
        <translation>北京时间</translation>
    </message>
    <message>
        <location filename="../src/model/texts.h" line="31"/>
        <source>These one-time plans could not play in time and are logged as missed:<byte value="xd"/></source>
        <translation>以下一次性计划未能按时播放，已记为错过播放：<byte value="xd"/></translation>
    </message>
    <message>
        <location filename="../src/model/texts.h" line="38"/>
        <source>These plans still to play today have a problem with their music file and will not play:<byte value="xd"/></source>
        <translation>今天还要播放的以下计划，音乐文件有问题，到时将无法播放：<byte value="xd"/></translation>
    </message>
    <message>
        <location filename="../src/model/texts.h" line="43"/>
        <source>[%1] %2 (%3): music file %4: %5</source>
        <translation>【%1】%2（%3）：音乐文件%4：%5</translation>
    </message>
    <message>
        <location filename="../src/model/texts.h" line="47"/>
        <source>These plans could not play in time and are logged as missed:<byte value="xd"/></source>
        <translation>以下计划未能按时播放，已记为错过播放：<byte value="xd"/></translation>
    </message>
    <message>
        <location filename="../src/model/texts.h" line="52"/>
        <source>[%1] %2 (%3 %4): %5</source>
        <translation>【%1】%2 (%3 %4)：%5</translation>
    </message>
    <message>
        <location filename="../src/model/texts.h" line="56"/>
        <source>the play date cannot be read</source>
        <translation>播放日期无法识别</translation>
    </message>
    <message>
        <location filename="../src/model/texts.h" line="60"/>
        <source>the play date has passed</source>
        <translation>播放日期已过</translation>
    </message>
    <message>
        <location filename="../src/model/texts.h" line="64"/>
        <source>the play date is still to come</source>
        <translation>播放日期未到</translation>
    </message>
    <message>
        <location filename="../src/model/texts.h" line="68"/>
        <source>the end time has passed</source>
        <translation>结束时间已过</translation>
    </message>
    <message>
        <location filename="../src/model/texts.h" line="72"/>
        <source>more than 10 seconds after the begin time</source>
        <translation>开始时间已过 10 秒以上</translation>
    </message>
    <message>
        <location filename="../src/model/texts.h" line="78"/>
        <source>These bells could not ring in time and are logged as missed:<byte value="xd"/></source>
        <translation>以下铃声未能按时播放，已记为错过播放：<byte value="xd"/></translation>
    </message>
    <message>
        <location filename="../src/model/texts.h" line="82"/>
        <source>the program was not running</source>
        <translation>程序未运行</translation>
    </message>
    <message>
        <location filename="../src/model/texts.h" line="86"/>
        <source>the computer was asleep</source>
        <translation>电脑休眠</translation>
    </message>
    <message>
        <location filename="../src/model/texts.h" line="90"/>
        <source>the clock was set</source>
        <translation>时钟调整</translation>
    </message>
    <message>
        <location filename="../src/model/texts.h" line="95"/>
        <source>%1 run-log records are not in the database yet (it is busy or unavailable); closing the program now loses them.<byte value="xd"/><byte value="xd"/>Choose [Yes] to close all the same, [No] to cancel</source>
        <translation>有 %1 条运行记录尚未写入数据库（数据库忙或不可用），现在关闭软件将丢失这些记录。<byte value="xd"/><byte value="xd"/>选择【是】仍然关闭，选择【否】取消操作</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="167"/>
        <source>★One-time plans (holidays not excluded)</source>
        <translation>★一次性定时播放（不排除节假日）</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="168"/>
        <source>★Daily plans</source>
        <translation>★每天定时播放</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="169"/>
        <source>★Weekly plans</source>
        <translation>★每周定时播放</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="170"/>
        <source>★Monthly plans</source>
        <translation>★每月定时播放</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="171"/>
        <source>☆Excluded holidays</source>
        <translation>☆排除节假日</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="183"/>
        <source>Import calendar</source>
        <translation>导入日历</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="185"/>
        <source>Year calendar</source>
        <translation>年历</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="198"/>
        <source>↓ Play plans (edit: right-click or double-click in the list)</source>
        <translation>↓ 播放计划 (编辑: 请在列表框中点击鼠标右键或双击)</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="217"/>
        <source>Listen</source>
        <translation>试听</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="220"/>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="221"/>
        <source>Edit</source>
        <translation>修改</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="222"/>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="224"/>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="225"/>
        <source>Disable</source>
        <translation>禁用</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="227"/>
        <source>Enable all</source>
        <translation>启用全部</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="228"/>
        <source>Disable all</source>
        <translation>禁用全部</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="229"/>
        <source>Delete all</source>
        <translation>删除全部</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="251"/>
        <source>Stop the chosen plan</source>
        <translation>停止所选计划</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="261"/>
        <source>↓ Plans playing now (stop: right-click in the list)</source>
        <translation>↓ 正在执行的计划 (停止: 请在列表框中点击鼠标右键)</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="271"/>
        <source>Show today&apos;s run log</source>
        <translation>显示今天运行日志</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="273"/>
        <source>Show the whole run log</source>
        <translation>显示全部运行日志</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="275"/>
        <source>Delete the whole run log</source>
        <translation>删除全部运行日志</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="304"/>
        <source>0000-00-00
00:00:00</source>
        <translation>0000年00月00日
00:00:00</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="337"/>
        <source>Left channel volume</source>
        <translation>调整左声道</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="338"/>
        <source>Right channel volume</source>
        <translation>调整右声道</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="339"/>
        <source>L</source>
        <translation>左</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="341"/>
        <source>R</source>
        <translation>右</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="343"/>
        <source>Play control</source>
        <translation>播放控制</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="351"/>
        <source>Current plan - end time</source>
        <translation>当前计划－结束时间</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="352"/>
        <source>Current music - length</source>
        <translation>当前音乐－持续时间</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="353"/>
        <source>Current music - remaining</source>
        <translation>当前音乐－剩余时间</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="356"/>
        <source>Settings</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="381"/>
        <source>Home page</source>
        <translation>官方网站</translation>
    </message>
    <message>
        <location filename="../src/app/mainwindow.cpp" line="383"/>
        <source>Download</source>
        <translation>下载新版</translation>
    </message>
</context>
<context>
    <name>NextBellPanel</name>
    <message>
        <location filename="../src/widgets/nextbellpanel.cpp" line="31"/>
        <source>Next bell</source>
        <translation>下一次播放</translation>
    </message>
    <message>
        <location filename="../src/widgets/nextbellpanel.cpp" line="77"/>
        <source>The music file does not exist: it will not play when its time comes</source>
        <translation>音乐文件不存在，到时将无法播放</translation>
    </message>
</context>
<context>
    <name>PlanMessages</name>
    <message>
        <location filename="../src/service/planmessages.h" line="13"/>
        <source>Note: please fill in the plan name!</source>
        <translation>提示: 请填写计划名称！</translation>
    </message>
    <message>
        <location filename="../src/service/planmessages.h" line="17"/>
        <source>Note: please choose at least one day!</source>
        <translation>提示: 请至少选择一天！</translation>
    </message>
    <message>
        <location filename="../src/service/planmessages.h" line="21"/>
        <source>Note: please give what to play!</source>
        <translation>提示: 请输入播放内容！</translation>
    </message>
    <message>
        <location filename="../src/service/planmessages.h" line="25"/>
        <source>Note: [end time] must be later than [begin time]!</source>
        <translation>提示: 【结束时间】必须大于【开始时间】！</translation>
    </message>
    <message>
        <location filename="../src/service/planmessages.h" line="30"/>
        <source>Note: [begin date] must be &lt;= [end date]!</source>
        <translation>提示: 必须【开始日期】&lt;=【结束日期】！</translation>
    </message>
    <message>
        <location filename="../src/service/planmessages.h" line="35"/>
        <source>Note: this plan name exists already: </source>
        <translation>提示: 此计划名称已存在: </translation>
    </message>
    <message>
        <location filename="../src/service/planmessages.h" line="39"/>
        <source>Note: added!</source>
        <translation>提示: 添加成功！</translation>
    </message>
    <message>
        <location filename="../src/service/planmessages.h" line="43"/>
        <source>Note: adding failed!</source>
        <translation>提示: 添加失败！</translation>
    </message>
    <message>
        <location filename="../src/service/planmessages.h" line="47"/>
        <source>Note: the [begin time] of the [play date] has passed, this plan will not play again!</source>
        <translation>提示: 【播放日期】的【开始时间】已过，此计划不会再播放！</translation>
    </message>
    <message>
        <location filename="../src/service/planmessages.h" line="53"/>
        <source>Changed!</source>
        <translation>修改成功！</translation>
    </message>
    <message>
        <location filename="../src/service/planmessages.h" line="57"/>
        <source>Changing failed!</source>
        <translation>修改失败！</translation>
    </message>
    <message>
        <location filename="../src/service/planmessages.h" line="62"/>
        <source>Note: please fill in the holiday name!</source>
        <translation>提示: 请填写节假日名称！</translation>
    </message>
    <message>
        <location filename="../src/service/planmessages.h" line="66"/>
        <source>Note: [end date] cannot be before [begin date]!</source>
        <translation>提示: 【结束日期】不能小于【开始日期】！</translation>
    </message>
    <message>
        <location filename="../src/service/planmessages.h" line="72"/>
        <source>This holiday name exists already: </source>
        <translation>此节假日名称已存在: </translation>
    </message>
    <message>
        <location filename="../src/service/planmessages.h" line="76"/>
        <source>Added!</source>
        <translation>添加成功！</translation>
    </message>
    <message>
        <location filename="../src/service/planmessages.h" line="80"/>
        <source>Adding failed!</source>
        <translation>添加失败！</translation>
    </message>
    <message>
        <location filename="../src/service/planmessages.h" line="85"/>
        <source>Note: please fill in the make-up working day&apos;s name!</source>
        <translation>提示: 请填写调休上班日名称！</translation>
    </message>
    <message>
        <location filename="../src/service/planmessages.h" line="90"/>
        <source>Note: please choose the date of the make-up working day!</source>
        <translation>提示: 请选择调休上班的日期！</translation>
    </message>
    <message>
        <location filename="../src/service/planmessages.h" line="95"/>
        <source>Note: please choose which weekday the make-up working day follows!</source>
        <translation>提示: 请选择调休上班按周几上班！</translation>
    </message>
    <message>
        <location filename="../src/service/planmessages.h" line="101"/>
        <source>This name exists already: </source>
        <translation>此名称已存在: </translation>
    </message>
    <message>
        <location filename="../src/service/planmessages.h" line="106"/>
        <source>This day is a make-up working day already: </source>
        <translation>这一天已有调休上班: </translation>
    </message>
    <message>
        <location filename="../src/service/planmessages.h" line="112"/>
        <source>This day lies within the holiday &quot;%1&quot;: the make-up working day wins, the day plays as a make-up working day.<byte value="xd"/>Save anyway?</source>
        <translation>这一天在节假日“%1”之内：调休上班优先，当天按调休上班播放。<byte value="xd"/>仍然保存吗？</translation>
    </message>
    <message>
        <location filename="../src/service/planmessages.h" line="119"/>
        <source>The holiday holds the make-up working day &quot;%1&quot; (%2): that day plays as a make-up working day.<byte value="xd"/>Save anyway?</source>
        <translation>节假日包含调休上班日“%1”（%2）：那一天按调休上班播放。<byte value="xd"/>仍然保存吗？</translation>
    </message>
    <message>
        <location filename="../src/service/planmessages.h" line="129"/>
        <source>The music file %1, save anyway?<byte value="xd"/>%2</source>
        <translation>音乐文件%1，仍然保存吗？<byte value="xd"/>%2</translation>
    </message>
    <message>
        <location filename="../src/service/planmessages.h" line="133"/>
        <source>does not exist</source>
        <translation>不存在</translation>
    </message>
    <message>
        <location filename="../src/service/planmessages.h" line="137"/>
        <source>cannot be read</source>
        <translation>无法读取</translation>
    </message>
    <message>
        <location filename="../src/service/planmessages.h" line="141"/>
        <source>is not in MP3 format</source>
        <translation>不是MP3格式</translation>
    </message>
    <message>
        <location filename="../src/service/planmessages.h" line="146"/>
        <source>Plays at the same time as [%1] %2 (%3 to %4) on some day: the plan that begins later waits until the one that begins first is done.<byte value="xd"/>Save anyway?</source>
        <translation>与【%1】%2（%3 至 %4）在同一天的播放时间重叠：后开始的计划将排在先开始的计划之后等待播放。<byte value="xd"/>仍然保存吗？</translation>
    </message>
</context>
<context>
    <name>Player</name>
    <message>
        <location filename="../src/schedule/pulseconnection.cpp" line="11"/>
        <source>Cannot start the sound server connection</source>
        <translation>无法建立与声音服务器的连接</translation>
    </message>
    <message>
        <location filename="../src/schedule/pulseconnection.cpp" line="12"/>
        <source>Cannot reach the sound server</source>
        <translation>无法连接声音服务器</translation>
    </message>
    <message>
        <location filename="../src/schedule/mp3source.cpp" line="23"/>
        <source>The file holds no MPEG audio</source>
        <translation>文件中没有 MPEG 音频</translation>
    </message>
    <message>
        <location filename="../src/schedule/mp3source.cpp" line="24"/>
        <source>not a regular file</source>
        <translation>不是普通文件</translation>
    </message>
    <message>
        <location filename="../src/schedule/pulsetrack.cpp" line="12"/>
        <source>no playback progress for %1 ms</source>
        <translation>%1 毫秒内播放没有进展</translation>
    </message>
    <message>
        <location filename="../src/schedule/pulsetrack.cpp" line="51"/>
        <source>not ready within %1 ms</source>
        <translation>%1 毫秒内没有准备好</translation>
    </message>
    <message>
        <location filename="../src/schedule/pulsetexts.h" line="16"/>
        <source>The music file does not exist</source>
        <translation>音乐文件不存在</translation>
    </message>
    <message>
        <location filename="../src/schedule/pulsetexts.h" line="20"/>
        <source>The music file is a folder</source>
        <translation>音乐文件是一个文件夹</translation>
    </message>
    <message>
        <location filename="../src/schedule/pulsetexts.h" line="24"/>
        <source>The music file cannot be read</source>
        <translation>音乐文件无法读取</translation>
    </message>
    <message>
        <location filename="../src/schedule/pulsetexts.h" line="28"/>
        <source>Not a playable MP3 file</source>
        <translation>不是可播放的MP3文件</translation>
    </message>
    <message>
        <location filename="../src/schedule/pulsetexts.h" line="32"/>
        <source>The music file is not a regular file</source>
        <translation>音乐文件不是普通文件</translation>
    </message>
    <message>
        <location filename="../src/schedule/pulsetexts.h" line="36"/>
        <source>The music file did not open in time, not played</source>
        <translation>音乐文件未能及时打开，未能播放</translation>
    </message>
    <message>
        <location filename="../src/schedule/pulsetexts.h" line="40"/>
        <source>Cannot reach the sound server, not played</source>
        <translation>无法连接声音服务器，未能播放</translation>
    </message>
    <message>
        <location filename="../src/schedule/pulsetexts.h" line="44"/>
        <source>The sound server broke off, playing stopped</source>
        <translation>声音服务器中断, 播放停止</translation>
    </message>
    <message>
        <location filename="../src/schedule/pulsetexts.h" line="49"/>
        <source>Reading the music file broke off, playing stopped</source>
        <translation>音乐文件读取中断，播放停止</translation>
    </message>
    <message>
        <location filename="../src/schedule/pulsetexts.h" line="54"/>
        <source>The sound server does not answer, playing stopped</source>
        <translation>声音服务器没有响应，播放停止</translation>
    </message>
    <message>
        <location filename="../src/schedule/pulsetexts.h" line="61"/>
        <source>The system is short of resources, not played</source>
        <translation>系统资源不足，未能播放</translation>
    </message>
    <message>
        <location filename="../src/schedule/pulsetexts.h" line="66"/>
        <source>No music file given</source>
        <translation>没有指定音乐文件</translation>
    </message>
    <message>
        <location filename="../src/schedule/pulsetexts.h" line="70"/>
        <source>No music file is open</source>
        <translation>没有打开的音乐文件</translation>
    </message>
</context>
<context>
    <name>Prompter</name>
    <message>
        <location filename="../src/app/messageboxprompter.cpp" line="37"/>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <location filename="../src/app/messageboxprompter.cpp" line="43"/>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <location filename="../src/app/messageboxprompter.cpp" line="49"/>
        <source>Error</source>
        <translation>错误</translation>
    </message>
</context>
<context>
    <name>RecordWriter</name>
    <message>
        <location filename="../src/store/recordwriter.cpp" line="10"/>
        <source>The run records cannot be written to the database for now; they are kept in memory and tried again each second, with a note once written.<byte value="xd"/>%1</source>
        <translation>运行记录暂时无法写入数据库，已保留在内存中，每秒重试一次，写入后另行提示。<byte value="xd"/>%1</translation>
    </message>
    <message>
        <location filename="../src/store/recordwriter.cpp" line="17"/>
        <source>The kept run records are all written to the database.</source>
        <translation>保留的运行记录已全部写入数据库。</translation>
    </message>
</context>
<context>
    <name>ReportWindow</name>
    <message>
        <location filename="../src/app/reportwindow.cpp" line="29"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location filename="../src/app/reportwindow.cpp" line="67"/>
        <source>%1  (%2 times)</source>
        <translation>%1  （共 %2 次）</translation>
    </message>
</context>
<context>
    <name>RunLog</name>
    <message>
        <location filename="../src/log/runlog.cpp" line="24"/>
        <source>↓ Today&apos;s run log (filter: right-click in the list)</source>
        <translation>↓ 今天运行日志 (筛选: 请在列表框中点击鼠标右键)</translation>
    </message>
    <message>
        <location filename="../src/log/runlog.cpp" line="25"/>
        <source>↓ The whole run log (filter: right-click in the list)</source>
        <translation>↓ 全部运行日志 (筛选: 请在列表框中点击鼠标右键)</translation>
    </message>
</context>
<context>
    <name>SchedulerControl</name>
    <message>
        <location filename="../src/console/schedulercontrol.cpp" line="121"/>
        <source>The playing list has changed; refresh and try again</source>
        <translation>播放列表已变化，请刷新后再试</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <location filename="../src/settings/settingstexts.h" line="13"/>
        <source>System settings</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <location filename="../src/settings/settingstexts.h" line="17"/>
        <source>Note: <byte value="xd"/>
The login autostart entries are in ~/.config/autostart (that is $XDG_CONFIG_HOME/autostart); the desktop session must allow autostart entries for the setting to take effect.<byte value="xd"/>
</source>
        <translation>提示: <byte value="xd"/>
登录启动项位于 ~/.config/autostart（即 $XDG_CONFIG_HOME/autostart），须桌面会话允许启动项，以保证设置成功生效。<byte value="xd"/>
</translation>
    </message>
    <message>
        <location filename="../src/settings/settingstexts.h" line="24"/>
        <source>Start when logging in</source>
        <translation>开机自动启动</translation>
    </message>
    <message>
        <location filename="../src/settings/settingstexts.h" line="28"/>
        <source>Timed shutdown 1  (24-hour clock):</source>
        <translation>定时关机1  (24小时制):</translation>
    </message>
    <message>
        <location filename="../src/settings/settingstexts.h" line="32"/>
        <source>Timed shutdown 2  (24-hour clock):</source>
        <translation>定时关机2  (24小时制):</translation>
    </message>
    <message>
        <location filename="../src/settings/settingstexts.h" line="36"/>
        <source>Timed shutdown 3  (24-hour clock):</source>
        <translation>定时关机3  (24小时制):</translation>
    </message>
    <message>
        <location filename="../src/settings/settingstexts.h" line="40"/>
        <source>Timed restart 1  (24-hour clock):</source>
        <translation>定时重启1  (24小时制):</translation>
    </message>
    <message>
        <location filename="../src/settings/settingstexts.h" line="44"/>
        <source>Timed restart 2  (24-hour clock):</source>
        <translation>定时重启2  (24小时制):</translation>
    </message>
    <message>
        <location filename="../src/settings/settingstexts.h" line="48"/>
        <source>Timed restart 3  (24-hour clock):</source>
        <translation>定时重启3  (24小时制):</translation>
    </message>
    <message>
        <location filename="../src/settings/settingstexts.h" line="52"/>
        <source>Note: -</source>
        <translation>提示: -</translation>
    </message>
    <message>
        <location filename="../src/settings/settingstexts.h" line="56"/>
        <source>Note: </source>
        <translation>提示: </translation>
    </message>
    <message>
        <location filename="../src/settings/settingstexts.h" line="60"/>
        <source> settings saved!</source>
        <translation> 设置保存成功！</translation>
    </message>
    <message>
        <location filename="../src/settings/settingstexts.h" line="64"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location filename="../src/settings/settingstexts.h" line="68"/>
        <source>Cancel all</source>
        <translation>全部取消</translation>
    </message>
    <message>
        <location filename="../src/settings/settingstexts.h" line="72"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location filename="../src/settings/settingstexts.h" line="76"/>
        <source>Setting [start when logging in] failed; security software may have blocked it!</source>
        <translation>设置【开机自动启动】失败，可能被360、金山等软件阻止！</translation>
    </message>
    <message>
        <location filename="../src/settings/settingstexts.h" line="82"/>
        <source>Cancelling [start when logging in] failed: the login autostart entry cannot be removed!</source>
        <translation>取消【开机自动启动】失败，无法删除登录启动项！</translation>
    </message>
    <message>
        <location filename="../src/settings/settingstexts.h" line="89"/>
        <source>The settings were not saved: the settings file cannot be written: %1</source>
        <translation>设置保存失败，无法写入配置文件: %1</translation>
    </message>
    <message>
        <location filename="../src/settings/settingstexts.h" line="94"/>
        <source> settings not saved!</source>
        <translation> 设置保存失败！</translation>
    </message>
    <message>
        <location filename="../src/settings/settingstexts.h" line="101"/>
        <source>You set up [timed shutdown]<byte value="xd"/><byte value="xd"/>The computer [shuts down within a minute]<byte value="xd"/><byte value="xd"/>To call off this shutdown, choose [No] </source>
        <translation>您设置了【定时关机】功能<byte value="xd"/><byte value="xd"/>电脑将在【一分钟内关闭】<byte value="xd"/><byte value="xd"/>如须取消这次关机操作，请选择【否】 </translation>
    </message>
    <message>
        <location filename="../src/settings/settingstexts.h" line="107"/>
        <source>You set up [timed restart]<byte value="xd"/><byte value="xd"/>The computer [restarts within a minute]<byte value="xd"/><byte value="xd"/>To call off this restart, choose [No] </source>
        <translation>您设置了【定时重启】功能<byte value="xd"/><byte value="xd"/>电脑将在【一分钟内重启】<byte value="xd"/><byte value="xd"/>如须取消这次重启操作，请选择【否】 </translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <location filename="../src/app/trayicon.cpp" line="14"/>
        <source>Show the main window</source>
        <translation>显示主窗口</translation>
    </message>
    <message>
        <location filename="../src/app/trayicon.cpp" line="16"/>
        <source>System settings</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <location filename="../src/app/trayicon.cpp" line="19"/>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <location filename="../src/app/trayicon.cpp" line="44"/>
        <source>Next bell: </source>
        <translation>下一次播放: </translation>
    </message>
</context>
<context>
    <name>WebApi</name>
    <message>
        <location filename="../src/web/webapi.cpp" line="106"/>
        <source>The file is larger than %1 MB</source>
        <translation>文件超过 %1 MB</translation>
    </message>
    <message>
        <location filename="../src/web/webmusicapi.cpp" line="80"/>
        <source>The file exists already: </source>
        <translation>文件已存在: </translation>
    </message>
    <message>
        <location filename="../src/web/webmusicapi.cpp" line="89"/>
        <source>The music file %1: %2</source>
        <translation>音乐文件%1: %2</translation>
    </message>
    <message>
        <location filename="../src/web/webplansapi.cpp" line="42"/>
        <source>The music file must be in the music folder %1, or be used by a plan already</source>
        <translation>音乐文件须在音乐文件夹 %1 中，或已被某个计划使用</translation>
    </message>
    <message>
        <location filename="../src/web/webstateapi.cpp" line="25"/>
        <source>The scheduler does not answer</source>
        <translation>调度程序未响应</translation>
    </message>
</context>
<context>
    <name>WebConsole</name>
    <message>
        <location filename="../src/web/webconsole.cpp" line="35"/>
        <source>The web console did not start: </source>
        <translation>网页控制台未启动: </translation>
    </message>
    <message>
        <location filename="../src/web/webconsole.cpp" line="107"/>
        <source>address &apos;%1&apos; is not valid, it should be ADDRESS:PORT</source>
        <translation>地址 &apos;%1&apos; 无效，应为 ADDRESS:PORT</translation>
    </message>
    <message>
        <location filename="../src/web/webconsole.cpp" line="111"/>
        <source>no password is set yet, run zivevediza web-password first</source>
        <translation>尚未设置密码，请先运行 zivevediza web-password</translation>
    </message>
    <message>
        <location filename="../src/web/webconsole.cpp" line="117"/>
        <source>[Web] Certificate and Key must be set together</source>
        <translation>[Web] Certificate 与 Key 须同时设置</translation>
    </message>
    <message>
        <location filename="../src/web/webconsole.cpp" line="124"/>
        <source>%1 is not a loopback address, the password would cross the network in plain text; set Certificate and Key in [Web] of Config.ini, or set AllowPlainHttp=true</source>
        <translation>%1 不是本机地址，密码将以明文在网络上传输；请在 Config.ini 的 [Web] 中设置 Certificate 和 Key，或设置 AllowPlainHttp=true</translation>
    </message>
    <message>
        <location filename="../src/web/webconsole.cpp" line="137"/>
        <source>cannot read the certificate %1 or the key %2 (PEM)</source>
        <translation>无法读取证书 %1 或私钥 %2 (PEM)</translation>
    </message>
    <message>
        <location filename="../src/web/webconsole.cpp" line="149"/>
        <source>cannot listen on %1</source>
        <translation>无法监听 %1</translation>
    </message>
    <message>
        <location filename="../src/web/webconsole.cpp" line="157"/>
        <source>The web console: %1://%2:%3/</source>
        <translation>网页控制台: %1://%2:%3/</translation>
    </message>
    <message>
        <location filename="../src/web/webconsole.cpp" line="161"/>
        <source>Warning: the web console on %1 does not use TLS, the password crosses the network in plain text; set Certificate and Key in [Web] of Config.ini</source>
        <translation>警告: 网页控制台在 %1 上未使用 TLS，密码将以明文在网络上传输；请在 Config.ini 的 [Web] 中设置 Certificate 和 Key</translation>
    </message>
    <message>
        <location filename="../src/web/webconsole.cpp" line="195"/>
        <source>no address given (--web ADDRESS:PORT or [Web] Listen=)</source>
        <translation>未指定地址 (--web ADDRESS:PORT 或 [Web] Listen=)</translation>
    </message>
</context>
<context>
    <name>WebPassword</name>
    <message>
        <location filename="../src/web/webpassword.cpp" line="67"/>
        <source>New password: </source>
        <translation>新密码: </translation>
    </message>
    <message>
        <location filename="../src/web/webpassword.cpp" line="72"/>
        <source>Once more: </source>
        <translation>再输入一次: </translation>
    </message>
</context>
<context>
    <name>WebProcess</name>
    <message>
        <location filename="../src/console/webprocess.cpp" line="95"/>
        <source>The web console stopped (%1), restarts in %2 seconds</source>
        <translation>网页控制台已停止（%1），%2 秒后重新启动</translation>
    </message>
    <message>
        <location filename="../src/console/webprocess.cpp" line="96"/>
        <source>crashed</source>
        <translation>崩溃</translation>
    </message>
</context>
<context>
    <name>YearCalendar</name>
    <message>
        <location filename="../src/widgets/yearcalendar.cpp" line="33"/>
        <source>January</source>
        <translation>一月</translation>
    </message>
    <message>
        <location filename="../src/widgets/yearcalendar.cpp" line="33"/>
        <source>February</source>
        <translation>二月</translation>
    </message>
    <message>
        <location filename="../src/widgets/yearcalendar.cpp" line="34"/>
        <source>March</source>
        <translation>三月</translation>
    </message>
    <message>
        <location filename="../src/widgets/yearcalendar.cpp" line="34"/>
        <source>April</source>
        <translation>四月</translation>
    </message>
    <message>
        <location filename="../src/widgets/yearcalendar.cpp" line="35"/>
        <source>May</source>
        <translation>五月</translation>
    </message>
    <message>
        <location filename="../src/widgets/yearcalendar.cpp" line="35"/>
        <source>June</source>
        <translation>六月</translation>
    </message>
    <message>
        <location filename="../src/widgets/yearcalendar.cpp" line="36"/>
        <source>July</source>
        <translation>七月</translation>
    </message>
    <message>
        <location filename="../src/widgets/yearcalendar.cpp" line="36"/>
        <source>August</source>
        <translation>八月</translation>
    </message>
    <message>
        <location filename="../src/widgets/yearcalendar.cpp" line="37"/>
        <source>September</source>
        <translation>九月</translation>
    </message>
    <message>
        <location filename="../src/widgets/yearcalendar.cpp" line="37"/>
        <source>October</source>
        <translation>十月</translation>
    </message>
    <message>
        <location filename="../src/widgets/yearcalendar.cpp" line="38"/>
        <source>November</source>
        <translation>十一月</translation>
    </message>
    <message>
        <location filename="../src/widgets/yearcalendar.cpp" line="38"/>
        <source>December</source>
        <translation>十二月</translation>
    </message>
    <message>
        <location filename="../src/widgets/yearcalendar.cpp" line="41"/>
        <source>Mon</source>
        <translation>一</translation>
    </message>
    <message>
        <location filename="../src/widgets/yearcalendar.cpp" line="41"/>
        <source>Tue</source>
        <translation>二</translation>
    </message>
    <message>
        <location filename="../src/widgets/yearcalendar.cpp" line="42"/>
        <source>Wed</source>
        <translation>三</translation>
    </message>
    <message>
        <location filename="../src/widgets/yearcalendar.cpp" line="42"/>
        <source>Thu</source>
        <translation>四</translation>
    </message>
    <message>
        <location filename="../src/widgets/yearcalendar.cpp" line="43"/>
        <source>Fri</source>
        <translation>五</translation>
    </message>
    <message>
        <location filename="../src/widgets/yearcalendar.cpp" line="43"/>
        <source>Sat</source>
        <translation>六</translation>
    </message>
    <message>
        <location filename="../src/widgets/yearcalendar.cpp" line="44"/>
        <source>Sun</source>
        <translation>日</translation>
    </message>
    <message>
        <location filename="../src/widgets/yearcalendar.cpp" line="108"/>
        <source>Make-up working day: %1</source>
        <translation>调休上班: %1</translation>
    </message>
    <message>
        <location filename="../src/widgets/yearcalendar.cpp" line="109"/>
        <source>Make-up working day as on %1: %2</source>
        <translation>调休上班 按%1: %2</translation>
    </message>
    <message>
        <location filename="../src/widgets/yearcalendar.cpp" line="111"/>
        <source>Holiday: %1</source>
        <translation>放假: %1</translation>
    </message>
    <message>
        <location filename="../src/widgets/yearcalendar.cpp" line="117"/>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <location filename="../src/widgets/yearcalendar.cpp" line="297"/>
        <source>Today</source>
        <translation>今天</translation>
    </message>
    <message>
        <location filename="../src/widgets/yearcalendar.cpp" line="301"/>
        <source>Rest the mouse on a date to see the plans that play that day</source>
        <translation>鼠标停在日期上，显示当天播放的计划</translation>
    </message>
</context>
<context>
    <name>YearCalendarDialog</name>
    <message>
        <location filename="../src/app/yearcalendardialog.cpp" line="18"/>
        <source>Year %1</source>
        <translation>%1年</translation>
    </message>
    <message>
        <location filename="../src/app/yearcalendardialog.cpp" line="26"/>
        <source>Previous year</source>
        <translation>上一年</translation>
    </message>
    <message>
        <location filename="../src/app/yearcalendardialog.cpp" line="27"/>
        <source>Next year</source>
        <translation>下一年</translation>
    </message>
    <message>
        <location filename="../src/app/yearcalendardialog.cpp" line="30"/>
        <source>Year calendar</source>
        <translation>年历</translation>
    </message>
    <message>
        <location filename="../src/app/yearcalendardialog.cpp" line="44"/>
        <source>This year</source>
        <translation>今年</translation>
    </message>
    <message>
        <location filename="../src/app/yearcalendardialog.cpp" line="58"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
</TS>
