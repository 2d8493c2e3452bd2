// The help file reader: any text as the help file, every topic and the
// topics page made into rich text.
#include "FuzzInput.h"
#include "platform/HelpDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const HelpDocument help = HelpDocument::Parse(QString::fromUtf8(FuzzInput::Bytes(data, size)));
    for (const HelpTopic &topic : help.topics) {
        help.html(topic);
        help.topicByContext(topic.context);
    }
    help.contentsHtml();
    help.problems();
    return 0;
}
