#include "platform/QtCommonDialog.h"
#include "platform/HelpViewer.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QFontInfo>

#include <algorithm>

QStringList QtCommonDialog::NameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts.at(i + 1);
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString &description = parts.at(i);
        out << (description.contains(QLatin1Char('(')) && description.contains(pattern)
                    ? description
                    : description + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    }
    return out;
}

QString QtCommonDialog::SuffixFor(const QString &filter, int index, const QString &defaultExt)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    const qsizetype at = qsizetype(index) * 2 - 1;
    if (defaultExt.isEmpty() || index < 1 || at >= parts.size())
        return defaultExt;
    // Only a type of one plain extension names the extension for a bare
    // name; "*.*" and a list of patterns leave the design's own.
    const QString &pattern = parts.at(at);
    if (!pattern.startsWith(QLatin1String("*.")))
        return defaultExt;
    const QString extension = pattern.mid(2);
    static const QString notPlain = QStringLiteral("*?[]; .");
    if (extension.isEmpty()
        || std::any_of(extension.cbegin(), extension.cend(),
                       [](QChar c) { return notPlain.contains(c); })
        || extension.compare(defaultExt, Qt::CaseInsensitive) == 0)
        return defaultExt;
    return extension;
}

int QtCommonDialog::showFileDialog(bool save)
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = NameFilters(Filter);
    dialog.setNameFilters(filters);
    const int shownType = FilterIndex >= 1 && FilterIndex <= filters.size() ? FilterIndex : 1;
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.at(shownType - 1));
    // A bare name gets the extension of the type chosen, so a log saved
    // with the log type shown is found again by Open's filter.
    dialog.setDefaultSuffix(SuffixFor(Filter, shownType, DefaultExt));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &filters, this](const QString &chosen) {
                         dialog.setDefaultSuffix(
                             SuffixFor(Filter, int(filters.indexOf(chosen)) + 1, DefaultExt));
                     });
    // The save dialog asks its own question before a file is replaced.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDirectory(InitDir.isEmpty() ? QDir::currentPath() : InitDir);
    if (!FileName.isEmpty())
        dialog.selectFile(FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return cdlCancel;

    const QFileInfo chosen(dialog.selectedFiles().constFirst());
    FileName = chosen.absoluteFilePath();
    FileTitle = chosen.fileName();
    if (const qsizetype type = filters.indexOf(dialog.selectedNameFilter()); type >= 0)
        FilterIndex = int(type) + 1;
    // The file commands keep the bare name and resolve it in this folder.
    QDir::setCurrent(chosen.absolutePath());
    return 0;
}

int QtCommonDialog::ShowOpen()
{
    return showFileDialog(false);
}

int QtCommonDialog::ShowSave()
{
    return showFileDialog(true);
}

int QtCommonDialog::ShowFont()
{
    QFont initial(FontName);
    if (FontSize > 0)
        initial.setPointSizeF(FontSize);
    initial.setBold(FontBold);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, QApplication::activeWindow());
    if (!ok)
        return cdlCancel;
    FontName = chosen.family();
    // A font given in pixels has no point size of its own.
    FontSize = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : QFontInfo(chosen).pointSizeF();
    FontBold = chosen.bold();
    return 0;
}

int QtCommonDialog::ShowPrinter()
{
    if (!m_printer)
        m_printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    // Without a printer on the machine the dialog offers a PDF file.
    QPrintDialog dialog(m_printer.get(), QApplication::activeWindow());
    if (!DialogTitle.isEmpty())
        dialog.setWindowTitle(DialogTitle);
    if (dialog.exec() != QDialog::Accepted)
        return cdlCancel;
    return 0;
}

int QtCommonDialog::ShowHelp()
{
    return HelpViewer::Run(HelpFile, HelpCommand, HelpContext) ? 0 : cdlHelp;
}
