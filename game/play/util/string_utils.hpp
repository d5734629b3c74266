#pragma once
#include <string>
#include <string_view>

// Time texts of the shell's panels.
class StringUtils {
public:
    // "hh:mm:ss" of a span: the hours wrap at 24 (whole days are dropped). A negative span
    // shows negative parts ("-01:-02:-05").
    static std::string ConvertSecondToTimer(int seconds);
    // "mm:ss": the minutes wrap at 60.
    static std::string ConvertSecondToTimer1(int seconds);
    // "hhh:mmm:sss" ("01h:02m:05s"), from seconds rounded to the millisecond; a value that is
    // not finite or beyond the range of a span shows as zero.
    static std::string ConvertSecondToTimerDouble(double seconds);

    // The documents folder beside the application's data folder: the data path less its last
    // 5 characters, cut at its last "/", followed by "/Documents".
    static std::string GetiPhoneDocumentsPath();
    // The same from a given data path. A path shorter than 5 characters, or one with no "/"
    // left after the cut, counts as empty, which gives "/Documents".
    static std::string DocumentsPathFor(std::string_view dataPath);
};
