// Comments: an entry line (the first line of the input) and the answer typed
// for its comment (the rest).
#include "FuzzInput.h"
#include "log/EntryComment.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QStringList f = FuzzInput::Fields(data, size, 2);
    const QString &line = f[0], &answer = f[1];
    EntryComment::Of(line);
    if (const std::optional<QString> replaced = EntryComment::Replaced(line, answer)) {
        // The head keeps its 27 columns and the comment its 40 characters.
        if (replaced->size() > 27 + 40 || EntryComment::Of(*replaced).size() > 40)
            std::abort();
    }
    return 0;
}
