/*
 * Converts between retraces and show time written M:SS.hh, rounding to the nearest unit both ways
 * so that text from ShowTimeText parses back to the same retrace.
 */
#include "host/director/ShowTime.h"

#include <charconv>
#include <cstdio>

#include "port/Host.h"

namespace zavro {
namespace {

// Digits only, at least one, as a number; none for anything else.
std::optional<std::int64_t> Digits(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The minus check is needed because from_chars accepts a leading '-'; empty text is refused
    // before its front is read.
    if (text.empty() || text.front() == '-' || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string ShowTimeText(std::int64_t retrace) {
    // Rounds to the nearest hundredth in integers: retrace 9000 gives (1800000 + 70) / 140 =
    // 12857, printed as 2:08.57.
    const std::int64_t hundredths = (retrace * 100 * 2 + kRetracesPerSecond) / (kRetracesPerSecond * 2);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", static_cast<long long>(hundredths / 6000),
                  static_cast<long long>(hundredths / 100 % 60), static_cast<long long>(hundredths % 100));
    return text;
}

std::optional<std::int64_t> ParseShowTime(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view afterColon = text.substr(colon + 1);
    const auto point = afterColon.find('.');
    const std::string_view secondsText = afterColon.substr(0, point);
    const std::string_view fractionText =
        point == std::string_view::npos ? std::string_view("0") : afterColon.substr(point + 1);
    // A fraction finer than a millionth says nothing a retrace could tell apart.
    constexpr std::size_t kMostFractionDigits = 6;
    const auto minutes = Digits(text.substr(0, colon));
    const auto seconds = Digits(secondsText);
    const auto fraction = Digits(fractionText);
    // Seconds need exactly two digits, so "2:8" is refused; these bounds also keep the arithmetic
    // below far from overflow.
    if (!minutes || !seconds || !fraction || secondsText.size() != 2 || *seconds > 59 ||
        fractionText.size() > kMostFractionDigits || *minutes > 24 * 60) {
        return std::nullopt;
    }
    std::int64_t scale = 1;
    for (std::size_t digit = 0; digit < fractionText.size(); ++digit) scale *= 10;
    // Retraces = seconds x 70, rounded to the nearest, in whole numbers.
    const std::int64_t units = (*minutes * 60 + *seconds) * scale + *fraction;
    // A missing fraction reads as "0" with scale 10. For 2:08.57, units = 128 x 100 + 57 = 12857,
    // and (12857 x 140 + 100) / 200 = 9000.
    return (units * kRetracesPerSecond * 2 + scale) / (scale * 2);
}

}  // namespace zavro
