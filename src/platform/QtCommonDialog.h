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

    std::shared_ptr<QPrinter> m_printer;
};
