#pragma once

#include "platform/CommonDialog.h"

#include <memory>

class QPrinter;

// The common dialog on Qt's standard file and font dialogs.
class QtCommonDialog final : public CommonDialog
{
public:
    int ShowOpen() override;
    int ShowSave() override;
    int ShowFont() override;
    int ShowPrinter() override;
    int ShowHelp() override;

    // The device the print dialog sets up; the printer prints on it.
    void SetPrinter(std::shared_ptr<QPrinter> printer) { m_printer = std::move(printer); }

    // "Log Files (*.tlg)|*.tlg|All Files (*.*)|*.*" as Qt name filters.
    static QStringList NameFilters(const QString &filter);

private:
    int showFileDialog(bool save);
    // The extension a bare name gets when type `index` (from 1) of `filter`
    // is chosen: the type's own for one plain extension ("*.tlg" gives
    // "tlg"), `defaultExt` for all files, a list of patterns or a type that
    // only spells `defaultExt` differently ("*.txt" keeps "TXT"). No
    // `defaultExt` means no extension is added at all.
    static QString SuffixFor(const QString &filter, int index, const QString &defaultExt);

    std::shared_ptr<QPrinter> m_printer;
};
