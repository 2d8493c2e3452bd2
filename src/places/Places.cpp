/*
 * Decides where the configuration file, the start folder, the records and the help file are.
 * ReadFacts is the only part here that asks the file system about the program folder; Choose works
 * only on the facts and folders handed to it, and the path helpers only join and trim strings.
 */
#include "places/Places.h"

#include <QDir>
#include <QFileInfo>

namespace Places {

namespace {

QString in(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name);
}

} // namespace

Choice Choose(const QString &programFolder, const ProgramFolderFacts &facts,
              const UserFolders &user)
{
    // A writable folder counts as the program's own only when it is not an install tree's program
    // folder.
    const bool ownFolder = facts.writable && !facts.installed;
    Choice choice;
    // With no user configuration folder the file also stays beside the program, having nowhere
    // else to go.
    choice.besideProgram = facts.holdsConfig || ownFolder || user.config.isEmpty();
    choice.configFile = in(choice.besideProgram ? programFolder : user.config, ConfigFileName);
    if (ownFolder)
        choice.startFolder = programFolder;
    else
        choice.startFolder = user.documents.isEmpty() ? user.home : user.documents;
    // With no state folder the records go beside the configuration file, wherever that ended up.
    choice.stateFolder =
        user.state.isEmpty() ? QFileInfo(choice.configFile).absolutePath() : user.state;
    return choice;
}

QString InstallPrefix(const QString &programFolder)
{
    const QString folder = QDir::cleanPath(programFolder);
    const QString tail = QLatin1Char('/') + ProgramDir;
    // A folder that is just the tail itself would leave no prefix, and is treated as not
    // installed.
    if (!folder.endsWith(tail) || folder.size() == tail.size())
        return QString();
    return folder.chopped(tail.size());
}

ProgramFolderFacts ReadFacts(const QString &programFolder)
{
    ProgramFolderFacts facts;
    facts.holdsConfig = QFileInfo::exists(in(programFolder, ConfigFileName));
    facts.writable = QFileInfo(programFolder).isWritable();
    const QString prefix = InstallPrefix(programFolder);
    // Installed needs both the install path shape and the shared data folder present.
    facts.installed = !prefix.isEmpty() && QFileInfo(in(prefix, DataDir)).isDir();
    return facts;
}

QStringList HelpFileCandidates(const QString &programFolder, const QStringList &dataFolders)
{
    QStringList candidates{in(programFolder, HelpFileName)};
    const QString prefix = InstallPrefix(programFolder);
    if (!prefix.isEmpty())
        candidates << in(in(prefix, DataDir), HelpFileName);
    // Only the last part of DataDir is joined to each given folder: with "share/brindlewax" that
    // is "brindlewax", so /usr/share gives /usr/share/brindlewax and the help file in it.
    const QString dataName = QFileInfo(DataDir).fileName();
    for (const QString &folder : dataFolders) {
        const QString candidate = in(in(folder, dataName), HelpFileName);
        // Repeats are left out, as the install tree's data folder may also be among those given.
        if (!candidates.contains(candidate))
            candidates << candidate;
    }
    return candidates;
}

} // namespace Places
