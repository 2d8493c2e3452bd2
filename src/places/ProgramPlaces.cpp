/*
 * Works out the program's places on first use and keeps them: choice() reads the program folder's
 * facts and asks for the user folders once, and helpFile() looks through the candidates once.
 * Later calls return the kept values, so a change on disk afterwards is not seen.
 */
#include "places/ProgramPlaces.h"

#include <QFileInfo>

ProgramPlaces::ProgramPlaces(QString programFolder,
                             std::function<Places::UserFolders()> userFolders,
                             std::function<QStringList()> dataFolders)
    : m_programFolder(std::move(programFolder))
    , m_userFolders(std::move(userFolders))
    , m_dataFolders(std::move(dataFolders))
{
}

const Places::Choice &ProgramPlaces::choice()
{
    if (!m_choice)
        m_choice = Places::Choose(m_programFolder, Places::ReadFacts(m_programFolder),
                                  m_userFolders());
    return *m_choice;
}

const QString &ProgramPlaces::helpFile()
{
    if (m_helpFile.isEmpty()) {
        const QStringList candidates = Places::HelpFileCandidates(m_programFolder, m_dataFolders());
        // The fallback when none exists; the list always starts with the one beside the program.
        m_helpFile = candidates.constFirst();
        for (const QString &candidate : candidates) {
            if (QFileInfo(candidate).isFile()) {
                m_helpFile = candidate;
                break;
            }
        }
    }
    return m_helpFile;
}
