// Interruptions and the number rules: the answer typed (the first line of
// the input) after a last entry line (the rest).
#include "FuzzInput.h"
#include "common/Public.h"
#include "log/Interruption.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QStringList f = FuzzInput::Fields(data, size, 2);
    const QString &answer = f[0], &last = f[1];
    const double value = Public::NumberValue(answer);
    Public::IsNumeric(answer);
    Public::RightAlign4(Public::NumberText(value));
    Public::RoundHalfEven(value);
    if (Interruption::IsAnswer(answer)) {
        Interruption::Count(answer);
        Interruption::Line(last.isEmpty() ? std::nullopt : std::optional<QString>(last), answer);
    }
    return 0;
}
