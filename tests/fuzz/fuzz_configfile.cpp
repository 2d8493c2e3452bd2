// The configuration file reader: any bytes as the configuration file.
#include "FuzzInput.h"
#include "config/ConfigFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const ConfigFile::ReadResult read = ConfigFile::Parse(FuzzInput::Bytes(data, size));
    if (read.status == ConfigFile::ReadStatus::Loaded) {
        // What was loaded is a configuration the program can write.
        ConfigFile::Format(read.values);
        if (!ConfigFile::FontAccepted(read.values.FontName, read.values.FontSize))
            std::abort();
    }
    return 0;
}
