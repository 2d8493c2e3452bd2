#pragma once

#include "places/Places.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The places of this copy of the program: its folder, where it keeps its
// configuration and records and the folder it starts in, and its help file.
// Each is chosen on first use from what the folders hold then, so a copy set
// up after the program object was made (a first start) is seen as it is.
class ProgramPlaces
{
public:
    // `userFolders` and `dataFolders` ask the desktop for its folders when
    // they are first needed.
    ProgramPlaces(QString programFolder, std::function<Places::UserFolders()> userFolders,
                  std::function<QStringList()> dataFolders);

    // The folder the program file stands in.
    const QString &programFolder() const { return m_programFolder; }
    // Where this copy keeps its configuration file and the folder it starts
    // in.
    const Places::Choice &choice();
    // The help file: the first that exists of the places it may be in, or
    // the one beside the program when there is none.
    const QString &helpFile();

private:
    QString m_programFolder;
    std::function<Places::UserFolders()> m_userFolders;
    std::function<QStringList()> m_dataFolders;
    std::optional<Places::Choice> m_choice;
    QString m_helpFile;
};
