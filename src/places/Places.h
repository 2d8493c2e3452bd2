#pragma once

#include <QString>
#include <QStringList>

// Where a copy of the program keeps its settings and where the user's files
// start. A copy run from a folder of its own (the build folder, a copy on a
// memory stick) keeps its configuration file beside the program and starts
// there; an installed copy keeps it in the user's configuration folder and
// starts in the user's documents folder.
namespace Places {

// The help file's name, beside the program or in the shared data folder.
inline const QString HelpFileName = QStringLiteral("BRINDLEWAX.HLP");
// The configuration file's name, wherever it is kept.
inline const QString ConfigFileName = QStringLiteral("Brindlewax.cfg");

// An install tree below its prefix: the program folder ("lib/brindlewax") and
// the shared data folder ("share/brindlewax").
inline const QString ProgramDir = QStringLiteral(BRINDLEWAX_PROGRAM_DIR);
inline const QString DataDir = QStringLiteral(BRINDLEWAX_DATA_DIR);

// What the program folder holds and allows.
struct ProgramFolderFacts
{
    bool holdsConfig = false; // the configuration file is already there
    bool writable = false;    // the user may create files there
    bool installed = false;   // it is the program folder of an install tree
};

// The user's own folders, as the desktop names them.
struct UserFolders
{
    QString config;    // this program's settings folder; may not exist yet
    QString documents; // the documents folder; empty when there is none
    QString home;
    QString state;     // this program's folder for what it keeps on its own
                       // account (recovery records); may not exist yet
};

struct Choice
{
    QString configFile;         // the configuration file in use
    QString startFolder;        // the current folder once the program has started
    bool besideProgram = false; // the configuration file is kept in the program folder
    QString stateFolder;        // where the recovery records are kept
};

// The configuration file stays beside the program when the folder already
// holds one, or when the user may write there and it is not an installed
// copy's folder; otherwise it is in the user's configuration folder. The
// program starts in its own folder when that is where the configuration
// lives and the user may write there; otherwise in the documents folder, or
// the home folder when there is none. Its records are kept in the user's
// state folder, or beside the configuration file when the user has none.
Choice Choose(const QString &programFolder, const ProgramFolderFacts &facts,
              const UserFolders &user);

// The install tree's root when `programFolder` is its program folder
// (<prefix>/lib/brindlewax); empty otherwise.
QString InstallPrefix(const QString &programFolder);

// Reads what the program folder holds and allows. It is an installed copy's
// folder when it is <prefix>/lib/brindlewax and <prefix>/share/brindlewax
// exists beside it.
ProgramFolderFacts ReadFacts(const QString &programFolder);

// Where the help file may be, in the order to look: beside the program, in
// its install tree's shared data folder, then in each shared data folder
// given (such as /usr/local/share and /usr/share).
QStringList HelpFileCandidates(const QString &programFolder, const QStringList &dataFolders);

} // namespace Places
